// Untextured primitives and the user primitive: exact vertices in the batch.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "draw_test_support.h"
#include "gfx/draw_primitives.h"
#include "gfx/draw_state.h"
#include "gfx/texture_table.h"
#include "support/gpu_harness.h"
#include "support/raised_message.h"

namespace {

using gfxtest::ReadOpenBatch;

// Calls the drawing functions directly and compares the vertices they leave in the open batch with
// exact positions, colours and texture coordinates. ReadOpenBatch copies the batch without
// emptying it, so a test flushes between shapes of the same kind; a change of kind closes the
// earlier batch by itself. Points, lines and circles arrive in the 16-byte vertices, rectangles,
// triangles, round rectangles and the user primitive in the 24-byte ones. Colour, alpha, depth and
// circle precision are shared state that the teardown resets.
class DrawPrimitivesTest : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::UseRecordingDevice();
        Draw_ForgetWhiteTexture();
        ASSERT_EQ(Draw_EnsureWhiteTexture(), 0);
    }
    void TearDown() override
    {
        // The table is emptied before the white texture is forgotten; without the second step the
        // next setup could go on using a texture that has been freed.
        Texture_FreeAll();
        Draw_ForgetWhiteTexture();
        DrawState_Reset();
    }
};

TEST_F(DrawPrimitivesTest, PointsAndLinesSitOnePixelRightAndDown)
{
    Graphics_SetDepth(3.0f);
    Draw_SetColour(0x0000FF);
    // Point (2, 5) lands at (3, 6), its z is the current depth, and the colour word is the draw
    // colour with the alpha byte 0xFF on top.
    Draw_Point(2, 5);
    auto b = ReadOpenBatch();
    ASSERT_EQ(b.v16.size(), 1u);
    EXPECT_EQ(b.type, 1);
    EXPECT_EQ(b.texture, Draw_WhiteGPUTexture());
    EXPECT_EQ(b.v16[0].x, 3.0f);
    EXPECT_EQ(b.v16[0].y, 6.0f);
    EXPECT_EQ(b.v16[0].z, 3.0f);
    EXPECT_EQ(b.v16[0].colour, 0xFF0000FFu);

    Draw_SetAlpha(0.5f);
    // The line brings its own two colours but takes its alpha from the draw state: 0.5 becomes
    // 0x7F in both words. No flush is needed before it, as the change from points to lines starts
    // a new batch, so exactly two vertices are found.
    Draw_LineColour(0, 0, 10, 0, 0x00FF00, 0xFF0000);
    b = ReadOpenBatch();
    EXPECT_EQ(b.type, 2);
    ASSERT_EQ(b.v16.size(), 2u);
    EXPECT_EQ(b.v16[1].x, 11.0f);
    EXPECT_EQ(b.v16[0].colour, 0x7F00FF00u);
    EXPECT_EQ(b.v16[1].colour, 0x7FFF0000u);
}

TEST_F(DrawPrimitivesTest, WideLinesAreFansAroundTheSegment)
{
    Draw_LineWidthColour(0, 0, 10, 0, 4, 0x000001, 0x000002);
    auto b = ReadOpenBatch();
    EXPECT_EQ(b.type, 6);
    ASSERT_EQ(b.v16.size(), 4u);
    // Width 4 puts the edges 2 to either side of the segment. After the one-pixel shift the
    // segment runs from (1, 1) to (11, 1), so the edges lie at y = 3 and y = -1. The corners go
    // round start, end, end, start, and the colours follow that order.
    const float expected[4][2] = {{1, 3}, {11, 3}, {11, -1}, {1, -1}};
    const uint32_t colours[4] = {0xFF000001, 0xFF000002, 0xFF000002, 0xFF000001};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(b.v16[size_t(i)].x, expected[i][0]);
        EXPECT_FLOAT_EQ(b.v16[size_t(i)].y, expected[i][1]);
        EXPECT_EQ(b.v16[size_t(i)].colour, colours[i]);
    }
    Graphics::Flush();
    // A segment without length has no direction to set the width off from, so it must add no
    // vertices rather than divide by zero.
    Draw_LineWidth(5, 5, 5, 5, 3);  // no length: nothing
    EXPECT_EQ(ReadOpenBatch().v16.size(), 0u);
}

TEST_F(DrawPrimitivesTest, RectanglesAreNudgedPastWholeNumbers)
{
    struct Case {
        float x1, y1, x2, y2;
        float left, top, right, bottom;
    };
    // Only the second corner moves by one, and then a right or bottom edge on a whole number gets
    // 0.01 more: 10 becomes 11 and then 11.01, while 9.5 becomes 10.5 and stays. In the second
    // case x2 = 0 becomes 1 first and the swap comes after, so the box runs from 1 to 10.01, not
    // from 0 to 11.01.
    const Case cases[] = {
        {0, 0, 10, 10, 0, 0, 11.01f, 11.01f},
        {10, 10, 0, 0, 1, 1, 10.01f, 10.01f},  // swapped after the offset
        {0.5f, 0, 9.5f, 4.25f, 0.5f, 0, 10.5f, 5.25f},
    };
    for (const Case& c : cases) {
        Graphics::Flush();
        Draw_Rectangle(c.x1, c.y1, c.x2, c.y2, false);
        const auto b = ReadOpenBatch();
        EXPECT_EQ(b.type, 6);
        // A filled rectangle is a fan of its four corners, clockwise from the top left on screen,
        // with the first corner repeated at the end.
        ASSERT_EQ(b.v24.size(), 5u);
        const float xs[5] = {c.left, c.right, c.right, c.left, c.left};
        const float ys[5] = {c.top, c.top, c.bottom, c.bottom, c.top};
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_FLOAT_EQ(b.v24[i].x, xs[i]) << i;
            EXPECT_FLOAT_EQ(b.v24[i].y, ys[i]) << i;
            EXPECT_EQ(b.v24[i].colour, 0xFF000000u);
        }
    }
    // An outline adds the four corners as points.
    Graphics::Flush();
    // The corner points are drawn last and are of another kind than the outline itself, so they
    // are all that the open batch still holds. Vertex 2 is the bottom right corner and carries the
    // same nudge as the filled shape.
    Draw_Rectangle(0, 0, 10, 10, true);
    const auto b = ReadOpenBatch();
    EXPECT_EQ(b.type, 1);
    ASSERT_EQ(b.v24.size(), 4u);
    EXPECT_FLOAT_EQ(b.v24[2].x, 11.01f);
}

TEST_F(DrawPrimitivesTest, TrianglesFillOrOutline)
{
    // The outline is a line strip, so the first corner is repeated as a fourth vertex, colour
    // included, to close it.
    Draw_TriangleColour(0, 0, 4, 0, 0, 4, 1, 2, 3, true);
    const auto b = ReadOpenBatch();
    EXPECT_EQ(b.type, 3);
    ASSERT_EQ(b.v24.size(), 4u);
    EXPECT_EQ(b.v24[3].x, b.v24[0].x);
    EXPECT_EQ(b.v24[3].colour, 0xFF000001u);
    EXPECT_EQ(b.v24[1].x, 5.0f);
}

TEST_F(DrawPrimitivesTest, HealthBarsShortenAndMergeTheirColour)
{
    struct Case {
        float amount;
        int32_t direction;
        float left, top, right, bottom;
        uint32_t colour;
    };
    // min red, mid green, max blue; box (0, 0)-(100, 20), offset and nudged.
    const Case cases[] = {
        {75, 0, 0, 0, 76.01f, 21.01f, 0xFF808000},
        {75, 1, 25, 0, 101.01f, 21.01f, 0xFF808000},
        {50, 2, 0, 0, 101.01f, 11.01f, 0xFF00FF00},
        {25, 3, 0, 15, 101.01f, 21.01f, 0xFF008080},
        {150, 9, 0, 0, 101.01f, 21.01f, 0xFFFF0000},
    };
    for (const Case& c : cases) {
        Graphics::Flush();
        Draw_Healthbar(0, 0, 100, 20, c.amount, 0x808080, 0x0000FF, 0x00FF00, 0xFF0000, c.direction, false, false);
        const auto b = ReadOpenBatch();
        ASSERT_EQ(b.v24.size(), 5u);
        // Vertices 0 and 2 of the fan are opposite corners, which is enough to fix the box.
        EXPECT_FLOAT_EQ(b.v24[0].x, c.left) << c.amount << " " << c.direction;
        EXPECT_FLOAT_EQ(b.v24[0].y, c.top);
        EXPECT_FLOAT_EQ(b.v24[2].x, c.right);
        EXPECT_FLOAT_EQ(b.v24[2].y, c.bottom);
        EXPECT_EQ(b.v24[0].colour, c.colour);
    }
    Graphics::Flush();
    // An empty bar without background or border adds nothing, not even a sliver from the nudge.
    Draw_Healthbar(0, 0, 100, 20, 0, 0x808080, 0, 0, 0, 0, false, false);
    EXPECT_TRUE(ReadOpenBatch().v24.empty());
}

TEST_F(DrawPrimitivesTest, CirclesFollowThePrecision)
{
    Draw_SetCirclePrecision(8);
    // Precision 8 means eight triangles of centre, rim point and next rim point, 24 vertices in
    // all. The centre sits at (11, 11) after the shift; the second rim point is an eighth of a
    // turn on, 45 degrees.
    Draw_CircleColour(10, 10, 5, 0x0000FF, 0x00FF00, false);
    auto b = ReadOpenBatch();
    EXPECT_EQ(b.type, 4);
    ASSERT_EQ(b.v16.size(), 24u);
    EXPECT_FLOAT_EQ(b.v16[0].x, 11);
    EXPECT_FLOAT_EQ(b.v16[1].x, 16);
    EXPECT_NEAR(b.v16[2].y, 11 + 5 * std::sin(M_PI / 4), 1e-5);
    EXPECT_EQ(b.v16[0].colour, 0xFF0000FFu);
    EXPECT_EQ(b.v16[1].colour, 0xFF00FF00u);
    Graphics::Flush();
    // The outline is a strip of 8 + 1 points whose last meets the first. The box (0, 0)-(20, 10)
    // has its centre at x = 11 after the shift and a radius of 10, so it starts at 21.
    Draw_Ellipse(0, 0, 20, 10, true);
    b = ReadOpenBatch();
    EXPECT_EQ(b.type, 3);
    ASSERT_EQ(b.v16.size(), 9u);
    EXPECT_FLOAT_EQ(b.v16[0].x, 21);
    EXPECT_FLOAT_EQ(b.v16[8].x, 21);
}

TEST_F(DrawPrimitivesTest, RoundRectanglesRunRoundTheirCorners)
{
    Draw_SetCirclePrecision(8);
    // Each corner takes 8 / 4 + 1 = 3 points, so the rim has 12, one more closes it, and the
    // centre makes 14. The 4 is a full corner width, so the arcs have radius 2; the first rim
    // point is therefore back on the right edge, 21.01.
    Draw_RoundRectColour(0, 0, 20, 10, 4, 4, 0x000001, 0x000002, false);
    auto b = ReadOpenBatch();
    EXPECT_EQ(b.type, 6);
    ASSERT_EQ(b.v24.size(), 14u);
    // Box (1, 1)-(21.01, 11.01): centre, then the first arc from angle 0.
    EXPECT_FLOAT_EQ(b.v24[0].x, 11.005f);
    EXPECT_EQ(b.v24[0].colour, 0xFF000001u);
    EXPECT_FLOAT_EQ(b.v24[1].x, 11.005f + (20.01f / 2 - 2) + 2);
    EXPECT_EQ(b.v24[13].x, b.v24[1].x);
    EXPECT_EQ(b.v24[1].colour, 0xFF000002u);
    Graphics::Flush();
    // The outline also has 14 vertices: the place that the centre has in the fill holds the first
    // rim point a second time.
    Draw_RoundRect(0, 0, 20, 10, 4, 4, true);
    b = ReadOpenBatch();
    EXPECT_EQ(b.type, 3);
    ASSERT_EQ(b.v24.size(), 14u);
    EXPECT_EQ(b.v24[0].x, b.v24[1].x);
}

TEST_F(DrawPrimitivesTest, UserPrimitiveKeepsAtMost1001Vertices)
{
    Draw_PrimitiveBegin(1, -1);
    // The 1002nd vertex is dropped without a message. The last one kept has x = 1000, which also
    // shows that vertices given by the user are not shifted by one pixel.
    for (int i = 0; i < 1002; ++i) Draw_Vertex(float(i), 0);
    EXPECT_EQ(Draw_PrimitiveVertexCount(), 1001);
    Draw_PrimitiveEnd();
    const auto b = ReadOpenBatch();
    ASSERT_EQ(b.v24.size(), 1001u);
    EXPECT_EQ(b.v24[1000].x, 1000.0f);
}

TEST_F(DrawPrimitivesTest, UserPrimitiveTexturesAndTheirErrors)
{
    EXPECT_EQ(testsupport::RaisedMessage([] { Draw_PrimitiveBegin(4, 100); }), "Illegal texture supplied.");
    // The number does not fit in 32 bits, so it must not be cut down to a texture index before it
    // is checked.
    EXPECT_EQ(testsupport::RaisedMessage([] { Draw_PrimitiveBegin(4, 0x123456789); }), "Illegal texture supplied.");
    EXPECT_EQ(testsupport::RaisedMessage([] { Draw_PrimitiveBegin(4, 0); }), "");

    // An entry at (8, 4) of size 16 x 8 on a 64 x 32 page.
    std::vector<uint32_t> pixels(64 * 32, 0xFFFFFFFF);
    const int32_t page = Texture_CreateFromData(64, 32, pixels.data(), pixels.size() * 4);
    TPageEntry e{};
    const int16_t f[11] = {8, 4, 16, 8, 0, 0, 16, 8, 16, 8, int16_t(page)};
    for (int i = 0; i < 11; ++i) TPageEntry_Set(&e, TPageField(i), f[i]);
    TPageEntry_Register(&e);
    // The texture value may also be the address of a registered page entry. Coordinates then run
    // over the entry and not over the page: u = 1 is (8 + 16) / 64 and v = 0.5 is (4 + 4) / 32. A
    // vertex given without coordinates keeps u = 0 and is not moved to the entry.
    Draw_PrimitiveBegin(4, int64_t(reinterpret_cast<uintptr_t>(&e)));
    Draw_VertexTextureColour(0, 0, 1.0f, 0.5f, 0x00FF00, 0.5f);
    Draw_VertexTexture(1, 0, 0, 0);
    Draw_VertexColour(2, 2, 0xFF, 1.0f);
    Draw_PrimitiveEnd();
    auto b = ReadOpenBatch();
    ASSERT_EQ(b.v24.size(), 3u);
    EXPECT_EQ(b.texture, Texture_GetGPUTexture(page));
    EXPECT_FLOAT_EQ(b.v24[0].u, (16 + 8) / 64.0f);
    EXPECT_FLOAT_EQ(b.v24[0].v, (4 + 4) / 32.0f);
    EXPECT_EQ(b.v24[0].colour, 0x7F00FF00u);
    EXPECT_FLOAT_EQ(b.v24[1].u, 8 / 64.0f);
    EXPECT_EQ(b.v24[2].u, 0.0f);
    EXPECT_EQ(b.v24[2].colour, 0xFF0000FFu);

    // The page freed: the entry's slot holds nothing, so it draws untextured.
    Graphics::Flush();
    // The entry stays registered while its page goes, so begin still accepts the address. With no
    // page size to scale by, coordinates pass through as given and the batch has no texture at
    // all.
    Texture_Free(page);
    Draw_PrimitiveBegin(4, int64_t(reinterpret_cast<uintptr_t>(&e)));
    Draw_VertexTexture(0, 0, 1, 1);
    Draw_VertexTexture(1, 0, 1, 1);
    Draw_VertexTexture(1, 1, 1, 1);
    Draw_PrimitiveEnd();
    b = ReadOpenBatch();
    ASSERT_EQ(b.v24.size(), 3u);
    EXPECT_EQ(b.texture, nullptr);
    EXPECT_EQ(b.v24[0].u, 1.0f);
    // The entry is a local variable, so its address must leave the register before the function
    // returns.
    TPageEntry_Unregister(&e);

    // Too few vertices for one primitive: nothing.
    Graphics::Flush();
    // A triangle list needs three vertices; end discards the single one.
    Draw_PrimitiveBegin(4, -1);
    Draw_Vertex(0, 0);
    Draw_PrimitiveEnd();
    EXPECT_TRUE(ReadOpenBatch().v24.empty());
}

}  // namespace
