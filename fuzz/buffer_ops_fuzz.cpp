// libFuzzer target over binary buffers driven by untrusted bytes: a buffer of
// any kind, size and alignment takes a sequence of typed writes, reads, peeks,
// pokes, seeks, resizes, byte copies, region copies, fills, digests, base64
// and zlib streams with hostile offsets and counts, and then the value save format reads its own bytes back
// through the buffer. Every step must stay inside the buffer's storage.
//
// Input layout:
//   byte 0      kind (mod 5)
//   byte 1      requested alignment
//   bytes 2..3  size (little-endian, at most 65,535)
//   then        steps: one operation byte, one type byte and a 32-bit
//               signed argument (offset, count or value); short tails are
//               dropped
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/buffer.h"
#include "data/buffer_value_stream.h"
#include "vm/string_values.h"
#include "fuzz_runtime.h"

namespace {

int32_t Int32At(const uint8_t* p)
{
    int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Hostile counts stay bounded so a step costs at most a few megabytes.
int32_t Bounded(int32_t v) { return v % (1 << 20); }

// And so do positions: a grow buffer written at a position past its end grows
// to hold it, as a game asks, so a seek to 2 GB and one write would take 2 GB
// (no fault of the buffer's). Seeks move at most a megabyte, and a position
// past 16 MB goes back to the start.
constexpr int32_t kLargestPosition = 1 << 24;

void Step(IBuffer& b, uint8_t op, int32_t type, int32_t arg, const uint8_t* rest, int32_t restSize)
{
    RValue value{};
    value.kind = VALUE_REAL;
    value.real = arg;
    RValue out{};
    out.kind = VALUE_UNDEFINED;
    uint8_t scratch[256] = {};
    switch (op % 19) {
    case 0:
        b.Write(type, &value);
        break;
    case 1:
        b.Read(type, &out);
        break;
    case 2:
        b.Peek(arg, type, &out);
        break;
    case 3:
        b.Poke(arg, type, &value);
        break;
    case 4:
        if (b.Seek(type % 4, Bounded(arg)) > kLargestPosition) b.Seek(BUFFER_SEEK_START, 0);
        break;
    case 5:
        b.Resize(Bounded(arg));
        break;
    case 6:
        b.WriteBufferBytes(rest, 1, restSize < Bounded(arg) ? restSize : Bounded(arg));
        break;
    case 7:
        b.ReadBufferBytes(scratch, 1, arg % int32_t(sizeof scratch));
        break;
    case 8:
        b.WriteBlock(type, rest, restSize < Bounded(arg) ? restSize : Bounded(arg));
        break;
    case 9:
        CopyBufferRegionToMemory(scratch, sizeof scratch, b.data, b.size, arg, Bounded(type * 97 - 300),
                                 arg >> 8, (type & 1) != 0, (type & 2) != 0);
        break;
    case 10:
        // A string of up to 255 of the following bytes.
        std::memcpy(scratch, rest, static_cast<size_t>(restSize < 255 ? restSize : 255));
        b.WriteBufferString(reinterpret_cast<const char*>(scratch));
        break;
    case 11:
        FreeBlockVM(b.ReadBufferStringDup());
        break;
    case 12:
        CopyMemoryIntoBuffer(&b, rest, restSize, arg >> 8, Bounded(type * 97 - 300), Bounded(arg), (type & 1) != 0,
                             (type & 2) != 0, (type & 4) != 0);
        break;
    case 13:
        b.Fill(arg >> 8, Bounded(arg), type, &value, (type & 8) != 0 ? (arg & 15) : -1, (type & 1) != 0);
        break;
    case 14:
        b.MD5(&out, arg >> 8, Bounded(arg));
        b.SHA1(&out, arg, Bounded(arg >> 8));
        b.CRC32(&out, arg >> 4, Bounded(arg));
        break;
    case 15: {
        std::memcpy(scratch, rest, static_cast<size_t>(restSize < 255 ? restSize : 255));
        b.Base64Decode(reinterpret_cast<const char*>(scratch), Bounded(arg), Bounded(type * 31 - 100));
        b.Base64Encode(&out, arg >> 8, Bounded(arg));
        break;
    }
    case 16: {
        int32_t length = 0;
        std::free(b.Decompress(&length));
        break;
    }
    case 17: {
        int32_t length = 0;
        std::free(b.Compress(arg >> 8, Bounded(arg), &length));
        break;
    }
    default:
        b.CopyTo(arg >> 8, Bounded(arg), &b, Bounded(type * 53 - 200));
        break;
    }
    ReleaseValue(&out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4) return 0;
    fuzzing::RuntimeLife life;
    const int32_t kind = data[0] % 5;
    const int32_t alignment = data[1];
    const int32_t bufferSize = data[2] | (data[3] << 8);
    IBuffer* b = kind == BUFFER_FAST ? static_cast<IBuffer*>(new Buffer_Fast(bufferSize, kind, alignment))
                                     : new Buffer_Standard(bufferSize, kind, alignment);
    size_t at = 4;
    while (at + 6 <= size) {
        Step(*b, data[at], data[at + 1] % 15, Int32At(data + at + 2), data + at + 6,
             static_cast<int32_t>(size - at - 6));
        at += 6;
    }
    // The value save format over whatever the steps left.
    b->Seek(BUFFER_SEEK_START, 0);
    BufferValueStream stream(b);
    for (int i = 0; i < 8; ++i) {
        RValue value{};
        value.kind = VALUE_UNDEFINED;
        const bool ok = ReadValue(&value, &stream);
        ReleaseValue(&value);
        if (!ok) break;
    }
    delete b;
    return 0;
}
