// The running room's instance lists: depth-sorted insertion, removal, the
// destroyed-instance sweep and its tree boundary, activation changes, the
// id hash, clean-up events, carried-over instances and entering a room
// written as data.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/object_table.h"
#include "game/data_file_support.h"
#include "game/event_dispatch.h"
#include "game/game_loop_state.h"
#include "game/instance.h"
#include "game/instance_access.h"
#include "game/instance_tree.h"
#include "game/object_def_support.h"
#include "game/object_definitions.h"
#include "game/run_state.h"
#include "objects_chunk_writer.h"
#include "room/instance_id_hash.h"
#include "room/room.h"
#include "room/room_instances.h"
#include "room/room_table.h"
#include "rooms_chunk_writer.h"
#include "vm/code.h"
#include "support/vm_harness.h"

namespace {

// Filled by Probe in call order and emptied in SetUp. It is a global because Probe is registered
// as a plain function and has no way to reach the fixture. The pointers are kept for comparison by
// address, as an instance may be gone by the time a test looks.
std::vector<CInstance*> g_cleanedUp;

// A built-in with the VM's call signature, reached through the probe_ code that CleanUpEvent hangs
// on an object. It notes which instance the event ran for, so a test can check both who was
// cleaned up and in what order.
void Probe(RValue& result, CInstance* self, CInstance*, int32_t, RValue*)
{
    // 12 is the event number that CleanUpEvent puts in its key. A call made during another event
    // leaves no entry, so the list holds clean-up runs alone.
    if (CurrentEventType == 12) g_cleanedUp.push_back(self);
    result.kind = VALUE_UNDEFINED;
}

// Shared by the tear-down of both fixtures in this file. The queues, services, last id, current
// room and version flag are process-wide, so a value left behind would change the result of
// whichever test runs next.
void ResetRoomGlobals()
{
    TestInstanceQueues_Free();
    g_InstanceAccessServices = InstanceAccessServices{};
    SetLastInstanceId(0);
    SetCurrentRoom(nullptr);
    GameVersion2Flag = false;
}

// Follows roomNext from the head, so the result is the order in which a forward walk meets the
// instances. Neither roomPrev nor the count is looked at here; ExpectListIntact covers those.
std::vector<CInstance*> ActiveOrder(const CRoom& room)
{
    std::vector<CInstance*> out;
    for (CInstance* i = room.active.head; i; i = i->roomNext) out.push_back(i);
    return out;
}

// The same roomNext link threads this list and the active one, which is why an instance can be in
// one of them at a time and why unlinking it from the wrong list would damage both.
std::vector<CInstance*> DeactivatedOrder(const CRoom& room)
{
    std::vector<CInstance*> out;
    for (CInstance* i = room.deactivated.head; i; i = i->roomNext) out.push_back(i);
    return out;
}

// The links agree both ways and with the count.
void ExpectListIntact(const RoomList<CInstance>& list)
{
    int32_t n = 0;
    const CInstance* previous = nullptr;
    for (const CInstance* i = list.head; i; i = i->roomNext, ++n) {
        EXPECT_EQ(i->roomPrev, previous);
        previous = i;
    }
    // For an empty list the loop never runs, so previous is still null and n is 0: the tail must
    // then be null and the count zero as well.
    EXPECT_EQ(list.tail, previous);
    EXPECT_EQ(list.count, n);
}

// Counts the instances an object lists as its own. The walk ends at the first node without an
// element as well as at the end of the chain, so nodes after such a gap are not counted.
int32_t ObjectListCount(const CObjectDef* d)
{
    int32_t n = 0;
    for (const ObjectInstanceNode* node = d->ownInstances.first; node && node->element; node = node->next) ++n;
    return n;
}

class RoomInstancesTest : public testing::Test {
protected:
    void SetUp() override
    {
        ObjectTable_Reset();
        RoomInstances_Install();
        // Ids are handed out as the last one plus one, so the first instance a test creates gets
        // 100001.
        SetLastInstanceId(100000);
        g_cleanedUp.clear();
        RegisterBuiltinFunction("probe", Probe, -1, 0);
        // The smallest event body that reaches Probe: call it without arguments, drop the value it
        // returns, leave. One code object serves all the clean-up events a test adds.
        probe_ = h.Code("call.i probe, 0\npopz.v\nexit.i\n");
        object0 = Def(0, "obj_a");
        object1 = Def(1, "obj_b");
        room = std::make_unique<CRoom>();
        // Zeroed as the last step, so tree work done while setting up does not appear in the
        // counts that tests compare.
        g_InstanceTreeStats = InstanceTreeStats{};
    }
    // The order matters: the room goes first, with the instances it still holds, then the loose
    // ones, and the object definitions they point to after both. The function table and object
    // table are reset once nothing is left that uses them.
    void TearDown() override
    {
        room.reset();
        for (CInstance* i : loose_) delete i;
        // The event records share the one probe_ code made by the harness, so each is detached
        // from it before Objects_Free disposes of the definitions.
        for (CObjectEvent* e : records_) e->code = nullptr;
        Objects_Free();
        ResetRoomGlobals();
        ClearBuiltinFunctions();
        ObjectTable_Reset();
    }
    CObjectDef* Def(int32_t index, const char* name) { return TestObjects_Define(index, name); }
    // Gives the object an event under key (12, 0) that runs probe_. The record is also remembered
    // in records_, because tear-down has to clear its code pointer.
    void CleanUpEvent(CObjectDef* d)
    {
        CObjectEvent* e = ObjectTable_NewEvent(probe_, d->index);
        d->events.Insert(MakeObjectEventKey(12, 0), e);
        records_.push_back(e);
    }
    // Kept alive by the test (not by a room): deleted at tear-down.
    CInstance* Loose(CInstance* i)
    {
        // Returns its argument so that a creation can be wrapped in place. The room must have let
        // go of the instance before the test ends: tear-down destroys the room first, and an
        // instance still in its lists would then be deleted twice.
        loose_.push_back(i);
        return i;
    }

    // Declared first and therefore destroyed last, after the members that refer to code it made.
    vmtest::Harness h;
    CCode* probe_ = nullptr;
    CObjectDef* object0 = nullptr;
    CObjectDef* object1 = nullptr;
    std::unique_ptr<CRoom> room;
    std::vector<CInstance*> loose_;
    std::vector<CObjectEvent*> records_;
};

// ---- depth-sorted insertion ---------------------------------------------------------------

struct InsertionCase {
    std::vector<int32_t> depths;  // in creation order
    std::vector<int> order;       // creation positions from head to tail
};

class DepthInsertionTest : public RoomInstancesTest, public testing::WithParamInterface<InsertionCase> {};

// Guards against equal depths being reordered (draw and event order follow
// creation among equals) and against walking past lower depths.
TEST_P(DepthInsertionTest, ActiveListRunsInAscendingDepthWithTiesInCreationOrder)
{
    // made keeps creation order, and the case's positions index into it. For depths 5, 1, 3, 1 the
    // expected positions 1, 3, 2, 0 read as depths 1, 1, 3, 5, with the two equal ones in the
    // order they were created.
    std::vector<CInstance*> made;
    for (int32_t d : GetParam().depths) made.push_back(room->CreateInstanceAtDepth(0, 0, d, 0));
    std::vector<CInstance*> expected;
    for (int k : GetParam().order) expected.push_back(made[size_t(k)]);
    EXPECT_EQ(ActiveOrder(*room), expected);
    ExpectListIntact(room->active);
    // sortedDepth is the depth the list was ordered by. It has to match depth right after
    // insertion, or the instance would sit at a place that its depth does not explain.
    for (CInstance* i : made) EXPECT_EQ(i->sortedDepth, i->depth);
}

// In the first case -10 has to pass three equal zeros to reach the head while 10 stays at the
// tail. The third adds an equal depth after a lower one has gone in front, and the last is
// insertion into an empty list.
INSTANTIATE_TEST_SUITE_P(Cases, DepthInsertionTest,
                         testing::Values(InsertionCase{{0, 0, 0, -10, 10}, {3, 0, 1, 2, 4}},
                                         InsertionCase{{5, 1, 3, 1}, {1, 3, 2, 0}},
                                         InsertionCase{{2, 2, -1, 2}, {2, 0, 1, 3}},
                                         InsertionCase{{7}, {0}}));

TEST_F(RoomInstancesTest, CreatedInstanceTakesTheNextIdAndEntersHashAndTree)
{
    // CreateInstance takes no depth argument, unlike CreateInstanceAtDepth, so the 7 expected
    // below has to come from the object definition.
    object0->depth = 7;
    CInstance* i = room->CreateInstance(3.0f, 4.0f, 0);
    EXPECT_EQ(i->i_id, 100001);
    EXPECT_EQ(Room_LastInstanceId(), 100001);
    EXPECT_EQ(i->depth, 7.0f);
    EXPECT_EQ(i->i_x, 3.0f);
    EXPECT_EQ(FindInstanceById(100001), i);
    EXPECT_EQ(ObjectListCount(object0), 1);
    EXPECT_TRUE(InstanceTree_Exists());
    // A null layer makes nothing and spends no id.
    EXPECT_EQ(room->CreateInstanceOnLayer(0, 0, nullptr, 0), nullptr);
    EXPECT_EQ(Room_LastInstanceId(), 100001);
}

// An ancestor that collides keeps its descendants' instances in the tree.
TEST_F(RoomInstancesTest, CreationMarksObjectsWhoseAncestorCollides)
{
    object0->flags |= kObjectFlagCollides;
    object1->parentIndex = 0;
    Object_LinkParents();
    // Cleared after linking, so that the kept-in-tree flag found at the end can have been set only
    // by the creation, and the object's own collision flag cannot be the cause.
    object1->flags &= ~(kObjectFlagCollides | kObjectFlagKeptInTree);
    room->CreateInstance(0, 0, 1);
    EXPECT_NE(object1->flags & kObjectFlagKeptInTree, 0u);
}

TEST_F(RoomInstancesTest, AddInstanceEntersAnExistingInstance)
{
    // Built outside the room with an id of its own choosing, so the id counter is not involved. It
    // is not passed to Loose, because the room takes it over in AddInstance.
    auto* i = new CInstance(0, 0, 100500, 0, true);
    i->depth = -3;
    // An instance at depth 0 is already there, so the newcomer at -3 must be sorted in front of it
    // instead of being appended.
    room->CreateInstanceAtDepth(0, 0, 0, 0);
    room->AddInstance(i);
    EXPECT_EQ(room->active.head, i);
    EXPECT_EQ(FindInstanceById(100500), i);
}

// ---- removal ------------------------------------------------------------------------------

TEST_F(RoomInstancesTest, RemoveInstanceUnlinksDeletesAndForgetsTheId)
{
    CInstance* a = room->CreateInstanceAtDepth(0, 0, 0, 0);
    CInstance* b = room->CreateInstanceAtDepth(0, 0, 1, 0);
    CInstance* c = room->CreateInstanceAtDepth(0, 0, 2, 0);
    // Copied beforehand, because b is deleted by the removal and may not be read afterwards.
    const int32_t id = b->i_id;
    room->RemoveInstance(b, true);
    EXPECT_EQ(ActiveOrder(*room), (std::vector<CInstance*>{a, c}));
    ExpectListIntact(room->active);
    EXPECT_EQ(FindInstanceById(id), nullptr);
    EXPECT_EQ(InstanceIdHash_Count(), 2);
    // The first removal took an instance from the middle. These two take the head and then the
    // sole remaining one, which must leave head and tail null and not pointing at freed memory.
    room->RemoveInstance(a, true);
    room->RemoveInstance(c, true);
    EXPECT_EQ(room->active.head, nullptr);
    EXPECT_EQ(room->active.tail, nullptr);
    EXPECT_EQ(room->active.count, 0);
}

// Guards the list choice: an instance deactivated during the pass is still in
// the active list; unlinking it from the deactivated list would corrupt both.
TEST_F(RoomInstancesTest, RemoveInstanceUnlinksFromTheListThatHoldsIt)
{
    CInstance* asleep = room->CreateInstanceAtDepth(0, 0, 0, 0);
    CInstance* pending = room->CreateInstanceAtDepth(0, 0, 1, 0);
    CInstance* awake = room->CreateInstanceAtDepth(0, 0, 2, 0);
    // Instance_SetDeactivated marks the instance, and ApplyActivationChanges moves it between
    // lists. After both calls asleep is in the deactivated list, while pending below carries the
    // mark but has not moved.
    asleep->Instance_SetDeactivated(true);
    room->ApplyActivationChanges();
    pending->Instance_SetDeactivated(true);  // not applied yet
    room->RemoveInstance(pending, true);
    EXPECT_EQ(ActiveOrder(*room), (std::vector<CInstance*>{awake}));
    EXPECT_EQ(DeactivatedOrder(*room), (std::vector<CInstance*>{asleep}));
    ExpectListIntact(room->active);
    ExpectListIntact(room->deactivated);
    room->RemoveInstance(asleep, true);
    EXPECT_EQ(room->deactivated.count, 0);
    EXPECT_EQ(room->deactivated.head, nullptr);
}

// Guards carried-over instances: taking one out of the room it leaves must
// neither delete it nor lose its object.
TEST_F(RoomInstancesTest, RemoveInstanceKeepObjectLeavesTheInstanceAlive)
{
    CInstance* traveller = Loose(room->CreateInstanceAtDepth(0, 0, 0, 0));
    CInstance* other = room->CreateInstanceAtDepth(0, 0, 1, 0);
    room->RemoveInstanceKeepObject(traveller);
    EXPECT_EQ(ActiveOrder(*room), (std::vector<CInstance*>{other}));
    EXPECT_EQ(traveller->object, object0);
    // Reading i_id here depends on the instance having survived. The lookup by that id fails
    // because the removal also takes it out of the hash.
    EXPECT_EQ(FindInstanceById(traveller->i_id), nullptr);
    // Two instances of object 0 were created and one is left in the object's list: the traveller
    // keeps its pointer to the object but is no longer listed by it.
    EXPECT_EQ(ObjectListCount(object0), 1);
}

TEST_F(RoomInstancesTest, UnlinkInstanceNeverDeletesAndIgnoresStrangers)
{
    CInstance* a = Loose(room->CreateInstanceAtDepth(0, 0, 0, 0));
    CInstance* b = room->CreateInstanceAtDepth(0, 0, 1, 0);
    // Never entered into the room, so its links are null. Unlinking it must not be taken for
    // removing a sole element, which would empty the list; the count has to stay at 2.
    CInstance* stranger = Loose(new CInstance(0, 0, 100900, 0, true));
    room->UnlinkInstance(stranger);
    EXPECT_EQ(room->active.count, 2);
    room->UnlinkInstance(a);
    EXPECT_EQ(ActiveOrder(*room), (std::vector<CInstance*>{b}));
    EXPECT_EQ(room->active.count, 1);
    // Still in the hash: unlinking only takes it out of the list.
    EXPECT_EQ(FindInstanceById(a->i_id), a);
    // Taken out by hand, because tear-down deletes a and the hash would otherwise keep a pointer
    // to freed memory.
    InstanceIdHash_Remove(a);
}

// ---- destroyed instances and the tree boundary ------------------------------------------------

struct SweepCase {
    // How many instances are marked destroyed; three more are created to survive the sweep.
    int32_t destroyed;
    // Expected number of rebuilds, and also of tree deletions, since the tree is dropped once for
    // each rebuild.
    int64_t rebuilds;
};

class DestroyedSweepTest : public RoomInstancesTest, public testing::WithParamInterface<SweepCase> {};

// 250 pending deletions update the tree one by one; 251 drop it and rebuild once.
TEST_P(DestroyedSweepTest, SweepRemovesDestroyedInstancesAndRebuildsTheTreeAbove250)
{
    const int32_t n = GetParam().destroyed;
    // Depths cycle, so the three survivors sit between destroyed instances.
    for (int32_t k = 0; k < n + 3; ++k) {
        CInstance* i = room->CreateInstanceAtDepth(0, 0, k % 7, 0);
        if (k >= n) continue;
        // Destruction is staged by hand in three parts: the flag on the instance, its place in the
        // queue, and the pending count set after the loop. The sweep is expected to settle all
        // three.
        i->flags |= kInstDestroyed;
        InstanceQueue_AppendUnique(&DestroyedInstanceQueue, i);
    }
    PendingDeletionCount = n;
    // Creating the instances touches the tree too, so the counters restart here and what they show
    // afterwards is the work of the sweep.
    g_InstanceTreeStats = InstanceTreeStats{};
    room->RemoveDestroyedInstances();
    EXPECT_EQ(room->active.count, 3);
    ExpectListIntact(room->active);
    for (CInstance* i : ActiveOrder(*room)) EXPECT_EQ(i->flags & kInstDestroyed, 0u);
    EXPECT_EQ(InstanceIdHash_Count(), 3);
    EXPECT_EQ(DestroyedInstanceQueue.count, 0);
    EXPECT_EQ(PendingDeletionCount, 0);
    EXPECT_EQ(g_InstanceTreeStats.deletes, GetParam().rebuilds);
    EXPECT_EQ(g_InstanceTreeStats.rebuilds, GetParam().rebuilds);
    EXPECT_TRUE(InstanceTree_Exists());
}

INSTANTIATE_TEST_SUITE_P(Boundary, DestroyedSweepTest,
                         testing::Values(SweepCase{1, 0}, SweepCase{250, 0}, SweepCase{251, 1}));

TEST_F(RoomInstancesTest, SweepReachesDestroyedDeactivatedInstances)
{
    CInstance* asleep = room->CreateInstanceAtDepth(0, 0, 0, 0);
    CInstance* awake = room->CreateInstanceAtDepth(0, 0, 1, 0);
    asleep->Instance_SetDeactivated(true);
    room->ApplyActivationChanges();
    // This instance is flagged and counted but not put in DestroyedInstanceQueue, so the sweep has
    // to find it by walking the deactivated list.
    asleep->flags |= kInstDestroyed;
    PendingDeletionCount = 1;
    room->RemoveDestroyedInstances();
    EXPECT_EQ(room->deactivated.count, 0);
    EXPECT_EQ(ActiveOrder(*room), (std::vector<CInstance*>{awake}));
}

// The pending count is the gate for the sweep: while it is zero the lists are not searched, and a
// flag set without raising the count has no effect.
TEST_F(RoomInstancesTest, SweepWithNothingPendingRemovesNothing)
{
    CInstance* i = room->CreateInstanceAtDepth(0, 0, 0, 0);
    i->flags |= kInstDestroyed;  // flagged, but the count says nothing is pending
    room->RemoveDestroyedInstances();
    EXPECT_EQ(room->active.count, 1);
}

// ---- activation ---------------------------------------------------------------------------

TEST_F(RoomInstancesTest, ActivationChangesMoveInstancesBetweenTheLists)
{
    CInstance* a = room->CreateInstanceAtDepth(0, 0, 0, 0);
    CInstance* b = room->CreateInstanceAtDepth(0, 0, 5, 0);
    CInstance* c = room->CreateInstanceAtDepth(0, 0, 10, 0);
    // The marks are set in the order c, a, yet the deactivated list is expected as a, c, which is
    // ascending depth (0, then 10) and not the order of the requests.
    c->Instance_SetDeactivated(true);
    a->Instance_SetDeactivated(true);
    room->ApplyActivationChanges();
    EXPECT_EQ(ActiveOrder(*room), (std::vector<CInstance*>{b}));
    EXPECT_EQ(DeactivatedOrder(*room), (std::vector<CInstance*>{a, c}));
    ExpectListIntact(room->active);
    ExpectListIntact(room->deactivated);
    EXPECT_NE(a->flags & kInstInDeactivatedList, 0u);
    // Deactivated instances leave their object's own list, so one of three remains there, but they
    // stay in the id hash and can still be found by id.
    EXPECT_EQ(ObjectListCount(object0), 1);
    EXPECT_EQ(FindInstanceById(c->i_id), c);
    // The game layer's walks see the room's lists.
    EXPECT_EQ(Room_FirstActive(room.get()), b);
    EXPECT_EQ(Room_FirstDeactivated(room.get()), a);

    // Waking c puts it back by depth: 10 goes behind b's 5. Its in-list flag is cleared and object
    // 0 lists two instances again.
    c->Instance_SetDeactivated(false);
    room->ApplyActivationChanges();
    EXPECT_EQ(ActiveOrder(*room), (std::vector<CInstance*>{b, c}));
    EXPECT_EQ(DeactivatedOrder(*room), (std::vector<CInstance*>{a}));
    EXPECT_EQ(c->flags & kInstInDeactivatedList, 0u);
    EXPECT_EQ(ObjectListCount(object0), 2);
}

// ---- the id hash --------------------------------------------------------------------------

// Guards removal by id: with two instances of one id, removing the second
// must not drop the first one's entry and leave the second's behind.
TEST_F(RoomInstancesTest, IdHashRemovesTheGivenInstanceAmongEqualIds)
{
    CInstance* first = Loose(new CInstance(0, 0, 100700, 0, false));
    CInstance* second = Loose(new CInstance(0, 0, 100700, 0, false));
    InstanceIdHash_Add(first);
    InstanceIdHash_Add(second);
    InstanceIdHash_Remove(second);
    EXPECT_EQ(FindInstanceById(100700), first);
    EXPECT_EQ(InstanceIdHash_Count(), 1);
    // Added again so that the other direction is tried: now the entry that went in first is
    // removed and the later one must be what the lookup finds.
    InstanceIdHash_Add(second);
    InstanceIdHash_Remove(first);
    EXPECT_EQ(FindInstanceById(100700), second);
    InstanceIdHash_Remove(first);  // no longer held: nothing changes
    EXPECT_EQ(InstanceIdHash_Count(), 1);
    InstanceIdHash_Remove(second);
    EXPECT_EQ(InstanceIdHash_Count(), 0);
}

// ---- clean-up and teardown ------------------------------------------------------------------

TEST_F(RoomInstancesTest, GameEndCleansUpOnlyPersistentInstances)
{
    // Both instances share the object and thus the event, so the persistent flag alone decides
    // which of them Probe hears from.
    CleanUpEvent(object0);
    CInstance* keep = room->CreateInstanceAtDepth(0, 0, 0, 0);
    keep->flags |= kInstPersistent;
    room->CreateInstanceAtDepth(0, 0, 1, 0);
    SetCurrentRoom(room.get());
    room->CleanUpInstances();
    EXPECT_EQ(g_cleanedUp, (std::vector<CInstance*>{keep}));
}

struct ClearCase {
    bool version2;
    bool expectCleanUp;
};

class ClearCleanUpTest : public RoomInstancesTest, public testing::WithParamInterface<ClearCase> {};

// Teardown cleans up the live, non-persistent instances of version-2 games;
// destroyed, deactivated and persistent ones are skipped.
TEST_P(ClearCleanUpTest, ClearCleansUpLiveNonPersistentInstances)
{
    // Set after SetUp, since the flag is read when the room is cleared; ResetRoomGlobals puts it
    // back to false.
    GameVersion2Flag = GetParam().version2;
    CleanUpEvent(object0);
    CInstance* plain = room->CreateInstanceAtDepth(0, 0, 0, 0);
    room->CreateInstanceAtDepth(0, 0, 1, 0)->flags |= kInstPersistent;
    room->CreateInstanceAtDepth(0, 0, 2, 0)->flags |= kInstDestroyed;
    // The change is not applied, so this instance is still in the active list when Clear runs. It
    // must be skipped because of its mark, not because of the list it is in.
    room->CreateInstanceAtDepth(0, 0, 3, 0)->Instance_SetDeactivated(true);
    room->Clear();
    if (GetParam().expectCleanUp) EXPECT_EQ(g_cleanedUp, (std::vector<CInstance*>{plain}));
    else EXPECT_TRUE(g_cleanedUp.empty());
    EXPECT_EQ(room->active.count, 0);
    EXPECT_EQ(InstanceIdHash_Count(), 0);
    EXPECT_EQ(g_RunState.currentRoom, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Formats, ClearCleanUpTest, testing::Values(ClearCase{true, true}, ClearCase{false, false}));

TEST_F(RoomInstancesTest, ClearLetsCarriedOverInstancesTravelOn)
{
    // Loose, because Clear must not delete an instance waiting in CarriedOverInstances; tear-down
    // does it instead.
    CInstance* traveller = Loose(room->CreateInstanceAtDepth(0, 0, 0, 0));
    traveller->flags |= kInstPersistent;
    room->CreateInstanceAtDepth(0, 0, 1, 0);
    InstanceQueue_AppendUnique(&CarriedOverInstances, traveller);
    room->Clear();
    EXPECT_EQ(room->active.count, 0);
    EXPECT_EQ(traveller->object, object0);
    // Before the call this link led to the instance at depth 1, which Clear removed. Left in
    // place, it would dangle when the traveller is added to its next room.
    EXPECT_EQ(traveller->roomNext, nullptr);
    EXPECT_EQ(InstanceIdHash_Count(), 0);
}

TEST_F(RoomInstancesTest, ResetDeletesBothListsAndRebuildsTheTree)
{
    room->CreateInstanceAtDepth(0, 0, 0, 0);
    room->CreateInstanceAtDepth(0, 0, 1, 0)->Instance_SetDeactivated(true);
    room->ApplyActivationChanges();
    // Filled by hand, as no room data was entered here; it shows that Reset empties the start ids
    // along with the lists.
    room->startInstanceIds = {1, 2};
    room->Reset();
    EXPECT_EQ(room->active.count, 0);
    EXPECT_EQ(room->deactivated.count, 0);
    EXPECT_EQ(room->deactivated.head, nullptr);
    EXPECT_TRUE(room->startInstanceIds.empty());
    EXPECT_EQ(InstanceIdHash_Count(), 0);
    EXPECT_EQ(g_InstanceTreeStats.rebuilds, 1);
}

TEST_F(RoomInstancesTest, ScrollBackgroundsMovesEverySlotVisibleOrNot)
{
    // Two steps are taken below: slot 0 goes from 0 to 2 × 2 = 4 across and 2 × -1.5 = -3 down,
    // and slot 7 from 10 to 10 + 2 × 0.5 = 11. Neither slot is made visible first.
    room->backgrounds[0].speedHorizontal = 2.0f;
    room->backgrounds[0].speedVertical = -1.5f;
    room->backgrounds[7].x = 10.0f;
    room->backgrounds[7].speedHorizontal = 0.5f;
    room->ScrollBackgrounds();
    room->ScrollBackgrounds();
    EXPECT_EQ(room->backgrounds[0].x, 4.0f);
    EXPECT_EQ(room->backgrounds[0].y, -3.0f);
    EXPECT_EQ(room->backgrounds[7].x, 11.0f);
}

// ---- entering a room written as data -----------------------------------------------------------

class RoomEntryTest : public DataFileTest {
protected:
    // Live instances go before the room table and the object definitions they refer to. The base
    // class comes last, because loaded rooms hold pointers into the data file it manages.
    void TearDown() override
    {
        running.reset();
        for (CInstance* i : loose) delete i;
        Room_Free();
        CodeMain_Shutdown();
        Objects_Free();
        ResetRoomGlobals();
        DataFileTest::TearDown();
    }
    // Objects 0 and 1 (depth -5); room 0 holds the given instance records.
    void LoadRoom(std::vector<kvtool::RoomInstanceSpec> instances)
    {
        kvtool::DataFileWriter w;
        kvtool::ObjectSpec a;
        a.name = "obj_a";
        kvtool::ObjectSpec b;
        b.name = "obj_b";
        b.depth = -5;
        kvtool::SetObjectsChunk(w, {a, b});
        kvtool::RoomSpec r;
        r.name = "rm_entry";
        r.instances = std::move(instances);
        kvtool::AddRoomsChunk(w, {r});
        Load(Build(w));
        std::string out, err;
        ASSERT_TRUE(ScanAndWalk(&out, &err)) << out << err;
        // The room deletes what it lets go of: no collector runs in this test.
        RootObjectContainer = nullptr;
        ASSERT_NE(Room_Data(0), nullptr);
    }
    // The table's room stays a definition. The running room is a separate object filled from it,
    // and the copy is what turns instance records into live instances.
    void Enter()
    {
        running = std::make_unique<CRoom>();
        running->CopyFrom(Room_Data(0), false, true);
    }
    // Fields not named here keep the defaults of the spec, so a test sets just the ones it checks.
    static kvtool::RoomInstanceSpec At(int32_t x, int32_t y, int32_t object, int32_t id)
    {
        kvtool::RoomInstanceSpec s;
        s.x = x;
        s.y = y;
        s.objectIndex = object;
        s.id = id;
        return s;
    }
    std::unique_ptr<CRoom> running;
    std::vector<CInstance*> loose;
};

TEST_F(RoomEntryTest, EnteringARoomCreatesItsInstancesWithTheirIds)
{
    auto first = At(10, 20, 0, 100010);
    // The top byte is the alpha and the lower three are the blend colour: 0x80 is 128, giving 128
    // / 255 or about 0.502, and 0xFF0000 is left for the blend.
    first.colour = 0x80FF0000u;
    auto skipped = At(0, 0, -1, 100011);  // negative object: nothing made
    auto second = At(30, 40, 1, 100012);
    second.xScale = 2.0f;
    second.angle = 90.0f;
    LoadRoom({first, skipped, second});
    Enter();

    // The start ids follow the order of the records, not depth, and the record that made nothing
    // leaves no id behind.
    EXPECT_EQ(running->startInstanceIds, (std::vector<int32_t>{100010, 100012}));
    ASSERT_EQ(running->active.count, 2);
    CInstance* a = FindInstanceById(100010);
    CInstance* b = FindInstanceById(100012);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(FindInstanceById(100011), nullptr);
    // Object 1's depth -5 puts its instance first.
    EXPECT_EQ(running->active.head, b);
    EXPECT_EQ(running->active.tail, a);
    EXPECT_EQ(a->i_x, 10.0f);
    EXPECT_EQ(a->i_y, 20.0f);
    EXPECT_EQ(a->i_objindex, 0);
    EXPECT_EQ(a->i_imageblend, 0xFF0000u);
    EXPECT_FLOAT_EQ(a->i_imagealpha, 128.0f / 255.0f);
    EXPECT_EQ(a->flags & kInstPlainDrawing, 0u);
    EXPECT_EQ(b->i_imagescalex, 2.0f);
    EXPECT_EQ(b->i_imageangle, 90.0f);
    EXPECT_EQ(b->i_objindex, 1);
    EXPECT_EQ(Room_FirstActive(running.get()), b);
}

// A persistent instance brought from the previous room keeps its id: the
// room's own definition with that id makes no second instance.
TEST_F(RoomEntryTest, CarriedOverIdIsNotCreatedAgain)
{
    LoadRoom({At(0, 0, 0, 100010), At(0, 0, 0, 100012)});
    // Waits in the carried-over queue without being in a room or in the hash. The failed lookup at
    // the end therefore shows that the room did not make an instance of its own under this id.
    CInstance* traveller = new CInstance(0, 0, 100010, 0, true);
    loose.push_back(traveller);
    InstanceQueue_AppendUnique(&CarriedOverInstances, traveller);
    Enter();
    EXPECT_EQ(running->startInstanceIds, (std::vector<int32_t>{100012}));
    EXPECT_EQ(running->active.count, 1);
    EXPECT_EQ(FindInstanceById(100010), nullptr);
}

// room_assign and room_duplicate copy definitions: no live instance may
// appear in a room that is not running.
TEST_F(RoomEntryTest, AssignedAndDuplicatedRoomsHoldNoLiveInstances)
{
    LoadRoom({At(0, 0, 0, 100010)});
    const int32_t added = Room_Add();
    ASSERT_TRUE(Room_Assign(added, 0));
    const int32_t duplicate = Room_Duplicate(0);
    EXPECT_EQ(Room_Data(added)->active.count, 0);
    EXPECT_EQ(Room_Data(duplicate)->active.count, 0);
    // The hash is shared by all rooms, so a count of zero rules out a live instance made by either
    // kind of copy.
    EXPECT_EQ(InstanceIdHash_Count(), 0);
    // Entering the assigned room makes the instance once.
    running = std::make_unique<CRoom>();
    running->CopyFrom(Room_Data(added), false, true);
    EXPECT_EQ(running->active.count, 1);
    EXPECT_EQ(InstanceIdHash_Count(), 1);
}

}  // namespace
