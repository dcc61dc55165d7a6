// Tile-word built-ins and tile-element built-ins called by name.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/array_ref.h"
#include "core/console.h"
#include "game/run_state.h"
#include "layer_test_rooms.h"
#include "room/builtins_layer.h"
#include "room/layer_operations.h"
#include "room/layer_pools.h"
#include "room/room.h"
#include "room/room_table.h"
#include "support/builtin_call_support.h"
#include "support/raised_message.h"
#include "support/recording_console.h"
#include "support/value_builders.h"
#include "vm/array_access.h"
#include "vm/builtin_registry.h"

namespace {

using testsupport::RaisedMessage;
using testvals::Real;

using testvals::kNaN;

// Checks two groups of script functions by calling them by name: pure arithmetic on packed tile
// words, and operations on tile elements held by a layer. The fixture makes its own room the
// running one and gives it a layer named Deco, on which Tile() creates a standard element.
// Element() then reaches the stored object, so a test can compare what a getter answers with what
// was really kept. Console, current room and target room are global and are put back after each
// test, which matters because the last test redirects the target room.
class TileBuiltinsTest : public HeldBuiltinCallTest {
protected:
    void SetUp() override
    {
        // Registration happens only if the name is still unknown, since SetUp runs again for every
        // test in the same process.
        int32_t index = -1;
        if (!FindFunctionByName("layer_tile_create", &index)) RegisterLayerBuiltins();
        g_RunState.currentRoom = &room;
        TargetRoom = -1;
        savedConsole_ = DebugConsole;
        DebugConsole = &console_;
        layer_ = CreateNamedLayer(&room, 0, "Deco");
    }
    void TearDown() override
    {
        for (RValue& v : held_) ReleaseValue(&v);
        held_.clear();
        // The recording console is a member of the fixture, so the global pointer must leave it
        // before the fixture is destroyed.
        DebugConsole = savedConsole_;
        FreeTestRoomsAndLayers(&room);
        g_RunState.currentRoom = nullptr;
        TargetRoom = -1;
    }
    double Num(const char* name, std::vector<RValue> args) { return Call(name, std::move(args)).real; }
    std::string Error(const char* name, std::vector<RValue> args)
    {
        return RaisedMessage([&] { Call(name, std::move(args)); });
    }
    // Creates a tile at (10, 20) with sprite 3 and the source region left 4, top 5, width 16,
    // height 8. The layer is looked up by name in whatever room is the target, so that room needs
    // a Deco layer; without one the call answers -1.
    double Tile()
    {
        return Num("layer_tile_create",
                   {Str("Deco"), Real(10), Real(20), Real(3), Real(4), Real(5), Real(16), Real(8)});
    }
    // Searches the fixture's own room, not the target room. The result is null for an unknown id
    // or another element type, so callers assert on it before use.
    TileElement* Element(double id)
    {
        LayerElement* e = FindElementById(&room, static_cast<int32_t>(id));
        return e && e->type == kElementTile ? static_cast<TileElement*>(e) : nullptr;
    }

    CRoom room;
    RoomLayer* layer_ = nullptr;
    testsupport::RecordingConsole console_;
    tagIConsole* savedConsole_ = nullptr;
};

// ---- tile words ---------------------------------------------------------------

TEST_F(TileBuiltinsTest, TileWordsAreBuiltAndTakenApartAsSignedWords)
{
    const double mirror1 = double(0x10000001);
    // With bit 31 set the word is negative as a signed 32-bit number: 0x80000007 becomes
    // -2147483641. The built-ins answer in that signed form, so the expected values are cast the
    // same way.
    const double bit31 = double(int32_t(0x80000007u));
    struct Case {
        const char* name;
        std::vector<double> args;
        double result;
    };
    // The index is the low 19 bits, mask 0x7FFFF; mirror is bit 28, flip bit 29 and rotate bit 30.
    // Setting an index clears the old 19 bits and keeps the rest, so 0x10000001 with index 5 gives
    // 0x10000005. Emptying 0x00FFFFFF leaves 0x00F80000. A switch counts as on only above 0.5, so
    // 0.5 and NaN turn it off. A word is empty when its index is 0, whatever its flags say.
    const std::vector<Case> cases = {
        {"tile_set_index", {mirror1, 5}, double(0x10000005)},
        {"tile_set_index", {0, 524288}, 524288},  // bit 19 set, not cut
        {"tile_set_index", {bit31, 2}, double(int32_t(0x80000002u))},
        {"tile_set_empty", {bit31}, double(int32_t(0x80000000u))},
        {"tile_set_empty", {double(0x00FFFFFF)}, double(0x00F80000)},
        {"tile_set_flip", {7, 0.5}, 7},
        {"tile_set_flip", {7, 0.51}, double(0x20000007)},
        {"tile_set_flip", {double(0x20000007), 0}, 7},
        {"tile_set_mirror", {1, 1}, double(0x10000001)},
        {"tile_set_rotate", {1, 1}, double(0x40000001)},
        {"tile_set_rotate", {double(0x40000001), kNaN}, 1},
        {"tile_get_empty", {double(0x70000000)}, 1},
        {"tile_get_empty", {double(0x70000001)}, 0},
        {"tile_get_index", {bit31}, 7},
        {"tile_get_index", {double(0x7FFFFFFF)}, double(0x7FFFF)},
        {"tile_get_mirror", {double(0x10000000)}, 1},
        {"tile_get_mirror", {double(0x20000000)}, 0},
        {"tile_get_flip", {double(0x20000000)}, 1},
        {"tile_get_rotate", {double(0x40000000)}, 1},
        {"tile_get_rotate", {bit31}, 0},
    };
    for (const Case& c : cases) {
        std::vector<RValue> args;
        for (double a : c.args) args.push_back(Real(a));
        EXPECT_EQ(Num(c.name, args), c.result) << c.name << "(" << c.args[0] << ")";
    }
    // The getters raise their errors under a tilemap_tile_get_ name while the setters use their
    // own, so the texts are listed and not derived.
    const std::vector<std::pair<const char*, const char*>> counts = {
        {"tile_set_empty", "tile_set_empty() - wrong number of arguments"},
        {"tile_set_index", "tile_set_index() - wrong number of arguments"},
        {"tile_set_flip", "tile_set_flip() - wrong number of arguments"},
        {"tile_get_empty", "tilemap_tile_get_empty() - wrong number of arguments"},
        {"tile_get_index", "tilemap_tile_get_index() - wrong number of arguments"},
        {"tile_get_mirror", "tilemap_tile_get_mirror() - wrong number of arguments"},
        {"tile_get_flip", "tilemap_tile_get_flip() - wrong number of arguments"},
        {"tile_get_rotate", "tilemap_tile_get_rotate() - wrong number of arguments"},
    };
    for (const auto& [name, text] : counts) EXPECT_EQ(Error(name, {}), text) << name;
}

// ---- tile elements ------------------------------------------------------------

TEST_F(TileBuiltinsTest, CreatedTileIsVisibleAndReadsBack)
{
    const double id = Tile();
    TileElement* t = Element(id);
    ASSERT_NE(t, nullptr);
    // The running room's elements are live at once; a tile made in a stored room starts with 0, as
    // the last test shows.
    EXPECT_EQ(t->live, 1);
    EXPECT_EQ(Num("layer_tile_get_visible", {Real(id)}), 1.0);
    EXPECT_EQ(Num("layer_tile_get_sprite", {Real(id)}), 3.0);
    EXPECT_EQ(Num("layer_tile_get_x", {Real(id)}), 10.0);
    EXPECT_EQ(Num("layer_tile_get_y", {Real(id)}), 20.0);
    EXPECT_EQ(Num("layer_tile_get_xscale", {Real(id)}), 1.0);
    EXPECT_EQ(Num("layer_tile_get_blend", {Real(id)}), 4294967295.0);
    EXPECT_EQ(Num("layer_tile_get_alpha", {Real(id)}), 1.0);
    // The region is one array in the order left, top, width, height. Its kind is asserted first
    // because the loop reads through the array pointer.
    RValue region = Call("layer_tile_get_region", {Real(id)});
    ASSERT_EQ(region.Kind(), VALUE_ARRAY);
    std::vector<double> items;
    for (int32_t k = 0; k < Array_GetLength(region.arr); ++k) items.push_back(Array_GetItemPtr(region.arr, k)->real);
    EXPECT_EQ(items, (std::vector<double>{4, 5, 16, 8}));
    // The four values replace the region as given, and a negative height is kept.
    Call("layer_tile_region", {Real(id), Real(1), Real(2), Real(3), Real(-4)});
    EXPECT_EQ(t->sourceLeft, 1);
    EXPECT_EQ(t->sourceTop, 2);
    EXPECT_EQ(t->width, 3);
    EXPECT_EQ(t->height, -4);
    // The sprite number is stored as is, and the width checked at the end is still the 3 set by
    // the region call.
    Call("layer_tile_change", {Real(id), Real(77)});
    Call("layer_tile_x", {Real(id), Real(1.5)});
    Call("layer_tile_y", {Real(id), Real(-2)});
    Call("layer_tile_xscale", {Real(id), Real(2)});
    Call("layer_tile_yscale", {Real(id), Real(3)});
    Call("layer_tile_alpha", {Real(id), Real(7)});  // not clamped
    EXPECT_EQ(t->spriteIndex, 77);
    EXPECT_EQ(Num("layer_tile_get_x", {Real(id)}), 1.5);
    EXPECT_EQ(Num("layer_tile_get_y", {Real(id)}), -2.0);
    EXPECT_EQ(Num("layer_tile_get_xscale", {Real(id)}), 2.0);
    EXPECT_EQ(Num("layer_tile_get_yscale", {Real(id)}), 3.0);
    EXPECT_EQ(Num("layer_tile_get_alpha", {Real(id)}), 7.0);
    EXPECT_EQ(t->width, 3);  // the region stays on a sprite change
}

TEST_F(TileBuiltinsTest, VisibleAndBlendFollowTheirConversions)
{
    const double id = Tile();
    TileElement* t = Element(id);
    ASSERT_NE(t, nullptr);
    // Visibility is on for anything that is not exactly 0, so 0.4, -1 and NaN all show the tile.
    // This is a different rule from the 0.5 threshold of the tile-word switches.
    for (auto [flag, shown] : {std::pair{0.4, 1.0}, {0.0, 0.0}, {kNaN, 1.0}, {-1.0, 1.0}}) {
        Call("layer_tile_visible", {Real(id), Real(flag)});
        EXPECT_EQ(Num("layer_tile_get_visible", {Real(id)}), shown) << flag;
    }
    // The colour is taken as a signed 32-bit number: -1 stores all bits set, while 4294967295 and
    // 1e30 are out of range and store 0, as does NaN. The getter reads the bits as unsigned, so a
    // stored -1 comes back as 4294967295.
    for (auto [colour, stored] : {std::pair{16777215.0, 0xFFFFFFu}, {-1.0, 0xFFFFFFFFu}, {4294967295.0, 0u},
                                   {kNaN, 0u}, {1e30, 0u}}) {
        Call("layer_tile_blend", {Real(id), Real(colour)});
        EXPECT_EQ(static_cast<uint32_t>(t->blend), stored) << colour;
        EXPECT_EQ(Num("layer_tile_get_blend", {Real(id)}), double(stored)) << colour;
    }
}

TEST_F(TileBuiltinsTest, MissesKeepTheFamilyDefaults)
{
    struct Case {
        const char* name;
        double result;
    };
    for (const Case& c : std::vector<Case>{{"layer_tile_get_sprite", -1},
                                           {"layer_tile_get_region", -1},
                                           {"layer_tile_get_visible", 0},
                                           {"layer_tile_get_x", 0},
                                           {"layer_tile_get_y", 0},
                                           {"layer_tile_get_xscale", 1},
                                           {"layer_tile_get_yscale", 1},
                                           {"layer_tile_get_blend", 0},
                                           {"layer_tile_get_alpha", 0}}) {
        RValue v = Call(c.name, {Real(12345)});
        // The kind is checked as well as the number because layer_tile_get_region answers an array
        // on a hit and a plain -1 on a miss. The fallback for visible is 0 here, whereas the
        // background family uses 1.
        EXPECT_EQ(v.Kind(), VALUE_REAL) << c.name;
        EXPECT_EQ(v.real, c.result) << c.name;
    }
    EXPECT_EQ(Num("layer_tile_x", {Real(12345), Real(1)}), -1.0);
    EXPECT_EQ(Num("layer_tile_region", {Real(12345), Real(1), Real(1), Real(1), Real(1)}), -1.0);
    // Getters and setters miss silently; the create call below is the one that writes a notice.
    EXPECT_EQ(console_.text, "");
    // Missing layer: a notice and -1, no error.
    EXPECT_EQ(Num("layer_tile_create", {Str("nowhere"), Real(0), Real(0), Real(0), Real(0), Real(0), Real(1), Real(1)}),
              -1.0);
    EXPECT_EQ(console_.text, "layer_tile_create() - could not find specified layer in current room\n");
}

TEST_F(TileBuiltinsTest, ExistsTakesAnIdOrALayerAndAnId)
{
    auto* sprite = ElementPool_Take<SpriteElement>();
    const int32_t spriteId = AddElementToLayer(&room, layer_, sprite, false);
    const double tile = Tile();
    // With a lone id any element type counts, so the sprite is reported as existing. With a layer
    // in front the element must also be a tile, which is why the next line answers 0 for the same
    // sprite on the same layer.
    EXPECT_EQ(Num("layer_tile_exists", {Real(spriteId)}), 1.0);
    EXPECT_EQ(Num("layer_tile_exists", {Str("Deco"), Real(spriteId)}), 0.0);
    EXPECT_EQ(Num("layer_tile_exists", {Str("deco"), Real(tile)}), 1.0);
    EXPECT_EQ(Num("layer_tile_exists", {Str("none"), Real(tile)}), 0.0);
    EXPECT_EQ(Num("layer_tile_exists", {Real(99999)}), 0.0);
    EXPECT_EQ(Error("layer_tile_exists", {}), "layer_tile_exists() - takes one or two parameters");
    EXPECT_EQ(Error("layer_tile_exists", {Real(1), Real(2), Real(3)}), "layer_tile_exists() - takes one or two parameters");
    // layer_tile_destroy removes whatever the id names.
    Call("layer_tile_destroy", {Real(spriteId)});
    EXPECT_EQ(FindElementById(&room, spriteId), nullptr);
    Call("layer_tile_destroy", {Real(tile)});
    EXPECT_EQ(Num("layer_tile_exists", {Real(tile)}), 0.0);
}

TEST_F(TileBuiltinsTest, CountTextsQuoteTheNameExceptForFour)
{
    // The quotation marks around the name are part of the expected text.
    EXPECT_EQ(Error("layer_tile_x", {}), "\"layer_tile_x\"() - wrong number of arguments");
    EXPECT_EQ(Error("layer_tile_get_blend", {}), "\"layer_tile_get_blend\"() - wrong number of arguments");
    EXPECT_EQ(Error("layer_tile_visible", {Real(1)}), "\"layer_tile_visible\"() - wrong number of arguments");
    // Two arguments are a wrong count for all four of these: create takes eight, region five, and
    // the other two take one.
    for (const char* name : {"layer_tile_create", "layer_tile_destroy", "layer_tile_region", "layer_tile_get_region"})
        EXPECT_EQ(Error(name, {Real(1), Real(2)}), std::string(name) + "() - wrong number of arguments");
}

TEST_F(TileBuiltinsTest, TileMadeOnAStoredRoomGoesLiveWhenTheRoomStarts)
{
    Room_Init();
    const int32_t stored = Room_Add();
    CRoom* definition = Room_Data(stored);
    ASSERT_NE(definition, nullptr);
    // The stored room needs its own Deco, because Tile() finds the layer by name in the target
    // room and the fixture's layer belongs to the running one.
    CreateNamedLayer(definition, 0, "Deco");
    Call("layer_set_target_room", {Real(stored)});
    const double id = Tile();
    // Element() would look in the fixture's room and find nothing, so the definition is searched
    // directly.
    LayerElement* e = FindElementById(definition, int32_t(id));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->live, 0);
    EXPECT_EQ(Num("layer_tile_get_sprite", {Real(id)}), 3.0);
    Call("layer_reset_target_room", {});
    // The same id is now looked up in the running room, where it names nothing, so the getter
    // falls back to -1.
    EXPECT_EQ(Num("layer_tile_get_sprite", {Real(id)}), -1.0);
}

}  // namespace
