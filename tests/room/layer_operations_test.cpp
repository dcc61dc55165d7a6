// Layer and element operations on a running room: element order, automatic
// layers by depth, depth changes, removal and destruction, room start.
#include <gtest/gtest.h>

#include <vector>

#include "core/object_table.h"
#include "game/header_flags.h"
#include "game/instance.h"
#include "room/layer_operations.h"
#include "room/layer_pools.h"
#include "room/room.h"
#include "room/tilemap.h"
#include "sequence/sequence_instance.h"
#include "sequence/sequence_tables.h"

namespace {

// Builds rooms by hand, without a data file, and checks the operations that keep layers, elements
// and instances in agreement. Tests create layers directly or let an instance's depth create them,
// then read the outcome from both sides: the layer's element list, and the layer id and flags of
// the instance. The fixture owns the instances and replaces the service that destroys them with
// one that records their ids here. Ids are looked up in global tables and most operations depend
// on the version flag, so SetUp and TearDown reset both.
std::vector<int32_t> g_destroyedInstancesOf;

// `room` plays the running room. `definition` is the stored room that a room start copies from;
// the tests that need no copy leave it empty.
class LayerOperationsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ObjectTable_Reset();
        // Without this flag AttachInstanceToLayer leaves instances off the layers.
        GameVersion2Flag = true;
        g_destroyedInstancesOf.clear();
        // Only records the id. The instance survives, so a test can still inspect its flags and
        // layer id after its layer is destroyed.
        g_LayerInstanceServices.destroyInstancesOf = [](int32_t id) { g_destroyedInstancesOf.push_back(id); };
    }
    void TearDown() override
    {
        // Layers are freed while the instances still exist, because instance elements point at
        // them.
        FreeRoomLayers(&room);
        FreeRoomLayers(&definition);
        room.active = RoomList<CInstance>{};  // the instances are this fixture's
        for (CInstance* i : instances_) {
            // Taken out of the hash before the delete: the id is read from the instance, and the
            // hash would otherwise keep a pointer to freed memory.
            InstanceIdHash_Remove(i->i_id);
            delete i;
        }
        g_LayerInstanceServices = LayerInstanceServices{};
        GameVersion2Flag = false;
        ObjectTable_Reset();
    }
    // Enters the instance in the id hash, through which the room code finds it, and leaves
    // ownership with the fixture. Being in the hash does not put it in the room; that takes
    // inActiveList.
    CInstance* Make(int32_t id, float depth, bool inActiveList = false)
    {
        auto* i = new CInstance(0.0f, 0.0f, id, -1, false);
        i->depth = depth;
        InstanceIdHash_Insert(i);
        instances_.push_back(i);
        // Appends at the tail by hand, so the active list keeps the order of the Make calls. An
        // empty list has no tail, and the instance then becomes the head too.
        if (inActiveList) {
            i->roomPrev = room.active.tail;
            if (room.active.tail) room.active.tail->roomNext = i;
            else room.active.head = i;
            room.active.tail = i;
            ++room.active.count;
        }
        return i;
    }
    // Element types from head to tail, which is the order that the placing rules are about.
    static std::vector<int32_t> Types(const RoomLayer* l)
    {
        std::vector<int32_t> out;
        for (LayerElement* e = l->elements.head; e; e = e->next) out.push_back(e->type);
        return out;
    }
    // One entry for each layer from head to tail, so two layers of equal depth show up twice.
    std::vector<int32_t> Depths() const
    {
        std::vector<int32_t> out;
        for (RoomLayer* l = room.layers.head; l; l = l->next) out.push_back(l->depth);
        return out;
    }
    CRoom room;
    CRoom definition;
    std::vector<CInstance*> instances_;
};

TEST_F(LayerOperationsTest, ActiveInstancesThenOtherElementsNewestFirst)
{
    RoomLayer* l = CreateNamedLayer(&room, 0, "L");
    // Each active instance goes to the very front, while other elements go in directly behind the
    // instances. The tile, added after the sprite, therefore lands between the instances and the
    // sprite.
    AddInstanceToLayer(&room, l, Make(100001, 0));
    AddInstanceToLayer(&room, l, Make(100002, 0));
    AddElementToLayer(&room, l, ElementPool_Take<SpriteElement>(), true);
    AddElementToLayer(&room, l, ElementPool_Take<TileElement>(), true);
    EXPECT_EQ(Types(l), (std::vector<int32_t>{kElementInstance, kElementInstance, kElementTile, kElementSprite}));
    EXPECT_EQ(l->elements.count, 4);
}

TEST_F(LayerOperationsTest, DeactivatedInstanceElementSitsAtTheTailUntilActivated)
{
    RoomLayer* l = CreateNamedLayer(&room, 0, "L");
    CInstance* sleeper = Make(100001, 0);
    // Set before the element is added, since the flags decide where it goes.
    sleeper->flags |= kInstDeactivated | kInstInDeactivatedList;
    AddInstanceToLayer(&room, l, sleeper);
    AddInstanceToLayer(&room, l, Make(100002, 0));
    AddElementToLayer(&room, l, ElementPool_Take<SpriteElement>(), true);
    // The order is now 100002, sprite, 100001: even an element added later goes in ahead of the
    // sleeper. The layer motion stops its walk at a deactivated instance, so one further forward
    // would keep the elements behind it from animating.
    EXPECT_EQ(l->elements.tail, FindInstanceElement(&room, 100001));
    sleeper->flags &= ~(kInstDeactivated | kInstInDeactivatedList);
    // Changing the flags moves nothing by itself; the element has to be placed again, and as an
    // active one it goes to the head.
    LayerElement_PlaceInstance(&room, sleeper);
    EXPECT_EQ(l->elements.head, FindInstanceElement(&room, 100001));
    EXPECT_EQ(l->elements.count, 3);
}

TEST_F(LayerOperationsTest, InstancesJoinTheAutomaticLayerOfTheirTruncatedDepth)
{
    CreateNamedLayer(&room, 50, "a");
    RoomLayer* named = CreateNamedLayer(&room, 100, "named");
    CreateNamedLayer(&room, 150, "c");
    // A named layer of exactly this depth exists, yet it is not used: instances that come by depth
    // only join automatic layers.
    CInstance* first = Make(100001, 100.0f);
    AttachInstanceToLayer(&room, first);
    RoomLayer* automatic = FindLayerById(&room, first->layerId);
    ASSERT_NE(automatic, nullptr);
    EXPECT_NE(automatic, named);
    EXPECT_EQ(automatic->automatic, 1);
    EXPECT_EQ(automatic->name, nullptr);
    EXPECT_EQ(automatic->prev, named);  // after every layer of depth 100 or lower
    CInstance* second = Make(100002, 100.7f);
    AttachInstanceToLayer(&room, second);
    EXPECT_EQ(second->layerId, automatic->id);
    // The truncated value is written back to the instance, so 100.7 reads as 100 afterwards.
    EXPECT_EQ(second->depth, 100.0f);
    CInstance* negative = Make(100003, -5.5f);
    AttachInstanceToLayer(&room, negative);
    // Truncation goes toward zero: -5.5 gives -5, where rounding down would give -6.
    EXPECT_EQ(FindLayerById(&room, negative->layerId)->depth, -5);
    EXPECT_EQ(Depths(), (std::vector<int32_t>{-5, 50, 100, 100, 150}));
}

TEST_F(LayerOperationsTest, OlderFormatGamesPutNoInstanceOnALayer)
{
    GameVersion2Flag = false;
    CInstance* i = Make(100001, 10.0f);
    AttachInstanceToLayer(&room, i);
    EXPECT_EQ(room.layers.count, 0);
    EXPECT_EQ(i->flags & kInstOnLayer, 0u);
}

TEST_F(LayerOperationsTest, DepthChangesMoveTheLayerMergeOrMoveTheInstance)
{
    CInstance* i = Make(100001, 100.0f);
    AttachInstanceToLayer(&room, i);
    RoomLayer* own = FindLayerById(&room, i->layerId);
    // Kept as a number because the layer itself is gone after the merge below.
    const int32_t ownId = own->id;

    // A change of 10 with nothing else on the layer keeps the layer and its id and alters only its
    // depth.
    i->depth = 110.0f;  // alone and near: the layer itself moves
    UpdateInstanceLayerDepth(&room, i);
    EXPECT_EQ(i->layerId, ownId);
    EXPECT_EQ(own->depth, 110);

    CInstance* other = Make(100002, 120.0f);
    AttachInstanceToLayer(&room, other);
    RoomLayer* target = FindLayerById(&room, other->layerId);
    i->depth = 120.0f;  // an automatic layer of that depth exists: merged
    UpdateInstanceLayerDepth(&room, i);
    // The merge empties the layer the instance came from, and that layer is removed with it.
    EXPECT_EQ(FindLayerById(&room, ownId), nullptr);
    EXPECT_EQ(i->layerId, target->id);
    EXPECT_EQ(target->elements.count, 2);
    EXPECT_EQ(FindInstanceElement(&room, 100001)->layer, target);

    // The instance now shares its layer with `other`, so moving the layer would drag that one
    // along. It stays at 120 with one element and a new layer is made for the instance.
    i->depth = 150.0f;  // far: the instance moves to the automatic layer of 150
    UpdateInstanceLayerDepth(&room, i);
    RoomLayer* far = FindLayerById(&room, i->layerId);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->depth, 150);
    EXPECT_EQ(target->elements.count, 1);
    EXPECT_EQ(Depths(), (std::vector<int32_t>{120, 150}));
}

// The count of animating elements (backgrounds, sprites, tilemaps) that lets
// the layer motion pass over a layer of instances, and the count of instance
// elements that lets the room draw know a layer of instances alone, stay true
// through adding, removing, re-placing and merging.
TEST_F(LayerOperationsTest, ElementCountsFollowTheList)
{
    // Walks the list and counts afresh, then holds both the stored counters and the recount to the
    // expected numbers. A counter that drifts from the list fails even if the list is right.
    const auto expectCounts = [](const RoomLayer* l, int32_t animated, int32_t instances) {
        int32_t a = 0, n = 0;
        for (const LayerElement* e = l->elements.head; e; e = e->next) {
            a += LayerElement_Animates(e->type);
            n += e->type == kElementInstance;
        }
        EXPECT_EQ(l->elements.animated, animated);
        EXPECT_EQ(l->elements.instances, instances);
        EXPECT_EQ(a, animated);
        EXPECT_EQ(n, instances);
    };
    RoomLayer* l = CreateNamedLayer(&room, 0, "L");
    CInstance* sleeper = Make(100001, 0);
    AddInstanceToLayer(&room, l, sleeper);
    expectCounts(l, 0, 1);
    AddElementToLayer(&room, l, ElementPool_Take<SpriteElement>(), true);
    AddElementToLayer(&room, l, ElementPool_Take<TileElement>(), true);
    const int32_t background = AddElementToLayer(&room, l, ElementPool_Take<BackgroundElement>(), true);
    // The tile does not count as animating, so sprite and background make 2.
    expectCounts(l, 2, 1);
    RemoveElementById(&room, background, false, false);
    expectCounts(l, 1, 1);
    sleeper->flags |= kInstDeactivated | kInstInDeactivatedList;
    // Placing takes the element off the list and links it again; the counters must come out even.
    LayerElement_PlaceInstance(&room, sleeper);
    expectCounts(l, 1, 1);
    RemoveInstanceFromLayer(&room, sleeper);
    expectCounts(l, 1, 0);

    // An automatic layer of one instance merged into another's.
    CInstance* i = Make(100002, 100.0f);
    AttachInstanceToLayer(&room, i);
    CInstance* other = Make(100003, 120.0f);
    AttachInstanceToLayer(&room, other);
    RoomLayer* target = FindLayerById(&room, other->layerId);
    expectCounts(target, 0, 1);
    // Gives the target an animating element beforehand, so the merge is seen to keep that count
    // while adding to the instances.
    AddElementToLayer(&room, target, ElementPool_Take<BackgroundElement>(), true);
    i->depth = 120.0f;
    UpdateInstanceLayerDepth(&room, i);
    ASSERT_EQ(FindLayerById(&room, i->layerId), target);
    EXPECT_EQ(target->elements.count, 3);
    expectCounts(target, 1, 2);
    // A whole automatic layer moved to the depth of another joins it.
    CInstance* j = Make(100004, 110.0f);
    AttachInstanceToLayer(&room, j);
    // The layer passed in does not survive the merge, so the result is looked up afresh through
    // the instance's layer id.
    MoveLayerToDepth(&room, FindLayerById(&room, j->layerId), 120, true);
    ASSERT_EQ(FindLayerById(&room, j->layerId), target);
    expectCounts(target, 1, 3);
}

TEST_F(LayerOperationsTest, EmptiedAutomaticLayerGoesOnlyWhenAsked)
{
    RoomLayer* a = CreateAutoLayer(&room, 7);
    const int32_t aId = a->id;
    const int32_t e1 = AddElementToLayer(&room, a, ElementPool_Take<BackgroundElement>(), true);
    // The third argument decides whether an automatic layer that this removal empties goes too.
    // With false it stays, empty and still found by its id.
    RemoveElementById(&room, e1, false, false);
    EXPECT_EQ(FindLayerById(&room, aId), a);
    const int32_t e2 = AddElementToLayer(&room, a, ElementPool_Take<BackgroundElement>(), true);
    RemoveElementById(&room, e2, true, false);
    EXPECT_EQ(FindLayerById(&room, aId), nullptr);
    EXPECT_EQ(room.layers.count, 0);
}

TEST_F(LayerOperationsTest, DestroyingALayerDestroysItsInstancesAndRetiresItsId)
{
    RoomLayer* l = CreateNamedLayer(&room, 0, "L");
    // Read now, because the layer is gone after DestroyLayerById.
    const int32_t id = l->id;
    CInstance* a = Make(100001, 0);
    CInstance* b = Make(100002, 0);
    AddInstanceToLayer(&room, l, a);
    AddInstanceToLayer(&room, l, b);
    AddElementToLayer(&room, l, ElementPool_Take<SpriteElement>(), true);
    DestroyLayerById(&room, id);
    // Instances are reported in list order, and the one added last stands first. The sprite
    // element causes no report.
    EXPECT_EQ(g_destroyedInstancesOf, (std::vector<int32_t>{100002, 100001}));
    EXPECT_EQ(FindLayerById(&room, id), nullptr);
    EXPECT_EQ(a->flags & kInstOnLayer, 0u);
    EXPECT_EQ(a->layerId, -1);
    EXPECT_EQ(FindInstanceElement(&room, 100001), nullptr);
    // A new layer gets a higher id, so an id that a game still holds for the destroyed layer
    // cannot come to mean another one.
    EXPECT_GT(CreateNamedLayer(&room, 0, "next")->id, id);
}

TEST_F(LayerOperationsTest, ConsoleReportsDuplicatesAndForeignLayers)
{
    RoomLayer* l = CreateNamedLayer(&room, 0, "L");
    RoomLayer* other = CreateNamedLayer(&room, 1, "M");
    CInstance* i = Make(100001, 0);
    AddInstanceToLayer(&room, l, i);
    testing::internal::CaptureStdout();
    // The flag alone is cleared and the element stays registered, so the add gets past the flag
    // and must find the duplicate by the element.
    i->flags &= ~kInstOnLayer;  // as if it had lost its layer without its element
    AddInstanceToLayer(&room, other, i);
    // Restored, so that the instance again counts as being on a layer and the removal from the
    // wrong one is what gets reported.
    i->flags |= kInstOnLayer;
    RemoveInstanceElement(&room, other, i);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Attempting to add instance 100001 multiple times to a layer\n"), std::string::npos);
    char expected[128];
    std::snprintf(expected, sizeof expected, "Layer system integrity compromised, instance 100001 not on layer %d\n",
                  other->id);
    EXPECT_NE(out.find(expected), std::string::npos);
    // Both calls only report: the element stays on the first layer and nothing reaches the other.
    EXPECT_EQ(l->elements.count, 1);
    EXPECT_EQ(other->elements.count, 0);
}

TEST_F(LayerOperationsTest, ALiveSequenceElementPlaysAnInstanceUntilItIsRemoved)
{
    RoomLayer* l = CreateNamedLayer(&room, 0, "L");
    auto* s = ElementPool_Take<SequenceElement>();
    s->sequenceIndex = 3;  // names no sequence: the speed scale stays 1
    s->headPosition = 2.5f;
    // Set to something other than 1, so the check below shows that the playing instance does not
    // take its scale from here.
    s->speedScale = 4.0f;
    // Adding with true makes the element live, and going live is what starts the sequence
    // instance.
    AddElementToLayer(&room, l, s, true);
    EXPECT_EQ(s->live, 1);
    EXPECT_EQ(room.sequenceElementIds.Count(), 1);
    CSequenceInstance* playing = Sequence_FindInstance(s->sequenceInstanceId);
    ASSERT_NE(playing, nullptr);
    EXPECT_EQ(playing->sequence, 3);
    EXPECT_EQ(playing->headPosition, 2.5f);
    EXPECT_EQ(playing->speedScale, 1.0f);
    // Copied out because the element must not be read after its removal.
    const int32_t id = s->sequenceInstanceId;
    RemoveElement(&room, l, s, false);
    EXPECT_EQ(Sequence_FindInstance(id), nullptr);
    EXPECT_EQ(room.sequenceElementIds.Count(), 0);
    Sequences_FreeAll();
}

TEST_F(LayerOperationsTest, RoomStartAttachesDefinitionElementsAndLooseInstances)
{
    RoomLayer* d = CreateNamedLayer(&definition, 10, "Instances");
    auto* stored = ElementPool_Take<InstanceElement>();
    // A stored element names its instance by id only; the pointer is filled in when the running
    // room attaches its instances.
    stored->instanceId = 100005;
    AddElementToLayer(&definition, d, stored, false);
    auto* tiles = ElementPool_Take<TilemapElement>();
    AddElementToLayer(&definition, d, tiles, false);
    TilemapElement_Resize(tiles, 2, 2);

    // The copy comes before the attaching, as an instance looks for the copied element that
    // carries its id.
    BuildRoomLayers(&room, &definition);
    CInstance* placed = Make(100005, 0.0f, true);
    // No stored element names this id, so the instance is placed by its depth of 33 on an
    // automatic layer.
    CInstance* loose = Make(100006, 33.0f, true);
    AttachAllInstancesToLayers(&room);

    InstanceElement* e = FindInstanceElement(&room, 100005);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->id, stored->id);
    EXPECT_EQ(e->instance, placed);
    EXPECT_EQ(e->live, 1);
    // The stored element decides here and the instance's depth of 0 does not: the layer is the one
    // of depth 10, under the same id as in the definition.
    EXPECT_EQ(placed->layerId, d->id);
    EXPECT_EQ(FindLayerById(&room, loose->layerId)->depth, 33);
    EXPECT_EQ(FindLayerById(&room, loose->layerId)->automatic, 1);
    EXPECT_EQ(FindElementById(&room, tiles->id)->live, 1);
    EXPECT_EQ(stored->live, 0);  // the definition's elements never live

    // Cuts the links between instances and elements without freeing the elements, which is why `e`
    // can still be read.
    ReleaseLayerElements(&room);
    EXPECT_EQ(placed->flags & kInstOnLayer, 0u);
    EXPECT_EQ(e->instance, nullptr);
    EXPECT_EQ(e->live, 0);
}

// Instances are attached in the id hash's bucket order (id AND 511), not in
// the order of the room's lists; each attached element goes in front of the
// instance elements already there, so the layer lists them in reverse.
TEST_F(LayerOperationsTest, RoomStartPlacesInstancesInIdHashBucketOrder)
{
    // Room list order 100513, 100001, 100512; buckets 161, 161, 160.
    Make(100513, 5.0f, true);
    Make(100001, 5.0f, true);
    Make(100512, 5.0f, true);
    // Its bucket is 162, so the walk over the hash does meet it; it has to be left out because it
    // is not in the room.
    CInstance* stray = Make(100002, 5.0f);  // in the hash, in no list of this room
    // Bucket 160 comes first and attaches 100512. Bucket 161 then gives 100513 and 100001 in the
    // order they were inserted, each put in front of the last.
    AttachAllInstancesToLayers(&room);
    ASSERT_NE(room.layers.head, nullptr);
    std::vector<int32_t> ids;
    for (LayerElement* e = room.layers.head->elements.head; e; e = e->next)
        ids.push_back(static_cast<InstanceElement*>(e)->instanceId);
    EXPECT_EQ(ids, (std::vector<int32_t>{100001, 100513, 100512}));  // room-list order gave 100512, 100001, 100513
    EXPECT_EQ(stray->flags & kInstOnLayer, 0u);
    ReleaseLayerElements(&room);
}

}  // namespace
