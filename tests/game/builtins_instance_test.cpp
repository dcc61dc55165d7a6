// The instance built-ins on written games: creation, copies, changes and
// destruction with the events they run (traced by the probe), activation and
// deactivation with the live-instance caches, the layer forms, and the game
// family's registration.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/console.h"
#include "game/builtins_instance.h"
#include "game/frame_step.h"
#include "game/header_flags.h"
#include "game/instance_lifecycle.h"
#include "room/layer_operations.h"
#include "room_game_support.h"
#include "sprites_chunk_writer.h"
#include "support/builtin_call_support.h"
#include "support/raised_message.h"
#include "support/recording_console.h"
#include "vm/string_values.h"

namespace {

using namespace roomgame;

// Tag that the destroy-event probe writes to g_log. It has to differ from the tags of the other
// probed events, or Tags() could not show the order in which they ran.
constexpr int32_t kDestroyEvent = 20;
constexpr int32_t kPreCreateTag = kPreCreateEvent;

// Each test on a running game starts with LoadTwoObjects, calls built-ins by name through Call,
// and then reads the event log, the instance flags or the cache counts. Most checks come before
// ProcessPendingChanges, because answers must already be right while changes are still queued.
class InstanceBuiltinsTest : public RoomGameTest {
protected:
    // These settings are global to the test program and would reach the next test. InfoFlag15, for
    // example, decides whether creation answers an id or an object value.
    void TearDown() override
    {
        InfoFlag15 = false;
        InstanceCaches_Free();
        g_LayerInstanceServices.destroyInstancesOf = savedHook_;
        RoomGameTest::TearDown();
    }
    // obj_a (0) and obj_b (1) probe their pre-create, create, destroy and
    // clean-up events; room 0 holds two obj_a (100001, 100002) and one obj_b (100003).
    // With boxes, obj_b shows a 16 x 16 sprite.
    void LoadTwoObjects(bool boxes = false)
    {
        // Probed supplies the pre-create, create and clean-up probes; the destroy event is added
        // here under its own tag.
        auto withDestroy = [this](const char* name) {
            kvtool::ObjectSpec o = Probed(name);
            o.events.push_back(On(1, 0, ProbeCode(kDestroyEvent)));
            return o;
        };
        kvtool::ObjectSpec b = withDestroy("obj_b");
        if (boxes) {
            w.AddTexturePage(kvtool::MakeTexturePage(0, 0, 4, 4, 0, 0, 4, 4, 4, 4, 0));
            kvtool::SpriteSpec s;
            // The box edges are inclusive, so a 16-pixel sprite ends at 15. An instance at (100,
            // 100) then covers 100 to 115 on both axes, which is what the position tests count on.
            s.name = "spr_box";
            s.width = s.height = 16;
            s.bboxRight = s.bboxBottom = 15;
            s.frames = {0};
            kvtool::SetSpritesChunk(w, {s});
            b.sprite = 0;
        }
        // Equals the highest id placed in the room below, so that instances created later do not
        // share an id with a placed one.
        w.header.lastInstanceId = 100003;
        LoadGame({withDestroy("obj_a"), b}, {Room("rm_0", {Inst(0, 100001), Inst(0, 100002), Inst(1, 100003)})});
        StartGame();
        // Registers the family only when the table does not hold it yet. The index the lookup
        // writes is of no interest, hence unused_.
        if (!FindFunctionByName("instance_destroy", &unused_)) InitGameFunctions();
        savedHook_ = g_LayerInstanceServices.destroyInstancesOf;
        // Routes layer destruction to the real instance destruction, with the destroy event
        // performed. The lambda captures nothing because the hook is a plain function pointer.
        g_LayerInstanceServices.destroyInstancesOf = [](int32_t id) { DestroyInstancesOf(nullptr, nullptr, id, true); };
        // Starting the game already ran the creation events of the three room instances. Clearing
        // the log here lets a test compare it with just the events it causes itself.
        g_log.clear();
    }
    // The result starts as undefined, so a built-in that writes no result cannot be mistaken for
    // one that answered 0.
    RValue Call(const char* name, std::vector<RValue> args, CInstance* self = nullptr)
    {
        RValue result{};
        result.kind = VALUE_UNDEFINED;
        testsupport::CallBuiltin(name, result, args, self);
        return result;
    }
    static RValue R(double v) { return RValue{{v}, 0, VALUE_REAL}; }
    static CInstance* I(int32_t id) { return FindInstanceById(id); }
    int32_t unused_ = 0;
    // The hook found at load time, which TearDown puts back.
    void (*savedHook_)(int32_t) = nullptr;
};

TEST_F(InstanceBuiltinsTest, DestroyWithoutArgumentsDestroysSelfOnceAndWithoutPerformRunsOnlyCleanUp)
{
    LoadTwoObjects();
    CInstance* a = I(100001);
    Call("instance_destroy", {}, a);
    EXPECT_EQ(Tags(), (std::vector<int32_t>{kDestroyEvent, kCleanUp}));
    // The instance is only marked here and not yet freed, which is why the pointer can still be
    // read and passed as self below.
    EXPECT_NE(a->flags & kInstDestroyed, 0u);
    // Repeats the destruction both ways, as self and by id from another instance. The log must
    // stay at the two entries of the first call.
    Call("instance_destroy", {}, a);
    Call("instance_destroy", {R(100001)}, I(100002));
    EXPECT_EQ(g_log.size(), 2u) << "destroyed twice in one step: events once";
    g_log.clear();
    // A second argument of 0 leaves out the destroy event, but clean-up still runs.
    Call("instance_destroy", {R(100003), R(0)}, a);
    EXPECT_EQ(Tags(), (std::vector<int32_t>{kCleanUp}));
    EXPECT_EQ(Call("instance_exists", {R(100003)}).real, 0);
    // An object index is accepted as well as an id. Of the two obj_a instances 100001 is marked
    // destroyed, so 100002 alone keeps the object existing and the count at 1.
    EXPECT_EQ(Call("instance_exists", {R(0)}).real, 1);
    EXPECT_EQ(Call("instance_number", {R(0)}).real, 1);
}

TEST_F(InstanceBuiltinsTest, ChangeToItsOwnObjectDoesNothingAndWithPerformRunsTheFourEvents)
{
    LoadTwoObjects();
    CInstance* a = I(100001);
    // The instance already is an obj_a, so the call must end before any event runs or anything is
    // queued, even though events were asked for.
    Call("instance_change", {R(0), R(1)}, a);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(ObjectChangeQueue.count, 0);
    // The old object's destroy and clean-up events run first, then the new object's pre-create and
    // create events. The object index has changed by the time the call returns.
    Call("instance_change", {R(1), R(1)}, a);
    EXPECT_EQ(Tags(), (std::vector<int32_t>{kDestroyEvent, kCleanUp, kPreCreateTag, kCreateEvent}));
    EXPECT_EQ(a->i_objindex, 1);
    // Counted once in its new object while still queued.
    EXPECT_EQ(Call("instance_number", {R(1)}).real, 2);
    EXPECT_EQ(Call("instance_number", {R(0)}).real, 1);
    EXPECT_NE(testsupport::RaisedMessage([&] { Call("instance_change", {R(9), R(0)}, a); })
                  .find("Asking to change into non-existing object: 9"),
              std::string::npos);
}

TEST_F(InstanceBuiltinsTest, DeactivateAllLeavesSelfAndTheOthersAreGoneAtOnce)
{
    LoadTwoObjects();
    CInstance* a = I(100001);
    // Reading the cache here fills it with all three instances. Without this first read the later
    // count of 1 could not tell an updated cache from one built for the first time.
    const InstanceQueue& before = ActiveInstanceCache_Get();
    EXPECT_EQ(before.count, 3);
    // The argument 1 spares the calling instance. The other two must stop existing for the
    // built-ins at once, before the queue is applied.
    Call("instance_deactivate_all", {R(1)}, a);
    EXPECT_EQ(Call("instance_exists", {R(100002)}).real, 0);
    EXPECT_EQ(Call("instance_exists", {R(100003)}).real, 0);
    EXPECT_EQ(Call("instance_exists", {R(100001)}).real, 1);
    EXPECT_EQ(ActiveInstanceCache_Get().count, 1) << "the cache was stale";
    EXPECT_EQ(DeactivatedInstanceCache_Get().count, 2);
    // Applies the deactivation, so the next call finds 100002 on the deactivated list and not
    // merely queued to go there.
    ProcessPendingChanges();
    // Reactivated this pass: counted once although it is in the queue.
    Call("instance_activate_object", {R(100002)}, a);
    EXPECT_EQ(Call("instance_number", {R(0)}).real, 2);
    EXPECT_EQ(ActiveInstanceCache_Get().count, 2);
    Call("instance_activate_all", {});
    ProcessPendingChanges();
    EXPECT_EQ(Call("instance_number", {R(-3)}).real, 3);
}

// The culling pattern, every step: deactivate all but self, then reactivate.
// An instance that never left the lists is in the queue too, and one brought
// back from the deactivated list is in the queue only: either way each is
// counted and found once.
TEST_F(InstanceBuiltinsTest, TheCullingPatternCountsAndFindsEachInstanceOnce)
{
    LoadTwoObjects();
    CInstance* a = I(100001);
    // Runs the same checks at each stage of the pattern; the trace text tells which stage failed.
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(Call("instance_number", {R(0)}).real, 2);
        EXPECT_EQ(Call("instance_number", {R(-3)}).real, 3);
        std::vector<double> found;
        // Asks for one index more than there are instances, so the last answer must be -4.
        for (int32_t k = 0; k < 4; ++k) found.push_back(Call("instance_find", {R(-3), R(k)}).real);
        // Sorts just the first three, as the order of finding is not under test. Sorting all four
        // would move -4 to the front and break the comparison.
        std::sort(found.begin(), found.begin() + 3);
        EXPECT_EQ(found, (std::vector<double>{100001, 100002, 100003, -4}));
        EXPECT_EQ(Call("instance_find", {R(0), R(2)}).real, -4);
    };
    // Both calls fall in one pass with nothing applied between them, so the instances are queued
    // while still on their active lists.
    Call("instance_deactivate_all", {R(1)}, a);
    Call("instance_activate_all", {});
    check("deactivated and reactivated in one pass");
    ProcessPendingChanges();
    Call("instance_deactivate_object", {R(100002)}, a);
    ProcessPendingChanges();
    // Guards the second case: unless 100002 really is on the deactivated list, the calls below
    // would only repeat the first one.
    ASSERT_NE(I(100002)->flags & kInstInDeactivatedList, 0u);
    Call("instance_deactivate_all", {R(1)}, a);
    Call("instance_activate_all", {});
    // Set while the queue holds an instance that is on no active list, and cleared once the queue
    // has been applied.
    EXPECT_TRUE(ActivationQueue_HoldsUnlisted);
    check("one brought back from the deactivated list");
    ProcessPendingChanges();
    EXPECT_FALSE(ActivationQueue_HoldsUnlisted);
    check("applied");
}

TEST_F(InstanceBuiltinsTest, ActivateRegionOutsideReactivatesThoseWhollyOutsideJudgingSpriteLessOnesByPosition)
{
    LoadTwoObjects();
    I(100001)->Instance_SetPosition(10, 10);
    I(100002)->Instance_SetPosition(300, 300);
    I(100003)->Instance_SetPosition(50, 50);
    Call("instance_deactivate_object", {R(-3)});
    ProcessPendingChanges();
    // The region is left, top, width and height, and the final 0 selects what lies outside. Only
    // (300, 300) is outside 0 to 100; (10, 10) and (50, 50) stay deactivated.
    Call("instance_activate_region", {R(0), R(0), R(100), R(100), R(0)});
    EXPECT_EQ(Call("instance_exists", {R(100002)}).real, 1);
    EXPECT_EQ(Call("instance_exists", {R(100001)}).real, 0);
    EXPECT_EQ(Call("instance_exists", {R(100003)}).real, 0);
    // Covers 40 to 60 on both axes, so (50, 50) is brought back and (10, 10) is not. Read as right
    // and bottom edges, the two 20s would not enclose (50, 50).
    Call("instance_activate_region", {R(40), R(40), R(20), R(20), R(1)});
    EXPECT_EQ(Call("instance_exists", {R(100003)}).real, 1);
    EXPECT_EQ(Call("instance_exists", {R(100001)}).real, 0);
    // 100003 lies inside the region but is the caller, and the last argument spares it. 100002 at
    // (300, 300) is simply out of reach.
    Call("instance_deactivate_region", {R(0), R(0), R(100), R(100), R(1), R(1)}, I(100003));
    EXPECT_EQ(Call("instance_exists", {R(100003)}).real, 1) << "notme";
    EXPECT_EQ(Call("instance_exists", {R(100002)}).real, 1) << "outside";
}

TEST_F(InstanceBuiltinsTest, CreationRunsItsEventsAndAnswersIdsOrObjectValues)
{
    LoadTwoObjects();
    const RValue id = Call("instance_create_depth", {R(5), R(6), R(-10), R(1)});
    ASSERT_EQ(id.Kind(), VALUE_REAL);
    CInstance* made = I(static_cast<int32_t>(id.real));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->i_x, 5);
    EXPECT_NE(made->flags & kInstCreated, 0u);
    EXPECT_EQ(Tags(), (std::vector<int32_t>{kPreCreateTag, kCreateEvent}));
    EXPECT_EQ(Call("instance_number", {R(1)}).real, 2);
    // The copy is made from self, takes the next id and keeps the position. With the room's own
    // obj_b this makes three.
    const RValue copy = Call("instance_copy", {R(1)}, made);
    EXPECT_EQ(copy.real, id.real + 1);
    EXPECT_EQ(I(static_cast<int32_t>(copy.real))->i_y, 6);
    EXPECT_EQ(Call("instance_number", {R(1)}).real, 3);
    EXPECT_NE(testsupport::RaisedMessage([&] { Call("instance_create_depth", {R(0), R(0), R(0), R(42)}); })
                  .find("Creating instance for non-existing object: 42"),
              std::string::npos);

    // With this flag on, creation answers the instance itself as an object value, so the result
    // must not be read as a number.
    InfoFlag15 = true;
    const RValue object = Call("instance_create_depth", {R(1), R(2), R(0), R(0)});
    EXPECT_EQ(object.Kind(), VALUE_OBJECT);
    EXPECT_EQ(static_cast<QvObjectBase*>(object.obj)->kindTag, OBJECT_KIND_INSTANCE);
}

TEST_F(InstanceBuiltinsTest, LayerFormsAndDestroyingALayerDestroysItsInstances)
{
    LoadTwoObjects();
    testsupport::RecordingConsole console;
    {
        testsupport::ConsoleCapture capture(DebugConsole, console);
        // An unknown numeric layer id only prints a message and answers -4, whereas an unknown
        // layer name, tried next, raises an error.
        EXPECT_EQ(Call("instance_create_layer", {R(0), R(0), R(987654), R(0)}).real, -4);
    }
    EXPECT_NE(console.text.find("Specified layer does not exist\n"), std::string::npos);
    RValue name{};
    NewStringRecord(&name, "missing");
    const std::string raised =
        testsupport::RaisedMessage([&] { Call("instance_create_layer", {R(0), R(0), name, R(0)}); });
    EXPECT_NE(raised.find("instance_create_layer :: specified layer \"missing\" does not exist"), std::string::npos)
        << raised;
    ReleaseValue(&name);

    CRoom* room = g_RunState.currentRoom;
    RoomLayer* layer = CreateNamedLayer(room, 50, "things");
    ASSERT_NE(layer, nullptr);
    // Kept apart because the layer is destroyed below and the id is what the call takes.
    const int32_t layerId = layer->id;
    RValue layerName{};
    NewStringRecord(&layerName, "things");
    const RValue made = Call("instance_create_layer", {R(1), R(1), layerName, R(1)});
    ReleaseValue(&layerName);
    ASSERT_EQ(made.Kind(), VALUE_REAL);
    g_log.clear();
    // Reaches the instance through the hook set in LoadTwoObjects, so the destroy event is logged
    // along with clean-up.
    DestroyLayerById(room, layerId);
    EXPECT_EQ(Tags(), (std::vector<int32_t>{kDestroyEvent, kCleanUp}));
    EXPECT_NE(I(static_cast<int32_t>(made.real))->flags & kInstDestroyed, 0u);
}

TEST_F(InstanceBuiltinsTest, FindNearestIdGetAndPositionForms)
{
    LoadTwoObjects();
    I(100001)->Instance_SetPosition(10, 0);
    I(100002)->Instance_SetPosition(20, 0);
    EXPECT_EQ(Call("instance_find", {R(0), R(1)}).real, 100002);
    EXPECT_EQ(Call("instance_find", {R(0), R(5)}).real, -4);
    // Seen from x = 18, the instance at 20 is 2 away and the one at 10 is 8 away, so they are
    // nearest and furthest.
    EXPECT_EQ(Call("instance_nearest", {R(18), R(0), R(0)}).real, 100002);
    EXPECT_EQ(Call("instance_furthest", {R(18), R(0), R(0)}).real, 100001);
    EXPECT_EQ(Call("instance_id_get", {R(0)}).real, 100001);
    EXPECT_EQ(Call("instance_id_get", {R(7)}).real, -4);
    // -1 means the calling instance and counts as one; -2 means the other instance, and none is
    // given here.
    EXPECT_EQ(Call("instance_number", {R(-1)}, I(100001)).real, 1);
    EXPECT_EQ(Call("instance_number", {R(-2)}, I(100001)).real, 0);
}

TEST_F(InstanceBuiltinsTest, PositionFormsActOnTheInstancesWhoseMaskHoldsThePoint)
{
    LoadTwoObjects(true);
    I(100003)->Instance_SetPosition(100, 100);
    Call("position_change", {R(5), R(5), R(0), R(0)});
    EXPECT_EQ(I(100003)->i_objindex, 1) << "not at the point";
    Call("position_change", {R(105), R(105), R(0), R(1)});
    EXPECT_EQ(I(100003)->i_objindex, 0);
    EXPECT_EQ(Tags(), (std::vector<int32_t>{kDestroyEvent, kCleanUp, kPreCreateTag, kCreateEvent}));
    // 100003 is an obj_a by now, so a fresh obj_b is made. At (50, 50) its box reaches 65 and
    // holds the point (60, 60).
    CInstance* made = I(static_cast<int32_t>(Call("instance_create_depth", {R(50), R(50), R(0), R(1)}).real));
    ASSERT_NE(made, nullptr);
    g_log.clear();
    Call("position_destroy", {R(60), R(60)});
    EXPECT_EQ(Tags(), (std::vector<int32_t>{kDestroyEvent, kCleanUp}));
    EXPECT_NE(made->flags & kInstDestroyed, 0u);
}

TEST_F(InstanceBuiltinsTest, TheCachesAreNeverStaleAfterAnyKindOfChangeInOneFrame)
{
    LoadTwoObjects();
    // Reads both caches before the first change, so that each later count shows whether that
    // change marked them for rebuilding. No pending changes are applied anywhere in this test.
    EXPECT_EQ(ActiveInstanceCache_Get().count, 3);
    EXPECT_EQ(DeactivatedInstanceCache_Get().count, 0);
    const int32_t made = static_cast<int32_t>(Call("instance_create_depth", {R(0), R(0), R(0), R(0)}).real);
    EXPECT_EQ(ActiveInstanceCache_Get().count, 4) << "creation";
    Call("instance_destroy", {R(made)});
    EXPECT_EQ(ActiveInstanceCache_Get().count, 3) << "destruction";
    Call("instance_destroy", {R(100003), R(0)});
    EXPECT_EQ(ActiveInstanceCache_Get().count, 2) << "destruction without the event";
    Call("instance_deactivate_object", {R(100002)});
    EXPECT_EQ(ActiveInstanceCache_Get().count, 1) << "deactivation";
    EXPECT_EQ(DeactivatedInstanceCache_Get().count, 1);
    Call("instance_activate_object", {R(100002)});
    EXPECT_EQ(ActiveInstanceCache_Get().count, 2) << "activation";
    EXPECT_EQ(DeactivatedInstanceCache_Get().count, 0);
    // The same vector comes back while nothing changes.
    const InstanceQueue* first = &ActiveInstanceCache_Get();
    EXPECT_EQ(&ActiveInstanceCache_Get(), first);
    EXPECT_EQ(LiveInstanceListsDirty[0], 0);
}

TEST_F(InstanceBuiltinsTest, TheGameFamilyRegistersNinetyNineBuiltIns)
{
    // Empties the table first, so the final total counts this family alone.
    ClearBuiltinFunctions();
    InitGameFunctions();
    int32_t index = -1;
    for (const char* name : {"instance_create_depth", "position_destroy", "collision_circle", "rectangle_in_triangle",
                             "motion_set", "mp_potential_settings", "room_goto", "transition_exists"})
        EXPECT_TRUE(FindFunctionByName(name, &index)) << name;
    ASSERT_TRUE(FindFunctionByName("instance_destroy", &index));
    // -1 accepts any number of arguments; instance_destroy is called with none, one and two of
    // them in the tests above.
    EXPECT_EQ(BuiltinFunctionAt(index)->argumentCount, -1);
    ASSERT_TRUE(FindFunctionByName("place_empty", &index));
    EXPECT_EQ(BuiltinFunctionAt(index)->argumentCount, 2);
    for (const char* name : {"game_save", "game_save_buffer", "game_load", "game_load_buffer"}) {
        ASSERT_TRUE(FindFunctionByName(name, &index)) << name;
        EXPECT_EQ(BuiltinFunctionAt(index)->argumentCount, 1) << name;
    }
    EXPECT_EQ(BuiltinFunctionCount(), 99);
}

}  // namespace
