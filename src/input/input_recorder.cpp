/*
 * Captures the global keyboard and mouse tables once a frame into a growing buffer, and on
 * playback writes captured values back over the same tables. g_InputRecorder holds what both
 * directions share: the flags, the frame counters, the name and the ids of the two buffers. A
 * recording goes through IO_StartRecording, IO_RecordFrame each frame and IO_SaveRecording, which
 * fills in the frame count and compresses. A playback is loaded first, which checks the header and
 * sets the random generator, then IO_BeginPlayback lets IO_PlaybackFrame run until the data ends.
 */
#include "input/input_recorder.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/byte_order.h"
#include "core/console.h"
#include "core/memory_manager.h"
#include "core/random.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "data/ds_pools.h"
#include "data/file_whole.h"
#include "game/async_queue.h"
#include "input/io_state.h"

InputRecorder g_InputRecorder;

namespace {

constexpr int32_t kRecordBufferStart = 1024;
// The buffer-string form of a missing text.
constexpr uint8_t kMissingText[2] = {4, 0};

// The all-devices flag outranks the device 0 flag: flags 3 give kMouseDeviceCount, flags 1 give 1,
// and flags 4 give 0, which skips the mouse loop.
int32_t RecordedDevices(int32_t flags)
{
    if (flags & kRecordFlagAllDevices) return kMouseDeviceCount;
    return (flags & kRecordFlagDevice0) ? 1 : 0;
}

// Gathers a record in memory so that it reaches the buffer in one block write. Int and Flag can be
// called just like those of InputRecordReader, which lets WalkFrameRecord take either class.
class RecordWriter {
public:
    void Int(const int32_t& v)
    {
        uint8_t b[4];
        WriteLE32(b, static_cast<uint32_t>(v));
        bytes_.insert(bytes_.end(), b, b + 4);
    }
    void Flag(const uint8_t& v) { Int(v ? 1 : 0); }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// The caller has checked that a whole record is there.
class InputRecordReader {
public:
    explicit InputRecordReader(const uint8_t* p) : p_(p) { }
    void Int(int32_t& v)
    {
        v = static_cast<int32_t>(ReadLE32(p_));
        p_ += 4;
    }
    void Flag(uint8_t& v)
    {
        // A flag fills four bytes in the file but one in the tables, so it goes through a local,
        // and any nonzero value becomes 1.
        int32_t i = 0;
        Int(i);
        v = i != 0 ? 1 : 0;
    }

private:
    const uint8_t* p_;
};

// One frame record in its order; the same walk writes and reads it.
template <class Io>
void WalkFrameRecord(Io& io, int32_t flags)
{
    // The order of these calls is the file format. A device takes 4 integers, 5 * 3 button flags
    // and 2 wheel flags, 21 values or 84 bytes; a change here must also change
    // kRecordedDeviceBytes, because playback steps by that size.
    for (int32_t d = 0; d < RecordedDevices(flags); ++d) {
        io.Int(g_MouseX[d]);
        io.Int(g_MouseY[d]);
        io.Int(g_MouseLastButton[d]);
        io.Int(g_MouseButton[d]);
        for (int32_t b = 0; b < kMouseButtonCount; ++b) {
            io.Flag(g_MouseHeld[d][b]);
            io.Flag(g_MouseReleased[d][b]);
            io.Flag(g_MousePressed[d][b]);
        }
        io.Flag(g_MouseWheelUp[d]);
        io.Flag(g_MouseWheelDown[d]);
    }
    if (flags & kRecordFlagKeyboard) {
        io.Int(g_KeyboardLastKey);
        io.Int(g_KeyboardKey);
        for (int32_t k = 0; k < kKeyCount; ++k) {
            io.Flag(g_KeyHeld[k]);
            io.Flag(g_KeyReleased[k]);
            io.Flag(g_KeyPressed[k]);
        }
        io.Flag(g_AnyKeyPressed);
        io.Flag(g_AnyKeyReleased);
        io.Flag(g_AnyKeyHeld);
    }
}

bool Append(IBuffer* buffer, const void* bytes, int32_t count)
{
    return buffer->WriteBlock(BUFFER_U8, bytes, count) == 0;
}

// Running out of data and IO_StopPlayback both end here, so either way the same event is posted.
void PostStopped()
{
    const int32_t map = DsMapCreate();
    DsMapAddString(map, "type", "ReplayPlaybackStopped");
    Async_PostEvent(map, ASYNC_SYSTEM_EVENT);
}

// The header of a loaded recording, checked for its whole length first.
// Gives false (with the message) when it cannot be played.
bool ReadHeader(IBuffer* buffer)
{
    InputRecorder& rec = g_InputRecorder;
    const uint8_t* data = buffer->data;
    const int32_t size = buffer->size;
    if (size < 4) {
        DebugConsole->Output("Input playback is cut short: %d bytes, no header\n", size);
        return false;
    }
    const int32_t version = static_cast<int32_t>(ReadLE32(data));
    buffer->position = 4;
    if (version != kInputRecordingVersion) {
        DebugConsole->Output("Version mismatch in input playback %d to %d \n", version, kInputRecordingVersion);
        return false;
    }
    // The name has no stored length, so its 0 byte must be found within the data. A file of
    // exactly 88 bytes has nothing left to search and is refused.
    const void* end = size > kRecordingHeaderFixed
                          ? std::memchr(data + kRecordingHeaderFixed, 0, static_cast<size_t>(size - kRecordingHeaderFixed))
                          : nullptr;
    if (end == nullptr) {
        DebugConsole->Output("Input playback is cut short: %d bytes, no whole header\n", size);
        return false;
    }
    // No global state has been changed up to here, so a refused file leaves the generator and the
    // recorder's flags, count and name alone.
    RandomState state{};
    state.seed = ReadLE32(data + 4);
    state.index = ReadLE32(data + 8);
    for (int32_t i = 0; i < 16; ++i) state.words[i] = ReadLE32(data + 12 + 4 * i);
    Random_SetState(state);
    // Playback reports this count but does not stop by it; IO_PlaybackFrame goes by the bytes that
    // are left.
    rec.frameCount = static_cast<int32_t>(ReadLE32(data + kRecordingCountOffset));
    rec.flags = static_cast<int32_t>(ReadLE32(data + 84));
    const char* name = reinterpret_cast<const char*>(data + kRecordingHeaderFixed);
    // A recording made without a name holds the bytes 4 and 0, so it loads as a one-byte name, and
    // the next recording writes the same two bytes again.
    rec.name.assign(name, static_cast<const char*>(end) - name);
    rec.hasName = true;
    // The first frame record starts right after the name's 0 byte: a three-letter name gives 88 +
    // 3 + 1 = 92.
    buffer->position = static_cast<int32_t>(static_cast<const uint8_t*>(end) - data) + 1;
    return true;
}

}  // namespace

int32_t InputRecorder_FrameRecordSize(int32_t flags)
{
    // Flags 5 give 84 + 3092 = 3176 bytes; flags 0 give 0, a case IO_PlaybackFrame has to allow
    // for.
    return RecordedDevices(flags) * kRecordedDeviceBytes + ((flags & kRecordFlagKeyboard) ? kRecordedKeyboardBytes : 0);
}

void IO_StartRecording(int32_t flags)
{
    InputRecorder& rec = g_InputRecorder;
    if (rec.playing) {
        DebugConsole->Output("Input already playing back, can't record\n");
        return;
    }
    if (rec.recording) {
        DebugConsole->Output("Input already recording, can't record\n");
        return;
    }
    // A stopped but unsaved recording still owns its buffer, so a new one is refused until a save
    // succeeds or InputRecorder_Reset frees it.
    if (rec.RecordBuffer != -1) {
        DebugConsole->Output("Record buffer already set, can't record\n");
        return;
    }
    const int32_t id = CreateBuffer(kRecordBufferStart, BUFFER_GROW, 1);
    IBuffer* buffer = GetBuffer(id);
    if (buffer == nullptr) return;
    rec.RecordBuffer = id;
    rec.recording = true;
    rec.flags = flags;

    const RandomState state = Random_GetState();
    RecordWriter w;
    w.Int(kInputRecordingVersion);
    w.Int(static_cast<int32_t>(state.seed));
    w.Int(static_cast<int32_t>(state.index));
    for (uint32_t word : state.words) w.Int(static_cast<int32_t>(word));
    w.Int(rec.reserved);
    Append(buffer, w.Bytes().data(), static_cast<int32_t>(w.Bytes().size()));
    // The count is not known yet, so its place is kept and a 0 written there. Before it come 4
    // bytes of version, 8 of seed and index, 64 of state words and 4 reserved, 80 in all, which is
    // kRecordingCountOffset.
    rec.countPosition = buffer->position;
    RecordWriter tail;
    tail.Int(0);
    tail.Int(flags);
    Append(buffer, tail.Bytes().data(), static_cast<int32_t>(tail.Bytes().size()));
    if (rec.hasName)
        Append(buffer, rec.name.c_str(), static_cast<int32_t>(rec.name.size()) + 1);
    else
        Append(buffer, kMissingText, sizeof kMissingText);
    rec.frameCount = 0;
    rec.frameIndex = 0;
}

// Stores the tables as they stand at the call, so it must run after the frame's input has been
// gathered, as in IO_Update.
void IO_RecordFrame()
{
    InputRecorder& rec = g_InputRecorder;
    if (!rec.recording) {
        DebugConsole->Output("Not recording, can't record frame\n");
        return;
    }
    IBuffer* buffer = GetBuffer(rec.RecordBuffer);
    if (buffer == nullptr) {
        DebugConsole->Output("Unable to find RecordBuffer, can't record frame\n");
        return;
    }
    ++rec.frameCount;
    ++rec.frameIndex;
    RecordWriter w;
    WalkFrameRecord(w, rec.flags);
    if (!w.Bytes().empty()) Append(buffer, w.Bytes().data(), static_cast<int32_t>(w.Bytes().size()));
}

void IO_SaveRecording(const char* fileName)
{
    InputRecorder& rec = g_InputRecorder;
    // Recording ends even if a later step fails, so a failed save can be tried again but the
    // recording does not go on.
    rec.recording = false;
    IBuffer* buffer = GetBuffer(rec.RecordBuffer);
    if (buffer == nullptr) {
        DebugConsole->Output("Unable to find RecordBuffer, can't save recording\n");
        return;
    }
    // The count is written straight into memory, which leaves the buffer's position alone; the
    // test makes sure all four bytes lie within the used data.
    if (rec.countPosition >= 0 && rec.countPosition <= buffer->usedSize - 4 && buffer->data != nullptr)
        WriteLE32(buffer->data + rec.countPosition, static_cast<uint32_t>(rec.frameCount));
    int32_t length = 0;
    uint8_t* packed = buffer->Compress(0, buffer->usedSize, &length);
    if (packed == nullptr) {
        DebugConsole->Output("Unable to Compress buffer\n");
        return;
    }
    const bool saved = fileName != nullptr && File_SaveToSaveArea(fileName, packed, static_cast<size_t>(length));
    std::free(packed);
    if (!saved) {
        // The recording stays, so a later save can still write it.
        DebugConsole->Output("Unable to save recording %s\n", fileName ? fileName : "");
        return;
    }
    FreeBuffer(rec.RecordBuffer);
    rec.RecordBuffer = -1;
}

void IO_StartPlaybackFromBytes(const uint8_t* bytes, int32_t count)
{
    InputRecorder& rec = g_InputRecorder;
    // Cleared before anything can fail, so after a bad load IO_BeginPlayback starts nothing, even
    // if an older PlayBuffer is still held.
    rec.loaded = false;
    IBuffer packed;
    packed.InitOverMemory(const_cast<uint8_t*>(bytes), count, BUFFER_FIXED, 1, false);
    packed.usedSize = count;
    int32_t length = 0;
    uint8_t* inflated = packed.Decompress(&length);
    if (inflated == nullptr || length <= 0) {
        // Covers both a null result and an empty one, since free accepts null.
        std::free(inflated);
        DebugConsole->Output("Input playback does not inflate\n");
        return;
    }
    const int32_t id = CreateBufferFromMemory(inflated, length, true, BUFFER_FIXED, 1);
    IBuffer* buffer = GetBuffer(id);
    if (buffer == nullptr) return;
    // A file that cannot be played is dropped at once: a playback already
    // running keeps its own data rather than reading this header as input.
    if (!ReadHeader(buffer)) {
        FreeBuffer(id);
        return;
    }
    // The playback loaded before is not played any more: its buffer goes.
    if (rec.PlayBuffer != -1) FreeBuffer(rec.PlayBuffer);
    // The playing flag is not touched, so a load during a playback switches it to the new data
    // from the first frame.
    rec.PlayBuffer = id;
    rec.playSize = length;
    rec.frameIndex = 0;
    rec.loaded = true;
    DebugConsole->Output("Found input playback of %d frames \n", rec.frameCount);
}

void IO_StartPlayback(const char* fileName)
{
    // A load while recording would replace the generator state, the flags
    // and the count the recording is using; IO_BeginPlayback refuses it.
    if (g_InputRecorder.recording) return;
    size_t size = 0;
    // The bundle is tried first, so a file there hides one of the same name in the save area.
    char* bytes = fileName ? File_LoadFromBundle(fileName, &size) : nullptr;
    if (bytes == nullptr && fileName) bytes = File_LoadFromSaveArea(fileName, &size);
    if (bytes == nullptr) {
        g_InputRecorder.loaded = false;
        DebugConsole->Output("Unable to load file unable to playback input %s\n", fileName ? fileName : "");
        return;
    }
    if (size > static_cast<size_t>(kMaxBufferSize)) {
        g_InputRecorder.loaded = false;
        DebugConsole->Output("Unable to load file unable to playback input %s\n", fileName);
    } else {
        IO_StartPlaybackFromBytes(reinterpret_cast<const uint8_t*>(bytes), static_cast<int32_t>(size));
    }
    MemoryManager::Free(bytes);
}

// Only sets the flag and does not rewind: after IO_StopPlayback, beginning again goes on with the
// next unplayed record.
void IO_BeginPlayback()
{
    InputRecorder& rec = g_InputRecorder;
    if (rec.playing)
        DebugConsole->Output("Input already playing back\n");
    else if (rec.recording)
        DebugConsole->Output("Input already recording, can't playback\n");
    else if (rec.loaded)
        rec.playing = true;
}

void IO_PlaybackFrame()
{
    InputRecorder& rec = g_InputRecorder;
    if (rec.recording) {
        DebugConsole->Output("Recording, can't playback frame\n");
        return;
    }
    IBuffer* buffer = GetBuffer(rec.PlayBuffer);
    if (buffer == nullptr) {
        DebugConsole->Output("Unable to find PlayBuffer, can't playback frame\n");
        return;
    }
    // Only whole records are played: the data may have been cut short, and a
    // script may have moved the buffer's position or resized it.
    const int32_t recordSize = InputRecorder_FrameRecordSize(rec.flags);
    const int64_t end = std::min<int64_t>(rec.playSize, buffer->size);
    const int64_t left = end - buffer->position;
    // With flags 1 a record is 84 bytes, so 83 bytes left end the playback. The minimum of 1 is
    // for flags that select nothing: their record size is 0, and an exhausted buffer would
    // otherwise still count as enough.
    if (buffer->data == nullptr || buffer->position < 0 || left < std::max(recordSize, 1)) {
        DebugConsole->Output("Ending playback as we have reached the end of the buffer %d\n", rec.playSize);
        rec.playing = false;
        PostStopped();
        return;
    }
    ++rec.frameIndex;
    InputRecordReader r(buffer->data + buffer->position);
    WalkFrameRecord(r, rec.flags);
    // The reader moves only its own pointer, so the buffer's position is advanced here for the
    // next frame.
    buffer->position += recordSize;
}

void IO_StopPlayback()
{
    g_InputRecorder.playing = false;
    PostStopped();
}

// The recorded bytes stay in RecordBuffer, where IO_SaveRecording finds them.
void IO_StopRecording() { g_InputRecorder.recording = false; }

void InputRecorder_Reset()
{
    InputRecorder& rec = g_InputRecorder;
    // Both buffers are freed before the assignment below, which sets their ids back to -1 and
    // would lose them.
    if (rec.RecordBuffer != -1) FreeBuffer(rec.RecordBuffer);
    if (rec.PlayBuffer != -1) FreeBuffer(rec.PlayBuffer);
    rec = InputRecorder{};
}
