/*
 * Checks the conversions between packed colours and hue, saturation and value, the blending of two
 * colours and the three-byte colour record. Packed colours hold red in the low byte, then green,
 * then blue, and the conversions give 0 in the top byte. Hue, saturation and value run from 0 to
 * 255, so a full circle of hue is 255 and not 360. Exact results are pinned for ordinary input,
 * while for wild hues and blend factors only the empty top byte is checked.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/colour.h"

TEST(Colour, ToHSVOfPrimaries)
{
    struct Case {
        uint32_t colour;
        float hue, saturation, value;
    };
    // Hue is degrees * 255 / 360: green at 120 degrees gives 85, and magenta at 300 gives 212.5.
    // Greys have no hue or saturation, and both are 0.
    const Case cases[] = {
        {0x0000FF, 0, 255, 255},    // red
        {0x00FF00, 85, 255, 255},   // green
        {0xFF0000, 170, 255, 255},  // blue
        {0x000000, 0, 0, 0},
        {0x808080, 0, 0, 128},
        {0xFF00FF, 212.5f, 255, 255},  // magenta: 300 degrees
    };
    for (const auto& c : cases) {
        ColourHSV hsv = Colour_ToHSV(c.colour);
        EXPECT_FLOAT_EQ(hsv.hue, c.hue) << std::hex << c.colour;
        EXPECT_FLOAT_EQ(hsv.saturation, c.saturation) << std::hex << c.colour;
        EXPECT_FLOAT_EQ(hsv.value, c.value) << std::hex << c.colour;
    }
    EXPECT_EQ(Colour_ToHSV(0xFF0000FFu).value, 255.0f);  // the top byte is ignored
}

TEST(Colour, FromHSVSectorsAndGrey)
{
    struct Case {
        ColourHSV hsv;
        uint32_t colour;
    };
    const Case cases[] = {
        {{0, 0, 128}, 0x808080},
        {{0, 255, 255}, 0x0000FF},
        {{85, 255, 255}, 0x00FF00},
        {{170, 255, 255}, 0xFF0000},
        {{42.5f, 255, 255}, 0x00FFFF},   // 60 degrees: yellow
        {{127.5f, 255, 255}, 0xFFFF00},  // 180: cyan
        {{212.5f, 255, 255}, 0xFF00FF},  // 300: sector 5, magenta
        {{0, 255, 0}, 0x000000},
    };
    for (const auto& c : cases) EXPECT_EQ(Colour_FromHSV(c.hsv), c.colour) << c.hsv.hue;
}

// A sector is 42.5 wide, so hue 255 lands on sector 6, one past the last sector 5, and has to wrap
// to the start.
TEST(Colour, HueOf255ConvertsLikeHueZero)
{
    for (float s : {255.0f, 100.0f}) {
        EXPECT_EQ(Colour_FromHSV({255, s, 200}), Colour_FromHSV({0, s, 200}));
    }
}

TEST(Colour, RoundTripOfSampleColours)
{
    for (uint32_t c : {0x0000FFu, 0x123456u, 0xABCDEFu, 0x7F7F7Fu, 0x00FF80u}) {
        EXPECT_EQ(Colour_FromHSV(Colour_ToHSV(c)), c) << std::hex << c;
    }
}

// Out-of-range and NaN components must neither crash nor convert undefined.
TEST(Colour, MakeHSVClampsAndFromHSVToleratesWildInput)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN compares false with every bound, so a plain clamp could let it through; here it must
    // come out as 0.
    ColourHSV hsv = Colour_MakeHSV(-5, 300, nan);
    EXPECT_EQ(hsv.hue, 0.0f);
    EXPECT_EQ(hsv.saturation, 255.0f);
    EXPECT_EQ(hsv.value, 0.0f);

    EXPECT_EQ(Colour_FromHSV({1e30f, 255, 255}) >> 24, 0u);
    EXPECT_EQ(Colour_FromHSV({nan, 255, 255}) >> 24, 0u);
    // The value is limited to 255 before packing, otherwise its higher bits would spill into the
    // neighbouring channels.
    EXPECT_EQ(Colour_FromHSV({0, 0, 1000}), 0xFFFFFFu);
}

TEST(Colour, MergeRoundsHalvesToEvenAndWraps)
{
    struct Case {
        uint32_t a, b;
        float f;
        uint32_t result;
    };
    // Each channel is blended by itself as a + (b - a) * f. Rounding away from zero would turn 2.5
    // into 3, where 2 is expected. Factors outside 0 to 1 are not clamped, and a result too large
    // for a channel keeps only its low 8 bits.
    const Case cases[] = {
        {0x000000, 0x0000FF, 0.5f, 0x000080},  // 127.5 -> 128
        {0x000000, 0x000005, 0.5f, 0x000002},  // 2.5 -> 2
        {0x000000, 0x000007, 0.5f, 0x000004},  // 3.5 -> 4
        {0x102030, 0x405060, 0.0f, 0x102030},
        {0x102030, 0x405060, 1.0f, 0x405060},
        {0xFF000000, 0xFF000000, 0.5f, 0x000000},  // top byte always 0
        {0x000000, 0x000080, 2.0f, 0x000000},      // 256 wraps to 0
        {0x000000, 0x000001, -1.0f, 0x0000FF},     // -1 keeps its low 8 bits
    };
    for (const auto& c : cases) EXPECT_EQ(Colour_Merge(c.a, c.b, c.f), c.result) << c.f;
    EXPECT_EQ(Colour_Merge(0x0000FF, 0xFF0000, 1e30f) >> 24, 0u);
}

TEST(Colour, BytesAreBlueGreenRed)
{
    ColourBytes rec;
    // The red argument is wider than a byte, and only its low byte 0x12 is kept.
    ColourBytes_Set(rec, 0x112, 0x34, 0x56);
    EXPECT_EQ(rec.blue, 0x56);
    EXPECT_EQ(rec.green, 0x34);
    EXPECT_EQ(rec.red, 0x12);
    EXPECT_EQ(ColourBytes_ToInt(rec), 0x563412u);
    static_assert(sizeof(ColourBytes) == 3);
}
