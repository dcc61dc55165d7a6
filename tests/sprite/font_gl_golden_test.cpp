// Text drawn by software GL into a 64 x 64 target: one line with the built-in
// default font, and one with DejaVu Sans 12 through a glyph cache of two
// cells, so the line needs more distinct glyphs than there are cells and
// every reuse of a cell must come after the quads already drawn from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "font_support.h"
#include "font_truetype_support.h"
#include "game/data_file.h"
#include "gfx/draw_state.h"
#include "gfx/gpu_state.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "sprite/font.h"
#include "sprite/font_table.h"
#include "support/gpu_harness.h"

namespace {

class FontGLGolden : public testsupport::GLRenderTest {
protected:
    static constexpr int32_t kTarget = 64;
    FontGLGolden() : GLRenderTest(kTarget) {}
    void SetUp() override
    {
        GLRenderTest::SetUp();
        if (HasFatalFailure()) return;
        folder_.SetUp();
        Font_Init();
        Graphics_SetViewMatrices(0, 0, float(kTarget), float(kTarget), 0);
        GPUState_SetTexFilter(false);
    }
    void TearDown() override
    {
        Graphics::Flush();
        Font_Free();
        Font_DeleteDefault();
        FontTexturePageSize = 1024;
        g_GameData.version2 = false;
        DrawState_Reset();
        folder_.TearDown();
        GLRenderTest::TearDown();
    }
    // White pixels (any channel above half) in the rectangle.
    static int Lit(const testsupport::Image& image, int x0, int y0, int x1, int y1)
    {
        int lit = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) lit += (image.Pixel(x, y) & 0xFF) > 0x80;
        return lit;
    }
    FontGameFolder folder_;
};

TEST_F(FontGLGolden, BuiltinAndTrueTypeLines)
{
    g_GameData.version2 = true;
    CFontKV* builtin = Font_MakeDefault();
    ASSERT_NE(builtin, nullptr);
    builtin->DrawLine(2, 2, Line("Hi 42").data(), 0xFFFFFF, 1.0f);

    FontTexturePageSize = 64;  // two cells
    const int32_t index = Font_Add("DejaVuSans.ttf", 12, false, false, 32, 127);
    ASSERT_GE(index, 0) << folder_.console.text;
    CFontKV* dejavu = Font_Data(index);
    ASSERT_EQ(dejavu->cache.cellCount, 2);
    dejavu->DrawLine(2, 30, Line("ABCDE").data(), 0xFFFFFF, 1.0f);
    const testsupport::Image image = ReadTarget();

    // Each glyph of the cached line shows its own pixels where it stands.
    int pen = 2;
    for (char c : std::string("ABCDE")) {
        const FontGlyph* g = dejavu->GetGlyph(uint32_t(c), false);
        EXPECT_GT(Lit(image, pen + g->Offset(), 30, pen + g->Offset() + g->W(), 30 + g->H()), 10) << c;
        pen += g->Shift();
    }
    EXPECT_GT(Lit(image, 2, 2, 20, 18), 10);  // "Hi"
    EXPECT_TRUE(testsupport::MatchesGolden(image, "sprite", "font_builtin_and_truetype.png", {2, 4}));
}

}  // namespace
