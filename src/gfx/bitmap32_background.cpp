// The background passes of an image made from a TBitmap: key, fill, smooth.
//
// Key makes every pixel of the bottom-left pixel's colour transparent. Fill
// gives each transparent pixel the colour of an opaque neighbour, so that a
// filtered edge blends toward the sprite's own colour instead of the key's.
// Smooth thins the alpha of pixels next to transparent ones.
#include <algorithm>

#include "gfx/bitmap32.h"

namespace {

constexpr uint32_t kColourMask = 0x00FFFFFFu;
constexpr uint32_t kSmoothStep = 0x20;

bool Transparent(uint32_t word) { return word < 0x01000000u; }

}  // namespace

void CBitmap32::RemoveBackground(bool smooth)
{
    if (!valid_ || width_ < 1 || height_ < 1) return;
    uint32_t* pixels = data_.pixels.get();
    const int64_t w = width_;
    const int64_t h = height_;
    const int64_t count = w * h;

    const uint32_t key = pixels[(h - 1) * w] & kColourMask;
    for (int64_t i = 0; i < count; ++i) {
        if ((pixels[i] & kColourMask) == key) pixels[i] &= kColourMask;
    }

    // Left, right, upper, lower: the first opaque one gives its colour. A
    // filled pixel keeps alpha 0, so it never passes its colour on.
    for (int64_t y = 0; y < h; ++y) {
        for (int64_t x = 0; x < w; ++x) {
            uint32_t& p = pixels[y * w + x];
            if (!Transparent(p)) continue;
            const int64_t neighbours[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : neighbours) {
                if (n[0] < 0 || n[0] >= w || n[1] < 0 || n[1] >= h) continue;
                const uint32_t q = pixels[n[1] * w + n[0]];
                if (Transparent(q)) continue;
                p = (p & ~kColourMask) | (q & kColourMask);
                break;
            }
        }
    }

    if (!smooth) return;
    // In place: a pixel loses 0x20 for each transparent pixel around it, and
    // one brought to 0 counts as transparent for the pixels after it.
    for (int64_t y = 0; y < h; ++y) {
        for (int64_t x = 0; x < w; ++x) {
            if (!Transparent(pixels[y * w + x])) continue;
            for (int64_t ny = std::max<int64_t>(y - 1, 0); ny <= std::min(y + 1, h - 1); ++ny) {
                for (int64_t nx = std::max<int64_t>(x - 1, 0); nx <= std::min(x + 1, w - 1); ++nx) {
                    uint32_t& q = pixels[ny * w + nx];
                    const uint32_t alpha = q >> 24;
                    if (alpha >= kSmoothStep) q = (q & kColourMask) | (alpha - kSmoothStep) << 24;
                }
            }
        }
    }
}
