// Primitives and a texture-page quad drawn by software GL into the 32 x 32
// target, in pixel coordinates, against goldens.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/memory_manager.h"
#include "data_file_writer.h"
#include "gfx/draw_primitives.h"
#include "gfx/draw_state.h"
#include "gfx/texture_draw.h"
#include "gfx/texture_table.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "support/gpu_harness.h"

namespace {

class GLDraw : public testsupport::GLRenderTest {
protected:
    void SetUp() override
    {
        GLRenderTest::SetUp();
        if (HasFatalFailure()) return;
        Draw_ForgetWhiteTexture();
        ASSERT_GE(Draw_EnsureWhiteTexture(), 0);
        Graphics_SetViewMatrices(0, 0, float(kSize), float(kSize), 0);
    }
    void TearDown() override
    {
        Graphics::Flush();
        Texture_FreeAll();
        Draw_ForgetWhiteTexture();
        DrawState_Reset();
        GLRenderTest::TearDown();
    }
    testsupport::Image Draw()
    {
        Graphics::Flush();
        return ReadTarget();
    }
};

TEST_F(GLDraw, FilledRectangleCoversElevenPixels)
{
    Draw_SetColour(0x40C0FF);
    Draw_Rectangle(0, 0, 10, 10, false);
    const testsupport::Image image = Draw();
    EXPECT_EQ(image.Pixel(0, 0), 0xFF40C0FFu);
    EXPECT_EQ(image.Pixel(10, 10), 0xFF40C0FFu);
    EXPECT_EQ(image.Pixel(11, 11), 0xFF000000u);
    EXPECT_EQ(image.Pixel(11, 5), 0xFF000000u);
    EXPECT_TRUE(testsupport::MatchesGolden(image, "gfx", "rectangle_filled.png", {2, 4}));
}

// Filled rectangles, wide lines, rounded rectangles and triangles of one
// state are drawn together, and the pixels are those of one draw each.
TEST_F(GLDraw, PrimitivesOfOneStateShareADrawWithTheSamePixels)
{
    const auto scene = [](bool drawEach) {
        const auto next = [drawEach] {
            if (drawEach) Graphics::Flush();
        };
        const uint32_t colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF};
        for (int k = 0; k < 4; ++k) {
            Draw_SetColour(colours[k]);
            Draw_Rectangle(float(2 + 6 * k), 2, float(8 + 6 * k), 9.5f, false);  // overlapping neighbours
            next();
        }
        Draw_SetColour(0xFF00FF);
        Draw_LineWidth(2, 14, 29, 20, 3);
        next();
        Draw_SetColour(0xFFFF00);
        Draw_RoundRect(3, 21, 14, 30, 4, 4, false);
        next();
        Draw_SetColour(0x8080FF);
        Draw_Triangle(17, 22, 30, 22, 24, 30, false);
        next();
        Draw_SetAlpha(0.5f);
        Draw_SetColour(0xFFFFFF);
        Draw_Rectangle(12, 0, 20, 25, false);  // blended over the others
        Draw_SetAlpha(1.0f);
    };
    scene(false);  // the staging block grows to what the scene needs
    Draw();
    static constexpr float kBlack[4] = {0, 0, 0, 1};
    device_->ClearColour(0, kBlack);
    Graphics::ResetFrameCounters();
    scene(false);
    const testsupport::Image merged = Draw();
    // The rectangles; the wide line (another vertex format); the rest.
    EXPECT_EQ(Graphics::DrawCallCount, 3u);
    EXPECT_EQ(merged.Pixel(4, 4), 0xFF0000FFu);
    EXPECT_EQ(merged.Pixel(9, 4), 0xFF00FF00u) << "the later rectangle covers the earlier";
    EXPECT_EQ(merged.Pixel(22, 4), 0xFF00FFFFu);
    EXPECT_EQ(merged.Pixel(6, 26), 0xFFFFFF00u);
    EXPECT_EQ(merged.Pixel(25, 25), 0xFF8080FFu);
    EXPECT_EQ(merged.Pixel(16, 27), 0xFF000000u);
    EXPECT_NE(merged.Pixel(16, 4), 0xFFFF0000u) << "the half-transparent white lies over the blue";

    device_->ClearColour(0, kBlack);
    Graphics::ResetFrameCounters();
    scene(true);
    const testsupport::Image each = Draw();
    EXPECT_EQ(Graphics::DrawCallCount, 8u);
    ASSERT_EQ(each.rgba.size(), merged.rgba.size());
    EXPECT_TRUE(each.rgba == merged.rgba);
}

TEST_F(GLDraw, OutlinedRectangle)
{
    Draw_SetColour(0xFFFFFF);
    Draw_Rectangle(4, 4, 20, 14, true);
    const testsupport::Image image = Draw();
    EXPECT_EQ(image.Pixel(12, 10), 0xFF000000u);  // hollow
    EXPECT_TRUE(testsupport::MatchesGolden(image, "gfx", "rectangle_outline.png", {2, 8}));
}

TEST_F(GLDraw, FilledCircle)
{
    Draw_SetColour(0x00FF00);
    Draw_Circle(15, 15, 10, false);
    const testsupport::Image image = Draw();
    EXPECT_EQ(image.Pixel(16, 16), 0xFF00FF00u);
    EXPECT_EQ(image.Pixel(2, 2), 0xFF000000u);
    EXPECT_TRUE(testsupport::MatchesGolden(image, "gfx", "circle.png", {2, 8}));
}

TEST_F(GLDraw, HealthBarAtThreeQuarters)
{
    Draw_Healthbar(2, 10, 29, 20, 75, 0x404040, 0x0000FF, 0x00FF00, 0xFF0000, 0, true, true);
    const testsupport::Image image = Draw();
    EXPECT_EQ(image.Pixel(10, 15), 0xFF808000u);  // halfway between mid and max
    EXPECT_EQ(image.Pixel(27, 15), 0xFF404040u);  // the back beyond the bar
    EXPECT_TRUE(testsupport::MatchesGolden(image, "gfx", "healthbar.png", {2, 8}));
}

TEST_F(GLDraw, RotatedCroppedTexturePageQuad)
{
    // A 16 x 16 page: left half red, right half blue, a green top row.
    std::vector<uint32_t> pixels(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) pixels[size_t(y * 16 + x)] = y == 0 ? 0xFF00FF00 : x < 8 ? 0xFF0000FF : 0xFFFF0000;
    const std::vector<uint8_t> block = kvtool::MakeRawTextureBlock(16, 16, pixels);
    auto* copy = static_cast<uint8_t*>(MemoryManager::Alloc(block.size(), __FILE__, __LINE__, false));
    std::memcpy(copy, block.data(), block.size());
    const int32_t page = Texture_CreateFromImage(copy, block.size());
    ASSERT_GE(page, 0);
    // The image is a 24 x 24 frame cropped to 16 x 16 at (4, 4).
    const kvtool::TexturePageSpec spec = kvtool::MakeTexturePage(0, 0, 16, 16, 4, 4, 16, 16, 24, 24, int16_t(page));
    TPageEntry entry;
    for (int i = 0; i < 11; ++i) TPageEntry_Set(&entry, TPageField(i), spec.fields[i]);
    ASSERT_TRUE(TPageEntry_Draw(&entry, 12, 12, 16, 16, 1, 1, float(M_PI / 6), 0xFFFFFF, 1.0f));
    const testsupport::Image image = Draw();
    EXPECT_EQ(image.Pixel(16, 16) & 0xFF000000u, 0xFF000000u);
    EXPECT_EQ(image.Pixel(1, 1), 0xFF000000u);
    EXPECT_TRUE(testsupport::MatchesGolden(image, "gfx", "page_quad_rotated.png", {2, 16}));
}

}  // namespace
