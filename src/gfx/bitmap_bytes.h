// Byte-level helpers and size limits shared by the in-memory bitmap types.
//
// BMP header words are read and written with the little-endian helpers of
// core/byte_order.h, never through a struct laid over the block.
//
// Every image this family makes is held to the decoders' image limit
// (image_limits.h), whether its size came from a data file, a stream record
// or a script, so one rule sizes every pixel block.
#pragma once

#include <cstdint>

#include "core/byte_order.h"
#include "gfx/image_limits.h"

namespace bitmap_bytes {

constexpr int64_t kMaxBitmapSide = kImageMaxSide;

// Whether width x height is a size an image may have (both at least 1).
inline bool SizeAllowed(int64_t width, int64_t height) { return Image_SizeAllowed(width, height); }

using ::ReadLE16;
using ::ReadLE32;
using ::WriteLE16;
using ::WriteLE32;

}  // namespace bitmap_bytes
