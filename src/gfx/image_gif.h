// GIF decoding into 32-bit pixels (bytes R, G, B, A; rows top to bottom).
#pragma once

#include <cstddef>
#include <cstdint>

// Decodes the first image of the GIF onto a canvas of the GIF's screen size
// (both sizes returned). The image is placed at its offset; canvas pixels it
// does not cover are transparent black. Each raster index becomes its colour
// map entry (the image's own map, else the global one; an index past the map
// is black) with alpha 0 for the transparent index of the graphics control
// block before the image (the last one with its flag set), 255 otherwise.
// Without any colour map the canvas is returned all zero. Null, without a
// message, for data that is not a readable GIF, a GIF without an image, or a
// canvas beyond the image limits. The block belongs to the caller (free it
// with KV_FREE).
uint8_t* Gif_Decode(const uint8_t* source, size_t size, int32_t* width, int32_t* height);
