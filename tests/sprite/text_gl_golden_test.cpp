// Text and sprites drawn by software GL into a 64 x 64 target with the
// built-in default font: the three horizontal and vertical alignments, a
// wrapped text, a text turned by 90 degrees, a four-colour gradient line,
// and draw_sprite_ext next to draw_self of an instance.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/header_flags.h"
#include "data_file_session.h"
#include "game/data_file_support.h"
#include "game/instance.h"
#include "gfx/builtins_graphic.h"
#include "gfx/draw_primitives.h"
#include "gfx/draw_state.h"
#include "gfx/gpu_state.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "sprite/font_table.h"
#include "sprite/sprite_table.h"
#include "sprite/text_layout.h"
#include "sprites_chunk_writer.h"
#include "support/builtin_call_support.h"
#include "support/gpu_harness.h"
#include "support/value_builders.h"
#include "texture_packer.h"
#include "vm/builtin_registry.h"

namespace {

using testvals::Real;

// A 12 x 12 frame: red above its middle, blue below.
kvtool::FrameImage TwoToneFrame()
{
    kvtool::FrameImage frame;
    frame.width = frame.height = 12;
    frame.pixels.assign(12 * 12, 0);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) frame.pixels[size_t(y) * 12 + size_t(x)] = y < 6 ? 0xFF0000FFu : 0xFFFF0000u;
    return frame;
}

class TextGLGolden : public testsupport::GLRenderTest {
protected:
    static constexpr int32_t kTarget = 64;
    TextGLGolden() : GLRenderTest(kTarget) {}
    void SetUp() override
    {
        savedView_ = g_ViewState;
        GLRenderTest::SetUp();
        if (HasFatalFailure()) return;
        data_.Begin();
        kvtool::DataFileWriter w;
        w.header.majorVersion = 2;
        std::vector<int32_t> entries;
        ASSERT_TRUE(kvtool::PackFramesOnPages(w, {TwoToneFrame()}, &entries));
        kvtool::SpriteSpec spec;
        spec.name = "spr_two_tone";
        spec.width = spec.height = 12;
        spec.xOrigin = spec.yOrigin = 6;
        spec.frames = entries;
        kvtool::SetSpritesChunk(w, {spec});
        std::string log;
        ASSERT_TRUE(data_.BuildAndLoad(w, &log)) << log;
        g_GameData.version2 = true;
        GameVersion2Flag = true;
        Graphics_SetViewMatrices(0, 0, float(kTarget), float(kTarget), 0);
        Graphics_SetViewBounds(0, 0, float(kTarget), float(kTarget), 0);
        g_ViewState.boundsDirty = true;
        GPUState_SetTexFilter(false);
        Draw_SetColour(0xFFFFFF);
        ClearBuiltinFunctions();
        InitGraphicFunctions();
    }
    void TearDown() override
    {
        Graphics::Flush();
        ClearBuiltinFunctions();
        Text_Free();
        Font_Free();
        data_.End();
        g_GameData.version2 = false;
        GameVersion2Flag = false;
        DrawState_Reset();
        g_ViewState = savedView_;
        g_WorldBounds = WorldBounds{};
        GLRenderTest::TearDown();
    }
    static void Draw(float x, float y, const std::string& text, int32_t separation = -1, int32_t width = -1)
    {
        std::string copy = text;
        Text_Draw(x, y, copy.data(), separation, width);
    }
    // Pixels brighter than half in any channel within the rectangle.
    static int Lit(const testsupport::Image& image, int x0, int y0, int x1, int y1)
    {
        int lit = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint32_t p = image.Pixel(x, y);
                lit += (p & 0xFF) > 0x80 || ((p >> 8) & 0xFF) > 0x80 || ((p >> 16) & 0xFF) > 0x80;
            }
        return lit;
    }
    // The sum of one channel (shift 0 red, 8 green, 16 blue) over the rectangle.
    static int Channel(const testsupport::Image& image, int shift, int x0, int y0, int x1, int y1)
    {
        int sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) sum += int((image.Pixel(x, y) >> shift) & 0xFF);
        return sum;
    }
    void Call(const char* name, std::vector<RValue> args, CInstance* self = nullptr)
    {
        RValue result{};
        result.kind = VALUE_UNDEFINED;
        testsupport::CallBuiltin(name, result, args, self);
        ReleaseValue(&result);
    }

    ViewState savedView_;
    DataFileSession data_;
};

TEST_F(TextGLGolden, HorizontalAlignmentsAroundTheMiddle)
{
    for (int32_t align = 0; align < 3; ++align) {
        Text_SetHAlign(align);
        Draw(32, 4 + 20 * float(align), "ab");
    }
    const testsupport::Image image = ReadTarget();
    EXPECT_EQ(Lit(image, 0, 0, 32, 20), 0);      // left: all right of the middle
    EXPECT_GT(Lit(image, 32, 0, 64, 20), 10);
    EXPECT_GT(Lit(image, 20, 20, 32, 40), 5);    // centre: both sides
    EXPECT_GT(Lit(image, 32, 20, 44, 40), 5);
    EXPECT_GT(Lit(image, 0, 40, 32, 64), 10);    // right: all left of it
    EXPECT_EQ(Lit(image, 33, 40, 64, 64), 0);
    EXPECT_TRUE(testsupport::MatchesGolden(image, "sprite", "text_halign.png", {2, 4}));
}

TEST_F(TextGLGolden, VerticalAlignmentsAroundTheMiddle)
{
    for (int32_t align = 0; align < 3; ++align) {
        Text_SetVAlign(align);
        Draw(4 + 20 * float(align), 32, "M");
    }
    const testsupport::Image image = ReadTarget();
    EXPECT_EQ(Lit(image, 0, 0, 20, 32), 0);      // top: below the middle
    EXPECT_GT(Lit(image, 0, 32, 20, 64), 5);
    EXPECT_GT(Lit(image, 40, 0, 60, 32), 5);     // bottom: above it
    EXPECT_EQ(Lit(image, 40, 33, 64, 64), 0);
    EXPECT_TRUE(testsupport::MatchesGolden(image, "sprite", "text_valign.png", {2, 4}));
}

TEST_F(TextGLGolden, WrappedRotatedAndGradientText)
{
    Draw(2, 2, "ab cd ef", -1, 30);  // three lines of two letters
    std::string turned = "xyz";
    Text_DrawTransformed(48, 44, turned.data(), -1, -1, 1, 1, 90);  // reads upwards, tops to the left
    std::string rainbow = "#####";
    Text_DrawColour(2, 48, rainbow.data(), -1, -1, 0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 1);
    const testsupport::Image image = ReadTarget();
    EXPECT_GT(Lit(image, 2, 2, 22, 14), 5);
    EXPECT_GT(Lit(image, 2, 30, 22, 44), 5);       // the third line
    EXPECT_EQ(Lit(image, 24, 2, 44, 44), 0);       // nothing past the wrap width
    EXPECT_GT(Lit(image, 46, 10, 64, 46), 10);     // the turned text
    // Top corners red to green: red leads in the first glyph, green in the last.
    EXPECT_GT(Channel(image, 0, 2, 48, 11, 55), Channel(image, 8, 2, 48, 11, 55));
    EXPECT_GT(Channel(image, 8, 38, 48, 47, 55), Channel(image, 0, 38, 48, 47, 55));
    EXPECT_TRUE(testsupport::MatchesGolden(image, "sprite", "text_wrapped_rotated_gradient.png", {2, 4}));
}

TEST_F(TextGLGolden, DrawSpriteExtBesideDrawSelf)
{
    auto self = std::make_unique<CInstance>(44.0f, 20.0f, 100001, -1, false);
    self->i_spriteindex = 0;
    self->i_imagescalex = 2.0f;
    self->i_imagescaley = 2.0f;
    self->i_imageangle = 90.0f;
    Call("draw_sprite_ext", {Real(0), Real(0), Real(16), Real(20), Real(2), Real(2), Real(90), Real(0xFFFFFF),
                             Real(1)});
    Call("draw_self", {}, self.get());
    Call("draw_text", {Real(2), Real(40), Real(2.5)});
    const testsupport::Image image = ReadTarget();
    // Both show the same turned, stretched frame: red on the left half.
    for (int cx : {16, 44}) {
        const uint32_t l = image.Pixel(cx - 3, 20), r = image.Pixel(cx + 3, 20);
        EXPECT_EQ(l & 0xFFFFFF, 0x0000FFu) << cx << " " << std::hex << l;
        EXPECT_EQ(r & 0xFFFFFF, 0xFF0000u) << cx << " " << std::hex << r;
    }
    EXPECT_TRUE(testsupport::MatchesGolden(image, "sprite", "text_sprite_ext_and_self.png", {2, 4}));
}

}  // namespace
