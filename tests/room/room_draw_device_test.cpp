// The room draw's geometry on the recording device: tilemap quads with their
// texture swaps and culling, the colour-only background, the letterboxed
// application surface and the unbalanced surface stack.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/frame_test_support.h"
#include "gfx/bitmap32.h"
#include "gfx/display.h"
#include "gfx/draw_state.h"
#include "gfx/draw_test_support.h"
#include "gfx/draw_vertices.h"
#include "gfx/mouse_mapping.h"
#include "gfx/surface.h"
#include "gfx/texture_table.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "room/layer_operations.h"
#include "room/layer_pools.h"
#include "room/layers.h"
#include "room/room_draw.h"
#include "room/room_draw_view.h"
#include "sprite/background.h"
#include "support/gpu_harness.h"
#include "support/raised_message.h"

namespace {

using gfxtest::ReadOpenBatch;

// Copies a recorded draw's raw bytes into typed vertices. V must be the format the draw was made
// with, so callers that can meet either format check d.stride first. A draw without vertices gives
// an empty vector.
template <class V>
std::vector<V> VerticesOf(const gpu::DrawRecord& d)
{
    std::vector<V> out(d.vertices.size() / sizeof(V));
    if (!out.empty()) std::memcpy(out.data(), d.vertices.data(), out.size() * sizeof(V));
    return out;
}

// Sets up a 64 by 64 page cut into four columns of 16-pixel tiles, so each tile spans 0.25 of the
// texture in u and v. The tileset only points at the fixture's ids_ array, and TearDown takes that
// pointer away before the tileset is destroyed.
class TilemapDrawTest : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::UseRecordingDevice();
        std::vector<uint32_t> pixels(64 * 64, 0xFFFFFFFF);
        page_ = Texture_CreateFromData(64, 64, pixels.data(), pixels.size() * 4);
        ASSERT_GE(page_, 0);
        tileset_.textureSlot = page_;
        tileset_.width = tileset_.height = 64;
        tileset_.tileWidth = tileset_.tileHeight = 16;
        tileset_.columns = 4;
        tileset_.framesPerTile = 1;
        tileset_.tileCount = 4;
        // Tile k shows tile k.
        for (uint32_t k = 0; k < 4; ++k) std::memcpy(ids_ + 4 * k, &k, 4);
        tileset_.tileIds = ids_;
    }
    void TearDown() override
    {
        tileset_.tileIds = nullptr;
        Texture_FreeAll();
        DrawState_Reset();
    }
    // Draws the cells as one map at depth 7 and returns the vertices still waiting in the open
    // batch. The batch is reset first, so quads of an earlier call are not returned again. The map
    // only borrows the vector's memory, so its pointer is cleared before the map goes out of
    // scope.
    std::vector<Vertex24> DrawCells(std::vector<TileData>& cells, int32_t width, int32_t height, DrawRect rect)
    {
        TilemapElement map;
        map.width = width;
        map.height = height;
        map.cells = cells.data();
        Graphics::ResetBatchForFrame();
        Tilemap_DrawCells(rect, tileset_, map, 0, 0, 7);
        map.cells = nullptr;
        return ReadOpenBatch().v24;
    }
    int32_t page_ = -1;
    CBackground tileset_;
    uint8_t ids_[16] = {};
};

struct SwapCase {
    const char* name;
    TileData word;
    float uv[8];  // top-left, top-right, bottom-right, bottom-left
};

TEST_F(TilemapDrawTest, MirrorFlipAndRotateSwapTheTextureCorners)
{
    // Tile 1 covers u 0.25 to 0.5 and v 0 to 0.25. Mirror swaps the u values, flip swaps the v
    // values, and rotate turns the picture a quarter clockwise: the top-left corner shows the
    // tile's bottom-left.
    const SwapCase cases[] = {
        {"plain", 1, {0.25f, 0, 0.5f, 0, 0.5f, 0.25f, 0.25f, 0.25f}},
        {"mirror", 1 | kTileMirror, {0.5f, 0, 0.25f, 0, 0.25f, 0.25f, 0.5f, 0.25f}},
        {"flip", 1 | kTileFlip, {0.25f, 0.25f, 0.5f, 0.25f, 0.5f, 0, 0.25f, 0}},
        {"rotate", 1 | kTileRotate, {0.25f, 0.25f, 0.25f, 0, 0.5f, 0, 0.5f, 0.25f}},
    };
    for (const SwapCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TileData> cells{c.word};
        const std::vector<Vertex24> v = DrawCells(cells, 1, 1, {0, 0, 100, 100});
        ASSERT_EQ(v.size(), 6u);
        // A quad is six vertices, two triangles. Indices 0, 1, 4 and 5 are the four different
        // corners, in the order of SwapCase::uv.
        const Vertex24* corners[4] = {&v[0], &v[1], &v[4], &v[5]};
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(corners[k]->u, c.uv[2 * k]) << k;
            EXPECT_FLOAT_EQ(corners[k]->v, c.uv[2 * k + 1]) << k;
            EXPECT_EQ(corners[k]->z, 7.0f);
        }
        // The bottom-right corner stays at (16, 16) in every case: the flags move texture
        // coordinates, not positions.
        EXPECT_EQ(v[4].x, 16.0f);
        EXPECT_EQ(v[4].y, 16.0f);
    }
}

TEST_F(TilemapDrawTest, EmptyMirroredAndOutOfRangeCellsDrawNothing)
{
    // Index 0 means empty even with a flag set, and tileCount is 4, so 4 and 9 are past the last
    // tile. The flag bits must be masked off before either check.
    for (const TileData word : {TileData{0}, TileData{kTileMirror}, TileData{9}, TileData{4 | kTileFlip}}) {
        std::vector<TileData> cells{word};
        EXPECT_TRUE(DrawCells(cells, 1, 1, {0, 0, 100, 100}).empty()) << word;
    }
}

TEST_F(TilemapDrawTest, TilesetsThatCannotBeCutDrawNothing)
{
    std::vector<TileData> cells{1};
    // Applies one change, draws one cell, then restores all five fields, so each case starts from
    // a working tileset.
    const auto broken = [&](auto change) {
        CBackground& t = tileset_;
        const int32_t w = t.tileWidth, h = t.tileHeight, c = t.columns, f = t.framesPerTile;
        const uint8_t* ids = t.tileIds;
        change(t);
        const bool none = DrawCells(cells, 1, 1, {0, 0, 100, 100}).empty();
        t.tileWidth = w, t.tileHeight = h, t.columns = c, t.framesPerTile = f, t.tileIds = ids;
        return none;
    };
    EXPECT_TRUE(broken([](CBackground& t) { t.tileWidth = 0; }));
    EXPECT_TRUE(broken([](CBackground& t) { t.tileHeight = -1; }));
    EXPECT_TRUE(broken([](CBackground& t) { t.columns = 0; }));
    EXPECT_TRUE(broken([](CBackground& t) { t.framesPerTile = 0; }));
    EXPECT_TRUE(broken([](CBackground& t) { t.tileIds = nullptr; }));
    // The control case: with nothing changed the cell does draw, so the empty results above come
    // from the changes.
    EXPECT_FALSE(broken([](CBackground&) {}));
}

TEST_F(TilemapDrawTest, OnlyTheCellsUnderTheViewAreVisitedWhateverTheMapSize)
{
    for (const int32_t side : {4, 1000}) {
        std::vector<TileData> cells(static_cast<size_t>(side) * side, 1);
        // Pixels 0 to 31 touch columns 0 and 1 and rows 0 and 1: four cells of six vertices, for
        // the small and the large map alike.
        EXPECT_EQ(DrawCells(cells, side, side, {0, 0, 31, 31}).size(), 4u * 6u) << side;
        // A view past the map's end sees nothing.
        EXPECT_TRUE(DrawCells(cells, side, side, {side * 16 + 1, 0, side * 16 + 40, 31}).empty()) << side;
    }
}

TEST_F(TilemapDrawTest, LongRunsSplitAtTheBatchCapacity)
{
    const int32_t side = 64;  // 4,096 quads: more than one run
    std::vector<TileData> cells(static_cast<size_t>(side) * side, 2);
    // The test needs the device itself to count its draws, so it asks for it here and makes the
    // tileset's page again afterwards.
    auto& device = testsupport::UseRecordingDevice();
    std::vector<uint32_t> pixels(64 * 64, 0xFFFFFFFF);
    tileset_.textureSlot = Texture_CreateFromData(64, 64, pixels.data(), pixels.size() * 4);
    TilemapElement map;
    map.width = map.height = side;
    map.cells = cells.data();
    // Called directly instead of through DrawCells, which returns only the open batch and would
    // miss the runs already sent.
    Tilemap_DrawCells({0, 0, side * 16, side * 16}, tileset_, map, 0, 0, 0);
    map.cells = nullptr;
    // Sends the last, partly filled run; without it the total would fall short.
    Graphics::Flush();
    uint32_t total = 0;
    for (const gpu::DrawRecord& d : device.draws) total += d.count;
    // 64 * 64 * 6 = 24,576 vertices: no quad is lost or doubled where one run ends and the next
    // begins.
    EXPECT_EQ(total, static_cast<uint32_t>(side * side * 6));
    EXPECT_GT(device.draws.size(), 1u);
}

// Adds the recording device and a 64 by 48 window to the frame fixture. TearDown first unwinds
// targets a test left set, then frees the layers while the room still exists, and runs the base
// TearDown last.
class RoomDrawDeviceTest : public frametest::FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        device_ = &testsupport::UseRecordingDevice();
        AppSurface_ResetWords();
        RoomDraw_Reset();
        g_Display.clientWidth = 64;
        g_Display.clientHeight = 48;
    }
    void TearDown() override
    {
        while (Surface_StackDepth() > 0) Surface_ResetTarget();
        FreeRoomLayers(room.get());
        testsupport::ResetDrawingState();
        AppSurface_ResetWords();
        ViewPorts = ViewPortsState{};
        g_Display = DisplayState{};
        FrameTest::TearDown();
    }
    gpu::RecordingDevice* device_ = nullptr;
};

TEST_F(RoomDrawDeviceTest, AColourOnlyBackgroundFillsClipSpaceWhereverTheLayerIs)
{
    RoomLayer* layer = CreateNamedLayer(room.get(), 0, "bg");
    // An offset that would push the fill out of sight if the layer's position were applied to it.
    layer->x = 300;
    layer->y = -50;
    BackgroundElement element;
    element.data = std::make_unique<LayerBackgroundData>();
    // No sprite: the element is a plain colour fill.
    element.data->spriteIndex = -1;
    element.data->blend = 0x00FF00;
    element.data->alpha = 0.5f;
    // Drops draws recorded earlier, so the count below is this element's alone.
    device_->draws.clear();
    DrawBackgroundElement({0, 0, 10, 10}, layer, &element);
    ASSERT_EQ(device_->draws.size(), 1u);
    const gpu::DrawRecord& d = device_->draws[0];
    ASSERT_EQ(d.count, 6u);
    // The limits start outside -1 to 1 and the wrong way round, so the first vertex replaces them
    // all.
    float minX = 9, maxX = -9, minY = 9, maxY = -9;
    uint32_t colour = 0;
    // The fill may use either vertex format, so the stride decides how the bytes are read.
    if (d.stride == sizeof(Vertex16)) {
        for (const Vertex16& v : VerticesOf<Vertex16>(d)) {
            minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
            colour = v.colour;
        }
    } else {
        for (const Vertex24& v : VerticesOf<Vertex24>(d)) {
            minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
            colour = v.colour;
        }
    }
    EXPECT_EQ(minX, -1.0f);
    EXPECT_EQ(maxX, 1.0f);
    EXPECT_EQ(minY, -1.0f);
    EXPECT_EQ(maxY, 1.0f);
    // Alpha 0.5 * 255 = 127.5 is cut to 127, 0x7F, and sits above the green blend colour.
    EXPECT_EQ(colour, 0x7F00FF00u);
}

TEST_F(RoomDrawDeviceTest, KeepAspectLetterboxesTheApplicationSurface)
{
    // The surface is 4:1 and the window 4:3. Fitted to the width it is scaled by 2 to 64 by 16,
    // leaving (48 - 16) / 2 = 16 rows above and below, so it spans y 16 to 32. Without keep it is
    // stretched over all 48 rows.
    const int32_t surface = Surface_Create(32, 8);
    ASSERT_GE(surface, 0);
    for (const bool keep : {false, true}) {
        device_->draws.clear();
        DrawApplicationSurface(surface, 0, 0, 64, 48, keep, false);
        ASSERT_EQ(device_->draws.size(), 1u);
        float minY = 1e9f, maxY = -1e9f, minX = 1e9f, maxX = -1e9f;
        for (const Vertex24& v : VerticesOf<Vertex24>(device_->draws[0])) {
            minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        }
        EXPECT_EQ(minX, 0.0f);
        EXPECT_EQ(maxX, 64.0f);
        EXPECT_EQ(minY, keep ? 16.0f : 0.0f);
        EXPECT_EQ(maxY, keep ? 32.0f : 48.0f);
    }
}

int32_t g_surface = -1;
// A script function that sets a target and leaves it set. The surface comes from a global because
// the built-in signature has no place for test data.
void SetTarget(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    Surface_SetTarget(0, g_surface);
    result.kind = VALUE_UNDEFINED;
}

TEST_F(RoomDrawDeviceTest, ASurfaceSetWithoutResetInADrawEventEndsTheFrame)
{
    g_surface = Surface_Create(8, 8);
    ASSERT_GE(g_surface, 0);
    RegisterBuiltinFunction("set_target", SetTarget, -1, 0);
    // The event calls the function, discards its result and exits.
    CCode* code = h.Code("call.i set_target, 0\npopz.v\nexit.i\n");
    CObjectDef* d = Def(0, "obj");
    CObjectEvent* e = ObjectTable_NewEvent(code, d->index);
    d->events.Insert(MakeObjectEventKey(kDrawEventType, kDrawSubDraw), e);
    Object_BuildEventLists();
    CInstance* i = room->CreateInstanceOnLayer(10, 10, CreateNamedLayer(room.get(), 0, "L"), 0);
    // Instances without this flag are skipped by the draw, and the event would not run.
    i->flags |= kInstVisible;
    EXPECT_EQ(testsupport::RaisedMessage([&] { Room_Draw(room.get()); }),
              "Unbalanced surface stack. You MUST use surface_reset_target() for each set.");
    // The code came from the harness, so the event lets go of it before the events are cleared
    // below.
    e->code = nullptr;
    // A balanced frame raises nothing.
    while (Surface_StackDepth() > 0) Surface_ResetTarget();
    d->events.Clear();
    // The lists must be rebuilt after the clear, or they would still describe the removed event.
    Object_BuildEventLists();
    EXPECT_EQ(testsupport::RaisedMessage([&] { Room_Draw(room.get()); }), "");
}

}  // namespace
