// Textured quads of slots and texture-page entries: corners, corner orders,
// texture coordinates, colour words, cropping and tiling.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "draw_test_support.h"
#include "gfx/draw_state.h"
#include "gfx/texture_draw.h"
#include "gfx/texture_table.h"
#include "gfx/transform.h"
#include "support/gpu_harness.h"

namespace {

using gfxtest::ReadOpenBatch;

// Sets the fields in the order of TPageField, counting from 0, and leaves the rest zero. The lists
// below give x, y, width and height on the page, the x and y offset, the target width and height,
// the original width and height, then the texture slot.
TPageEntry Entry(std::initializer_list<int16_t> fields)
{
    TPageEntry e{};
    int i = 0;
    for (int16_t f : fields) TPageEntry_Set(&e, TPageField(i++), f);
    return e;
}

// Each test starts with one white 64 x 64 page in slot page_, so a texture coordinate times 64 is
// a position in page pixels.
class TextureDrawTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The recording device has to be in place before the page is made and drawn, as the tiling
        // tests read their draws back from it.
        device_ = &testsupport::UseRecordingDevice();
        std::vector<uint32_t> pixels(64 * 64, 0xFFFFFFFF);
        page_ = Texture_CreateFromData(64, 64, pixels.data(), pixels.size() * 4);
        ASSERT_GE(page_, 0);
    }
    void TearDown() override
    {
        Texture_FreeAll();
        DrawState_Reset();
    }
    int32_t page_ = -1;
    gpu::RecordingDevice* device_ = nullptr;
};

TEST_F(TextureDrawTest, SlotQuadsCoverTheImageWithOneColourWord)
{
    Graphics_SetDepth(2.0f);
    // The origin is scaled with the image: left is 100 - 8 * 2 = 84 and right 84 + 64 * 2 = 212,
    // while at scale 1 top is 50 - 4 = 46 and bottom 46 + 64 = 110.
    ASSERT_TRUE(Texture_Draw(page_, 8, 4, 100, 50, 2, 1, 0, 0x0000FF, 0.5f));
    const auto b = ReadOpenBatch();
    EXPECT_EQ(b.type, 4);
    ASSERT_EQ(b.v24.size(), 6u);
    // Top-left, top-right, bottom-right, bottom-right, bottom-left, top-left.
    const float xs[6] = {84, 212, 212, 212, 84, 84}, ys[6] = {46, 46, 110, 110, 110, 46};
    const float us[6] = {0, 1, 1, 1, 0, 0}, vs[6] = {0, 0, 1, 1, 1, 0};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(b.v24[i].x, xs[i]) << i;
        EXPECT_FLOAT_EQ(b.v24[i].y, ys[i]) << i;
        EXPECT_FLOAT_EQ(b.v24[i].u, us[i]) << i;
        EXPECT_FLOAT_EQ(b.v24[i].v, vs[i]) << i;
        // The alpha is cut, not rounded: 0.5 * 255 = 127.5 gives the top byte 0x7F.
        EXPECT_EQ(b.v24[i].colour, 0x7F0000FFu);
        EXPECT_EQ(b.v24[i].z, 2.0f);
    }
    // The fixture made one slot, so the next number names no texture and the draw reports false.
    EXPECT_FALSE(Texture_Draw(page_ + 1, 0, 0, 0, 0, 1, 1, 0, 0, 1));
}

TEST_F(TextureDrawTest, EntryQuadsCarryCornerIdsAndWriteZeroSizesBack)
{
    g_CornerIdEnabled = true;
    // The target width is 0. The draw takes it as 1 and writes that back into the entry, so the
    // quad runs from 10 + 2 = 12 to 13. The stored width of 8 still sets the texture coordinates,
    // 16 to 24.
    TPageEntry e = Entry({16, 8, 8, 4, 2, 1, 0, 4, 10, 10, int16_t(page_)});
    ASSERT_TRUE(TPageEntry_Draw(&e, 0, 0, 10, 20, 1, 1, 0, 0xFFFFFF, 1.0f));
    EXPECT_EQ(TPageEntry_Get(&e, kTPageTargetWidth), 1);
    const auto b = ReadOpenBatch();
    ASSERT_EQ(b.v24.size(), 6u);
    // White at full alpha is 0xFFFFFFFF. Corners are numbered 0 to 3 clockwise from the top left;
    // the number's low bit replaces bit 0 and its high bit replaces bit 16. Bottom right is corner
    // 2, so bit 16 stays set and bit 0 is cleared: 0xFFFFFFFE.
    const uint32_t ids[6] = {0xFFFEFFFE, 0xFFFEFFFF, 0xFFFFFFFE, 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFEFFFE};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(b.v24[i].colour, ids[i]) << i;
    EXPECT_FLOAT_EQ(b.v24[0].x, 12);
    EXPECT_FLOAT_EQ(b.v24[0].y, 21);
    EXPECT_FLOAT_EQ(b.v24[2].x, 13);
    EXPECT_FLOAT_EQ(b.v24[0].u, 16 / 64.0f);
    EXPECT_FLOAT_EQ(b.v24[2].u, 24 / 64.0f);
    EXPECT_FLOAT_EQ(b.v24[2].v, 12 / 64.0f);
    // The entry names slot 77, which holds no texture.
    TPageEntry bad = Entry({0, 0, 8, 8, 0, 0, 8, 8, 8, 8, 77});
    EXPECT_FALSE(TPageEntry_Draw(&bad, 0, 0, 0, 0, 1, 1, 0, 0, 1));
    EXPECT_FALSE(TPageEntry_Draw(nullptr, 0, 0, 0, 0, 1, 1, 0, 0, 1));
}

// An entry draw treats a tiny angle as no rotation, while a general draw applies it. At 0.0005 the
// top-right corner, vertex 1, stays at exactly (10, 0) in the first and rises by about 0.005 in
// the second.
TEST_F(TextureDrawTest, RotationThresholds)
{
    TPageEntry e = Entry({0, 0, 10, 10, 0, 0, 10, 10, 10, 10, int16_t(page_)});
    ASSERT_TRUE(TPageEntry_Draw(&e, 0, 0, 0, 0, 1, 1, 0.0005f, 0xFFFFFF, 1));
    auto b = ReadOpenBatch();
    EXPECT_EQ(b.v24[1].x, 10.0f);
    EXPECT_EQ(b.v24[1].y, 0.0f);
    // Without the flush the first quad would still head the open batch, and vertex 1 would not be
    // the next draw's.
    Graphics::Flush();
    const uint32_t white[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    ASSERT_TRUE(Texture_DrawGeneral(page_, 0, 0, 10, 10, 0, 0, 1, 1, 0.0005f, white, 1));
    b = ReadOpenBatch();
    EXPECT_NE(b.v24[1].y, 0.0f);
    EXPECT_NEAR(b.v24[1].y, -10 * std::sin(0.0005f), 1e-6);
    // A quarter turn anticlockwise: the top-right corner goes up.
    Graphics::Flush();
    ASSERT_TRUE(TPageEntry_Draw(&e, 0, 0, 0, 0, 1, 1, float(M_PI / 2), 0xFFFFFF, 1));
    b = ReadOpenBatch();
    EXPECT_NEAR(b.v24[1].x, 0, 1e-5);
    // y grows downwards, so a corner that goes up ends at -10.
    EXPECT_NEAR(b.v24[1].y, -10, 1e-5);
}

TEST_F(TextureDrawTest, PartsAreClippedToTheCroppedImage)
{
    // A 32 x 32 frame cropped to (8, 8, 16, 16), stored at (0, 0) on the page.
    TPageEntry e = Entry({0, 0, 16, 16, 8, 8, 16, 16, 32, 32, int16_t(page_)});
    struct Case {
        float left, top, width, height;
        bool draws;
        float x0, y0, x1, y1;  // corners drawn at scale 1 from (100, 100)
        float u0, v0, u1, v1;  // in page pixels
    };
    // The image covers 8 to 24 of the frame on both axes. The part from 20 to 30 is cut to 20 to
    // 24, which leaves 4 pixels with u from 20 - 8 = 12 to 16. The part from 0 to 12 loses its
    // first 8 pixels and is drawn 8 further on, at 108, so the visible pixels keep their place.
    const Case cases[] = {
        {0, 0, 6, 6, false, 0, 0, 0, 0, 0, 0, 0, 0},          // wholly in the cropped border
        {28, 0, 4, 32, false, 0, 0, 0, 0, 0, 0, 0, 0},        // right border
        {10, 10, 4, 4, true, 100, 100, 104, 104, 2, 2, 6, 6}, // inside
        {20, 10, 10, 4, true, 100, 100, 104, 104, 12, 2, 16, 6},  // cut at the right edge
        {0, 0, 12, 12, true, 108, 108, 112, 112, 0, 0, 4, 4},     // starts in the border
    };
    for (const Case& c : cases) {
        Graphics::Flush();
        // Empties the batch so that a case that draws nothing cannot pick up vertices of the case
        // before it.
        g_VertexBatch.count = 0;
        // A part with nothing to show still returns true; the batch alone tells whether a quad was
        // added.
        EXPECT_TRUE(TPageEntry_DrawPart(&e, c.left, c.top, c.width, c.height, 100, 100, 1, 1, 0, 0xFFFFFF, 1));
        const auto b = ReadOpenBatch();
        if (!c.draws) {
            EXPECT_TRUE(b.v24.empty()) << c.left;
            continue;
        }
        ASSERT_EQ(b.v24.size(), 6u);
        // Top-left, top-right, bottom-left, top-right, bottom-right, bottom-left.
        EXPECT_FLOAT_EQ(b.v24[0].x, c.x0) << c.left;
        EXPECT_FLOAT_EQ(b.v24[0].y, c.y0);
        // Vertex 4 is the bottom-right corner here; in the whole quads above that corner is vertex
        // 2.
        EXPECT_FLOAT_EQ(b.v24[4].x, c.x1);
        EXPECT_FLOAT_EQ(b.v24[4].y, c.y1);
        EXPECT_FLOAT_EQ(b.v24[2].x, c.x0);
        EXPECT_FLOAT_EQ(b.v24[2].y, c.y1);
        EXPECT_FLOAT_EQ(b.v24[0].u * 64, c.u0);
        EXPECT_FLOAT_EQ(b.v24[0].v * 64, c.v0);
        EXPECT_FLOAT_EQ(b.v24[4].u * 64, c.u1);
        EXPECT_FLOAT_EQ(b.v24[4].v * 64, c.v1);
        // The stored image is 16 pixels wide, so a larger u would sample whatever lies next to it
        // on the page.
        EXPECT_LE(b.v24[4].u * 64, 16.0f);
    }
}

TEST_F(TextureDrawTest, HalfSizePagesMapPartPixelsThroughTheRatio)
{
    // The 64-pixel image is stored at half size from x 32. The part's left edge 10 maps to 32 + 10
    // * 32 / 64 = 37 and its right edge 18 to 41, while the drawn quad stays 8 wide.
    TPageEntry e = Entry({32, 0, 32, 32, 0, 0, 64, 64, 64, 64, int16_t(page_)});
    ASSERT_TRUE(TPageEntry_DrawPart(&e, 10, 20, 8, 8, 0, 0, 1, 1, 0, 0xFFFFFF, 1));
    const auto b = ReadOpenBatch();
    ASSERT_EQ(b.v24.size(), 6u);
    EXPECT_FLOAT_EQ(b.v24[0].u * 64, 32 + 5);
    EXPECT_FLOAT_EQ(b.v24[0].v * 64, 10);
    EXPECT_FLOAT_EQ(b.v24[4].u * 64, 32 + 9);
    EXPECT_FLOAT_EQ(b.v24[4].x, 8);
}

TEST_F(TextureDrawTest, GeneralEntryDrawsRoundTheAlphaAndAddCornerIds)
{
    TPageEntry e = Entry({0, 0, 16, 16, 0, 0, 16, 16, 16, 16, int16_t(page_)});
    // One colour for each corner, clockwise from the top left. Bits 0 and 16 are clear in all
    // four, so the ids show plainly: corner 3 turns 0x40 into 0x10041.
    const uint32_t colours[4] = {0x000010, 0x000020, 0x000030, 0x000040};
    g_CornerIdEnabled = true;
    ASSERT_TRUE(TPageEntry_DrawGeneral(&e, 0, 0, 16, 16, 0, 0, 1, 1, 0, colours, 0.5f));
    const auto b = ReadOpenBatch();
    ASSERT_EQ(b.v24.size(), 6u);
    // 127.5 rounds to the even 128.
    const uint32_t words[6] = {0x80000010, 0x80000021, 0x80010030, 0x80010030, 0x80010041, 0x80000010};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(b.v24[i].colour, words[i]) << i;
}

TEST_F(TextureDrawTest, DrawAtAndDrawPosUseWhiteWithTheDrawAlpha)
{
    Draw_SetAlpha(0.5f);
    TPageEntry e = Entry({0, 0, 16, 16, 4, 2, 16, 16, 32, 32, int16_t(page_)});
    // The entry's offset is added to the position: 10 + 4 = 14 and 10 + 2 = 12, with the right
    // edge at 14 + 16 = 30.
    ASSERT_TRUE(TPageEntry_DrawAt(&e, 10, 10));
    auto b = ReadOpenBatch();
    EXPECT_FLOAT_EQ(b.v24[0].x, 14);
    EXPECT_FLOAT_EQ(b.v24[0].y, 12);
    EXPECT_FLOAT_EQ(b.v24[2].x, 30);
    EXPECT_EQ(b.v24[0].colour, 0x7FFFFFFFu);
    Graphics::Flush();
    // Four x, y pairs, clockwise from the top left. They are used as given, without the entry's
    // offset, and the alpha passed in replaces the draw alpha, hence the top byte 0xFF.
    const float points[8] = {0, 0, 10, 1, 9, 9, 1, 10};
    ASSERT_TRUE(TPageEntry_DrawPos(&e, points, 0x00FF00, 1.0f));
    b = ReadOpenBatch();
    EXPECT_FLOAT_EQ(b.v24[2].x, 9);
    EXPECT_FLOAT_EQ(b.v24[4].y, 10);
    EXPECT_FLOAT_EQ(b.v24[2].u, 0.25f);
    EXPECT_EQ(b.v24[0].colour, 0xFF00FF00u);
    Graphics::Flush();
    ASSERT_TRUE(Texture_DrawAt(page_, 1, 2));
    b = ReadOpenBatch();
    EXPECT_FLOAT_EQ(b.v24[2].x, 65);
    EXPECT_FLOAT_EQ(b.v24[2].y, 66);
}

TEST_F(TextureDrawTest, SlotTilesStartAtOrBeforeTheRegion)
{
    std::vector<uint32_t> pixels(32 * 32, 0xFFFFFFFF);
    const int32_t tile = Texture_CreateFromData(32, 32, pixels.data(), pixels.size() * 4);
    struct Case {
        float x;
        float regionLeft;
        float firstX;
    };
    // Whole tiles of 32 are added or taken away until the first one starts at or before the
    // region. From 5 that is 5 - 32 = -27, from 70 it is 70 - 96 = -26, and for a region at 40, -5
    // becomes 27, since 59 would leave a gap.
    const Case cases[] = {{-5, 0, -5}, {5, 0, -27}, {70, 0, -26}, {-5, 40, 27}};
    for (const Case& c : cases) {
        gpu::RecordingDevice& device = *device_;
        // Earlier records have to go, so that draws[0] belongs to this case.
        device.ClearRecords();
        ASSERT_EQ(Texture_DrawTiled(tile, 0, 0, c.x, 0, 1, 1, true, false, c.regionLeft, 0, 64, 32, 0xFFFFFF, 1),
                  1);
        Graphics::Flush();
        ASSERT_FALSE(device.draws.empty());
        Vertex24 first;
        std::memcpy(&first, device.draws[0].vertices.data(), sizeof first);
        EXPECT_FLOAT_EQ(first.x, c.firstX) << c.x << " " << c.regionLeft;
    }
    // A tile of 32 * 0.01 = 0.32 pixels is too small to tile with, and the call returns 0.
    EXPECT_EQ(Texture_DrawTiled(tile, 0, 0, 0, 0, 0.01f, 1, true, true, 0, 0, 64, 64, 0, 1), 0);
}

TEST_F(TextureDrawTest, EntryTilesCoverTheViewInBatchSizedChunks)
{
    g_ViewState.left = 0;
    g_ViewState.top = 0;
    g_ViewState.right = 1920;
    g_ViewState.bottom = 1080;
    TPageEntry e = Entry({0, 0, 16, 16, 0, 0, 16, 16, 16, 16, int16_t(page_)});
    gpu::RecordingDevice& device = *device_;
    device.ClearRecords();
    // With a region of all zeros the tiles cover the view set above.
    ASSERT_EQ(TPageEntry_DrawTiled(&e, 0, 0, 5, 3, 1, 1, true, true, 0, 0, 0, 0, 0xFFFFFF, 1), 1);
    Graphics::Flush();
    // The tiles are spread over several draws, so the counts are summed.
    size_t vertices = 0;
    for (const auto& d : device.draws) vertices += d.count;
    // floor((1920 + 15) / 16) + 2 = 122 columns, floor((1080 + 15) / 16) + 2 = 70 rows.
    EXPECT_EQ(vertices, size_t(122) * 70 * 6);
    Vertex24 first[6];
    std::memcpy(first, device.draws[0].vertices.data(), sizeof first);
    // The first tile at (5 mod 16) - 16 as the triangles (bl, tl, tr) and
    // (tr, br, bl), sent as a quad list.
    EXPECT_TRUE(device.draws[0].quadList);
    const float corners[6][2] = {{-11, 3}, {-11, -13}, {5, -13}, {5, -13}, {5, 3}, {-11, 3}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(first[i].x, corners[i][0]) << i;
        EXPECT_FLOAT_EQ(first[i].y, corners[i][1]) << i;
    }
    EXPECT_EQ(TPageEntry_DrawTiled(&e, 0, 0, 0, 0, 0.00001f, 1, true, true, 0, 0, 0, 0, 0, 1), 0);
    // The view is global, so the default is put back for later tests.
    g_ViewState = ViewState{};
}

}  // namespace
