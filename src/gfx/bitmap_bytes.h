// Byte-level helpers and size limits shared by the in-memory bitmap types.
//
// BMP header words are read and written byte by byte as little-endian values,
// never through a struct laid over the block, so the code does not depend on
// the host's layout or alignment.
//
// Every image this family makes is held to the same limits, whether its size
// came from a data file, a stream record or a script: a side of at most
// kMaxBitmapSide pixels and at most kMaxBitmapPixels pixels in all (256 MiB
// at 4 bytes a pixel). Sizes are multiplied in 64 bits before they are
// compared, so no product can wrap.
#pragma once

#include <cstdint>

namespace bitmap_bytes {

constexpr int64_t kMaxBitmapSide = 32768;
constexpr int64_t kMaxBitmapPixels = int64_t(1) << 26;

// Whether width x height is a size an image may have (both at least 1).
inline bool SizeAllowed(int64_t width, int64_t height)
{
    return width >= 1 && height >= 1 && width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
           width * height <= kMaxBitmapPixels;
}

inline uint32_t ReadLE32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline uint16_t ReadLE16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

inline void WriteLE32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

inline void WriteLE16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

}  // namespace bitmap_bytes
