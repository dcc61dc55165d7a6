// Nine-slice geometry on the recording device: where every cell lands, which
// texels it shows, mirroring, the origin, the cache, and the bounding box of
// a nine-slice sprite at a scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../gfx/draw_test_support.h"
#include "gfx/draw_primitives.h"
#include "gfx/draw_state.h"
#include "gfx/transform.h"
#include "gfx/texture_table.h"
#include "gfx/vertex_batch.h"
#include "objmodel/services.h"
#include "sprite/nine_slice.h"
#include "sprite/sprite.h"
#include "sprite/sprite_draw.h"
#include "sprite/sprite_frame_select.h"
#include "support/gpu_harness.h"

namespace {

using gfxtest::ReadOpenBatch;

// One drawn quad: its target rectangle and the texels it shows (u0 > u1 when
// mirrored), read from the first triangle (top-left, top-right, bottom-right).
struct Quad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

std::vector<Quad> DrawnQuads()
{
    const auto b = ReadOpenBatch();
    std::vector<Quad> quads;
    for (size_t i = 0; i + 6 <= b.v24.size(); i += 6) {
        const Vertex24* v = &b.v24[i];
        // The first and third vertex are opposite corners in either order.
        quads.push_back({v[0].x, v[0].y, v[2].x, v[2].y, v[0].u * 64, v[0].v * 64, v[2].u * 64, v[2].v * 64});
    }
    return quads;
}

// The signed area of a triangle: its winding.
float Winding(const Vertex24* v)
{
    return (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y);
}

class NineSliceDrawTest : public testing::Test {
protected:
    void SetUp() override
    {
        savedServices_ = g_ObjectModelServices;
        ObjectModel_InstallServices();
        testsupport::UseRecordingDevice();
        std::vector<uint32_t> pixels(64 * 64, 0xFFFFFFFF);
        page_ = Texture_CreateFromData(64, 64, pixels.data(), pixels.size() * 4);
        ASSERT_GE(page_, 0);
        SetEntry(0, 0, 64, 64, 0, 0, 64, 64);
        sprite_.frames.push_back(&entry_);
        sprite_.frameCount = 1;
        sprite_.width = sprite_.height = 64;
        sprite_.cullRadius = 1000;
        sprite_.index = 3;
        nine_ = new CNineSliceData();
        nine_->left = nine_->top = nine_->right = nine_->bottom = 16;
        nine_->enabled = true;
        sprite_.nineSlice = nine_;
        g_WorldBounds = WorldBounds{0, 0, 320, 240};
        g_ViewState.boundsDirty = false;
    }
    void TearDown() override
    {
        sprite_.frames.clear();
        sprite_.nineSlice = nullptr;
        delete nine_;
        Texture_FreeAll();
        DrawState_Reset();
        g_WorldBounds = WorldBounds{};
        g_ObjectModelServices = savedServices_;
    }
    void SetEntry(int16_t sx, int16_t sy, int16_t sw, int16_t sh, int16_t tx, int16_t ty, int16_t tw, int16_t th)
    {
        const int16_t fields[11] = {sx, sy, sw, sh, tx, ty, tw, th, 64, 64, int16_t(page_)};
        for (int k = 0; k < 11; ++k) TPageEntry_Set(&entry_, TPageField(k), fields[k]);
    }
    std::vector<Quad> Draw(float width, float height, float x = 0, float y = 0)
    {
        g_VertexBatch.count = 0;
        nine_->Draw(x, y, width, height, 0, 0xFFFFFF, 1, 0, &sprite_);
        return DrawnQuads();
    }

    int32_t page_ = -1;
    TPageEntry entry_ = {};
    CSprite sprite_;
    CNineSliceData* nine_ = nullptr;
    ObjectModelServices savedServices_;
};

void ExpectQuads(const std::vector<Quad>& actual, const std::vector<Quad>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const Quad& a = actual[i];
        const Quad& e = expected[i];
        EXPECT_FLOAT_EQ(a.x0, e.x0) << "quad " << i;
        EXPECT_FLOAT_EQ(a.y0, e.y0) << "quad " << i;
        EXPECT_FLOAT_EQ(a.x1, e.x1) << "quad " << i;
        EXPECT_FLOAT_EQ(a.y1, e.y1) << "quad " << i;
        EXPECT_FLOAT_EQ(a.u0, e.u0) << "quad " << i;
        EXPECT_FLOAT_EQ(a.v0, e.v0) << "quad " << i;
        EXPECT_FLOAT_EQ(a.u1, e.u1) << "quad " << i;
        EXPECT_FLOAT_EQ(a.v1, e.v1) << "quad " << i;
    }
}

// Quads of the middle row (target rows 16 to 48) between two x edges.
std::vector<Quad> MiddleRowBetween(const std::vector<Quad>& quads, float from, float to)
{
    std::vector<Quad> out;
    for (const Quad& q : quads)
        if (q.y0 == 16 && q.y1 == 48 && std::min(q.x0, q.x1) >= from && std::max(q.x0, q.x1) <= to) out.push_back(q);
    return out;
}

TEST_F(NineSliceDrawTest, NarrowTargetsShrinkTheRightColumnThenTheLeft)
{
    // 20 wide: the left column whole, the right one 4 wide showing the first
    // 4 pixels of its inset, no centre; rows untouched.
    ExpectQuads(Draw(20, 64), {
                                  {0, 0, 16, 16, 0, 0, 16, 16},
                                  {16, 0, 20, 16, 48, 0, 52, 16},
                                  {0, 16, 16, 48, 0, 16, 16, 48},
                                  {16, 16, 20, 48, 48, 16, 52, 48},
                                  {0, 48, 16, 64, 0, 48, 16, 64},
                                  {16, 48, 20, 64, 48, 48, 52, 64},
                              });
    // 8 wide: only the left column's first 8 pixels.
    ExpectQuads(Draw(8, 64), {
                                 {0, 0, 8, 16, 0, 0, 8, 16},
                                 {0, 16, 8, 48, 0, 16, 8, 48},
                                 {0, 48, 8, 64, 0, 48, 8, 64},
                             });
}

TEST_F(NineSliceDrawTest, CentreModesFillA68PixelCentre)
{
    struct Case {
        int32_t mode;
        std::vector<Quad> centre;
    };
    const std::vector<Case> cases = {
        {NINESLICE_STRETCH, {{16, 16, 84, 48, 16, 16, 48, 48}}},
        {NINESLICE_REPEAT,
         {{16, 16, 48, 48, 16, 16, 48, 48}, {48, 16, 80, 48, 16, 16, 48, 48}, {80, 16, 84, 48, 16, 16, 20, 48}}},
        {NINESLICE_MIRROR,
         {{16, 16, 48, 48, 16, 16, 48, 48}, {48, 16, 80, 48, 48, 16, 16, 48}, {80, 16, 84, 48, 16, 16, 20, 48}}},
        {NINESLICE_BLANK_REPEAT, {{16, 16, 48, 48, 16, 16, 48, 48}}},
        {NINESLICE_HIDE, {}},
        {7, {{16, 16, 84, 48, 16, 16, 48, 48}}},  // stored through an index: drawn as stretch
    };
    for (const Case& c : cases) {
        nine_->tileModes[NINESLICE_CENTRE] = c.mode;
        nine_->dirty = true;
        const std::vector<Quad> quads = Draw(100, 64);
        SCOPED_TRACE(c.mode);
        ExpectQuads(MiddleRowBetween(quads, 16, 84), c.centre);
        // The eight cells around the centre are always there.
        EXPECT_EQ(quads.size(), 8 + c.centre.size());
    }
}

TEST_F(NineSliceDrawTest, EdgeModesTileAlongTheirEdge)
{
    nine_->tileModes[NINESLICE_TOP] = NINESLICE_REPEAT;
    nine_->tileModes[NINESLICE_LEFT] = NINESLICE_HIDE;
    const std::vector<Quad> quads = Draw(100, 64);
    std::vector<Quad> top;
    for (const Quad& q : quads)
        if (q.y0 == 0 && q.x0 >= 16 && q.x1 <= 84) top.push_back(q);
    ExpectQuads(top, {{16, 0, 48, 16, 16, 0, 48, 16}, {48, 0, 80, 16, 16, 0, 48, 16}, {80, 0, 84, 16, 16, 0, 20, 16}});
    EXPECT_TRUE(MiddleRowBetween(quads, 0, 16).empty());
}

TEST_F(NineSliceDrawTest, ANegativeWidthMirrorsAboutThePositionAndKeepsTheWinding)
{
    sprite_.xOrigin = 32;
    g_VertexBatch.count = 0;
    nine_->Draw(200, 0, 100, 64, 0, 0xFFFFFF, 1, 0, &sprite_);
    const auto plain = ReadOpenBatch().v24;
    g_VertexBatch.count = 0;
    nine_->Draw(200, 0, -100, 64, 0, 0xFFFFFF, 1, 0, &sprite_);
    const auto mirrored = ReadOpenBatch().v24;
    ASSERT_EQ(plain.size(), mirrored.size());
    // The origin offset is 32 * 100 / 64 = 50: the plain frame spans 150 to
    // 250, and so does the mirrored one, with every vertex reflected about 200.
    EXPECT_LT(nine_->originOffsetX, 0.0f);
    EXPECT_FLOAT_EQ(nine_->originOffsetX, -50.0f);
    float minX = 1e9f, maxX = -1e9f;
    for (size_t i = 0; i < mirrored.size(); ++i) {
        minX = std::min(minX, mirrored[i].x);
        maxX = std::max(maxX, mirrored[i].x);
    }
    EXPECT_FLOAT_EQ(minX, 150);
    EXPECT_FLOAT_EQ(maxX, 250);
    // The left inset (texels 0 to 16) lands at the right end.
    for (size_t i = 0; i < mirrored.size(); ++i) {
        if (mirrored[i].u == 0.0f) {
            EXPECT_FLOAT_EQ(mirrored[i].x, 250) << i;
        }
    }
    for (size_t i = 0; i < plain.size(); i += 3) {
        EXPECT_GT(Winding(&plain[i]), 0) << i;
        EXPECT_GT(Winding(&mirrored[i]), 0) << i;
    }
}

TEST_F(NineSliceDrawTest, ColourAlphaDepthRotationAndCroppedFrames)
{
    sprite_.xOrigin = 0;
    g_VertexBatch.count = 0;
    nine_->Draw(10, 20, 64, 64, 90, 0x123456, 0.5f, 0, &sprite_);
    auto v = ReadOpenBatch().v24;
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v[0].colour, 0x7F123456u);
    EXPECT_EQ(v[0].z, Graphics_GetDepth());
    // 90 degrees turns (16, 0), the top-left cell's right corner, to (0, -16).
    bool found = false;
    for (const Vertex24& p : v)
        if (std::fabs(p.x - 10) < 1e-3f && std::fabs(p.y - (20 - 16)) < 1e-3f) found = true;
    EXPECT_TRUE(found);

    // The page holds only (8, 8)-(56, 56) of the frame, at page (0, 0): the
    // top-left cell keeps its visible 8 x 8.
    SetEntry(0, 0, 48, 48, 8, 8, 48, 48);
    const std::vector<Quad> quads = Draw(64, 64);
    ASSERT_FALSE(quads.empty());
    ExpectQuads({quads[0]}, {{8, 8, 16, 16, 0, 0, 8, 8}});
    // Nothing of a frame whose texture is gone.
    SetEntry(0, 0, 64, 64, 0, 0, 64, 64);
    TPageEntry_Set(&entry_, kTPageTexture, 99);
    EXPECT_TRUE(Draw(64, 64).empty());
}

TEST_F(NineSliceDrawTest, TheTiledCacheIsRebuiltOnlyWhenItsKeyOrTheSettingsChange)
{
    nine_->tileModes[NINESLICE_CENTRE] = NINESLICE_REPEAT;
    Draw(100, 64);
    EXPECT_EQ(nine_->rebuildCount, 1);
    EXPECT_FALSE(nine_->dirty);
    EXPECT_EQ(nine_->count % 3, 0);
    Draw(100, 64, 30, 40);  // a new position only
    EXPECT_EQ(nine_->rebuildCount, 1);
    nine_->enabled = false;
    nine_->enabled = true;  // what the "enabled" property does: not dirty
    Draw(100, 64);
    EXPECT_EQ(nine_->rebuildCount, 1);
    nine_->left = 8;
    nine_->dirty = true;  // what the inset properties do
    Draw(100, 64);
    EXPECT_EQ(nine_->rebuildCount, 2);
    Draw(101, 64);
    EXPECT_EQ(nine_->rebuildCount, 3);

    // One object shared by two sprites is rebuilt at every switch.
    CSprite other;
    other.frames.push_back(&entry_);
    other.frameCount = 1;
    other.width = other.height = 64;
    other.index = 4;
    for (int i = 0; i < 4; ++i) {
        nine_->Draw(0, 0, 101, 64, 0, 0xFFFFFF, 1, 0, (i % 2) ? &sprite_ : &other);
        EXPECT_EQ(nine_->cacheSprite, (i % 2) ? 3 : 4);
    }
    EXPECT_EQ(nine_->rebuildCount, 7);
    other.frames.clear();
}

TEST_F(NineSliceDrawTest, LargeTiledGeometryGoesToTheBatchInWholeTriangles)
{
    // A one-pixel centre tiled 4,000 wide: 3,937 copies, 23,622 vertices.
    nine_->left = 31;
    nine_->right = 32;
    nine_->tileModes[NINESLICE_CENTRE] = NINESLICE_REPEAT;
    g_VertexBatch.count = 0;
    nine_->Draw(0, 0, 4000, 64, 0, 0xFFFFFF, 1, 0, &sprite_);
    const int32_t chunk = int32_t(Graphics::GetMaxBatchVertices() / 3 * 3);
    ASSERT_GT(nine_->count, chunk);
    EXPECT_EQ(nine_->count % 3, 0);
    EXPECT_EQ(int32_t(g_VertexBatch.count), (nine_->count - chunk) % chunk);
}

TEST_F(NineSliceDrawTest, InsetsThatUseUpTheFrameDrawNoCentre)
{
    nine_->left = nine_->right = 32;
    const std::vector<Quad> quads = Draw(100, 64);
    // Left and right columns over three rows; the right one ends at 100.
    ASSERT_EQ(quads.size(), 6u);
    for (const Quad& q : quads) EXPECT_TRUE(q.x1 <= 32 || q.x0 >= 68) << q.x0 << " " << q.x1;
}

TEST_F(NineSliceDrawTest, SpriteDrawsHandEnabledSpritesOverWithTheirTargetSize)
{
    g_VertexBatch.count = 0;
    Sprite_DrawExt(sprite_, 0, 0, 0, 1.5f, 1, 0, 0xFFFFFF, 1);
    float maxX = 0;
    for (const Vertex24& p : ReadOpenBatch().v24) maxX = std::max(maxX, p.x);
    EXPECT_FLOAT_EQ(maxX, 96);
    g_VertexBatch.count = 0;
    Sprite_DrawStretched(sprite_, 0, 0, 0, 40, 30, 0xFFFFFF, 1);
    maxX = 0;
    for (const Vertex24& p : ReadOpenBatch().v24) maxX = std::max(maxX, p.x);
    EXPECT_FLOAT_EQ(maxX, 40);
}

TEST_F(NineSliceDrawTest, TheScaledBoxFollowsTheCells)
{
    struct Case {
        int32_t box[4];
        int32_t origin;
        float xscale, yscale;
        SpriteBox expected;
    };
    for (const Case& c : {
             // The whole frame: the scaled frame less the scaled origin.
             Case{{0, 0, 63, 63}, 32, 2, 2, {-64, -64, 63, 63}},
             // Edges inside the right inset move with it: 60 -> 60 - 48 + 68 + 16.
             Case{{4, 4, 59, 59}, 0, 100.0f / 64.0f, 1, {4, 4, 95, 59}},
             // Mirrored.
             Case{{0, 0, 63, 63}, 0, -1, 1, {-64, 0, -1, 63}},
         }) {
        sprite_.bboxLeft = c.box[0];
        sprite_.bboxTop = c.box[1];
        sprite_.bboxRight = c.box[2];
        sprite_.bboxBottom = c.box[3];
        sprite_.xOrigin = sprite_.yOrigin = c.origin;
        const SpriteBox b = sprite_.ComputeScaledBBox(c.xscale, c.yscale);
        EXPECT_EQ(b.left, c.expected.left);
        EXPECT_EQ(b.top, c.expected.top);
        EXPECT_EQ(b.right, c.expected.right);
        EXPECT_EQ(b.bottom, c.expected.bottom);
    }
}

}  // namespace
