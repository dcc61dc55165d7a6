// The built-in programs on the GL back end (software GL, 32 x 32 target):
// the 2-D view area mapping, texturing, fog, alpha test and lighting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "batch_helpers.h"
#include "gfx/builtin_constants.h"
#include "gfx/gpu_state.h"
#include "gfx/gpu_texture.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "support/gpu_harness.h"

namespace {

using gfxtest::V16;
// Draws small vertex batches through the built-in programs and compares single pixels, and in some
// tests a golden image, with values worked out by hand. The fixture makes one room unit equal one
// pixel, so vertex positions can be read as pixel positions unless a test sets its own view area.
// Each test sets its render states first, copies vertices into the memory AllocVerts hands out,
// and then calls ReadTarget. Colour words are 0xAABBGGRR throughout.
struct V24 {
    float u, v;
    uint32_t colour;
    float x, y, z;
};
struct V36 {
    float x, y, z, nx, ny, nz;
    uint32_t colour;
    float u, v;
};
// The tests memcpy whole arrays of these structs into the batch, so padding would shift every
// later vertex: six 4-byte fields make 24 and nine make 36.
static_assert(sizeof(V24) == 24 && sizeof(V36) == 36);

class GLShaders : public testsupport::GLRenderTest {
protected:
    void SetUp() override
    {
        GLRenderTest::SetUp();
        // Needs the base set-up first. 32 units over 32 pixels gives a scale of one; a test that
        // wants another calls Graphics_SetViewArea again before drawing.
        Graphics_SetViewArea(0, 0, 32, 32, 0);
    }
    static GPUTexture* MakeTexture(int32_t width, int32_t height, const std::vector<uint32_t>& pixels)
    {
        return testsupport::MakeTexture(width, height, pixels.data());
    }
    // A room-space rectangle of colour vertices (clockwise on the screen).
    static void Rect16(float l, float t, float r, float b, float z, uint32_t c)
    {
        auto* v = static_cast<V16*>(Graphics::AllocVerts(kPrimTriangleList, nullptr, kFormatColour, 6));
        // A failed ASSERT leaves only this helper, not the test that called it, so the copy is
        // skipped but the test runs on.
        ASSERT_NE(v, nullptr);
        const V16 q[6] = {{l, t, z, c}, {r, t, z, c}, {r, b, z, c}, {l, t, z, c}, {r, b, z, c}, {l, b, z, c}};
        std::memcpy(v, q, sizeof q);
    }
    // Render states are 32-bit words, so a float travels as its bit pattern. Passing 16000.0f
    // directly would convert it to the integer 16000, which is a different word.
    static void SetFloatState(int index, float value)
    {
        uint32_t word;
        std::memcpy(&word, &value, 4);
        GPUState_SetRenderState(index, word);
    }

};

bool Near(uint32_t actual, uint32_t expected)
{
    // Compares byte by byte, since a difference of one in a high channel is huge in the whole
    // word. An expected 0x80 accepts 0x7E to 0x82.
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
        if (std::abs(a - e) > 2) return false;
    }
    return true;
}

TEST_F(GLShaders, ViewAreaMapsTheRoomRectangleOntoThePort)
{
    Graphics_SetViewArea(0, 0, 640, 480, 0);
    // 640 x 480 units on 32 x 32 pixels is 20 units a pixel across and 15 down, so this rectangle
    // ends at 160 / 20 = 8 and 120 / 15 = 8: pixel 7 is the last one inside. The green one starts
    // at 480 / 20 = 360 / 15 = 24, which leaves pixel 23 black.
    Rect16(0, 0, 160, 120, 0, 0xFF0000FF);      // the top-left eighth: red
    Rect16(480, 360, 640, 480, 0, 0xFF00FF00);  // the bottom-right one: green
    const testsupport::Image image = ReadTarget();
    EXPECT_EQ(image.Pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(image.Pixel(7, 7), 0xFF0000FFu);
    EXPECT_EQ(image.Pixel(8, 8), 0xFF000000u);
    EXPECT_EQ(image.Pixel(31, 31), 0xFF00FF00u);
    EXPECT_EQ(image.Pixel(24, 24), 0xFF00FF00u);
    EXPECT_EQ(image.Pixel(23, 23), 0xFF000000u);
}

TEST_F(GLShaders, TexturedProgramMultipliesTheSampleByTheVertexColour)
{
    // Row by row from v = 0: red, green, then blue, white. The vertex colour's blue of 128 turns
    // the blue texel into 0xFF800000 and leaves red and green as they are.
    GPUTexture* texture = MakeTexture(2, 2, {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF});
    auto* v = static_cast<V24*>(Graphics::AllocVerts(kPrimTriangleList, texture, kFormatTextured, 6));
    ASSERT_NE(v, nullptr);
    const uint32_t c = 0xFF80FFFF;  // blue halved
    const V24 q[6] = {{0, 0, c, 0, 0, 0}, {1, 0, c, 32, 0, 0},  {1, 1, c, 32, 32, 0},
                      {0, 0, c, 0, 0, 0}, {1, 1, c, 32, 32, 0}, {0, 1, c, 0, 32, 0}};
    std::memcpy(v, q, sizeof q);
    const testsupport::Image image = ReadTarget();
    EXPECT_PRED2(Near, image.Pixel(4, 2), 0xFF0000FFu);
    EXPECT_PRED2(Near, image.Pixel(29, 2), 0xFF00FF00u);
    EXPECT_PRED2(Near, image.Pixel(2, 29), 0xFF800000u);
    EXPECT_PRED2(Near, image.Pixel(29, 29), 0xFF80FFFFu);
    EXPECT_TRUE(testsupport::MatchesGolden(image, "gfx", "textured.png", {2, 4}));
}

TEST_F(GLShaders, FogFollowsTheViewSpaceDepth)
{
    // The eye is 16000 before z = 0: fog from 16000 to 16100 fogs z = 50 half
    // and z = 100 fully; alpha is never fogged.
    GPUState_SetRenderState(kRS_FogEnable, 1);
    GPUState_SetRenderState(kRS_FogColour, 0x00FFFFFF);
    SetFloatState(kRS_FogStart, 16000.0f);
    SetFloatState(kRS_FogEnd, 16100.0f);
    Rect16(0, 0, 10, 32, 0, 0xFF0000FF);
    // The eye distance is 16050, so the fog share is 50 / 100 = 0.5 and red goes halfway to white:
    // green and blue become 128, giving 0xFF8080FF.
    Rect16(10, 0, 20, 32, 50, 0xFF0000FF);
    Rect16(20, 0, 32, 32, 100, 0xFF0000FF);
    const testsupport::Image image = ReadTarget();
    EXPECT_PRED2(Near, image.Pixel(5, 16), 0xFF0000FFu);
    EXPECT_PRED2(Near, image.Pixel(15, 16), 0xFF8080FFu);
    EXPECT_PRED2(Near, image.Pixel(26, 16), 0xFFFFFFFFu);
    EXPECT_TRUE(testsupport::MatchesGolden(image, "gfx", "fog.png", {2, 4}));
}

TEST_F(GLShaders, AlphaTestDiscardsAtTheReferenceAndKeepsAbove)
{
    // With blending off a kept fragment is stored unchanged, alpha included, so the pixel can be
    // compared exactly with 0x810000FF.
    GPUState_SetRenderState(kRS_BlendEnable, 0);
    GPUState_SetRenderState(kRS_AlphaTestEnable, 1);
    GPUState_SetRenderState(kRS_AlphaRef, 0x80);
    Rect16(0, 0, 16, 32, 0, 0x800000FF);   // alpha at the reference: discarded
    Rect16(16, 0, 32, 32, 0, 0x810000FF);  // above: kept
    const testsupport::Image image = ReadTarget();
    EXPECT_EQ(image.Pixel(8, 16), 0xFF000000u);
    EXPECT_EQ(image.Pixel(24, 16), 0x810000FFu);
}

TEST_F(GLShaders, LitProgramWithADirectionalAndAPointLight)
{
    // One white texel, like the white vertex colour, is neutral in the product, so the pixels show
    // the lighting alone.
    GPUTexture* white = MakeTexture(1, 1, {0xFFFFFFFF});
    GPUState_SetRenderState(kRS_Lighting, 1);
    Graphics::SetAmbientColour(0x00400000);                 // blue 64
    Graphics::SetDirectionalLight(0, 0, 0, 1, 0x000000FF);  // red, shining along +z onto the quads
    Graphics::SetPointLight(1, 26, 16, -10, 21, 0x0000FF00);
    Graphics::EnableLight(0, true);
    Graphics::EnableLight(1, true);
    auto quad = [&](float l, float r) {
        auto* v = static_cast<V36*>(Graphics::AllocVerts(kPrimTriangleList, white, kFormat3D, 6));
        ASSERT_NE(v, nullptr);
        const uint32_t c = 0xFFFFFFFF;
        // The normals point along -z, against the directional light, so its cosine is 1 and red
        // reaches 255.
        const V36 q[6] = {{l, 0, 0, 0, 0, -1, c, 0, 0},  {r, 0, 0, 0, 0, -1, c, 0, 0},
                          {r, 32, 0, 0, 0, -1, c, 0, 0}, {l, 0, 0, 0, 0, -1, c, 0, 0},
                          {r, 32, 0, 0, 0, -1, c, 0, 0}, {l, 32, 0, 0, 0, -1, c, 0, 0}};
        std::memcpy(v, q, sizeof q);
    };
    // The nearest corners, at x = 12, are sqrt(14² + 16² + 10²) = 23.5 from the point light,
    // beyond its range of 21, so only ambient blue and directional red remain.
    quad(0, 12);   // every corner out of the point light's range
    quad(20, 32);  // every corner 19.8 from it: cos = 10 / 19.8
    const testsupport::Image image = ReadTarget();
    EXPECT_PRED2(Near, image.Pixel(6, 16), 0xFF4000FFu);
    // Green is 255 x 10 / 19.8 = 129 = 0x81. The light stands straight over this pixel, where a
    // cosine taken per pixel would be near 1; the expected value is that of the corners, carried
    // across the quad.
    EXPECT_PRED2(Near, image.Pixel(26, 16), 0xFF4081FFu);
    EXPECT_EQ(image.Pixel(16, 16), 0xFF000000u);
    EXPECT_TRUE(testsupport::MatchesGolden(image, "gfx", "lit.png", {2, 4}));
}

}  // namespace
