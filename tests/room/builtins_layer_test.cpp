// The layer, background-element and sprite-element built-ins called by name
// on a running room (and on a stored room through the target room).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/array_ref.h"
#include "core/string_record.h"
#include "core/console.h"
#include "core/object_table.h"
#include "game/header_flags.h"
#include "game/instance.h"
#include "game/instance_access.h"
#include "game/object_definitions.h"
#include "game/run_state.h"
#include "layer_test_rooms.h"
#include "room/builtins_layer.h"
#include "room/builtins_layer_sprite.h"
#include "room/layer_operations.h"
#include "room/layer_pools.h"
#include "room/room.h"
#include "room/room_table.h"
#include "support/builtin_call_support.h"
#include "support/raised_message.h"
#include "support/recording_console.h"
#include "support/value_builders.h"
#include "vm/builtin_registry.h"
#include "vm/string_values.h"

namespace {

using testsupport::RaisedMessage;
using testsupport::RecordingConsole;
using testvals::Real;

// Calls script functions by name and checks the answer, the raised error text, the console output
// or the room structures behind them. The fixture makes its own room the running room, so a
// built-in and the direct lookups in a test see the same layers and elements. Instances come from
// Make, are put on layers by the test, and stay owned by the fixture. Much of the state is global
// (current room, target room, forced depth, the two queues, the service hooks), so SetUp and
// TearDown must stay in step. The vector here collects the ids handed to the destroy hook, newest
// call last.
std::vector<int32_t> g_destroyed;

// Anything global that SetUp replaces has to be put back by TearDown, because the next test gets a
// new fixture object while the globals live on. A test that changes a further global must reset it
// here or in its own body.
class LayerBuiltinsTest : public HeldBuiltinCallTest {
protected:
    void SetUp() override
    {
        ObjectTable_Reset();
        GameVersion2Flag = true;
        int32_t index = -1;
        // SetUp runs before every test, so the built-ins are registered only when a lookup misses.
        // The one name stands for the whole set that RegisterLayerBuiltins adds.
        if (!FindFunctionByName("layer_create", &index)) RegisterLayerBuiltins();
        g_destroyed.clear();
        // The hook only writes down the id and destroys nothing, so the CInstance objects stay
        // valid until TearDown deletes them. It captures nothing, which is why the vector lives at
        // namespace scope.
        g_LayerInstanceServices.destroyInstancesOf = [](int32_t id) { g_destroyed.push_back(id); };
        g_RunState.currentRoom = &room;
        TargetRoom = -1;
        ForceDrawDepth = false;
        ForcedDrawDepth = 0.0f;
        savedConsole_ = DebugConsole;
        DebugConsole = &console_;
    }
    void TearDown() override
    {
        // The list is cleared right after the release so that no value in it can be released a
        // second time.
        for (RValue& v : held_) ReleaseValue(&v);
        held_.clear();
        // console_ is a member of this fixture and dies with it, so the global pointer must stop
        // referring to it before the test object goes away.
        DebugConsole = savedConsole_;
        FreeTestRoomsAndLayers(&room);
        g_RunState.currentRoom = nullptr;
        TargetRoom = -1;
        ForceDrawDepth = false;
        ForcedDrawDepth = 0.0f;
        // The queues are global. Entries left in them would refer to instances deleted below and
        // would upset the exact counts that later tests expect.
        ActivationQueue.count = 0;
        DepthResortQueue.count = 0;
        // The room's active list is emptied before the instances are deleted, so it keeps no
        // pointer to a freed one.
        room.active = RoomList<CInstance>{};
        for (CInstance* i : instances_) {
            // Removal from the id hash reads i_id, so it has to come before the delete. Skipping
            // it would leave the hash with an entry for a freed instance.
            InstanceIdHash_Remove(i->i_id);
            delete i;
        }
        // Puts back default hooks, so neither the recording lambda nor the fake frame track of one
        // test reaches the next.
        g_LayerInstanceServices = LayerInstanceServices{};
        SpriteFrameTrackServices_Reset();
        GameVersion2Flag = false;
        ObjectTable_Reset();
    }
    // Makes an instance at (0, 0) that can be found by id but is on no layer yet; the test adds it
    // with AddInstanceToLayer. The fixture owns the result, so a test must not delete it. The
    // object index is written straight into the instance and no object definition is made for it.
    CInstance* Make(int32_t id, float depth, int32_t object = 0)
    {
        auto* i = new CInstance(0.0f, 0.0f, id, -1, false);
        i->depth = depth;
        i->i_objindex = object;
        InstanceIdHash_Insert(i);
        instances_.push_back(i);
        return i;
    }
    // Reads the numeric field without checking the kind of the answer, so it suits built-ins that
    // answer a number. Tests that expect a string or an array use Call and look at the kind
    // themselves.
    double Num(const char* name, std::vector<RValue> args) { return Call(name, std::move(args)).real; }
    // args is moved out inside the lambda, so the lambda can make a meaningful call only once.
    std::string Error(const char* name, std::vector<RValue> args)
    {
        return RaisedMessage([&] { Call(name, std::move(args)); });
    }
    // Turns an array answer into plain doubles for comparison. Anything but an array gives an
    // empty vector, so a wrong kind shows up as a failed comparison and not as a read through a
    // bad pointer.
    static std::vector<double> Items(const RValue& v)
    {
        std::vector<double> out;
        if (v.Kind() != VALUE_ARRAY) return out;
        for (int32_t k = 0; k < Array_GetLength(v.arr); ++k) out.push_back(Array_GetItemPtr(v.arr, k)->real);
        return out;
    }

    CRoom room;
    std::vector<CInstance*> instances_;
    RecordingConsole console_;
    tagIConsole* savedConsole_ = nullptr;
};

// ---- layers -------------------------------------------------------------------

TEST_F(LayerBuiltinsTest, CreateWithoutNameNamesTheLayerAfterItsHexId)
{
    // Pins the id counters so the outcome is known: the next id is 41 + 1 = 42, which is 2a in hex
    // and gives the name _layer_2a.
    LastLayerId = 41;
    HighestLayerId = 0;
    EXPECT_EQ(Num("layer_create", {Real(100)}), 42.0);
    RoomLayer* layer = FindLayerById(&room, 42);
    ASSERT_NE(layer, nullptr);
    EXPECT_STREQ(layer->name, "_layer_2a");
    EXPECT_EQ(layer->depth, 100);
    // A second argument becomes the name even when it is a number: 7 is stored as the text "7".
    // The id simply goes on to 43.
    EXPECT_EQ(Num("layer_create", {Real(5), Real(7)}), 43.0);
    EXPECT_STREQ(FindLayerById(&room, 43)->name, "7");
    EXPECT_EQ(Error("layer_create", {}), "layer_create() - must have at least 1 argument");
}

TEST_F(LayerBuiltinsTest, LayerLookupsIgnoreCaseAndLeaveAutomaticLayersOut)
{
    RoomLayer* named = CreateNamedLayer(&room, 10, "Walls");
    // The automatic layer shares depth 10 with Walls, so a depth query that answers Walls alone
    // shows that it was left out for being automatic and not for its depth.
    RoomLayer* automatic = CreateAutoLayer(&room, 10);
    RoomLayer* other = CreateNamedLayer(&room, 20, "Sky");
    EXPECT_EQ(Num("layer_get_id", {Str("wALLS")}), named->id);
    EXPECT_EQ(Num("layer_get_id", {Str("nothing")}), -1.0);
    EXPECT_EQ(Items(Call("layer_get_id_at_depth", {Real(10)})), (std::vector<double>{double(named->id)}));
    // No match is answered with an array holding a single -1, not with an empty array, so a script
    // can't use the length to detect a miss.
    EXPECT_EQ(Items(Call("layer_get_id_at_depth", {Real(11)})), (std::vector<double>{-1.0}));
    EXPECT_EQ(Items(Call("layer_get_all", {})), (std::vector<double>{double(named->id), double(other->id)}));
    // Automatic layers are hidden from the lists but not from a lookup by id.
    EXPECT_EQ(Num("layer_exists", {Real(automatic->id)}), 1.0);
    EXPECT_EQ(Num("layer_exists", {Str("SKY")}), 1.0);
    EXPECT_EQ(Num("layer_exists", {Real(9999)}), 0.0);
    RValue name = Call("layer_get_name", {Real(automatic->id)});
    ASSERT_EQ(name.Kind(), VALUE_STRING);
    EXPECT_STREQ(name.str->text, "");
    EXPECT_STREQ(Call("layer_get_name", {Str("sky")}).str->text, "Sky");
}

TEST_F(LayerBuiltinsTest, GettersAndSettersOfLayerFields)
{
    RoomLayer* l = CreateNamedLayer(&room, 0, "L");
    const double id = l->id;
    struct Case {
        const char* setter;
        const char* getter;
        double value;
        double missing;  // the getter's answer for an unknown layer
    };
    // The shader getter answers -1 for an unknown layer while the other getters in this table
    // answer 0, hence the separate column.
    const Case cases[] = {
        {"layer_x", "layer_get_x", 12.5, 0.0},          {"layer_y", "layer_get_y", -3.0, 0.0},
        {"layer_hspeed", "layer_get_hspeed", 2.0, 0.0}, {"layer_vspeed", "layer_get_vspeed", -1.5, 0.0},
        {"layer_shader", "layer_get_shader", 4.0, -1.0}, {"layer_set_visible", "layer_get_visible", 0.0, 0.0},
    };
    for (const Case& c : cases) {
        // A setter answers -1 whether or not the layer exists, so its answer proves nothing; the
        // getter call that follows shows that the value was stored.
        EXPECT_EQ(Num(c.setter, {Real(id), Real(c.value)}), -1.0) << c.setter;
        EXPECT_EQ(Num(c.getter, {Real(id)}), c.value) << c.getter;
        EXPECT_EQ(Num(c.getter, {Real(777)}), c.missing) << c.getter;
        EXPECT_EQ(Num(c.setter, {Real(777), Real(1)}), -1.0) << c.setter;
    }
    // Depth is tested apart from the table because its miss differs: it answers -1 and also writes
    // a console line. The lower-case name finds layer L.
    EXPECT_EQ(Num("layer_get_depth", {Str("l")}), 0.0);
    EXPECT_EQ(Num("layer_get_depth", {Real(777)}), -1.0);
    EXPECT_NE(console_.All().find("layer_get_depth() - layer not found in current room\n"), std::string::npos);
}

TEST_F(LayerBuiltinsTest, WrongArgumentCountsRaiseTheFamilyTexts)
{
    struct Case {
        const char* name;
        int32_t count;
        const char* message;
    };
    // The texts are spelled out in full because they can't be built from the function name. The
    // wording varies, and layer_background_change reports itself as layer_background_sprite.
    const Case cases[] = {
        {"layer_destroy", 0, "layer_destroy() - wrong number of arguments"},
        {"layer_destroy_instances", 2, "layer_destroy_instances() - takes one argument"},
        {"layer_get_id_at_depth", 0, "layer_get_id_at_depth() - takes a single argument"},
        {"layer_get_all", 1, "layer_get_all() - doesn't take any arguments"},
        {"layer_get_name", 0, "layer_get_name() - takes a layer name or ID"},
        {"layer_depth", 1, "layer_depth() - wrong number of parameters"},
        {"layer_element_move", 1, "layer_element_move() - takes two parameters"},
        {"layer_get_element_type", 2, "layer_get_element_type() - takes a single parameter"},
        {"layer_force_draw_depth", 1, "layer_force_draw_depth() - takes two parameters"},
        {"draw_tilemap", 2, "draw_tilemap() - wrong number of arguments"},
        {"layer_background_alpha", 1, "layer_background_alpha() - wrong number of arguments"},
        {"layer_background_change", 1, "layer_background_sprite() - wrong number of arguments"},
        {"layer_background_get_xscale", 0, "layer_background_get_xscale() - wrong number of arguments"},
        {"layer_sprite_x", 3, "layer_sprite_x() - wrong number of arguments"},
        {"layer_sprite_get_blend", 0, "layer_sprite_get_blend() - wrong number of arguments"},
        {"layer_sprite_create", 3, "layer_sprite_create() - wrong number of arguments"},
    };
    for (const Case& c : cases) {
        // The room has no layers here, yet the count message is what comes out, so the number of
        // arguments is checked before any of them is looked up.
        std::vector<RValue> args(static_cast<size_t>(c.count), Real(1));
        EXPECT_EQ(Error(c.name, args), c.message);
    }
}

TEST_F(LayerBuiltinsTest, UnknownLayersWriteTheirConsoleLines)
{
    // These three report a miss on the console and carry on, and the output is compared as one
    // string, so the order of the calls matters. The functions further down that add or create
    // something raise an error instead.
    Call("layer_destroy", {Str("none")});
    Call("layer_depth", {Real(555), Real(3)});
    Call("layer_element_move", {Real(555), Real(3)});
    EXPECT_EQ(console_.All(),
              "layer_destroy() - layer not found in current room\n"
              "layer_depth() - can't find specified layer\n"
              "layer_element_move() - can't find specified element\n");
    EXPECT_EQ(Error("layer_add_instance", {Str("none"), Real(100001)}),
              "layer_add_instance() - could not find specified layer in current room");
    // With a real layer in place the call gets past the layer check and reaches the instance
    // check. Before this, both were missing and the layer was the one reported.
    CreateNamedLayer(&room, 0, "L");
    EXPECT_EQ(Error("layer_add_instance", {Str("L"), Real(100001)}),
              "layer_add_instance() - could not find specified instance");
    EXPECT_EQ(Error("layer_background_create", {Str("none"), Real(0)}),
              "layer_background_create() - could not find specified layer in current room");
    // This text ends in a newline, unlike the two errors above it, and the comparison is exact.
    EXPECT_EQ(Error("layer_sprite_create", {Str("none"), Real(0), Real(0), Real(0)}),
              "layer_sprite_create() - could not find specified layer in current room\n");
}

TEST_F(LayerBuiltinsTest, ForcedDrawDepthIsClamped)
{
    // The depth is held within -16000 to 16000, so 20000 is stored as 16000.
    Call("layer_force_draw_depth", {Real(1), Real(20000)});
    EXPECT_EQ(Num("layer_is_draw_depth_forced", {}), 1.0);
    EXPECT_EQ(Num("layer_get_forced_depth", {}), 16000.0);
    // Switching the forcing off still stores the depth that comes with it: the flag reads 0 while
    // the depth becomes -16000, clamped from -20000.
    Call("layer_force_draw_depth", {Real(0), Real(-20000)});
    EXPECT_EQ(Num("layer_is_draw_depth_forced", {}), 0.0);
    EXPECT_EQ(Num("layer_get_forced_depth", {}), -16000.0);
}

// ---- instances on layers --------------------------------------------------------

TEST_F(LayerBuiltinsTest, HasInstanceAnswersMinusOneForAnInstanceOnAnotherLayer)
{
    RoomLayer* a = CreateNamedLayer(&room, 0, "A");
    RoomLayer* b = CreateNamedLayer(&room, 5, "B");
    CInstance* i = Make(100001, 0, 3);
    AddInstanceToLayer(&room, a, i);
    EXPECT_EQ(Num("layer_has_instance", {Str("A"), Real(100001)}), 1.0);
    // Layer and instance both exist here, yet the answer is -1 and not 0. A script that treats the
    // answer as a plain truth value would take it for a yes.
    EXPECT_EQ(Num("layer_has_instance", {Str("B"), Real(100001)}), -1.0);
    // The number 3 is no instance id but the object index given to Make above, so the argument can
    // name either an instance or an object.
    EXPECT_EQ(Num("layer_has_instance", {Str("A"), Real(3)}), 1.0);   // by object
    EXPECT_EQ(Num("layer_has_instance", {Str("B"), Real(3)}), -1.0);
    // An id that names nothing gives the same -1 as an instance on another layer; the console line
    // is what tells the two apart.
    EXPECT_EQ(Num("layer_has_instance", {Str("A"), Real(100009)}), -1.0);
    EXPECT_NE(console_.All().find("layer_has_instance() - could not find specified instance\n"), std::string::npos);
    Call("layer_add_instance", {Real(b->id), Real(100001)});
    EXPECT_EQ(i->layerId, b->id);
    EXPECT_EQ(Num("layer_has_instance", {Str("B"), Real(100001)}), 1.0);
}

TEST_F(LayerBuiltinsTest, ElementMoveKeepsTheInstanceDepth)
{
    RoomLayer* a = CreateNamedLayer(&room, 0, "A");
    // The depths differ on purpose: had the instance taken over the depth of B, it would read 50
    // below and not 0.
    RoomLayer* b = CreateNamedLayer(&room, 50, "B");
    CInstance* i = Make(100001, 0);
    AddInstanceToLayer(&room, a, i);
    // The element id is noted before the move and used again after it, which also shows that an
    // element keeps its id when it changes layers.
    const int32_t element = FindInstanceElement(&room, 100001)->id;
    Call("layer_element_move", {Real(element), Real(b->id)});
    EXPECT_EQ(i->depth, 0.0f);
    EXPECT_EQ(i->layerId, b->id);
    EXPECT_EQ(Num("layer_get_element_layer", {Real(element)}), b->id);
    EXPECT_EQ(Num("layer_get_element_type", {Real(element)}), 2.0);
    EXPECT_EQ(Num("layer_instance_get_instance", {Real(element)}), 100001.0);
    // The element is moved and not copied: A ends up empty, and the head of B is the element that
    // the instance lookup finds.
    EXPECT_EQ(a->elements.count, 0);
    EXPECT_EQ(b->elements.head, FindInstanceElement(&room, 100001));
}

TEST_F(LayerBuiltinsTest, LayerDepthMovesTheLayerAndQueuesItsInstances)
{
    RoomLayer* a = CreateNamedLayer(&room, 0, "A");
    CInstance* i = Make(100001, 0);
    AddInstanceToLayer(&room, a, i);
    // Unlike moving an element to another layer, moving the layer itself carries its instances
    // along, so the instance's own depth becomes -40 as well.
    Call("layer_depth", {Str("A"), Real(-40)});
    EXPECT_EQ(a->depth, -40);
    EXPECT_EQ(i->depth, -40.0f);
    ASSERT_EQ(DepthResortQueue.count, 1);
    // The depth changes again, from -40 to -41, so there is real work to do. The count stays at 1
    // because the instance is already waiting in the queue.
    Call("layer_depth", {Str("A"), Real(-41)});
    EXPECT_EQ(DepthResortQueue.count, 1);  // queued once
}

TEST_F(LayerBuiltinsTest, DeactivatingALayerTwiceChangesNothingTheSecondTime)
{
    RoomLayer* a = CreateNamedLayer(&room, 0, "A");
    CInstance* first = Make(100001, 0);
    CInstance* second = Make(100002, 0);
    AddInstanceToLayer(&room, a, first);
    AddInstanceToLayer(&room, a, second);
    Call("instance_deactivate_layer", {Str("A")});
    EXPECT_TRUE(first->flags & kInstDeactivated);
    EXPECT_TRUE(second->flags & kInstDeactivated);
    EXPECT_EQ(ActivationQueue.count, 2);
    // Emptied by hand so that the next count belongs to the second call alone. Both instances are
    // inactive by then, so nothing is queued.
    ActivationQueue.count = 0;
    Call("instance_deactivate_layer", {Str("A")});
    EXPECT_EQ(ActivationQueue.count, 0);
    Call("instance_activate_layer", {Str("A")});
    EXPECT_FALSE(first->flags & kInstDeactivated);
    EXPECT_FALSE(second->flags & kInstDeactivated);
    // Activation uses the same queue: both instances change state again, taking the count from 0
    // to 2.
    EXPECT_EQ(ActivationQueue.count, 2);
}

TEST_F(LayerBuiltinsTest, DestroyInstancesRemovesOnlyInstanceElements)
{
    RoomLayer* a = CreateNamedLayer(&room, 0, "A");
    AddInstanceToLayer(&room, a, Make(100001, 0));
    AddInstanceToLayer(&room, a, Make(100002, 0));
    // A sprite shares the layer with the two instances, so the test can see that clearing the
    // instances leaves other element types in place.
    AddElementToLayer(&room, a, ElementPool_Take<SpriteElement>(), false);
    Call("layer_destroy_instances", {Str("A")});
    // The ids arrive newest first, the reverse of the order in which the instances were added.
    EXPECT_EQ(g_destroyed, (std::vector<int32_t>{100002, 100001}));
    // Stops the test on a wrong count, because the next line reads through the head pointer, which
    // an empty list would not provide.
    ASSERT_EQ(a->elements.count, 1);
    EXPECT_EQ(a->elements.head->type, kElementSprite);
    Call("layer_destroy", {Str("A")});
    EXPECT_EQ(FindLayerByName(&room, "A"), nullptr);
}

TEST_F(LayerBuiltinsTest, TargetRoomMakesLayersInAStoredRoomUntilReset)
{
    // The room table is set up before a room is added to it. The added room is never made the
    // running one, so it can only be reached through the target room.
    Room_Init();
    const int32_t stored = Room_Add();
    CRoom* other = Room_Data(stored);
    ASSERT_NE(other, nullptr);
    Call("layer_set_target_room", {Real(stored)});
    EXPECT_EQ(Num("layer_get_target_room", {}), stored);
    // The layer must turn up in the stored room and not in the running one; both are searched
    // directly, without going through the target setting.
    const double id = Num("layer_create", {Real(3), Str("far")});
    EXPECT_NE(FindLayerById(other, static_cast<int32_t>(id)), nullptr);
    EXPECT_EQ(FindLayerById(&room, static_cast<int32_t>(id)), nullptr);
    // The layer name is resolved in the target room too, otherwise "far" would not be found and
    // the call would raise an error.
    const double sprite = Num("layer_sprite_create", {Str("far"), Real(1), Real(2), Real(0)});
    LayerElement* e = FindElementById(other, static_cast<int32_t>(sprite));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->live, 0);  // live when that room starts
    Call("layer_reset_target_room", {});
    EXPECT_EQ(Num("layer_get_target_room", {}), -1.0);
    EXPECT_EQ(Num("layer_exists", {Str("far")}), 0.0);
    // A target naming no room acts on the running room.
    Call("layer_set_target_room", {Real(99)});
    CreateNamedLayer(&room, 0, "here");
    EXPECT_EQ(Num("layer_exists", {Str("here")}), 1.0);
}

// ---- background elements --------------------------------------------------------

TEST_F(LayerBuiltinsTest, BackgroundGettersOfAnUnknownElementAnswerTheFamilyDefaults)
{
    // The fallbacks are not uniform: visible and the two scales give 1, sprite and index give -1,
    // the rest give 0. Scripts can see these values, so a shared default would change behaviour.
    const std::pair<const char*, double> cases[] = {
        {"layer_background_get_visible", 1},  {"layer_background_get_htiled", 0},
        {"layer_background_get_vtiled", 0},   {"layer_background_get_stretch", 0},
        {"layer_background_get_sprite", -1},  {"layer_background_get_blend", 0},
        {"layer_background_get_alpha", 0},    {"layer_background_get_index", -1},
        {"layer_background_get_speed", 0},    {"layer_background_get_xscale", 1},
        {"layer_background_get_yscale", 1},
    };
    for (const auto& [name, fallback] : cases) EXPECT_EQ(Num(name, {Real(4242)}), fallback) << name;
    // A miss in this family is silent, unlike layer_get_depth, which writes a console line.
    EXPECT_EQ(console_.All(), "");
}

TEST_F(LayerBuiltinsTest, BackgroundSettersStoreWhatTheyAreGiven)
{
    CreateNamedLayer(&room, 0, "L");
    const double id = Num("layer_background_create", {Str("L"), Real(6)});
    EXPECT_EQ(Num("layer_background_get_sprite", {Real(id)}), 6.0);
    // A new background reads its blend as -1, while a new sprite element reads the same setting as
    // 4294967295 in the sprite tests below.
    EXPECT_EQ(Num("layer_background_get_blend", {Real(id)}), -1.0);
    struct Case {
        const char* setter;
        const char* getter;
        double value;
    };
    // Some values are picked to show that nothing is adjusted on the way in: alpha 3 is not cut to
    // 1, index 1.5 keeps its fraction and yscale may be negative.
    const Case cases[] = {
        {"layer_background_alpha", "layer_background_get_alpha", 3},
        {"layer_background_visible", "layer_background_get_visible", 0},
        {"layer_background_htiled", "layer_background_get_htiled", 1},
        {"layer_background_vtiled", "layer_background_get_vtiled", 1},
        {"layer_background_stretch", "layer_background_get_stretch", 1},
        {"layer_background_change", "layer_background_get_sprite", 2},
        {"layer_background_blend", "layer_background_get_blend", 255},
        {"layer_background_index", "layer_background_get_index", 1.5},
        {"layer_background_speed", "layer_background_get_speed", 0.25},
        {"layer_background_xscale", "layer_background_get_xscale", 2},
        {"layer_background_yscale", "layer_background_get_yscale", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Num(c.setter, {Real(id), Real(c.value)}), -1.0) << c.setter;
        EXPECT_EQ(Num(c.getter, {Real(id)}), c.value) << c.getter;
    }
    EXPECT_EQ(Num("layer_background_exists", {Str("L"), Real(id)}), 1.0);
    EXPECT_EQ(Num("layer_background_exists", {Str("L"), Real(id + 1)}), 0.0);
}

TEST_F(LayerBuiltinsTest, DestroyingTheLastBackgroundRemovesOnlyAnAutomaticLayer)
{
    RoomLayer* automatic = CreateAutoLayer(&room, 7);
    // The id is copied now because the layer is gone after its last background is destroyed, and
    // the pointer must not be used from then on.
    const int32_t autoId = automatic->id;
    RoomLayer* named = CreateNamedLayer(&room, 8, "Named");
    const double a = Num("layer_background_create", {Real(autoId), Real(0)});
    const double n = Num("layer_background_create", {Str("Named"), Real(0)});
    Call("layer_background_destroy", {Real(a)});
    Call("layer_background_destroy", {Real(n)});
    EXPECT_EQ(FindLayerById(&room, autoId), nullptr);
    // A named layer outlives its last element and simply stays in the room empty.
    EXPECT_EQ(FindLayerByName(&room, "Named"), named);
    EXPECT_EQ(named->elements.count, 0);
}

TEST_F(LayerBuiltinsTest, BackgroundIdIsFoundByTheLayerName)
{
    RoomLayer* l = CreateNamedLayer(&room, 0, "Backdrop");
    // The element is built by hand because layer_background_create gives its elements no name, and
    // this lookup goes by the element's name. The lower-case spelling shows that case is ignored.
    auto* recorded = ElementPool_Take<BackgroundElement>();
    recorded->data = std::make_unique<LayerBackgroundData>();
    recorded->name = "backdrop";  // the room record names it after its layer
    const int32_t id = AddElementToLayer(&room, l, recorded, false);
    Num("layer_background_create", {Str("Backdrop"), Real(1)});  // unnamed: never found by name
    EXPECT_EQ(Num("layer_background_get_id", {Str("Backdrop")}), id);
    Call("layer_background_destroy", {Real(id)});
    // The unnamed background is still on the layer at this point, so -1 means that the lookup does
    // not fall back to whatever background it finds there.
    EXPECT_EQ(Num("layer_background_get_id", {Str("Backdrop")}), -1.0);
}

// ---- sprite elements ------------------------------------------------------------

TEST_F(LayerBuiltinsTest, SpriteIndexWithoutAFrameTrackStoresTheValueAndAnswersZero)
{
    CreateNamedLayer(&room, 0, "L");
    const double id = Num("layer_sprite_create", {Str("L"), Real(3), Real(4), Real(9)});
    // This setter answers 0 and not the -1 of the other sprite setters, for a known element as
    // well as an unknown one. Without a frame track, -1.5 is stored as given, with no wrapping.
    EXPECT_EQ(Num("layer_sprite_index", {Real(id), Real(-1.5)}), 0.0);
    EXPECT_EQ(Num("layer_sprite_get_index", {Real(id)}), -1.5);
    EXPECT_EQ(Num("layer_sprite_index", {Real(4242), Real(1)}), 0.0);
    EXPECT_EQ(Num("layer_sprite_get_blend", {Real(id)}), 4294967295.0);
    EXPECT_EQ(Num("layer_sprite_get_sprite", {Real(id)}), 9.0);
    EXPECT_EQ(Num("layer_sprite_get_x", {Real(id)}), 3.0);
    EXPECT_EQ(Num("layer_sprite_get_y", {Real(id)}), 4.0);
}

TEST_F(LayerBuiltinsTest, SpriteIndexWithAFrameTrackWrapsOntoItsKeyframes)
{
    // Fakes a track of four keyframes, each 10 long, starting at 0, 10, 20 and 30. The hooks are
    // global and are cleared in TearDown.
    g_SpriteFrameTrackServices.keyframeCount = [](int32_t) { return 4; };
    g_SpriteFrameTrackServices.keyframe = [](int32_t, int32_t k, float* position, float* length) {
        *position = 10.0f * static_cast<float>(k);
        *length = 10.0f;
    };
    CreateNamedLayer(&room, 0, "L");
    const double id = Num("layer_sprite_create", {Str("L"), Real(0), Real(0), Real(1)});
    // The cast holds because the id was just returned by layer_sprite_create.
    auto* e = static_cast<SpriteElement*>(FindElementById(&room, static_cast<int32_t>(id)));
    // The index wraps by the keyframe count: 6.5 - 4 = 2.5. The head lands halfway through
    // keyframe 2, at 20 + 0.5 * 10 = 25.
    Call("layer_sprite_index", {Real(id), Real(6.5)});
    EXPECT_EQ(e->imageIndex, 2.5f);
    EXPECT_EQ(e->sequenceHead, 25.0f);
    // Negative values wrap upwards, -1 + 4 = 3, which also puts the head at the start of keyframe
    // 3, position 30.
    Call("layer_sprite_index", {Real(id), Real(-1)});
    EXPECT_EQ(e->imageIndex, 3.0f);
    // NaN resets the index to 0 but does not move the head, so the two fields no longer describe
    // the same frame.
    Call("layer_sprite_index", {Real(id), Real(std::numeric_limits<double>::quiet_NaN())});
    EXPECT_EQ(e->imageIndex, 0.0f);
    EXPECT_EQ(e->sequenceHead, 30.0f);  // left as it was
}

TEST_F(LayerBuiltinsTest, SpriteSettersAndTheDefaultsOfAMissingElement)
{
    CreateNamedLayer(&room, 0, "L");
    const double id = Num("layer_sprite_create", {Str("L"), Real(0), Real(0), Real(0)});
    struct Case {
        const char* setter;
        const char* getter;
        double value;
        double missing;
    };
    // Every value differs from the fallback beside it, so a getter that missed the element could
    // not pass by chance. layer_sprite_index is left out because its setter answers 0, not -1.
    const Case cases[] = {
        {"layer_sprite_change", "layer_sprite_get_sprite", 5, -1},
        {"layer_sprite_speed", "layer_sprite_get_speed", 0.5, 0},
        {"layer_sprite_xscale", "layer_sprite_get_xscale", 2, 1},
        {"layer_sprite_yscale", "layer_sprite_get_yscale", 3, 1},
        {"layer_sprite_angle", "layer_sprite_get_angle", 90, 0},
        {"layer_sprite_blend", "layer_sprite_get_blend", 255, 0},
        {"layer_sprite_alpha", "layer_sprite_get_alpha", 2, 0},
        {"layer_sprite_x", "layer_sprite_get_x", -8, 0},
        {"layer_sprite_y", "layer_sprite_get_y", 16, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Num(c.setter, {Real(id), Real(c.value)}), -1.0) << c.setter;
        EXPECT_EQ(Num(c.getter, {Real(id)}), c.value) << c.getter;
        EXPECT_EQ(Num(c.getter, {Real(4242)}), c.missing) << c.getter;
    }
    EXPECT_EQ(Num("layer_sprite_get_index", {Real(4242)}), -1.0);
    EXPECT_EQ(console_.All(), "");
}

TEST_F(LayerBuiltinsTest, SpriteExistsAndDestroyWithATilemapId)
{
    RoomLayer* l = CreateNamedLayer(&room, 0, "L");
    const int32_t map = AddElementToLayer(&room, l, ElementPool_Take<TilemapElement>(), false);
    EXPECT_EQ(Num("layer_sprite_exists", {Str("L"), Real(map)}), 0.0);
    EXPECT_EQ(Num("layer_sprite_get_x", {Real(map)}), 0.0);  // not a sprite: the default
    // Destruction goes by id and does not check the type, so the sprite function removes a tilemap
    // too, although the getter above refused to read it.
    Call("layer_sprite_destroy", {Real(map)});
    EXPECT_EQ(FindElementById(&room, map), nullptr);
    EXPECT_EQ(Num("layer_sprite_exists", {Str("none"), Real(map)}), 0.0);
}

TEST_F(LayerBuiltinsTest, SpriteIdIsTheFirstElementOfThatName)
{
    RoomLayer* l = CreateNamedLayer(&room, 0, "L");
    auto* sprite = ElementPool_Take<SpriteElement>();
    sprite->name = "star";
    auto* map = ElementPool_Take<TilemapElement>();
    map->name = "Star";
    const int32_t spriteId = AddElementToLayer(&room, l, sprite, false);
    EXPECT_EQ(Num("layer_sprite_get_id", {Str("L"), Str("STAR")}), spriteId);
    AddElementToLayer(&room, l, map, false);  // goes in front of the sprite
    // The search stops at the first element with a matching name and checks the type only then.
    // The tilemap now comes first, so the answer is -1 even though the sprite behind it still
    // matches.
    EXPECT_EQ(Num("layer_sprite_get_id", {Str("L"), Str("star")}), -1.0);
}

}  // namespace

namespace {

TEST_F(LayerBuiltinsTest, DrawTileAndTilemapRefuseWhatTheyCannotDraw)
{
    RoomLayer* l = CreateNamedLayer(&room, 0, "L");
    const int32_t map = AddElementToLayer(&room, l, ElementPool_Take<TilemapElement>(), false);
    const int32_t sprite = AddElementToLayer(&room, l, ElementPool_Take<SpriteElement>(), false);
    // An id that names no tilemap and an id that names a sprite get the same notice, and neither
    // raises an error.
    Call("draw_tile", {Real(77), Real(1), Real(0), Real(0), Real(0)});
    Call("draw_tilemap", {Real(sprite), Real(0), Real(0)});
    EXPECT_EQ(console_.All(),
              "draw_tile() - couldn't find specified tilemap\n"
              "draw_tilemap() - couldn't find specified tilemap\n");
    // The tilemap comes straight from the pool and the test gives it no map data, so it passes the
    // lookup and the type check and then fails with an error, not a notice.
    EXPECT_EQ(Error("draw_tilemap", {Real(map), Real(0), Real(0)}), "draw_tilemap() - tilemap element corrupted");
    EXPECT_EQ(Error("draw_tile", {Real(0), Real(0)}), "draw_tile() - wrong number of arguments");
}

}  // namespace

namespace {

TEST_F(LayerBuiltinsTest, LayerScriptsAreCheckedStoredAndReadBack)
{
    CreateNamedLayer(&room, 0, "L");
    EXPECT_EQ(Error("layer_script_begin", {Str("L"), Str("not a script")}),
              "layer_script_begin :: invalid script reference");
    // A numeric script reference is accepted and stored, while the string above is refused. The
    // begin script still reads -1 afterwards, so the two slots are independent.
    EXPECT_EQ(Num("layer_script_end", {Str("L"), Real(5)}), -1.0);
    EXPECT_EQ(Num("layer_get_script_end", {Str("L")}), 5.0);
    EXPECT_EQ(Num("layer_get_script_begin", {Str("L")}), -1.0);
    EXPECT_EQ(Num("layer_get_script_end", {Str("none")}), -1.0);
    // TearDown does not make this call, so a test that works with layer scripts has to make it
    // itself.
    LayerScriptInstance_Drop();
}

}  // namespace
