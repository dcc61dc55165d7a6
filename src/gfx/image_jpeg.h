// JPEG decoding into 32-bit pixels (bytes R, G, B, A; rows top to bottom).
#pragma once

#include <cstddef>
#include <cstdint>

// Grey becomes (v, v, v, 255), colour (r, g, b, 255), four-component images
// are copied as they are. A header that cannot be read, or a size beyond the
// image limits, answers null; a fatal decoder error raises a runtime error
// with the library's message (null while errors are suppressed). Data that
// ends early decodes as if an end-of-image marker followed it. The returned
// block belongs to the caller (free it with KV_FREE).
uint8_t* Jpeg_Decode(const uint8_t* source, size_t size, int32_t* width, int32_t* height);
