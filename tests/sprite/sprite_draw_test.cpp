// Sprite draws on the recording device: which frame lands where, culling,
// and the error line of a frame that cannot be drawn.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../gfx/draw_test_support.h"
#include "gfx/draw_primitives.h"
#include "gfx/draw_state.h"
#include "gfx/texture_table.h"
#include "gfx/transform.h"
#include "game/instance.h"
#include "sprite/nine_slice.h"
#include "sprite/sprite.h"
#include "sprite/sprite_draw.h"
#include "support/gpu_harness.h"
#include "support/raised_message.h"
#include "support/recording_console.h"

namespace {

using gfxtest::ReadOpenBatch;

// Supplies a non-null address for sprite_.sequence. It has no content, so the draws under test may
// compare the pointer but must not read through it.
struct FakeSequence {};

// Fixture with a sprite put together by hand: four frames side by side on one 128 x 32 page. The
// tests draw and then read the vertices still waiting in the open batch, so nothing has to be
// flushed.
class SpriteDrawTest : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::UseRecordingDevice();
        std::vector<uint32_t> pixels(128 * 32, 0xFFFFFFFF);
        page_ = Texture_CreateFromData(128, 32, pixels.data(), pixels.size() * 4);
        ASSERT_GE(page_, 0);
        // Frame i lies at source x 32 * i; drawn 24 x 28 at offset (4, 2)
        // inside a 32 x 32 frame.
        for (int i = 0; i < 4; ++i) {
            // In field order: source x, y, width and height on the page, the offset inside the
            // frame, the drawn size, the full frame size and the page's texture.
            const int16_t fields[11] = {int16_t(32 * i), 0, 24, 28, 4, 2, 24, 28, 32, 32, int16_t(page_)};
            for (int k = 0; k < 11; ++k) TPageEntry_Set(&entries_[i], TPageField(k), fields[k]);
            sprite_.frames.push_back(&entries_[i]);
        }
        sprite_.frameCount = 4;
        sprite_.width = sprite_.height = 32;
        // The origin is the middle of the 32 x 32 frame, so positions in the tests are where the
        // centre lands.
        sprite_.xOrigin = sprite_.yOrigin = 16;
        sprite_.cullRadius = 50;
        sprite_.name = "spr_test";
        g_WorldBounds = WorldBounds{0, 0, 320, 240};
        // Marks the bounds as current, so a draw uses the 320 x 240 set above and does not work
        // them out again from the view.
        g_ViewState.boundsDirty = false;
    }
    void TearDown() override
    {
        sprite_.frames.clear();  // the entries are the test's
        // Tests point these two at locals that are gone by now, so they are cleared before the
        // sprite is destroyed.
        sprite_.sequence = nullptr;
        sprite_.nineSlice = nullptr;
        Texture_FreeAll();
        DrawState_Reset();
        g_WorldBounds = WorldBounds{};
    }
    // The frame the open batch's first quad shows (by its source x), -1 for none.
    static int DrawnFrame()
    {
        const auto b = ReadOpenBatch();
        // One quad is six vertices. Any other count, two quads included, also answers -1.
        if (b.v24.size() != 6) return -1;
        // Turns u back into a page pixel and divides by the frame pitch: frame 3 starts at u 0.75,
        // 0.75 * 128 + 0.5 = 96.5 becomes 96, and 96 / 32 = 3. The 0.5 guards against a u that
        // falls just below the pixel.
        return static_cast<int>(b.v24[0].u * 128.0f + 0.5f) / 32;
    }
    // Drops the waiting vertices without drawing them, so the next read sees only what comes
    // after.
    void Discard() { g_VertexBatch.count = 0; }

    int32_t page_ = -1;
    TPageEntry entries_[4] = {};
    CSprite sprite_;
};

TEST_F(SpriteDrawTest, FrameSelectionFloorsRealsAndWrapsIntegers)
{
    struct Case {
        double frame;
        int drawn;
    };
    // With four frames, 2.7 floors to 2, -0.5 floors to -1 and wraps to 3, and 5 wraps to 1.
    for (const Case c : {Case{2.7, 2}, Case{-0.5, 3}, Case{5, 1}}) {
        Discard();
        Sprite_DrawExt(sprite_, c.frame, 100, 50, 1, 1, 0, 0xFFFFFF, 1);
        EXPECT_EQ(DrawnFrame(), c.drawn) << c.frame;
    }
    Discard();
    Sprite_Draw(sprite_, -1, 100, 50);
    EXPECT_EQ(DrawnFrame(), 3);

    FakeSequence sequence;
    sprite_.sequence = reinterpret_cast<CSequence*>(&sequence);
    Discard();
    Sprite_Draw(sprite_, -1, 100, 50);
    Sprite_DrawExt(sprite_, -0.5, 100, 50, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(DrawnFrame(), -1);  // negative frames of a sequence sprite draw nothing
}

TEST_F(SpriteDrawTest, OffsetCropAndOriginPlaceTheQuad)
{
    Discard();
    Sprite_DrawExt(sprite_, 0, 100, 50, 1, 1, 0, 0xFFFFFF, 1);
    auto b = ReadOpenBatch();
    ASSERT_EQ(b.v24.size(), 6u);
    // The position less the origin plus the offset: 100 - 16 + 4 = 88 and 50 - 16 + 2 = 36. Vertex
    // 2 is the opposite corner, 24 x 28 further on, at 112 and 64.
    EXPECT_FLOAT_EQ(b.v24[0].x, 88);
    EXPECT_FLOAT_EQ(b.v24[0].y, 36);
    EXPECT_FLOAT_EQ(b.v24[2].x, 112);
    EXPECT_FLOAT_EQ(b.v24[2].y, 64);

    Discard();
    Sprite_DrawExt(sprite_, 0, 100, 50, 1, 1, 90, 0xFFFFFF, 1);
    b = ReadOpenBatch();
    ASSERT_EQ(b.v24.size(), 6u);
    // The corner lies at (-12, -14) from the position. A quarter turn counter-clockwise, with y
    // pointing down, takes that to (-14, 12), hence 86 and 62.
    EXPECT_NEAR(b.v24[0].x, 86, 1e-3);
    EXPECT_NEAR(b.v24[0].y, 62, 1e-3);

    Discard();
    Sprite_Draw(sprite_, 0, 100, 50);
    b = ReadOpenBatch();
    ASSERT_EQ(b.v24.size(), 6u);
    EXPECT_FLOAT_EQ(b.v24[0].x, 88);
    EXPECT_FLOAT_EQ(b.v24[0].y, 36);
}

TEST_F(SpriteDrawTest, CulledAtScaleOneDrawnAtScaleThree)
{
    Discard();
    // At scale 1 the cull radius of 50 reaches left only to 420 - 50 = 370, beyond the right bound
    // of 320. At scale 3 it is 150 and reaches 270, so the last draw goes through.
    Sprite_DrawExt(sprite_, 0, 420, 120, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(DrawnFrame(), -1);
    Sprite_Draw(sprite_, 0, 420, 120);
    EXPECT_EQ(DrawnFrame(), -1);
    Sprite_DrawExt(sprite_, 0, 420, 120, 3, 3, 0, 0xFFFFFF, 1);
    EXPECT_EQ(DrawnFrame(), 0);
}

TEST_F(SpriteDrawTest, UndrawableFramesPrintTheirLine)
{
    testsupport::RecordingConsole console;
    testsupport::ConsoleCapture capture(DebugConsole, console);
    // Points frame 1 at a texture index with no texture behind it.
    TPageEntry_Set(&entries_[1], kTPageTexture, int16_t(page_ + 5));
    Sprite_DrawExt(sprite_, 1, 100, 50, 1, 1, 0, 0xFFFFFF, 1);
    Sprite_Draw(sprite_, 1, 100, 50);
    sprite_.frames.clear();
    // Without frame entries the draw turns to the sprite's own texture slots. That path fails with
    // number 6, while a bad frame entry gives 7.
    sprite_.textureSlots = {page_ + 7};
    Sprite_Draw(sprite_, 0, 100, 50);
    sprite_.textureSlots.clear();
    EXPECT_EQ(console.text,
              "Error attempting to draw sprite spr_test\n"
              "Error attempting to draw sprite (7) spr_test\n"
              "Error attempting to draw sprite (6) spr_test\n");
}

TEST_F(SpriteDrawTest, InstancesTruncateTheirImageIndex)
{
    auto* instance = new CInstance(100.0f, 50.0f, 100001, -1, false);
    // Truncation takes -0.5 to frame 0, where the floor used by Sprite_DrawExt would take it to -1
    // and so to frame 3.
    instance->i_imageindex = -0.5f;
    Discard();
    Sprite_DrawInstance(sprite_, instance);
    EXPECT_EQ(DrawnFrame(), 0);
    // 6.9 truncates to 6, which wraps to 6 - 4 = 2.
    instance->i_imageindex = 6.9f;
    instance->i_imagescalex = 2.0f;
    instance->i_imageblend = 0x0000FF;
    instance->i_imagealpha = 0.5f;
    Discard();
    Sprite_DrawInstance(sprite_, instance);
    EXPECT_EQ(DrawnFrame(), 2);
    auto b = ReadOpenBatch();
    ASSERT_EQ(b.v24.size(), 6u);
    EXPECT_FLOAT_EQ(b.v24[0].x, 100 + (4 - 16) * 2);
    // Alpha 0.5 * 255 = 127.5 is cut to 127, 0x7F in the top byte; the blend 0x0000FF stays below
    // it as red.
    EXPECT_EQ(b.v24[0].colour, 0x7F0000FFu);
    Discard();
    Sprite_DrawInstanceSimple(sprite_, instance);
    EXPECT_EQ(DrawnFrame(), 2);
    b = ReadOpenBatch();
    EXPECT_FLOAT_EQ(b.v24[0].x, 88);  // scale 1 whatever the instance's scale
    instance->i_x = 420.0f;
    instance->i_y = 120.0f;
    Discard();
    Sprite_DrawInstanceSimple(sprite_, instance);
    EXPECT_EQ(DrawnFrame(), -1);  // culled
    delete instance;
}

TEST_F(SpriteDrawTest, StretchedFramesFillTheRectangleFromTheirCorner)
{
    Discard();
    Sprite_DrawStretched(sprite_, -1, 10, 20, 64, 16, 0xFFFFFF, 1);
    EXPECT_EQ(DrawnFrame(), 3);
    const auto b = ReadOpenBatch();
    ASSERT_EQ(b.v24.size(), 6u);
    // The scale is the wanted size over the full frame, 64 / 32 = 2 across and 16 / 32 = 0.5 down.
    // The offset is scaled too, giving 18 and 21, and the origin plays no part.
    EXPECT_FLOAT_EQ(b.v24[0].x, 10 + 4 * 2);
    EXPECT_FLOAT_EQ(b.v24[0].y, 20 + 2 * 0.5f);
    EXPECT_FLOAT_EQ(b.v24[2].x, 10 + 28 * 2);
    Discard();
    // A width of zero or a negative height draws nothing.
    Sprite_DrawStretched(sprite_, 0, 10, 20, 0, 16, 0xFFFFFF, 1);
    Sprite_DrawStretched(sprite_, 0, 10, 20, 64, -1, 0xFFFFFF, 1);
    EXPECT_EQ(DrawnFrame(), -1);
}

TEST_F(SpriteDrawTest, EachOperationPrintsItsOwnNumber)
{
    testsupport::RecordingConsole console;
    testsupport::ConsoleCapture capture(DebugConsole, console);
    // With all four entries broken, it does not matter which frame an operation picks.
    for (TPageEntry& e : entries_) TPageEntry_Set(&e, kTPageTexture, int16_t(page_ + 5));
    auto* instance = new CInstance(100.0f, 50.0f, 100001, -1, false);
    Sprite_DrawInstance(sprite_, instance);
    Sprite_DrawInstanceSimple(sprite_, instance);
    Sprite_DrawStretched(sprite_, 0, 0, 0, 8, 8, 0xFFFFFF, 1);
    // The second round takes the path through the texture slots, where the same three operations
    // print different numbers.
    sprite_.frames.clear();
    sprite_.textureSlots = {page_ + 7};
    Sprite_DrawInstance(sprite_, instance);
    Sprite_DrawInstanceSimple(sprite_, instance);
    Sprite_DrawStretched(sprite_, 0, 0, 0, 8, 8, 0xFFFFFF, 1);
    sprite_.textureSlots.clear();
    delete instance;
    const std::vector<std::string> expected = {
        "Error attempting to draw sprite (3) spr_test\n",  "Error attempting to draw sprite (9) spr_test\n",
        "Error attempting to draw sprite (10) spr_test\n", "Error attempting to draw sprite (4) spr_test\n",
        "Error attempting to draw sprite (8) spr_test\n",  "Error attempting to draw sprite (11) spr_test\n",
    };
    // Compares the separate console calls in order, so a line printed twice or split in two would
    // fail as well.
    EXPECT_EQ(console.calls, expected);
}

TEST_F(SpriteDrawTest, PartGeneralPosAndTiledDrawBitmapFrames)
{
    Discard();
    // The part starts at (4, 2), the frame's own offset, so its source x is exactly the frame's
    // left edge on the page and DrawnFrame can name the frame.
    Sprite_DrawPart(sprite_, 1, 4, 2, 8, 8, 10, 10, 1, 1, 0xFFFFFF, 1);
    EXPECT_EQ(DrawnFrame(), 1);
    const uint32_t colours[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    Discard();
    Sprite_DrawGeneral(sprite_, 2, 4, 2, 8, 8, 10, 10, 1, 1, 0, colours, 1);
    EXPECT_EQ(DrawnFrame(), 2);
    // Four corners as x and y pairs, clockwise from the top left.
    const float points[8] = {0, 0, 10, 0, 10, 10, 0, 10};
    Discard();
    Sprite_DrawPos(sprite_, 3, points, 0xFFFFFF, 1);
    EXPECT_EQ(DrawnFrame(), 3);

    sprite_.kind = SPRITE_KIND_VECTOR;  // no vector back end: nothing, silently
    testsupport::RecordingConsole console;
    testsupport::ConsoleCapture capture(DebugConsole, console);
    Discard();
    Sprite_DrawPart(sprite_, 1, 4, 2, 8, 8, 10, 10, 1, 1, 0xFFFFFF, 1);
    Sprite_DrawGeneral(sprite_, 1, 4, 2, 8, 8, 10, 10, 1, 1, 0, colours, 1);
    Sprite_DrawTiled(sprite_, 1, 0, 0, 1, 1, true, true, 0, 0, 0, 0, 0xFFFFFF, 1);
    EXPECT_EQ(DrawnFrame(), -1);
    EXPECT_EQ(console.text, "");
}

TEST_F(SpriteDrawTest, TiledWithANegativeScalePrintsItsLine)
{
    testsupport::RecordingConsole console;
    testsupport::ConsoleCapture capture(DebugConsole, console);
    Sprite_DrawTiled(sprite_, 0, 0, 0, -1, 1, true, true, 0, 0, 0, 0, 0xFFFFFF, 1);
    EXPECT_EQ(console.text, "Error attempting to draw sprite (16) spr_test\n");
}

TEST_F(SpriteDrawTest, NineSliceSpritesAreRefusedByTheCuttingDraws)
{
    // Lives on the test's stack while sprite_ points at it; TearDown clears that pointer without
    // reading it.
    CNineSliceData nine;
    nine.enabled = true;
    sprite_.nineSlice = &nine;
    const std::string refusal = "This function can't be used to draw sprites that have nine-slice drawing enabled";
    const uint32_t colours[4] = {0, 0, 0, 0};
    const float points[8] = {};
    Discard();
    EXPECT_EQ(testsupport::RaisedMessage([&] { Sprite_DrawPart(sprite_, 0, 0, 0, 8, 8, 10, 10, 1, 1, 0, 1); }),
              refusal);
    EXPECT_EQ(testsupport::RaisedMessage([&] { Sprite_DrawGeneral(sprite_, 0, 0, 0, 8, 8, 10, 10, 1, 1, 0, colours, 1); }),
              refusal);
    // Sprite_DrawPos must refuse even though its points are all zero, so the nine-slice check does
    // not wait for a visible shape.
    EXPECT_EQ(testsupport::RaisedMessage([&] { Sprite_DrawPos(sprite_, 0, points, 0, 1); }), refusal);
    EXPECT_EQ(testsupport::RaisedMessage(
                  [&] { Sprite_DrawTiled(sprite_, 0, 0, 0, 1, 1, true, true, 0, 0, 0, 0, 0, 1); }),
              refusal);
    // The other draws hand nine-slice frames to the nine-slice draw: with no
    // insets each is one stretched centre quad.
    const std::function<void()> draws[3] = {
        [&] { Sprite_DrawExt(sprite_, 0, 100, 50, 1, 1, 0, 0xFFFFFF, 1); },
        [&] { Sprite_Draw(sprite_, 0, 100, 50); },
        [&] { Sprite_DrawStretched(sprite_, 0, 10, 20, 64, 16, 0xFFFFFF, 1); },
    };
    for (const auto& draw : draws) {
        Discard();
        draw();
        EXPECT_EQ(ReadOpenBatch().v24.size(), 6u);
    }
    Discard();
    // Culled first: a general draw outside the view raises nothing.
    EXPECT_EQ(testsupport::RaisedMessage(
                  [&] { Sprite_DrawGeneral(sprite_, 0, 0, 0, 8, 8, 2000, 2000, 1, 1, 0, colours, 1); }),
              "");
    EXPECT_EQ(DrawnFrame(), -1);
}

}  // namespace
