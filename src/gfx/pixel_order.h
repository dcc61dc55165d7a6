// The two byte orders of 32-bit pixels and the one conversion between them.
//
// Decoders (PNG, JPEG, GIF), textures, pixels read back from textures and
// surfaces, and PNG files hold each pixel as the bytes red, green, blue,
// alpha (the word 0xAABBGGRR). The working images (TBitmap, CBitmap32) hold
// blue, green, red, alpha (the word 0xAARRGGBB). Pixels change order exactly
// where they cross between the two: decoded pixels becoming an image, an
// image becoming a texture, read-back pixels becoming an image, an image
// written to a file. Everything else copies pixels as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Swaps the first and third byte of each pixel, in place.
inline void Pixels_SwapRedBlue(uint32_t* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        pixels[i] = (p & 0xFF00FF00u) | (p & 0x000000FFu) << 16 | (p & 0x00FF0000u) >> 16;
    }
}

// A copy with the first and third byte of each pixel swapped.
inline std::vector<uint32_t> Pixels_SwappedRedBlue(const uint32_t* pixels, size_t count)
{
    std::vector<uint32_t> out(pixels, pixels + count);
    Pixels_SwapRedBlue(out.data(), out.size());
    return out;
}
