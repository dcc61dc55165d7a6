// The shared draw state: colour word and alpha byte, depth, circle precision,
// colour arithmetic and the corner words of quads.
#include <gtest/gtest.h>

#include <cmath>

#include "gfx/draw_state.h"
#include "support/gpu_harness.h"

namespace {

// Checks the state that the drawing functions share, and the colour helpers that turn it into
// vertex words. Setters are called and read back, mostly with values outside their range, to fix
// how each is clamped or cut. That state is global, so the teardown resets it after each test.
class DrawStateTest : public testing::Test {
protected:
    void SetUp() override { testsupport::UseRecordingDevice(); }
    void TearDown() override { DrawState_Reset(); }
};

TEST_F(DrawStateTest, ColourWordKeepsTheAlphaByte)
{
    EXPECT_EQ(Draw_GetColour(), 0xFF000000u);
    // The top byte 0x12 is ignored and the current alpha stays. Alpha is clamped before scaling,
    // and NaN ends as 0.
    Draw_SetColour(0x12345678);
    EXPECT_EQ(Draw_GetColour(), 0xFF345678u);
    Draw_SetAlpha(0.5f);
    EXPECT_EQ(Draw_GetColour(), 0x7F345678u);
    EXPECT_FLOAT_EQ(Draw_GetAlpha(), 127.0f / 255.0f);
    Draw_SetAlpha(7.0f);
    EXPECT_EQ(Draw_GetAlphaByte(), 255);
    Draw_SetAlpha(-1.0f);
    EXPECT_EQ(Draw_GetColour(), 0x00345678u);
    Draw_SetAlpha(NAN);
    EXPECT_EQ(Draw_GetAlphaByte(), 0);
}

TEST_F(DrawStateTest, CirclePrecisionIsHeldToMultiplesOfFourInRange)
{
    EXPECT_EQ(Draw_GetCirclePrecision(), 24);
    const int32_t cases[][2] = {{3, 4}, {-9, 4}, {30, 28}, {64, 64}, {65, 64}, {1000, 64}, {8, 8}};
    for (const auto& c : cases) {
        Draw_SetCirclePrecision(c[0]);
        EXPECT_EQ(Draw_GetCirclePrecision(), c[1]) << c[0];
        // The tables hold one entry more than the precision: the last cosine closes the circle at
        // 1, and a quarter of the way round the sine is 1.
        EXPECT_FLOAT_EQ(Draw_CircleCos()[c[1]], 1.0f);
        EXPECT_NEAR(Draw_CircleSin()[c[1] / 4], 1.0f, 1e-6);
    }
}

TEST_F(DrawStateTest, DepthIsClamped)
{
    // NaN has to be caught separately, since it compares false with both limits.
    const float cases[][2] = {{5.5f, 5.5f}, {20000, 16000}, {-20000, -16000}, {NAN, 0}};
    for (const auto& c : cases) {
        Graphics_SetDepth(c[0]);
        EXPECT_EQ(Graphics_GetDepth(), c[1]);
    }
}

TEST_F(DrawStateTest, ColourArithmetic)
{
    // Each channel is masked to its byte, so 0x1FF cannot spill into green.
    EXPECT_EQ(Colour_Make(0x1FF, 0x02, 0x03), 0x0302FFu);
    EXPECT_EQ(Colour_SetAlphaByte(0xAA123456, 0x80), 0x80123456u);
    EXPECT_EQ(Colour_SetAlpha(0x123456, 1.5f), 0xFF123456u);
    EXPECT_EQ(Colour_SetAlpha(0x123456, -0.5f), 0x00123456u);
    EXPECT_EQ(Colour_SetAlpha(0x123456, 0.5f), 0x7F123456u);
    EXPECT_EQ(Alpha_ToByte(0.999f), 254u);
    EXPECT_EQ(Alpha_ToByte(2.0f), 255u);
    EXPECT_EQ(Colour_Lerp(0x0000FF, 0xFF0000, 0.5f), 0x800080u);
    EXPECT_EQ(Colour_Lerp(0xFF0000FF, 0x00FF00, 0.0f), 0x0000FFu);
}

TEST_F(DrawStateTest, QuadColoursAndCornerIds)
{
    struct Case {
        uint32_t colour;
        float alpha;
        bool ids;
        uint32_t words[4];
    };
    // With ids on, the lowest bits of red and blue are cleared and then carry the corner number:
    // bit 0 in red, bit 1 in blue. Corner 2 of white is therefore 0xFFFFFFFE.
    const Case cases[] = {
        {0xFFFFFF, 1.0f, false, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}},
        {0xFFFFFF, 1.0f, true, {0xFFFEFFFE, 0xFFFEFFFF, 0xFFFFFFFE, 0xFFFFFFFF}},
        {0xFFFFFF, 0.5f, false, {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF}},
        {0x123456, 0.5f, false, {0x7F123456, 0x7F123456, 0x7F123456, 0x7F123456}},
        {0x020000, 1.0f, true, {0xFF020000, 0xFF020001, 0xFF030000, 0xFF030001}},
        {0x010001, 1.0f, true, {0xFF000000, 0xFF000001, 0xFF010000, 0xFF010001}},
        {0x00FF00, 3.0f, false, {0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00}},
    };
    for (const Case& c : cases) {
        g_CornerIdEnabled = c.ids;
        uint32_t out[4];
        Draw_GetQuadColours(c.colour, c.alpha, out);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(out[k], c.words[k]) << std::hex << c.colour << " corner " << k;
    }
}

}  // namespace
