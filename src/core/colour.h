// Colour words, hue/saturation/value and the blend of two colours.
//
// A colour word is 0xBBGGRR: red in the low byte, blue in bits 16-23; the
// top byte is not part of the colour. HSV components are floats on the scale
// 0..255 (a hue of 255 is 360 degrees). All arithmetic is single precision.
#pragma once

#include <cstdint>

struct ColourHSV {
    float hue, saturation, value;
};

// Blue, green, red in that order, so that p0 << 16 | p1 << 8 | p2 is the word.
struct ColourBytes {
    uint8_t blue, green, red;
};

ColourHSV Colour_ToHSV(uint32_t colour);
// Each component clamped to 0..255 (NaN becomes 0).
ColourHSV Colour_MakeHSV(float hue, float saturation, float value);
uint32_t Colour_FromHSV(const ColourHSV& hsv);
// Per channel round-half-even(a * (1 - f) + b * f), keeping the low 8 bits:
// a fraction outside 0..1 wraps rather than clamps. Top byte 0.
uint32_t Colour_Merge(uint32_t a, uint32_t b, float fraction);

void ColourBytes_Set(ColourBytes& record, int32_t red, int32_t green, int32_t blue);
uint32_t ColourBytes_ToInt(const ColourBytes& record);
