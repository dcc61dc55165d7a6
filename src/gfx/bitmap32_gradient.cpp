// Filled and gradient images. A gradient is drawn into a 24-bit TBitmap and
// converted, as every other 24-bit source is.
//
// The half sizes that divide the distance to an edge (min(W, H) / 2, W / 2,
// H / 2) are integer halves; an image one pixel across has a half of 0, and
// then every pixel lies on an edge and takes colour1 instead of dividing by
// zero.
#include <algorithm>
#include <cmath>

#include "gfx/bitmap32.h"
#include "gfx/bitmap_bytes.h"

namespace {

double Fraction(int64_t distance, int64_t half)
{
    return half > 0 ? double(distance) / double(half) : 0.0;
}

void PutColour(uint8_t* p, uint32_t colour)
{
    p[0] = uint8_t(colour >> 16);  // blue
    p[1] = uint8_t(colour >> 8);   // green
    p[2] = uint8_t(colour);        // red
}

// Whether ring i of the elliptical gradient covers (x, y): inside the ring's
// box and its ellipse. Rings shrink as i grows, so the rings that cover a
// pixel are 0 up to some last one.
bool RingCovers(int64_t i, int64_t x, int64_t y, int64_t w, int64_t h)
{
    if (x < i || x > w - 1 - i || y < i || y > h - 1 - i) return false;
    const double dx = double(x) - double(w) / 2.0;
    const double dy = double(y) - double(h) / 2.0;
    const double rx = double(w - 2 * i) / 2.0;
    const double ry = double(h - 2 * i) / 2.0;
    return (dx * dx) / (rx * rx) + (dy * dy) / (ry * ry) <= 1.0;
}

// The innermost ring covering (x, y), or -1 for none.
int64_t InnermostRing(int64_t x, int64_t y, int64_t w, int64_t h, int64_t rings)
{
    if (rings <= 0 || !RingCovers(0, x, y, w, h)) return -1;
    int64_t low = 0;
    int64_t high = rings - 1;
    while (low < high) {
        const int64_t mid = (low + high + 1) / 2;
        if (RingCovers(mid, x, y, w, h)) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return low;
}

}  // namespace

uint32_t CBitmap32::BlendColour(uint32_t colour1, uint32_t colour2, double t)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const double a = double((colour1 >> shift) & 0xFF);
        const double b = double((colour2 >> shift) & 0xFF);
        double v = std::nearbyint(a * (1.0 - t) + b * t);
        if (!std::isfinite(v)) v = 0.0;
        v = std::clamp(v, -1.0e9, 1.0e9);
        result |= (uint32_t(int64_t(v)) & 0xFFu) << shift;
    }
    return result;
}

bool CBitmap32::InitFilled(int32_t width, int32_t height, uint32_t colour)
{
    if (!Allocate(std::max(width, 1), std::max(height, 1))) return false;
    const uint32_t word =
        0xFF000000u | (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
    std::fill_n(data_.pixels.get(), int64_t(width_) * height_, word);
    return true;
}

bool CBitmap32::InitGradient(int32_t width, int32_t height, uint32_t colour1, uint32_t colour2, int32_t kind)
{
    Reset();
    const int64_t w = std::max(width, 1);
    const int64_t h = std::max(height, 1);
    if (!bitmap_bytes::SizeAllowed(w, h)) return false;
    TBitmap bitmap;
    bitmap.SetPixelFormat(kPixelFormat24Bit);
    bitmap.SetWidth(int32_t(w));
    bitmap.SetHeight(int32_t(h));
    int32_t pitch = 0;
    uint8_t* rows = bitmap.Lock(0, nullptr, &pitch);
    if (!rows) return false;
    const int64_t halfMin = std::min(w, h) / 2;
    for (int64_t y = 0; y < h; ++y) {
        uint8_t* p = rows + y * pitch;
        for (int64_t x = 0; x < w; ++x, p += 3) {
            double t;
            switch (kind) {
            case 0: t = double(x) / double(w); break;
            case 1: t = double(y) / double(h); break;
            case 2: t = Fraction(std::min({x, w - 1 - x, y, h - 1 - y}), halfMin); break;
            case 3: {
                const int64_t ring = InnermostRing(x, y, w, h, halfMin);
                t = ring < 0 ? 0.0 : Fraction(ring, halfMin);
                break;
            }
            case 4: t = Fraction(std::min(x, w - 1 - x), w / 2); break;
            case 5: t = Fraction(std::min(y, h - 1 - y), h / 2); break;
            default: continue;  // nothing drawn: black
            }
            PutColour(p, BlendColour(colour1, colour2, t));
        }
    }
    bitmap.Unlock(nullptr);
    return InitFromTBitmapOpaque(&bitmap, false, false);
}
