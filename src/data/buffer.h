// Binary buffers: a block of bytes with a read/write position through which
// games and the runtime build and parse binary data (typed numbers, strings,
// raw bytes), little-endian throughout.
//
// Buffer contents, positions, offsets and counts come from scripts, files and
// packets: every access is checked against the buffer's size, never trusted.
// Typed access reports through its return code and its out value, never by
// raising an error.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/value.h"

enum BufferKind : int32_t {
    BUFFER_FIXED = 0,
    BUFFER_GROW = 1,
    BUFFER_WRAP = 2,
    BUFFER_FAST = 3,
    BUFFER_VBUFFER = 4,  // behaves as fixed
};

enum BufferDataType : int32_t {
    BUFFER_U8 = 1,
    BUFFER_S8 = 2,
    BUFFER_U16 = 3,
    BUFFER_S16 = 4,
    BUFFER_U32 = 5,
    BUFFER_S32 = 6,
    BUFFER_F16 = 7,
    BUFFER_F32 = 8,
    BUFFER_F64 = 9,
    BUFFER_BOOL = 10,
    BUFFER_STRING = 11,
    BUFFER_U64 = 12,
    BUFFER_TEXT = 13,
};

enum BufferSeekBase : int32_t {
    BUFFER_SEEK_START = 0,
    BUFFER_SEEK_RELATIVE = 1,
    BUFFER_SEEK_END = 2,
};

// The fixed byte size of a type: 0 for string, text and unknown codes.
int32_t BufferTypeSize(int32_t type);

// The alignment rule: the low 9 bits rounded up to a power of two, 0 as 1.
int32_t BufferAlignment(int32_t requested);

// The largest size a buffer can take (its storage adds the alignment).
inline constexpr int32_t kMaxBufferSize = INT32_MAX - 1024;

class IBuffer {
public:
    // A zero-filled buffer of size bytes (negative counts as 0). When the
    // storage cannot be allocated the buffer is empty (size 0).
    IBuffer(int32_t size, int32_t kind, int32_t alignment);
    // The empty grow buffer (no storage, alignment 1).
    IBuffer();
    virtual ~IBuffer();
    IBuffer(const IBuffer&) = delete;
    IBuffer& operator=(const IBuffer&) = delete;

    // A buffer over existing memory, nothing copied; with ownsStorage the
    // buffer frees it with free(), so it must come from malloc.
    void InitOverMemory(void* address, int32_t size, int32_t kind, int32_t alignment, bool ownsStorage);

    // 0, -1 unknown type or missing text, -2 does not fit (-4: fast, not u8).
    virtual int32_t Write(int32_t type, RValue* value);
    // 0, -4 type not u8, -2 does not fit. A negative count does not fit.
    virtual int32_t WriteBlock(int32_t type, const void* bytes, int32_t count);
    // 0 or -1; out holds the value, the real -3.0 for a read past the end.
    virtual int32_t Read(int32_t type, RValue* out);
    virtual int32_t Seek(int32_t base, int32_t offset);
    virtual void Peek(int32_t offset, int32_t type, RValue* out);
    virtual void Poke(int32_t offset, int32_t type, RValue* value);
    // Writes bytes 0..used size-1 (offset and count clamped to them; a
    // negative count runs to the end) into the save area; true on success.
    virtual bool Save(const char* fileName, int32_t offset, int32_t count);
    // Reads a whole file (save area first, then the bundle; web addresses are
    // refused) and copies the range into the buffer at destOffset: 1 when the
    // file was read, also when nothing was copied; 0 otherwise.
    virtual int32_t Load(const char* fileName, int32_t sourceOffset, int32_t count, int32_t destOffset);
    // Base64 text of the used range (offset, count) into out.
    virtual void Base64Encode(RValue* out, int32_t offset, int32_t count);
    // 1 when the text decoded to at least one byte, copied at destOffset.
    virtual int32_t Base64Decode(const char* text, int32_t destOffset, int32_t count);
    // Digests of (offset, count) of the whole size; a wrap buffer's range runs
    // on round from byte 0. Hexadecimal strings, the CRC-32 register a real.
    virtual void MD5(RValue* out, int32_t offset, int32_t count);
    virtual void SHA1(RValue* out, int32_t offset, int32_t count);
    virtual void CRC32(RValue* out, int32_t offset, int32_t count);
    // The new used size. A negative size (or one past kMaxBufferSize) is
    // refused: the buffer stays as it is.
    virtual int32_t Resize(int32_t newSize);
    // Copies (sourceOffset, count) of this buffer into dest at destOffset.
    virtual void CopyTo(int32_t sourceOffset, int32_t count, IBuffer* dest, int32_t destOffset);
    // A fill of (offset, count) with the value's bytes: on the alignment grid,
    // or every elementLimit bytes when that is above 0.
    virtual void Fill(int32_t offset, int32_t count, int32_t type, RValue* value, int32_t elementLimit,
                      bool zeroPadding);
    // The surface's pixels, row by row, written at the position.
    virtual void GetSurface(int32_t surfaceId);
    // Bytes offset.. as the surface's pixels, when all of them are there.
    virtual void SetSurface(int32_t surfaceId, int32_t offset);
    // zlib streams: new malloc blocks (the caller frees them), or null.
    virtual uint8_t* Compress(int32_t offset, int32_t count, int32_t* outLength);
    virtual uint8_t* Decompress(int32_t* outLength);

    // Byte helpers for the runtime's own readers and writers (no alignment).
    int32_t WriteBufferString(const char* text);
    // A tracked copy (free with FreeBlockVM) of the next string, or null.
    char* ReadBufferStringDup();
    int32_t WriteBufferBytes(const void* bytes, int32_t elementSize, int32_t count);
    int32_t ReadBufferBytes(void* dest, int32_t elementSize, int32_t count);

    void* storage = nullptr;
    int32_t allocatedSize = 0;  // bytes of storage: reserve plus alignment
    uint8_t* data = nullptr;
    int32_t size = 0;
    int32_t alignment = 1;
    int32_t kind = BUFFER_GROW;
    int32_t position = 0;
    int32_t usedSize = 0;
    int32_t wrapPhase = 0;
    RValue scratch{{0.0}, 0, VALUE_UNDEFINED};
    bool ownsStorage = true;
    int32_t inUseCount = 0;

protected:
    // Moves the position up to the alignment grid (and round a wrap buffer).
    void AlignPosition();
    void NoteWritten(int64_t end);
    void FreeStorage();
    // Resize that may reserve storage for up to room bytes; growing within
    // the reserve only clears the new bytes.
    int32_t ResizeWithRoom(int32_t newSize, int64_t room);
};

class Buffer_Standard final : public IBuffer {
public:
    using IBuffer::IBuffer;
    ~Buffer_Standard() override = default;
};

// u8 only, no alignment, growth or wrapping; reads give reals.
class Buffer_Fast final : public IBuffer {
public:
    using IBuffer::IBuffer;
    ~Buffer_Fast() override = default;
    int32_t Write(int32_t type, RValue* value) override;
    int32_t Read(int32_t type, RValue* out) override;
    void Peek(int32_t offset, int32_t type, RValue* out) override;
    void Poke(int32_t offset, int32_t type, RValue* value) override;
};

// IEEE 754 half precision.
uint16_t FloatToHalf(double value);
double HalfToFloat(uint16_t half);

// Copies count bytes (negative: all) of source from sourceOffset into the
// buffer at destOffset; a grow buffer grows to fit when allowGrowth is set,
// either side may wrap round its end. The destination offset after the last
// byte, or -1 when nothing can be copied. The used size follows each piece.
int32_t CopyMemoryIntoBuffer(IBuffer* buffer, const uint8_t* source, int32_t sourceLength, int32_t sourceOffset,
                             int32_t count, int32_t destOffset, bool allowGrowth, bool destWraps, bool sourceWraps);

// The part of the used range that (offset, count) names: start and length
// (0 for an empty buffer). A negative count runs to the end.
void CopyBufferUsedRange(const IBuffer& buffer, int32_t offset, int32_t count, int32_t* start, int32_t* length);

// Copies count bytes (negative: all) of source from sourceOffset into dest at
// destOffset; either side may wrap round its end. Gives the destination offset
// after the last byte, or -1 when nothing can be copied.
int32_t CopyBufferRegionToMemory(uint8_t* dest, int32_t destLength, const uint8_t* source, int32_t sourceLength,
                                 int32_t sourceOffset, int32_t count, int32_t destOffset, bool destWraps,
                                 bool sourceWraps);
