// A packed sprite drawn by software GL into a 64 x 64 target: scaled,
// rotated, partly over the view's edge, and culled beyond it. The view's
// bounds end at x = 40 while the target shows all 64 columns, so a sprite
// wrongly culled or wrongly drawn shows in the picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_file_session.h"
#include "game/data_file_support.h"
#include "gfx/draw_primitives.h"
#include "gfx/draw_state.h"
#include "gfx/gpu_state.h"
#include "gfx/texture_table.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "sprite/sprite.h"
#include "sprite/sprite_draw.h"
#include "sprite/sprite_frame_select.h"
#include "sprite/sprite_table.h"
#include "sprites_chunk_writer.h"
#include "support/gpu_harness.h"
#include "texture_packer.h"

namespace {

constexpr uint32_t kRed = 0xFF0000FF;    // 0xAABBGGRR
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlack = 0xFF000000;

// A 16 x 16 frame whose visible 12 x 12 square (a 2-pixel clear border, cut
// away by the packer) is red above and green below its middle.
kvtool::FrameImage TwoToneFrame()
{
    kvtool::FrameImage frame;
    frame.width = frame.height = 16;
    frame.pixels.assign(16 * 16, 0);
    for (int y = 2; y < 14; ++y)
        for (int x = 2; x < 14; ++x) frame.pixels[size_t(y) * 16 + size_t(x)] = y < 8 ? kRed : kGreen;
    return frame;
}

class SpriteGLGolden : public testsupport::GLRenderTest {
protected:
    static constexpr int32_t kTarget = 64;
    static constexpr float kViewRight = 40.0f;

    SpriteGLGolden() : GLRenderTest(kTarget) {}
    void SetUp() override
    {
        savedView_ = g_ViewState;
        GLRenderTest::SetUp();
        if (HasFatalFailure()) return;
        data_.Begin();
        kvtool::DataFileWriter w;
        std::vector<int32_t> entries;
        ASSERT_TRUE(kvtool::PackFramesOnPages(w, {TwoToneFrame()}, &entries));
        kvtool::SpriteSpec spec;
        spec.name = "spr_two_tone";
        spec.width = spec.height = 16;
        spec.xOrigin = spec.yOrigin = 8;
        spec.frames = entries;
        kvtool::SetSpritesChunk(w, {spec});
        std::string log;
        ASSERT_TRUE(data_.BuildAndLoad(w, &log)) << log;
        sprite_ = Sprite_Lookup(0);
        ASSERT_NE(sprite_, nullptr);
        // The whole target is projected; the view's bounds stop at x = 40.
        Graphics_SetViewMatrices(0, 0, float(kTarget), float(kTarget), 0);
        Graphics_SetViewBounds(0, 0, kViewRight, float(kTarget), 0);
        g_ViewState.boundsDirty = true;
        // As a game that does not interpolate pixels: every pixel is one texel.
        GPUState_SetTexFilter(false);
    }
    void TearDown() override
    {
        Graphics::Flush();
        data_.End();
        DrawState_Reset();
        g_ViewState = savedView_;
        g_WorldBounds = WorldBounds{};
        GLRenderTest::TearDown();
    }

    ViewState savedView_;
    DataFileSession data_;
    CSprite* sprite_ = nullptr;
};

TEST_F(SpriteGLGolden, ScaledRotatedAndCulledAtTheViewEdge)
{
    // Origin (8, 8) to the farthest corner: the cull radius.
    ASSERT_EQ(sprite_->cullRadius, 12);
    CSprite& s = *sprite_;
    Sprite_DrawExt(s, 0, 16, 16, 2, 2, 0, 0xFFFFFF, 1);   // scaled: visible 4..28 square
    Sprite_DrawExt(s, 0, 16, 48, 1, 1, 90, 0xFFFFFF, 1);  // rotated: the top turns to the left
    Sprite_DrawExt(s, 0, 40, 16, 1, 1, 0, 0xFFFFFF, 1);   // on the edge: drawn, half beyond it
    Sprite_DrawExt(s, 0, 56, 48, 1, 1, 0, 0xFFFFFF, 1);   // 16 beyond the edge, radius 12: culled
    const testsupport::Image image = ReadTarget();

    struct Probe {
        int x, y;
        uint32_t colour;
    };
    for (const Probe p : {
             // The scaled one: texels of 2 x 2 pixels from (4, 4) to (27, 27).
             Probe{4, 4, kRed}, Probe{27, 15, kRed}, Probe{4, 16, kGreen}, Probe{27, 27, kGreen},
             Probe{3, 10, kBlack}, Probe{28, 10, kBlack}, Probe{10, 28, kBlack}, Probe{10, 3, kBlack},
             Probe{10, 42, kRed}, Probe{15, 53, kRed}, Probe{16, 42, kGreen}, Probe{21, 53, kGreen},
             Probe{16, 41, kBlack}, Probe{16, 54, kBlack}, Probe{9, 48, kBlack}, Probe{22, 48, kBlack},
             Probe{34, 10, kRed}, Probe{45, 15, kRed}, Probe{45, 16, kGreen}, Probe{45, 21, kGreen},
             Probe{46, 12, kBlack},  // drawn past x = 40 up to its own edge
             Probe{52, 45, kBlack}, Probe{56, 45, kBlack}, Probe{60, 51, kBlack},  // the culled one
         }) {
        EXPECT_EQ(image.Pixel(p.x, p.y), p.colour) << "at " << p.x << ", " << p.y;
    }
    EXPECT_TRUE(testsupport::MatchesGolden(image, "sprite", "sprite_scaled_rotated_culled.png", {2, 4}));
}

TEST_F(SpriteGLGolden, CullingOffDrawsTheSpriteBeyondTheEdge)
{
    SpriteCullingOff = true;
    Sprite_DrawExt(*sprite_, 0, 56, 48, 1, 1, 0, 0xFFFFFF, 1);
    SpriteCullingOff = false;
    const testsupport::Image image = ReadTarget();
    EXPECT_EQ(image.Pixel(56, 45), kRed);
    EXPECT_EQ(image.Pixel(56, 51), kGreen);
}

}  // namespace
