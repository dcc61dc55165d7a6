// Tilemap built-ins called by name on a running room and on stored rooms
// through the target room, with tilesets read from a written data file.
#include "game/data_file_support.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "backgrounds_chunk_writer.h"
#include "core/console.h"
#include "game/run_state.h"
#include "layer_test_rooms.h"
#include "room/builtins_layer.h"
#include "room/layer_operations.h"
#include "room/layer_pools.h"
#include "room/layers.h"
#include "room/room.h"
#include "room/room_table.h"
#include "sprite/background.h"
#include "sprite/background_table.h"
#include "support/builtin_call_support.h"
#include "support/raised_message.h"
#include "support/recording_console.h"
#include "support/value_builders.h"
#include "vm/builtin_registry.h"
#include "vm/string_values.h"

namespace {

using testsupport::RaisedMessage;
using testvals::Real;

using testvals::kNaN;

// Fixture for maps in a running room. SetUp loads two tilesets, points the global room state at
// `room` and swaps in a recording console; TearDown undoes this. Tests act through built-ins
// called by name, then check the result, the console text or the stored element.
class TilemapBuiltinsTest : public DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        int32_t index = -1;
        // Registration is skipped when the name is already known, so a later SetUp in the same
        // process does not register the built-ins again. The index is only an out parameter here.
        if (!FindFunctionByName("layer_tilemap_create", &index)) RegisterLayerBuiltins();
        kvtool::DataFileWriter w;
        kvtool::BackgroundSpec t;
        t.name = "ts";
        t.tileWidth = t.tileHeight = 16;
        t.columns = 2;
        t.tileCount = 4;
        t.framesPerTile = 1;
        t.tileIds = {0, 1, 2, 3};
        // Copied from `t`, so the two differ only in name and tile width. It becomes tileset 1,
        // which the point test uses for a map whose columns have no width.
        kvtool::BackgroundSpec flat = t;
        flat.name = "flat";
        flat.tileWidth = 0;
        kvtool::SetBackgroundsChunk(w, {t, flat});
        Load(Build(w));
        std::string out, err;
        ASSERT_TRUE(ScanAndWalk(&out, &err)) << out << err;
        ASSERT_NE(Background_Data(0), nullptr);
        ASSERT_EQ(Background_Data(0)->tileWidth, 16);
        ASSERT_EQ(Background_Data(0)->tileCount, 4);
        g_RunState.currentRoom = &room;
        // At -1 the built-ins work on the current room. The target room and global mask are
        // process-wide, so they are set here and again in TearDown to keep one test from leaking
        // into the next.
        TargetRoom = -1;
        TilemapGlobalMask = kTilemapDefaultMask;
        // The old console must be remembered because `console_` dies with the fixture, and the
        // global pointer may not outlive it.
        savedConsole_ = DebugConsole;
        DebugConsole = &console_;
        layer_ = CreateNamedLayer(&room, 0, "Ground");
    }
    void TearDown() override
    {
        // Results and strings handed out by Call and Str are released here, once, so tests must
        // not release them themselves.
        for (RValue& v : held_) ReleaseValue(&v);
        held_.clear();
        DebugConsole = savedConsole_;
        FreeTestRoomsAndLayers(&room);
        g_RunState.currentRoom = nullptr;
        TargetRoom = -1;
        TilemapGlobalMask = kTilemapDefaultMask;
        Background_Free();
        DataFileTest::TearDown();
    }
    // The result slot is preset to undefined, so a built-in that writes nothing is seen as
    // undefined. The reference into `held_` stays valid only while nothing else is pushed; the Str
    // arguments have already been built by the time the body runs.
    RValue Call(const char* name, std::vector<RValue> args)
    {
        held_.push_back(RValue{});
        RValue& result = held_.back();
        result.kind = VALUE_UNDEFINED;
        testsupport::CallBuiltin(name, result, args);
        return result;
    }
    // The slot in `held_` is the one TearDown releases; the copy returned is only for passing on
    // as an argument.
    RValue Str(const char* text)
    {
        held_.push_back(RValue{});
        NewStringRecord(&held_.back(), text);
        return held_.back();
    }
    // Reads the number without checking the kind, so a bool answer compares as 1.0 or 0.0. Tests
    // that care about the kind use Call directly.
    double Num(const char* name, std::vector<RValue> args) { return Call(name, std::move(args)).real; }
    // Gives the raised text, or an empty string when the call raises nothing.
    std::string Error(const char* name, std::vector<RValue> args)
    {
        return RaisedMessage([&] { Call(name, std::move(args)); });
    }
    // A 4 x 3 map of tileset 0 at (x, y) on the Ground layer.
    double Map(double x = 0, double y = 0, double tileset = 0, double w = 4, double h = 3)
    {
        // With the 16 x 16 tiles of tileset 0, the default 4 x 3 map covers 64 x 48 pixels.
        return Num("layer_tilemap_create", {Str("Ground"), Real(x), Real(y), Real(tileset), Real(w), Real(h)});
    }
    // Searches `room` only, so a map in a stored room is not found here. The type test comes
    // before the cast, and an element of another kind gives null just as an unknown id does.
    TilemapElement* Element(double id)
    {
        LayerElement* e = FindElementById(&room, static_cast<int32_t>(id));
        return e && e->type == kElementTilemap ? static_cast<TilemapElement*>(e) : nullptr;
    }

    CRoom room;
    RoomLayer* layer_ = nullptr;
    // Keeps every value made by Call and Str until TearDown. Growing the vector may move its
    // slots, which is why both methods return copies and not references.
    std::vector<RValue> held_;
    testsupport::RecordingConsole console_;
    tagIConsole* savedConsole_ = nullptr;
};

TEST_F(TilemapBuiltinsTest, CreatedMapIsEmptyLiveAndReadsBack)
{
    // The layer is shifted to show that tilemap_get_x answers the map's own position: 8.5 is
    // expected below, not 108.5.
    layer_->x = 100.0f;
    const double id = Map(8.5, 4, 0, 4, 3);
    TilemapElement* map = Element(id);
    ASSERT_NE(map, nullptr);
    // A map made in the running room is live at once; one made in a stored room has 0 here, as the
    // last test of this fixture checks.
    EXPECT_EQ(map->live, 1);
    EXPECT_EQ(Num("tilemap_get_width", {Real(id)}), 4.0);
    EXPECT_EQ(Num("tilemap_get_height", {Real(id)}), 3.0);
    EXPECT_EQ(Num("tilemap_get_x", {Real(id)}), 8.5);
    EXPECT_EQ(Num("tilemap_get_y", {Real(id)}), 4.0);
    EXPECT_EQ(Num("tilemap_get_tileset", {Real(id)}), 0.0);
    EXPECT_EQ(Num("tilemap_get_tile_width", {Real(id)}), 16.0);
    EXPECT_EQ(Num("tilemap_get_tile_height", {Real(id)}), 16.0);
    EXPECT_EQ(Num("tilemap_get_mask", {Real(id)}), double(0x7FFFFFFF));
    EXPECT_EQ(Num("tilemap_get_frame", {Real(id)}), 0.0);
    EXPECT_EQ(Num("tilemap_get", {Real(id), Real(3), Real(2)}), 0.0);
    // The layer was created as "Ground", so this also pins that layer names match without regard
    // to case.
    EXPECT_EQ(Num("layer_tilemap_exists", {Str("ground"), Real(id)}), 1.0);
    Call("tilemap_x", {Real(id), Real(-2.25)});
    Call("tilemap_y", {Real(id), Real(7)});
    // The setter stores an index that names no tileset without complaint. The problem shows only
    // when a tile size is needed, and then as a raised error.
    Call("tilemap_tileset", {Real(id), Real(99)});
    EXPECT_EQ(map->x, -2.25f);
    EXPECT_EQ(map->y, 7.0f);
    EXPECT_EQ(map->tilesetIndex, 99);
    EXPECT_EQ(Error("tilemap_get_tile_width", {Real(id)}),
              "tilemap_get_tile_width() - could not find tileset for this map");
}

// Covers three answers to a missing map: 0 with a notice, -1 with a notice, and -1 in silence.
// Creating a map on a missing layer raises instead.
TEST_F(TilemapBuiltinsTest, MissingMapsAndLayersNoticeOrStaySilent)
{
    struct Case {
        const char* name;
        std::vector<double> args;
        double result;
        // The whole console text expected, newline included; an empty string demands silence.
        const char* notice;
    };
    // No map has been created yet, so 999 names nothing. In the two layer_tilemap rows that expect
    // a notice it stands in the layer position, yet the notice speaks of a tilemap.
    const std::vector<Case> cases = {
        {"tilemap_set", {999, 1, 0, 0}, 0, "tilemap_set() - couldn't find specified tilemap\n"},
        {"tilemap_set_at_pixel", {999, 1, 0, 0}, 0, "tilemap_set_at_pixel() - couldn't find specified tilemap\n"},
        {"tilemap_get", {999, 0, 0}, -1, "tilemap_get() - couldn't find specified tilemap\n"},
        {"tilemap_get_at_pixel", {999, 0, 0}, -1, "tilemap_get_at_pixel() - couldn't find specified tilemap\n"},
        {"tilemap_get_cell_x_at_pixel", {999, 0, 0}, -1,
         "tilemap_get_cell_x_at_pixel() - couldn't find specified tilemap\n"},
        {"tilemap_get_cell_y_at_pixel", {999, 0, 0}, -1,
         "tilemap_get_cell_y_at_pixel() - couldn't find specified tilemap\n"},
        {"tilemap_set_mask", {999, 1}, -1, "tilemap_set_mask() - couldn't find specified tilemap\n"},
        {"tilemap_get_mask", {999}, -1, "tilemap_get_mask() - couldn't find specified tilemap\n"},
        {"tilemap_get_frame", {999}, -1, "tilemap_get_frame() - couldn't find specified tilemap\n"},
        {"layer_tilemap_exists", {999, 1}, 0, "layer_tilemap_exists() - specified tilemap not found\n"},
        {"layer_tilemap_get_id", {999}, -1, "layer_tilemap_get_id() - specified tilemap not found\n"},
        {"tilemap_get_width", {999}, -1, ""},
        {"tilemap_get_tile_width", {999}, -1, ""},
        {"tilemap_get_x", {999}, -1, ""},
        {"tilemap_x", {999, 3}, -1, ""},
        {"tilemap_set_width", {999, 3}, -1, ""},
        {"tilemap_clear", {999, 3}, -1, ""},
        {"layer_tilemap_destroy", {999}, -1, ""},
    };
    for (const Case& c : cases) {
        // Without this, notices from earlier rows would still be in the text and the exact
        // comparison would fail.
        console_.text.clear();
        std::vector<RValue> args;
        for (double a : c.args) args.push_back(Real(a));
        EXPECT_EQ(Num(c.name, args), c.result) << c.name;
        EXPECT_EQ(console_.text, c.notice) << c.name;
    }
    // An element of another kind is no tilemap.
    auto* sprite = ElementPool_Take<SpriteElement>();
    const int32_t spriteId = AddElementToLayer(&room, layer_, sprite, false);
    EXPECT_EQ(Num("tilemap_get_width", {Real(spriteId)}), -1.0);
    EXPECT_EQ(Num("layer_tilemap_exists", {Str("Ground"), Real(spriteId)}), 0.0);
    EXPECT_EQ(Error("layer_tilemap_create", {Str("nowhere"), Real(0), Real(0), Real(0), Real(1), Real(1)}),
              "layer_tilemap_create() - could not find specified layer in current room\n");
}

// Texts are compared exactly because the endings differ: tilemap_set ends its message with a
// newline and tilemap_get does not.
TEST_F(TilemapBuiltinsTest, WrongArgumentCountsRaiseTheirTexts)
{
    EXPECT_EQ(Error("tilemap_set", {Real(1)}), "tilemap_set() - wrong number of arguments\n");
    EXPECT_EQ(Error("tilemap_get", {Real(1)}), "tilemap_get() - wrong number of arguments");
    EXPECT_EQ(Error("layer_tilemap_create", {}), "layer_tilemap_create() - wrong number of arguments");
    EXPECT_EQ(Error("tilemap_get_cell_x_at_pixel", {}), "tilemap_get_cell_x_at_pixel() - wrong number of arguments");
    EXPECT_EQ(Error("tilemap_set_height", {}), "tilemap_set_height() - wrong number of arguments");
    EXPECT_EQ(Error("tilemap_get_global_mask", {Real(1), Real(2)}), "");  // no count check
}

// The range test looks at the tile index left after both masks, while the word written to the cell
// is the unmasked one.
TEST_F(TilemapBuiltinsTest, SetStoresWholeWordsAndTestsTheMaskedIndex)
{
    const double id = Map();
    TilemapElement* map = Element(id);
    ASSERT_NE(map, nullptr);
    // Index 3 with mirror and bit 31 fits; stored whole and read unsigned.
    const double word = double(int32_t(0x90000003u));  // a negative script number
    // As a signed 32-bit number the word is -1879048189. It must come back from tilemap_get as
    // 2415919107, the same bits read unsigned.
    RValue ok = Call("tilemap_set", {Real(id), Real(word), Real(1), Real(2)});
    EXPECT_EQ(ok.Kind(), VALUE_BOOL);
    EXPECT_EQ(ok.real, 1.0);
    // Cells lie row by row, so column 1 of row 2 in a map 4 wide is entry 2 * 4 + 1 = 9.
    EXPECT_EQ(map->cells[2 * 4 + 1], 0x90000003u);
    EXPECT_EQ(Num("tilemap_get", {Real(id), Real(1), Real(2)}), double(0x90000003u));
    // Index 4 is beyond the four tiles.
    console_.text.clear();
    // Valid indices are 0 to 3, so 4 is the first one refused.
    EXPECT_EQ(Num("tilemap_set", {Real(id), Real(4), Real(0), Real(0)}), 0.0);
    EXPECT_EQ(console_.text, "tilemap_set() - tile index outside tile set size\n");
    // A mask removing bit 2 lets index 5 through; the stored word keeps it.
    Call("tilemap_set_mask", {Real(id), Real(0x7FFFFFFB)});
    // 5 is binary 101; without bit 2 it becomes 1, which is below 4 and passes.
    EXPECT_EQ(Num("tilemap_set", {Real(id), Real(5), Real(0), Real(0)}), 1.0);
    EXPECT_EQ(map->cells[0], 5u);
    // The global mask joins in.
    Call("tilemap_set_mask", {Real(id), Real(0x7FFFFFFF)});
    // The map's own mask was put back first, so the global one alone lets the next word through: 7
    // with its low three bits cleared is 0.
    Call("tilemap_set_global_mask", {Real(0x7FFFFFF8)});
    EXPECT_EQ(Num("tilemap_get_global_mask", {}), double(0x7FFFFFF8));
    EXPECT_EQ(Num("tilemap_set", {Real(id), Real(7), Real(1), Real(0)}), 1.0);
    Call("tilemap_set_global_mask", {Real(0x7FFFFFFF)});
    // Cells outside the map: false, no notice, nothing written.
    console_.text.clear();
    // One step past each edge: columns -1 and 4, rows 3 and -1. The first entry spells out the
    // pair type for the others.
    for (auto [cx, cy] : {std::pair{-1.0, 0.0}, {4.0, 0.0}, {0.0, 3.0}, {0.0, -1.0}}) {
        EXPECT_EQ(Num("tilemap_set", {Real(id), Real(1), Real(cx), Real(cy)}), 0.0) << cx << "," << cy;
        EXPECT_EQ(Num("tilemap_get", {Real(id), Real(cx), Real(cy)}), -1.0) << cx << "," << cy;
    }
    EXPECT_EQ(console_.text, "");
    // A tileset index naming nothing skips the test.
    Call("tilemap_tileset", {Real(id), Real(42)});
    // Against the four tiles of tileset 0 this index would be refused. With no tileset there is no
    // count to compare with, so the word goes in as it is.
    EXPECT_EQ(Num("tilemap_set", {Real(id), Real(0x7FFFF), Real(3), Real(2)}), 1.0);
    EXPECT_EQ(map->cells[2 * 4 + 3], 0x7FFFFu);
}

// A point is taken relative to layer plus map position and divided by the tile size. The left and
// top edges belong to the map, the right and bottom edges do not.
TEST_F(TilemapBuiltinsTest, PointsMapToCellsInSinglePrecision)
{
    layer_->x = 10.0f;
    layer_->y = 20.0f;
    const double id = Map(6, 0, 0, 4, 3);  // spans x 16..80, y 20..68
    TilemapElement* map = Element(id);
    // Words are written straight into the array so that the lookups are tested without relying on
    // tilemap_set.
    map->cells[3] = 3;          // last column, row 0
    map->cells[2 * 4 + 0] = 2;  // row 2, column 0
    struct Case {
        double x, y;
        double cellX, cellY, word;
    };
    // For (17, 67.5) the column is (17 - 16) / 16, cut to 0, and the row is (67.5 - 20) / 16 =
    // 2.97, cut to 2, where the word is 2. NaN passes the outside test: the cell getters answer
    // INT32_MIN for that axis, while the word is read from column or row 0.
    const std::vector<Case> cases = {
        {16, 20, 0, 0, 0},
        {80 - 0.001, 20, 3, 0, 3},
        {80, 20, -1, -1, -1},  // exactly at the right edge
        {15.999, 20, -1, -1, -1},
        {50, 68, -1, -1, -1},  // bottom edge
        {50, 19, -1, -1, -1},  // outside vertically, x inside
        {17, 67.5, 0, 2, 2},
        {kNaN, 20, INT32_MIN, 0, 0},
        {16, kNaN, 0, INT32_MIN, 0},
    };
    for (const Case& c : cases) {
        // All three getters are asked about the same point, since they have to agree on what
        // counts as outside, even when only the other coordinate is out of range.
        EXPECT_EQ(Num("tilemap_get_cell_x_at_pixel", {Real(id), Real(c.x), Real(c.y)}), c.cellX) << c.x << "," << c.y;
        EXPECT_EQ(Num("tilemap_get_cell_y_at_pixel", {Real(id), Real(c.x), Real(c.y)}), c.cellY) << c.x << "," << c.y;
        EXPECT_EQ(Num("tilemap_get_at_pixel", {Real(id), Real(c.x), Real(c.y)}), c.word) << c.x << "," << c.y;
    }
    // Setting by point: NaN lands in column 0 after the clamp.
    EXPECT_EQ(Num("tilemap_set_at_pixel", {Real(id), Real(1), Real(kNaN), Real(40)}), 1.0);
    // Row 1 comes from (40 - 20) / 16 = 1.25.
    EXPECT_EQ(map->cells[1 * 4 + 0], 1u);
    EXPECT_EQ(Num("tilemap_set_at_pixel", {Real(id), Real(1), Real(80), Real(40)}), 0.0);
    console_.text.clear();
    // The point is inside, in column 0 of row 1, so only the index 9 can cause the refusal. The
    // notice ends in "count" where tilemap_set says "size".
    EXPECT_EQ(Num("tilemap_set_at_pixel", {Real(id), Real(9), Real(20), Real(40)}), 0.0);
    EXPECT_EQ(console_.text, "tilemap_set_at_pixel() - tile index outside tile set count\n");
    // A tileset with tile width 0: every point is outside.
    Call("tilemap_tileset", {Real(id), Real(1)});
    // With tileset 0 the point (20, 30) would be in cell 0, 0. A zero tile width leaves the map no
    // extent, so the answer is -1 and no division by zero is reached.
    for (const char* name : {"tilemap_get_cell_x_at_pixel", "tilemap_get_cell_y_at_pixel", "tilemap_get_at_pixel"})
        EXPECT_EQ(Num(name, {Real(id), Real(20), Real(30)}), -1.0) << name;
    // No tileset at all raises.
    Call("tilemap_tileset", {Real(id), Real(-1)});
    // Unlike tilemap_set, which can skip its range test, the point functions need a tile size and
    // so raise when the tileset is missing.
    EXPECT_EQ(Error("tilemap_get_at_pixel", {Real(id), Real(20), Real(30)}),
              "tilemap_get_at_pixel() - could not find tileset for this map");
    EXPECT_EQ(Error("tilemap_set_at_pixel", {Real(id), Real(1), Real(20), Real(30)}),
              "tilemap_set_at_pixel() - could not find tileset for this map\n");
}

TEST_F(TilemapBuiltinsTest, ZeroSizedMapHasNoCellsUntilResized)
{
    const double id = Map(0, 0, 0, 0, 0);
    ASSERT_NE(Element(id), nullptr);
    // A map with no cells has a null array, so each built-in that touches cells has to test for it
    // first.
    EXPECT_EQ(Element(id)->cells, nullptr);
    console_.text.clear();
    // Only tilemap_set treats the empty map as an ordinary case with a notice and false; the calls
    // listed below raise.
    EXPECT_EQ(Num("tilemap_set", {Real(id), Real(1), Real(0), Real(0)}), 0.0);
    EXPECT_EQ(console_.text, "tilemap_set() - tilemap is 0 by 0, not setting anything\n");
    const std::vector<std::pair<const char*, std::vector<double>>> corrupted = {
        {"tilemap_get", {id, 0, 0}},
        {"tilemap_clear", {id, 0}},
        {"tilemap_get_at_pixel", {id, 0, 0}},
        {"tilemap_get_cell_x_at_pixel", {id, 0, 0}},
        {"tilemap_get_cell_y_at_pixel", {id, 0, 0}},
        {"tilemap_set_at_pixel", {id, 1, 0, 0}},
    };
    for (const auto& [name, values] : corrupted) {
        std::vector<RValue> args;
        for (double v : values) args.push_back(Real(v));
        // The setter's message ends with a newline and the others do not.
        const std::string suffix = std::string(name) == "tilemap_set_at_pixel" ? "\n" : "";
        EXPECT_EQ(Error(name, args), std::string(name) + "() - tilemap element corrupted" + suffix);
    }
    // Growing one side of a 0 x 0 map also lifts the other to 1, giving 2 x 1, so cell (1, 0) can
    // then be written.
    Call("tilemap_set_width", {Real(id), Real(2)});
    EXPECT_EQ(Num("tilemap_get_width", {Real(id)}), 2.0);
    EXPECT_EQ(Num("tilemap_get_height", {Real(id)}), 1.0);
    EXPECT_EQ(Num("tilemap_set", {Real(id), Real(1), Real(1), Real(0)}), 1.0);
}

TEST_F(TilemapBuiltinsTest, ResizeKeepsTheTopLeftCellsAndRefusesHugeSizes)
{
    const double id = Map(0, 0, 0, 2, 2);
    Call("tilemap_clear", {Real(id), Real(3)});
    // The map goes from 2 x 2 to 3 x 2 and then 3 x 3, one side per call.
    Call("tilemap_set_width", {Real(id), Real(3)});
    Call("tilemap_set_height", {Real(id), Real(3)});
    std::vector<double> cells;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) cells.push_back(Num("tilemap_get", {Real(id), Real(x), Real(y)}));
    // Cells keep their column and row, and new ones are 0. A flat copy that ignored the new width
    // would give 3, 3, 3, 3 at the front instead.
    EXPECT_EQ(cells, (std::vector<double>{3, 3, 0, 3, 3, 0, 0, 0, 0}));
    // Sizes below 1 are raised to 1 by the resizing calls, for 0 and negative numbers alike, and
    // the top left cell survives.
    Call("tilemap_set_width", {Real(id), Real(0)});
    EXPECT_EQ(Num("tilemap_get_width", {Real(id)}), 1.0);
    Call("tilemap_set_height", {Real(id), Real(-5)});
    EXPECT_EQ(Num("tilemap_get_height", {Real(id)}), 1.0);
    EXPECT_EQ(Num("tilemap_get", {Real(id), Real(0), Real(0)}), 3.0);
    EXPECT_EQ(Error("tilemap_set_width", {Real(id), Real(2000000000)}), "tilemap_set_width() - invalid tilemap size");
    Call("tilemap_set_width", {Real(id), Real(65536)});
    // 65536 x 16384 would be exactly 2^30 cells, and this asks for one row more. The refusal must
    // leave the map as it was, which the height of 1 confirms.
    EXPECT_EQ(Error("tilemap_set_height", {Real(id), Real(16385)}), "tilemap_set_height() - invalid tilemap size");
    EXPECT_EQ(Num("tilemap_get_height", {Real(id)}), 1.0);
    // Creation is stricter than resizing: a negative side raises here, where tilemap_set_width and
    // tilemap_set_height would settle for 1.
    for (auto [w, h] : {std::pair{-1.0, 1.0}, {1.0, -1.0}, {65536.0, 16385.0}}) {
        EXPECT_EQ(Error("layer_tilemap_create", {Str("Ground"), Real(0), Real(0), Real(0), Real(w), Real(h)}),
                  "layer_tilemap_create() - invalid tilemap size")
            << w << "x" << h;
    }
}

TEST_F(TilemapBuiltinsTest, GetIdFindsOnlyTheMapNamedLikeItsLayer)
{
    const double created = Map();
    // A map made by script does not carry the layer's name, so it is not found even though it lies
    // on that layer.
    EXPECT_EQ(Num("layer_tilemap_get_id", {Str("Ground")}), -1.0);
    auto* read = ElementPool_Take<TilemapElement>();
    // Differs from "Ground" in case only, and still counts as a match.
    read->name = "GROUND";
    const int32_t readId = AddElementToLayer(&room, layer_, read, false);
    EXPECT_EQ(Num("layer_tilemap_get_id", {Str("ground")}), readId);
    // The layer may be given by number as well as by name.
    EXPECT_EQ(Num("layer_tilemap_get_id", {Real(layer_->id)}), readId);
    EXPECT_NE(readId, created);
    // layer_tilemap_destroy removes whatever the id names.
    auto* sprite = ElementPool_Take<SpriteElement>();
    const int32_t spriteId = AddElementToLayer(&room, layer_, sprite, false);
    Call("layer_tilemap_destroy", {Real(spriteId)});
    EXPECT_EQ(FindElementById(&room, spriteId), nullptr);
    Call("layer_tilemap_destroy", {Real(created)});
    EXPECT_EQ(Element(created), nullptr);
}

// Follows one map through three states: edited in a stored room through the target room, out of
// reach once the target is reset, and found again in a room built from the definition.
TEST_F(TilemapBuiltinsTest, MapsOfAStoredRoomAreFoundWhileItIsTheTarget)
{
    Room_Init();
    const int32_t stored = Room_Add();
    CRoom* definition = Room_Data(stored);
    ASSERT_NE(definition, nullptr);
    CreateNamedLayer(definition, 5, "Far");
    Call("layer_set_target_room", {Real(stored)});
    const double id = Num("layer_tilemap_create", {Str("Far"), Real(0), Real(0), Real(0), Real(2), Real(2)});
    ASSERT_GE(id, 0.0);
    // The id belongs to the stored room alone; the running room must not have gained an element.
    EXPECT_EQ(FindElementById(&room, int32_t(id)), nullptr);
    EXPECT_EQ(FindElementById(definition, int32_t(id))->live, 0);
    EXPECT_EQ(Num("tilemap_set", {Real(id), Real(2), Real(1), Real(1)}), 1.0);
    EXPECT_EQ(Num("tilemap_get", {Real(id), Real(1), Real(1)}), 2.0);
    Call("tilemap_set_mask", {Real(id), Real(0xFF)});
    Call("layer_reset_target_room", {});
    console_.text.clear();
    EXPECT_EQ(Num("tilemap_get", {Real(id), Real(1), Real(1)}), -1.0);
    // Entering the room copies the cells but not the mask.
    CRoom running;
    BuildRoomLayers(&running, definition);
    g_RunState.currentRoom = &running;
    // The built room keeps the element id, so the id returned at creation still finds the map.
    EXPECT_EQ(Num("tilemap_get", {Real(id), Real(1), Real(1)}), 2.0);
    EXPECT_EQ(Num("tilemap_get_mask", {Real(id)}), double(0x7FFFFFFF));
    // `running` is a local, so the global pointer has to leave it before its layers are freed and
    // it goes out of scope.
    g_RunState.currentRoom = &room;
    FreeRoomLayers(&running);
}

}  // namespace
