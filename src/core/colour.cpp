/*
 * Converts colour words to hue, saturation and value and back, blends two words channel by
 * channel, and packs separate channel values into a byte record. No state is kept between calls.
 * Bytes are reached in two ways: the HSV paths clamp to 0..255, while the blend and the byte
 * record keep just the low 8 bits.
 */
#include "core/colour.h"

#include <algorithm>
#include <cmath>

namespace {

float Clamp255(float x)
{
    if (!(x >= 0.0f)) return 0.0f;  // also NaN
    return x > 255.0f ? 255.0f : x;
}

// trunc(x * 255 + 0.5) clamped to a byte.
uint32_t ChannelByte(float x)
{
    return static_cast<uint32_t>(Clamp255(std::trunc(x * 255.0f + 0.5f)));
}

// The low 8 bits of the nearest integer (halves to even), for any float.
uint32_t WrappedByte(float x)
{
    if (!std::isfinite(x)) return 0;
    // fmod keeps the sign of its first argument, so a negative remainder is lifted by 256: 300
    // gives 44 and -1 gives 255.
    float r = std::fmod(std::nearbyint(x), 256.0f);  // exact
    if (r < 0.0f) r += 256.0f;
    return static_cast<uint32_t>(r);
}

}  // namespace

ColourHSV Colour_ToHSV(uint32_t colour)
{
    const float r = static_cast<float>(colour & 0xFF) / 255.0f;
    const float g = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
    const float b = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
    const float max = std::max({r, g, b});
    const float min = std::min({r, g, b});

    float hue = 0.0f, saturation = 0.0f;
    if (max != 0.0f) {
        const float delta = max - min;
        saturation = delta / max;
        if (saturation != 0.0f) {
            // max is a copy of one channel, so exact comparison works; on a tie red wins over
            // green and green over blue. Pure blue, 0xFF0000, gives 240 degrees, returned as 240 *
            // 255 / 360 = 170.
            if (r == max)
                hue = 60.0f * (g - b) / delta;
            else if (g == max)
                hue = 60.0f * (b - r) / delta + 120.0f;
            else
                hue = 60.0f * (r - g) / delta + 240.0f;
            // With red largest and blue above green the angle is negative: magenta comes out as
            // -60 and becomes 300.
            if (hue < 0.0f) hue += 360.0f;
        }
    }
    return {Clamp255(hue * 255.0f / 360.0f), Clamp255(saturation * 255.0f), Clamp255(max * 255.0f)};
}

ColourHSV Colour_MakeHSV(float hue, float saturation, float value)
{
    return {Clamp255(hue), Clamp255(saturation), Clamp255(value)};
}

uint32_t Colour_FromHSV(const ColourHSV& hsv)
{
    const float s = hsv.saturation / 255.0f;
    const float v = hsv.value / 255.0f;
    float r, g, b;
    if (s == 0.0f) {
        r = g = b = v;
    } else {
        float h = hsv.hue * 360.0f / 255.0f;
        // A full turn is red again; left at 360 it would take the last sector with f = 0 and turn
        // a saturated red into magenta.
        if (h == 360.0f) h = 0.0f;
        h /= 60.0f;
        // Sectors 0..4 by name; any other whole part (5, or a hue out of
        // range, NaN included) takes the last sector's formula.
        const float whole = std::trunc(h);
        const float f = h - whole;
        // Hue 170 with saturation and value 255 is 240 degrees, so sector 4 with f = 0: p and t
        // are 0 and the result is 0xFF0000.
        const int sector = (whole >= 0.0f && whole <= 4.0f) ? static_cast<int>(whole) : 5;
        const float p = (1.0f - s) * v;
        const float q = (1.0f - f * s) * v;
        const float t = (1.0f - (1.0f - f) * s) * v;
        switch (sector) {
        case 0: r = v; g = t; b = p; break;
        case 1: r = q; g = v; b = p; break;
        case 2: r = p; g = v; b = t; break;
        case 3: r = p; g = q; b = v; break;
        case 4: r = t; g = p; b = v; break;
        default: r = v; g = p; b = q; break;
        }
    }
    return ChannelByte(r) | ChannelByte(g) << 8 | ChannelByte(b) << 16;
}

uint32_t Colour_Merge(uint32_t a, uint32_t b, float fraction)
{
    const float keep = 1.0f - fraction;
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const float ca = static_cast<float>((a >> shift) & 0xFF);
        const float cb = static_cast<float>((b >> shift) & 0xFF);
        out |= WrappedByte(ca * keep + cb * fraction) << shift;
    }
    return out;
}

void ColourBytes_Set(ColourBytes& record, int32_t red, int32_t green, int32_t blue)
{
    record.blue = static_cast<uint8_t>(blue);
    record.green = static_cast<uint8_t>(green);
    record.red = static_cast<uint8_t>(red);
}

uint32_t ColourBytes_ToInt(const ColourBytes& record)
{
    return uint32_t(record.blue) << 16 | uint32_t(record.green) << 8 | record.red;
}
