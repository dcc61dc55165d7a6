// libFuzzer target over the input recorder's playback file and the saved
// virtual-key part: a file loaded for playback and every frame played from
// it, or the part read into the key table, must never read outside the data,
// play a header byte as input or allocate from an unchecked count.
//
// Input layout:
//   byte 0   bits 0-1: 0 the rest is the inflated recording (compressed here,
//            so the fuzzer works on the layout, not on zlib's bits); 1 the
//            rest is the file as it lies (any zlib stream or none); 2 the
//            rest is a saved virtual-key part
//   then     the bytes
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "data/buffer.h"
#include "data/buffer_table.h"
#include "data/save_record_io.h"
#include "fuzz_runtime.h"
#include "input/input_recorder.h"
#include "input/io_state.h"
#include "input/virtual_keys.h"

namespace {

// More frames than any input of the fuzzer's length can hold.
constexpr int32_t kMaxFrames = 5000;

void Play(const uint8_t* bytes, int32_t count)
{
    IO_StartPlaybackFromBytes(bytes, count);
    IO_BeginPlayback();
    for (int32_t i = 0; i < kMaxFrames && g_InputRecorder.playing; ++i) IO_PlaybackFrame();
}

void ReadVirtualKeys(const uint8_t* bytes, int32_t count)
{
    const int32_t index = CreateBuffer(count, BUFFER_GROW, 1);
    IBuffer* buffer = GetBuffer(index);
    if (!buffer) return;
    if (count > 0) std::memcpy(buffer->data, bytes, static_cast<size_t>(count));
    buffer->usedSize = count;
    VirtualKey_CreateTable();
    SaveReader reader(buffer);
    (void)IO_ReadVirtualKeys(reader);
    VirtualKey_Update();
    FreeBuffer(index);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20)) return 0;
    fuzzing::RuntimeLife life;
    if (!life.Started()) return 0;
    const uint8_t* rest = data + 1;
    const int32_t length = static_cast<int32_t>(size - 1);
    switch (data[0] & 3) {
    case 0: {
        std::vector<uint8_t> packed(compressBound(static_cast<uLong>(length)));
        uLongf packedLength = packed.size();
        if (compress(packed.data(), &packedLength, rest, static_cast<uLong>(length)) != Z_OK) break;
        Play(packed.data(), static_cast<int32_t>(packedLength));
        break;
    }
    case 1: Play(rest, length); break;
    default: ReadVirtualKeys(rest, length); break;
    }
    InputRecorder_Reset();
    VirtualKey_FreeTable();
    return 0;
}
