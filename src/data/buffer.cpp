/*
 * Manages a byte block with a moving position: aligned allocation, seeking, raw reads and writes,
 * resizing, half-precision conversion and region copies. A transfer starts at position, is fitted
 * to size, copies and moves position on, while usedSize records how far the written bytes reach.
 * The kind decides what happens at the end: a grow buffer enlarges, a wrap buffer can continue at
 * byte 0, and others cut short or refuse. Growth can move the storage, so a pointer taken from
 * data may be stale after a resize. wrapPhase keeps alignment steady across the rounds of a wrap
 * buffer.
 */
#include "data/buffer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "data/buffer_region_copy.h"

namespace {

// Rounds up with a power-of-two mask: 0x1003 at alignment 16 becomes 0x1010. At most alignment - 1
// bytes are skipped, which is why the allocations add alignment bytes to the size.
uint8_t* AlignAddress(void* storage, int32_t alignment)
{
    const uintptr_t a = static_cast<uintptr_t>(alignment);
    return reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(storage) + a - 1) & ~(a - 1));
}

// x mod m for a power of two m, also for negative x.
int32_t ModPow2(int64_t x, int32_t m)
{
    return static_cast<int32_t>(x & static_cast<int64_t>(m - 1));
}

// Brings a wrap buffer's offset into 0..size-1 (size above 0).
int32_t WrapIndex(int64_t offset, int32_t size)
{
    int64_t r = offset % size;
    return static_cast<int32_t>(r < 0 ? r + size : r);
}

// Walks n bytes of a wrap buffer (size above 0) from position, in pieces that
// end at the buffer's end; copy(offset in buffer, offset in run, length).
// Gives the position after the last byte.
template <typename Copy>
int32_t WrappedPieces(int32_t position, int64_t n, int32_t size, Copy copy)
{
    // With size 10, position 8 and n 5 the pieces are (8, 0, 2) and (0, 2, 3), and 3 is returned.
    // A run longer than the buffer goes round again.
    int32_t p = WrapIndex(position, size);
    int64_t done = 0;
    while (done < n) {
        const int32_t piece = static_cast<int32_t>(std::min<int64_t>(n - done, size - p));
        copy(p, done, piece);
        done += piece;
        p = (p + piece) % size;
    }
    return p;
}

}  // namespace

int32_t BufferTypeSize(int32_t type)
{
    switch (type) {
    case BUFFER_U8:
    case BUFFER_S8:
    case BUFFER_BOOL:
        return 1;
    case BUFFER_U16:
    case BUFFER_S16:
    case BUFFER_F16:
        return 2;
    case BUFFER_U32:
    case BUFFER_S32:
    case BUFFER_F32:
        return 4;
    case BUFFER_F64:
    case BUFFER_U64:
        return 8;
    default:
        return 0;
    }
}

int32_t BufferAlignment(int32_t requested)
{
    // Requests of 5 and 300 give 8 and 512, while 512 itself masks to 0 and gives 1. The result is
    // a power of two up to 512, which the mask arithmetic needs and which keeps kMaxBufferSize
    // plus alignment within int32.
    uint32_t low = static_cast<uint32_t>(requested) & 511u;
    uint32_t a = 1;
    while (a < low) a <<= 1;
    return static_cast<int32_t>(a);
}

IBuffer::IBuffer(int32_t newSize, int32_t newKind, int32_t newAlignment)
{
    kind = newKind;
    alignment = BufferAlignment(newAlignment);
    newSize = std::clamp(newSize, 0, kMaxBufferSize);
    storage = std::calloc(static_cast<size_t>(newSize) + static_cast<size_t>(alignment), 1);
    if (storage == nullptr) return;
    allocatedSize = newSize + alignment;
    data = AlignAddress(storage, alignment);
    size = newSize;
}

IBuffer::IBuffer() = default;

IBuffer::~IBuffer()
{
    FreeStorage();
    // RValue has no destructor, so whatever scratch holds must be let go by hand.
    ReleaseValue(&scratch);
}

void IBuffer::FreeStorage()
{
    // Borrowed memory is only forgotten. The position, kind, alignment and ownsStorage are left
    // for the caller to reset.
    if (ownsStorage) std::free(storage);
    storage = nullptr;
    data = nullptr;
    size = 0;
    allocatedSize = 0;
    usedSize = 0;
}

void IBuffer::InitOverMemory(void* address, int32_t newSize, int32_t newKind, int32_t newAlignment,
                             bool owns)
{
    // Must come before ownsStorage changes, since the old flag decides whether the old block is
    // freed.
    FreeStorage();
    storage = address;
    data = static_cast<uint8_t*>(address);
    size = address != nullptr ? std::max(newSize, 0) : 0;
    // Zero makes the capacity computed in ResizeWithRoom negative, so the first resize moves to a
    // fresh block instead of growing in place.
    allocatedSize = 0;
    kind = newKind;
    alignment = BufferAlignment(newAlignment);
    position = 0;
    usedSize = 0;
    wrapPhase = 0;
    ownsStorage = owns;
}

void IBuffer::AlignPosition()
{
    const int64_t a = alignment;
    // Rounds up the distance travelled, not the offset in the buffer. With size 10, alignment 4
    // and position 9 the result is 12, which becomes position 2 with wrapPhase 2. Aligning again
    // gives (2 + 2 + 3) & ~3 = 4, less 2, so the position stays at 2.
    int64_t p = ((static_cast<int64_t>(position) + wrapPhase + a - 1) & ~(a - 1)) - wrapPhase;
    if (kind == BUFFER_WRAP && size > 0 && p >= size) {
        const int64_t turns = p / size;
        wrapPhase = ModPow2(wrapPhase + turns * size, alignment);
        p -= turns * size;
    }
    position = static_cast<int32_t>(std::min<int64_t>(p, INT32_MAX));
}

void IBuffer::NoteWritten(int64_t end)
{
    usedSize = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(usedSize, end), size));
}

int32_t IBuffer::Seek(int32_t base, int32_t offset)
{
    switch (base) {
    case BUFFER_SEEK_START:
        position = std::max(offset, 0);
        wrapPhase = 0;
        break;
    case BUFFER_SEEK_END:
        position = size - std::min(size, std::max(offset, 0));
        wrapPhase = 0;
        break;
    case BUFFER_SEEK_RELATIVE: {
        int64_t p = static_cast<int64_t>(position) + offset;
        if (kind == BUFFER_WRAP && size > 0) {
            if (p < 0) {
                // Rounds up to the whole turns that make p non-negative. With size 10, alignment
                // 4, position 2 and offset -5, p is -3, one turn gives 7, and wrapPhase goes from
                // 0 to 2.
                const int64_t turns = (-p + size - 1) / size;
                wrapPhase = ModPow2(wrapPhase - turns * (size % alignment), alignment);
                p += turns * size;
            }
            if (p >= size) {
                const int64_t turns = p / size;
                wrapPhase = ModPow2(wrapPhase + turns * size, alignment);
                p -= turns * size;
            }
        }
        position = static_cast<int32_t>(std::clamp<int64_t>(p, 0, INT32_MAX));
        break;
    }
    default:
        break;
    }
    return position;
}

int32_t IBuffer::WriteBlock(int32_t type, const void* bytes, int32_t count)
{
    if (type != BUFFER_U8) return -4;
    if (count < 0 || (count > 0 && bytes == nullptr)) return -2;
    const int64_t end = static_cast<int64_t>(std::max(position, 0)) + count;
    // A wrap buffer does not go round here: a block that passes the end is refused whole, with
    // nothing written.
    if (end > size) {
        if (kind != BUFFER_GROW || end > kMaxBufferSize) return -2;
        Resize(static_cast<int32_t>(std::max<int64_t>(2 * static_cast<int64_t>(size), end)));
        // Resize returns the used size rather than a failure code, so size shows whether it
        // worked.
        if (end > size) return -2;
    }
    const int32_t start = std::max(position, 0);
    if (count > 0) std::memcpy(data + start, bytes, static_cast<size_t>(count));
    position = static_cast<int32_t>(end);
    NoteWritten(end);
    return 0;
}

int32_t IBuffer::Resize(int32_t newSize) { return ResizeWithRoom(newSize, newSize); }

int32_t IBuffer::ResizeWithRoom(int32_t newSize, int64_t room)
{
    if (newSize < 0 || newSize > kMaxBufferSize) return usedSize;
    const int32_t capacity = allocatedSize - alignment;
    if (newSize > size && newSize <= capacity && ownsStorage && data != nullptr) {
        // Room left from an earlier growth: only the new bytes are cleared.
        std::memset(data + size, 0, static_cast<size_t>(newSize - size));
    } else {
        const int32_t reserve = static_cast<int32_t>(std::clamp<int64_t>(room, newSize, kMaxBufferSize));
        void* newStorage = std::calloc(static_cast<size_t>(reserve) + static_cast<size_t>(alignment), 1);
        // The old block is untouched until the new one exists, so a failure leaves the buffer as
        // it was; callers must compare size to notice.
        if (newStorage == nullptr) return usedSize;
        uint8_t* newData = AlignAddress(newStorage, alignment);
        const int32_t keep = std::min(newSize, size);
        if (keep > 0 && data != nullptr) std::memcpy(newData, data, static_cast<size_t>(keep));
        if (ownsStorage) std::free(storage);
        storage = newStorage;
        allocatedSize = reserve + alignment;
        data = newData;
        ownsStorage = true;
    }
    size = newSize;
    if (position >= newSize) {
        position = 0;
        wrapPhase = 0;
    }
    // Bytes before position count as used even if nothing wrote them.
    usedSize = std::min(std::max(usedSize, position), newSize);
    return usedSize;
}

int32_t IBuffer::WriteBufferBytes(const void* bytes, int32_t elementSize, int32_t count)
{
    const int64_t n = static_cast<int64_t>(elementSize) * count;
    if (n <= 0 || bytes == nullptr) {
        NoteWritten(std::clamp(position, 0, size));
        return 0;
    }
    const uint8_t* from = static_cast<const uint8_t*>(bytes);
    if (kind == BUFFER_WRAP) {
        if (size < 1 || n > INT32_MAX) return 0;
        position = WrappedPieces(position, n, size, [&](int32_t at, int64_t done, int32_t piece) {
            std::memcpy(data + at, from + done, static_cast<size_t>(piece));
            NoteWritten(static_cast<int64_t>(at) + piece);
        });
        return static_cast<int32_t>(n);
    }
    // With size 10, position 8 and 5 bytes, a grow buffer becomes 13 with storage reserved for 20,
    // while a fixed one takes 2 bytes and returns 2.
    const int32_t start = std::max(position, 0);
    int64_t count64 = n;
    if (kind == BUFFER_GROW) {
        if (start + n > kMaxBufferSize) return 0;
        // Exactly to the end, with room to spare so that a run of small
        // appends (the value save format writes 4 bytes at a time) does not
        // copy the whole buffer each time.
        if (start + n > size) ResizeWithRoom(static_cast<int32_t>(start + n), 2 * static_cast<int64_t>(size));
        if (start + n > size) return 0;
    } else {
        if (size < 1 || start >= size) return 0;
        count64 = std::min<int64_t>(n, size - start);
    }
    std::memcpy(data + start, from, static_cast<size_t>(count64));
    position = static_cast<int32_t>(start + count64);
    NoteWritten(position);
    return static_cast<int32_t>(count64);
}

int32_t IBuffer::ReadBufferBytes(void* dest, int32_t elementSize, int32_t count)
{
    const int64_t n = static_cast<int64_t>(elementSize) * count;
    if (n <= 0 || n > INT32_MAX || dest == nullptr) return 0;
    uint8_t* to = static_cast<uint8_t*>(dest);
    if (kind == BUFFER_WRAP) {
        if (size < 1) return 0;
        position = WrappedPieces(position, n, size, [&](int32_t at, int64_t done, int32_t piece) {
            std::memcpy(to + done, data + at, static_cast<size_t>(piece));
        });
        return static_cast<int32_t>(n);
    }
    const int32_t start = std::max(position, 0);
    if (start >= size) return 0;
    // The limit is size, not usedSize, so bytes never written can be read. Near the end the read
    // is cut short: 5 bytes asked at position 8 of 10 give 2.
    const int32_t got = static_cast<int32_t>(std::min<int64_t>(n, size - start));
    std::memcpy(to, data + start, static_cast<size_t>(got));
    position = start + got;
    return got;
}

uint16_t FloatToHalf(double value)
{
    const float f = static_cast<float>(value);
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    const uint16_t sign = static_cast<uint16_t>((bits >> 16) & 0x8000u);
    const int32_t floatExponent = static_cast<int32_t>((bits >> 23) & 0xFF);
    uint32_t significand = bits & 0x7FFFFFu;
    if (floatExponent == 0xFF && (significand & 0x400000u) != 0) return static_cast<uint16_t>(sign | 0x7E00u);
    // Changes the exponent bias from 127 to 15: 1.0 goes from 127 to 15 and encodes as 0x3C00.
    const int32_t exponent = floatExponent - 112;
    if (exponent >= 31) return static_cast<uint16_t>(sign | 0x7C00u);
    if (exponent <= 0) {
        if (exponent < -10) return sign;  // below the smallest denormal
        const uint32_t full = (significand + 0x1000u) | 0x800000u;
        return static_cast<uint16_t>(sign | ((full >> (1 - exponent)) >> 13));
    }
    significand += 0x1000u;  // round half away from zero into bit 13
    // Added rather than combined with OR so that the carry counts: 65520 gives 0x7800 + 0x400 =
    // 0x7C00, infinity.
    uint32_t half = (static_cast<uint32_t>(exponent) << 10) + (significand >> 13);
    // A carry out of the significand lands in the exponent, up to infinity.
    if (half >= 0x7C00u) half = 0x7C00u;
    return static_cast<uint16_t>(sign | half);
}

double HalfToFloat(uint16_t half)
{
    const uint32_t sign = static_cast<uint32_t>(half & 0x8000u) << 16;
    int32_t exponent = (half >> 10) & 0x1F;
    uint32_t significand = half & 0x3FFu;
    uint32_t bits;
    if (exponent == 0) {
        if (significand == 0) {
            bits = sign;
        } else {
            // A denormal has no hidden leading one, so the loop shifts until a one reaches bit 10,
            // which is then dropped. For 0x0001 ten shifts take exponent from 1 to -9, stored as
            // 103, which is 2 to the power -24.
            exponent = 1;
            while ((significand & 0x400u) == 0) {
                significand <<= 1;
                --exponent;
            }
            significand &= 0x3FFu;
            bits = sign | (static_cast<uint32_t>(exponent + 112) << 23) | (significand << 13);
        }
    } else if (exponent == 31) {
        bits = sign | 0x7F800000u | (significand << 13);
    } else {
        bits = sign | (static_cast<uint32_t>(exponent + 112) << 23) | (significand << 13);
    }
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return static_cast<double>(f);
}

int32_t CopyBufferRegionToMemory(uint8_t* dest, int32_t destLength, const uint8_t* source, int32_t sourceLength,
                                 int32_t sourceOffset, int32_t count, int32_t destOffset, bool destWraps,
                                 bool sourceWraps)
{
    if (dest == nullptr || source == nullptr || sourceLength < 1 || destLength < 1) return -1;
    int64_t n = count;
    int64_t s = sourceOffset;
    SourceRange(sourceLength, &s, &n, &sourceWraps);
    int64_t d = std::max(destOffset, 0);
    if (destWraps) {
        d %= destLength;
        // Narrowed to runs that really cross the end: at offset 8 of 10, 2 bytes are a plain copy
        // and 5 are not.
        destWraps = d + n > destLength;
    } else {
        if (d >= destLength) return -1;
        n = std::min<int64_t>(n, destLength - d);
    }
    if (!destWraps && !sourceWraps) {
        if (n > 0) std::memmove(dest + d, source + s, static_cast<size_t>(n));
        return static_cast<int32_t>(d + n);
    }
    // Plain memory has no usedSize to update, so the callback passed here is empty.
    d = CopyRegionPieces(dest, destLength, d, destWraps, source, sourceLength, s, sourceWraps, n, [](int64_t) {});
    return static_cast<int32_t>(d);
}
