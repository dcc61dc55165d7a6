// draw_tile and draw_tilemap called as game code calls them, on the recording
// device: the tileset comes from a written file, the quads land at the
// calling instance's depth and at the given place, not the layer's.
#include "game/data_file_support.h"

#include <cstring>
#include <vector>

#include "backgrounds_chunk_writer.h"
#include "core/console.h"
#include "game/instance.h"
#include "game/run_state.h"
#include "gfx/draw_state.h"
#include "gfx/draw_test_support.h"
#include "gfx/draw_vertices.h"
#include "gfx/texture_table.h"
#include "gfx/vertex_batch.h"
#include "room/builtins_layer.h"
#include "room/layer_operations.h"
#include "room/layer_pools.h"
#include "room/layers.h"
#include "room/room.h"
#include "sprite/background.h"
#include "sprite/background_table.h"
#include "support/builtin_call_support.h"
#include "support/gpu_harness.h"
#include "support/recording_console.h"
#include "support/value_builders.h"
#include "vm/builtin_registry.h"
#include "vm/string_values.h"

namespace {

using gfxtest::ReadOpenBatch;
using testvals::Real;

// Calls tile-drawing built-ins by name and inspects the vertices they leave in the open batch.
// SetUp loads a one-tileset data file, then gives that tileset a small texture and a 16-pixel
// grid, so positions can be worked out by hand. Draw empties the batch, makes the call as an
// instance at depth 33 and returns the vertices, six to a quad. Errors go to a recording console
// that replaces the global one until TearDown.
class LayerDrawBuiltinsTest : public DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        int32_t index = -1;
        // Registered built-ins stay for the life of the process, so registration happens just
        // once, however many tests run.
        if (!FindFunctionByName("draw_tile", &index)) RegisterLayerBuiltins();
        kvtool::DataFileWriter w;
        w.AddTexturePage(kvtool::MakeTexturePage(0, 0, 64, 64, 0, 0, 64, 64, 64, 64, 0));
        kvtool::BackgroundSpec t;
        t.name = "ts";
        t.page = 0;
        // Four tiles make 0 to 3 the valid indices; the refusal test passes 4, the first one
        // outside.
        t.tileCount = 4;
        t.framesPerTile = 1;
        t.tileIds = {0, 1, 2, 3};
        kvtool::SetBackgroundsChunk(w, {t});
        Load(Build(w));
        std::string out, err;
        ASSERT_TRUE(ScanAndWalk(&out, &err)) << out << err;
        // The recording device and a texture of its own stand in for the page.
        testsupport::UseRecordingDevice();
        std::vector<uint32_t> pixels(64 * 64, 0xFFFFFFFF);
        CBackground* tileset = Background_Data(0);
        ASSERT_NE(tileset, nullptr);
        // The last argument is a size in bytes: 64 * 64 pixels of 4 bytes each, 16384 in all.
        tileset->textureSlot = Texture_CreateFromData(64, 64, pixels.data(), pixels.size() * 4);
        // A 64-pixel width cut into 16-pixel tiles gives 4 columns, so the tileset's four tiles
        // form a single row.
        tileset->width = tileset->height = 64;
        tileset->tileWidth = tileset->tileHeight = 16;
        tileset->columns = 4;
        g_RunState.currentRoom = &room;
        savedConsole_ = DebugConsole;
        DebugConsole = &console_;
        self_ = new CInstance(0.0f, 0.0f, 100001, -1, false);
        self_->depth = 33.0f;
    }
    void TearDown() override
    {
        delete self_;
        // The global pointer has to leave console_ before the fixture, and the console with it, is
        // destroyed.
        DebugConsole = savedConsole_;
        g_RunState.currentRoom = nullptr;
        FreeRoomLayers(&room);
        Texture_FreeAll();
        DrawState_Reset();
        Background_Free();
        DataFileTest::TearDown();
    }
    std::vector<Vertex24> Draw(const char* name, std::vector<RValue> args)
    {
        // Without this reset the vertices of an earlier call in the same test would be counted
        // again.
        Graphics::ResetBatchForFrame();
        RValue result{};
        testsupport::CallBuiltin(name, result, args, self_);
        return ReadOpenBatch().v24;
    }

    CRoom room;
    CInstance* self_ = nullptr;
    testsupport::RecordingConsole console_;
    tagIConsole* savedConsole_ = nullptr;
};

TEST_F(LayerDrawBuiltinsTest, DrawTileDrawsOneQuadAtTheCallersDepth)
{
    // The last two numbers are the place, 10 and 20. One quad is two triangles, hence six
    // vertices.
    const std::vector<Vertex24> v = Draw("draw_tile", {Real(0), Real(2), Real(0), Real(10), Real(20)});
    ASSERT_EQ(v.size(), 6u);
    // Takes the smallest x and y over the vertices, so the test does not depend on which corner is
    // written first.
    float left = v[0].x, top = v[0].y;
    for (const Vertex24& p : v) {
        EXPECT_EQ(p.z, 33.0f);
        left = std::min(left, p.x);
        top = std::min(top, p.y);
    }
    EXPECT_EQ(left, 10.0f);
    EXPECT_EQ(top, 20.0f);
    EXPECT_EQ(console_.All(), "");
}

TEST_F(LayerDrawBuiltinsTest, DrawTileRefusesATileIndexOutsideTheTileset)
{
    EXPECT_TRUE(Draw("draw_tile", {Real(0), Real(4), Real(0), Real(0), Real(0)}).empty());
    EXPECT_EQ(console_.All(), "draw_tile() - tile index outside tile set count\n");
}

TEST_F(LayerDrawBuiltinsTest, DrawTilemapUsesTheGivenPlaceNotTheLayerOffset)
{
    RoomLayer* l = CreateNamedLayer(&room, 0, "T");
    // The layer offset here and the map's own x of 50 are set to be ignored. Were either added,
    // the left edge would be 54 or 104 and not 4.
    l->x = 100.0f;
    l->y = 100.0f;
    auto* map = ElementPool_Take<TilemapElement>();
    // Tile 1 sits in the top left cell and tile 3 in the bottom right one; 0 is an empty cell. The
    // cells lie on a diagonal, so the drawn area starts at the given place.
    std::vector<TileData> cells{1, 0, 0, 3};
    map->tilesetIndex = 0;
    map->width = map->height = 2;
    map->x = 50.0f;
    map->cells = cells.data();
    const int32_t id = AddElementToLayer(&room, l, map, false);
    const std::vector<Vertex24> v = Draw("draw_tilemap", {Real(id), Real(4), Real(8)});
    // TearDown frees the layer and its elements, and the map must not still point into the vector
    // then. It is cleared before the assertion below, which could leave the test early.
    map->cells = nullptr;  // the test's cells
    ASSERT_EQ(v.size(), 12u);  // two non-empty cells
    float left = v[0].x, top = v[0].y;
    for (const Vertex24& p : v) {
        EXPECT_EQ(p.z, 33.0f);
        left = std::min(left, p.x);
        top = std::min(top, p.y);
    }
    EXPECT_EQ(left, 4.0f);
    EXPECT_EQ(top, 8.0f);
}

// Edits made through the tilemap built-ins are what the next draw shows.
TEST_F(LayerDrawBuiltinsTest, TilemapEditsShowInTheNextDraw)
{
    CreateNamedLayer(&room, 0, "T");
    RValue layerName{};
    NewStringRecord(&layerName, "T");
    RValue id{};
    // A map of 3 by 1 cells on tileset 0, placed at the origin.
    std::vector<RValue> create{layerName, Real(0), Real(0), Real(0), Real(3), Real(1)};
    testsupport::CallBuiltin("layer_tilemap_create", id, create);
    ReleaseValue(&layerName);
    EXPECT_TRUE(Draw("draw_tilemap", {id, Real(0), Real(0)}).empty());  // all cells empty
    RValue ignored{};
    // Puts tile 2 in column 1, row 0. At 16 pixels a cell its left edge is 1 * 16 = 16.
    std::vector<RValue> set{id, Real(2), Real(1), Real(0)};
    testsupport::CallBuiltin("tilemap_set", ignored, set);
    std::vector<Vertex24> v = Draw("draw_tilemap", {id, Real(0), Real(0)});
    ASSERT_EQ(v.size(), 6u);
    float left = v[0].x;
    for (const Vertex24& p : v) left = std::min(left, p.x);
    EXPECT_EQ(left, 16.0f);  // the second cell
    // Clearing fills the whole map with the given tile: 3 cells of 6 vertices make the 18 expected
    // below.
    std::vector<RValue> clear{id, Real(1)};
    testsupport::CallBuiltin("tilemap_clear", ignored, clear);
    EXPECT_EQ(Draw("draw_tilemap", {id, Real(0), Real(0)}).size(), 18u);
    // The global mask hides index bits when drawing: 1 AND ~1 is empty.
    TilemapGlobalMask = 0x7FFFFFFE;
    EXPECT_TRUE(Draw("draw_tilemap", {id, Real(0), Real(0)}).empty());
    // The mask is global and TearDown leaves it alone, so it is restored here. The checks above
    // use EXPECT, which does not leave the test before this line.
    TilemapGlobalMask = kTilemapDefaultMask;
}

}  // namespace
