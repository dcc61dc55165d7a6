// A 64 x 64 nine-slice frame drawn 100 x 64 by software GL, with the centre
// repeated, mirrored and drawn once, and the whole frame mirrored. The world
// is 128 x 128 on a 64 x 64 target, so the drawn frame covers 50 x 32 target
// pixels from the top-left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/draw_state.h"
#include "gfx/gpu_state.h"
#include "gfx/texture_table.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "objmodel/services.h"
#include "sprite/nine_slice.h"
#include "sprite/sprite.h"
#include "sprite/sprite_draw.h"
#include "sprite/sprite_frame_select.h"
#include "support/gpu_harness.h"

namespace {

constexpr uint32_t kRed = 0xFF0000FF;  // 0xAABBGGRR
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFFFF0000;
constexpr uint32_t kYellow = 0xFF00FFFF;
constexpr uint32_t kBlack = 0xFF000000;

// Corners red, edges green; the centre blue on its left half and yellow on
// its right, so a mirrored copy shows yellow first.
std::vector<uint32_t> FramePixels()
{
    std::vector<uint32_t> pixels(64 * 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool edgeX = x < 16 || x >= 48, edgeY = y < 16 || y >= 48;
            uint32_t c = x < 32 ? kBlue : kYellow;
            if (edgeX && edgeY) {
                c = kRed;
            } else if (edgeX || edgeY) {
                c = kGreen;
            }
            pixels[size_t(y) * 64 + size_t(x)] = c;
        }
    }
    return pixels;
}

class NineSliceGLGolden : public testsupport::GLRenderTest {
protected:
    NineSliceGLGolden() : GLRenderTest(64) {}
    void SetUp() override
    {
        savedView_ = g_ViewState;
        savedServices_ = g_ObjectModelServices;
        GLRenderTest::SetUp();
        if (HasFatalFailure()) return;
        ObjectModel_InstallServices();
        const std::vector<uint32_t> pixels = FramePixels();
        const int32_t page = Texture_CreateFromData(64, 64, pixels.data(), pixels.size() * 4);
        ASSERT_GE(page, 0);
        const int16_t fields[11] = {0, 0, 64, 64, 0, 0, 64, 64, 64, 64, int16_t(page)};
        for (int k = 0; k < 11; ++k) TPageEntry_Set(&entry_, TPageField(k), fields[k]);
        sprite_.frames.push_back(&entry_);
        sprite_.frameCount = 1;
        sprite_.width = sprite_.height = 64;
        nine_ = new CNineSliceData();
        nine_->left = nine_->top = nine_->right = nine_->bottom = 16;
        nine_->enabled = true;
        sprite_.nineSlice = nine_;
        Graphics_SetViewMatrices(0, 0, 128, 128, 0);
        SpriteCullingOff = true;
        GPUState_SetTexFilter(false);
    }
    void TearDown() override
    {
        Graphics::Flush();
        SpriteCullingOff = false;
        sprite_.frames.clear();
        sprite_.nineSlice = nullptr;
        delete nine_;
        Texture_FreeAll();
        DrawState_Reset();
        g_ViewState = savedView_;
        g_ObjectModelServices = savedServices_;
        GLRenderTest::TearDown();
    }
    testsupport::Image DrawWithCentre(int32_t mode, float width)
    {
        nine_->tileModes[NINESLICE_CENTRE] = mode;
        nine_->dirty = true;
        // A negative scale mirrors about the drawing position.
        Sprite_DrawExt(sprite_, 0, width < 0 ? -width : 0, 0, width / 64, 1, 0, 0xFFFFFF, 1);
        Graphics::Flush();
        return ReadTarget();
    }

    ViewState savedView_;
    ObjectModelServices savedServices_;
    TPageEntry entry_ = {};
    CSprite sprite_;
    CNineSliceData* nine_ = nullptr;
};

struct GoldenCase {
    const char* name;
    int32_t mode;
    float width;
    // Target pixels along the centre row (y 16): the colour at x.
    std::vector<std::pair<int, uint32_t>> probes;
};

class NineSliceGLGoldenCases : public NineSliceGLGolden, public testing::WithParamInterface<GoldenCase> {};

TEST_P(NineSliceGLGoldenCases, MatchesItsGolden)
{
    const GoldenCase& c = GetParam();
    const testsupport::Image image = DrawWithCentre(c.mode, c.width);
    for (const auto& [x, colour] : c.probes) EXPECT_EQ(image.Pixel(x, 16), colour) << c.name << " at x " << x;
    // Corners and edges in every case; nothing below the drawn frame.
    EXPECT_EQ(image.Pixel(2, 2), kRed);
    EXPECT_EQ(image.Pixel(25, 2), kGreen);
    EXPECT_EQ(image.Pixel(47, 29), kRed);
    EXPECT_EQ(image.Pixel(25, 40), kBlack);
    EXPECT_TRUE(testsupport::MatchesGolden(image, "sprite", std::string("nine_slice_") + c.name + ".png", {2, 0}));
}

// Target x = world x / 2: the centre spans 8..42, its 16-pixel copies start
// at 8, 24 and 40 (the last 2 wide); the right column spans 42..50.
INSTANTIATE_TEST_SUITE_P(
    Modes, NineSliceGLGoldenCases,
    testing::Values(
        GoldenCase{"repeat", NINESLICE_REPEAT, 100,
                   {{9, kBlue}, {22, kYellow}, {25, kBlue}, {38, kYellow}, {41, kBlue}, {43, kGreen}, {51, kBlack}}},
        GoldenCase{"mirror", NINESLICE_MIRROR, 100,
                   {{9, kBlue}, {22, kYellow}, {25, kYellow}, {38, kBlue}, {41, kBlue}, {43, kGreen}}},
        GoldenCase{"once", NINESLICE_BLANK_REPEAT, 100,
                   {{9, kBlue}, {22, kYellow}, {25, kBlack}, {41, kBlack}, {43, kGreen}}},
        // Mirrored about x = 100 (world), so the frame spans target 0..50
        // again with the centre's halves swapped.
        GoldenCase{"flipped", NINESLICE_STRETCH, -100, {{9, kYellow}, {40, kBlue}, {43, kGreen}, {51, kBlack}}}),
    [](const testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

}  // namespace
