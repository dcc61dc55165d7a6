// Byte-level helpers and size limits shared by the in-memory bitmap types.
//
// BMP header words are read and written byte by byte as little-endian values,
// never through a struct laid over the block, so the code does not depend on
// the host's layout or alignment.
//
// Every image this family makes is held to the decoders' image limit
// (image_limits.h), whether its size came from a data file, a stream record
// or a script, so one rule sizes every pixel block.
#pragma once

#include <cstdint>

#include "gfx/image_limits.h"

namespace bitmap_bytes {

constexpr int64_t kMaxBitmapSide = kImageMaxSide;

// Whether width x height is a size an image may have (both at least 1).
inline bool SizeAllowed(int64_t width, int64_t height) { return Image_SizeAllowed(width, height); }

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
