// The sequence, instance and curve tables: first free slot, doubling, lookups
// bounded by the capacity, removal, and what the collector then does.
#include <cstring>
#include <vector>

#include "sequence/eval_node.h"
#include "sequence_fixture.h"

namespace {

using SequenceTablesTest = SequenceTest;

// Slot numbers double as ids here. Capacity grows 1, 2, 4 as creations find no free slot, while a
// removal lowers the count and leaves the capacity alone.
TEST_F(SequenceTablesTest, CreationTakesTheFirstFreeSlotAndDoublesWhenFull)
{
    CSequence* a = Sequence_Create();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->id, 0);
    EXPECT_EQ(SequenceManager.sequenceCapacity, 1);
    CSequence* b = Sequence_Create();
    EXPECT_EQ(b->id, 1);
    EXPECT_EQ(SequenceManager.sequenceCapacity, 2);
    EXPECT_EQ(SequenceManager.sequenceCount, 2);
    // Emptying slot 0 while slot 1 stays in use leaves a hole. The next creation must fill it, so
    // c gets id 0 at capacity 2, and only d, finding both slots taken, forces the growth to 4 and
    // lands in slot 2.
    Sequence_Remove(a);
    EXPECT_EQ(SequenceManager.sequenceCount, 1);
    EXPECT_EQ(IntArray_Get(0), nullptr);
    CSequence* c = Sequence_Create();
    EXPECT_EQ(c->id, 0);
    EXPECT_EQ(SequenceManager.sequenceCapacity, 2);
    CSequence* d = Sequence_Create();
    EXPECT_EQ(d->id, 2);
    EXPECT_EQ(SequenceManager.sequenceCapacity, 4);
}

// IntArray_Get reads the sequence table, PtrArray_Get the instance table and ObjectArray_Get the
// curve table. One row of expectations per index checks all three against tables of different
// sizes.
TEST_F(SequenceTablesTest, LookupsAreBoundedByTheCapacityNotTheCount)
{
    Sequence_Create();
    Sequence_Create();
    Sequence_Create();  // capacity 4, count 3
    Sequence_CreateInstance();
    AnimCurve_Create();
    struct Case {
        int32_t index;
        bool sequence, instance, curve;
    };
    // Index 3 lies inside the sequence capacity of 4 but its slot is empty, whereas 4 is the first
    // index past the end; both must give null. The negative and huge values check that an index is
    // rejected before it is used to reach into the array.
    const Case cases[] = {
        {-1, false, false, false}, {0, true, true, true},       {1, true, false, false},
        {2, true, false, false},   {3, false, false, false},    {4, false, false, false},
        {1 << 30, false, false, false}, {INT32_MIN, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IntArray_Get(c.index) != nullptr, c.sequence) << c.index;
        EXPECT_EQ(PtrArray_Get(c.index) != nullptr, c.instance) << c.index;
        EXPECT_EQ(ObjectArray_Get(c.index) != nullptr, c.curve) << c.index;
    }
}

// Creations are interleaved so that a counter shared between the tables would show: i1 is the
// fourth object made, yet its id is 1.
TEST_F(SequenceTablesTest, EachTableHasItsOwnSlotsAndIds)
{
    CSequenceInstance* i0 = Sequence_CreateInstance();
    CAnimCurve* c0 = AnimCurve_Create();
    CAnimCurve* c1 = AnimCurve_Create();
    CSequenceInstance* i1 = Sequence_CreateInstance();
    EXPECT_EQ(i0->id, 0);
    EXPECT_EQ(i1->id, 1);
    EXPECT_EQ(c0->id, 0);
    EXPECT_EQ(c1->id, 1);
    EXPECT_EQ(PtrArray_Get(1), i1);
    EXPECT_EQ(ObjectArray_Get(1), c1);
    EXPECT_EQ(Sequence_FindInstance(1), i1);
    EXPECT_EQ(SequenceInstance_Id(i1), 1);
    EXPECT_EQ(SequenceInstance_Id(nullptr), -1);
    EXPECT_TRUE(AnimCurve_IsRegistered(c1));
    AnimCurve_Remove(c1);
    EXPECT_FALSE(AnimCurve_IsRegistered(c1));
    EXPECT_EQ(AnimCurveManager.count, 1);
    AnimCurve_Remove(c1);  // no longer there: nothing
    EXPECT_EQ(AnimCurveManager.count, 1);
}

// The sequence in slot 0 never gets a name, so each search has to pass over it, and neither an
// empty nor a null search text may match it. With two sequences called "walk" the lower slot wins,
// and the higher one is found once the lower is removed.
TEST_F(SequenceTablesTest, FindByNameMatchesExactlyInSlotOrder)
{
    CSequence* unnamed = Sequence_Create();
    CSequence* a = Sequence_Create();
    CSequence* b = Sequence_Create();
    a->name = Sequence_CopyText("walk");
    b->name = Sequence_CopyText("walk");
    EXPECT_EQ(Sequence_FindByName("walk"), a);
    EXPECT_EQ(Sequence_FindByName("Walk"), nullptr);
    EXPECT_EQ(Sequence_FindByName("wal"), nullptr);
    EXPECT_EQ(Sequence_FindByName(""), nullptr);
    EXPECT_EQ(Sequence_FindByName(nullptr), nullptr);
    Sequence_Remove(a);
    EXPECT_EQ(Sequence_FindByName("walk"), b);
    EXPECT_TRUE(Sequence_IsRegistered(unnamed));
    // Removal with a root container present leaves the object to the collector, and no collection
    // has run here, so a is still a valid pointer to ask about.
    EXPECT_FALSE(Sequence_IsRegistered(a));
    EXPECT_FALSE(Sequence_IsRegistered(nullptr));
}

TEST_F(SequenceTablesTest, TableObjectsLiveInTheRootContainerUntilTheyLeave)
{
    CSequence* s = Sequence_Create();
    CSequenceInstance* i = Sequence_CreateInstance();
    CAnimCurve* c = AnimCurve_Create();
    for (QvObjectBase* o : std::vector<QvObjectBase*>{s, i, c}) EXPECT_TRUE(root->objects->Contains(o));
    // The table index is read while the object certainly exists, because after the collection s
    // may no longer be dereferenced.
    const int32_t si = s->tableIndex;
    GC_Collect(0);
    EXPECT_TRUE(Alive(s, si));
    Sequence_Remove(s);
    EXPECT_FALSE(root->objects->Contains(s));
    GC_Collect(0);
    EXPECT_FALSE(Alive(s, si));
    // Clear has to take the remaining objects out of the root container as well as drop the
    // arrays; otherwise the container would go on holding them. No collection follows before the
    // Contains checks.
    SequenceManager.Clear();
    AnimCurveManager.Clear();
    EXPECT_EQ(SequenceManager.instanceCapacity, 0);
    EXPECT_EQ(AnimCurveManager.curves, nullptr);
    EXPECT_FALSE(root->objects->Contains(i));
    EXPECT_FALSE(root->objects->Contains(c));
}

TEST_F(SequenceTablesTest, WithoutTheCollectorRemovalDeletesAtOnce)
{
    // With no root container there is nothing to hand the object over to, so removal deletes it
    // directly. Both pointers dangle afterwards, which is why the checks go through the saved
    // object table indices.
    RootObjectContainer = nullptr;
    CSequence* s = Sequence_Create();
    CAnimCurve* c = AnimCurve_Create();
    const int32_t si = s->tableIndex, ci = c->tableIndex;
    Sequence_Remove(s);
    AnimCurve_Remove(c);
    EXPECT_EQ(ObjectTable_Get(si), nullptr);
    EXPECT_EQ(ObjectTable_Get(ci), nullptr);
    // The container is put back for whatever runs after this test. The checks above are EXPECT,
    // which do not leave the function on failure, so this line is still reached.
    RootObjectContainer = root;
}

TEST_F(SequenceTablesTest, StartingAnInstanceTakesTheSpeedOnlyFromAnExistingSequence)
{
    Sequence_Create();
    CSequenceInstance* i = Sequence_CreateInstance();
    EXPECT_EQ(i->sequence, -1);
    EXPECT_EQ(i->headDirection, 1.0f);
    EXPECT_EQ(i->elementID, -1);
    SequenceInstance_Start(i, 0, 4.5f, 2.0f);
    EXPECT_EQ(i->sequence, 0);
    EXPECT_EQ(i->headPosition, 4.5f);
    EXPECT_EQ(i->speedScale, 2.0f);
    // No sequence has id 7. The instance still takes the index and the head position, but the
    // speed of 3.0 is ignored and the earlier 2.0 stays.
    SequenceInstance_Start(i, 7, 1.0f, 3.0f);
    EXPECT_EQ(i->sequence, 7);
    EXPECT_EQ(i->headPosition, 1.0f);
    EXPECT_EQ(i->speedScale, 2.0f);
}

// The key stores a curve id, not a pointer, so the collector can keep the curve only by resolving
// that id through the curve table. The chain runs from the rooted sequence through track, keyframe
// and key to the curve, then on to its channel and point.
TEST_F(SequenceTablesTest, ATableCurveHeldOnlyThroughARealKeySurvivesACollection)
{
    CSequence* s = Sequence_Create();
    auto* track = new CSequenceRealTrack();
    s->AddTrack(track);
    CAnimCurve* held = AnimCurve_Create();
    CAnimCurve* loose = AnimCurve_Create();
    auto* channel = new CAnimCurveChannel();
    held->AddChannel(channel);
    auto* point = new CCurvePoint();
    channel->AddPoint(point);
    // Out of the root container, as if the table did not keep them: only the
    // key's curve index holds the first one.
    ObjectContainer_Remove(held);
    // This curve is the control: it gets the same treatment as the held one, but no key names its
    // id.
    ObjectContainer_Remove(loose);
    auto* keys = Keys<CRealTrackKey>({0});
    keys->Find(0)->value->curveIndex = held->id;
    ASSERT_TRUE(track->Keys()->AddKeyframe(0, 10, false, false, keys));
    const int32_t heldIndex = held->tableIndex, looseIndex = loose->tableIndex, pointIndex = point->tableIndex;
    // Id and indices are copied before collecting, since loose is freed and its fields cannot be
    // read afterwards.
    const int32_t looseId = loose->id;
    for (int round = 0; round < 3; ++round) GC_Collect(0);
    EXPECT_TRUE(Alive(held, heldIndex));
    EXPECT_TRUE(Alive(point, pointIndex));
    EXPECT_EQ(ObjectArray_Get(held->id), held);
    // The unheld curve was freed, and left the table as it went.
    EXPECT_FALSE(Alive(loose, looseIndex));
    EXPECT_EQ(ObjectArray_Get(looseId), nullptr);
    EXPECT_EQ(AnimCurveManager.count, 1);
}

// Builds one sequence that reaches objects by several routes: nested tracks, an owned curve, a
// curve embedded in a key, a sequence named by id, and the evaluation nodes of a playing instance.
// All must outlive collection while the roots stand, and all must go once the roots are removed.
TEST_F(SequenceTablesTest, EverythingBelowARootedSequenceSurvivesAndAFreedTrackLeavesItsTables)
{
    CSequence* s = Sequence_Create();
    auto* group = new CSequenceGroupTrack();
    auto* inner = new CSequenceSequenceTrack();
    auto* colour = new CSequenceColorTrack();
    s->AddTrack(colour);
    s->AddTrack(group);
    group->AddSubTrack(inner);
    CAnimCurve* owned = AnimCurve_Create();
    colour->AddOwnedCurve(owned);
    CSequence* nested = Sequence_Create();
    auto* nestedKeys = Keys<CSequenceTrackKey>({0});
    // The link to the nested sequence is its id, so keeping it alive depends on a lookup in the
    // sequence table.
    nestedKeys->Find(0)->value->sequence = nested->id;
    ASSERT_TRUE(inner->Keys()->AddKeyframe(0, 1, false, false, nestedKeys));
    auto* colourKeys = Keys<CColorTrackKey>({0, 1});
    // Unlike the id links, this curve is held by a direct pointer in the key for channel 1.
    colourKeys->Find(1)->value->embeddedCurve = new CAnimCurve();
    ASSERT_TRUE(colour->Keys()->AddKeyframe(2, 1, false, false, colourKeys));
    CSequenceInstance* playing = Sequence_CreateInstance();
    playing->sequence = s->id;
    playing->rootEvalNode = new TrackEvalNode();
    playing->rootEvalNode->track = group;
    playing->rootEvalNode->firstChild = new TrackEvalNode();

    // Each object is paired with its table index while alive, so the same list can serve for the
    // survival check and later for the check that everything was freed.
    std::vector<std::pair<QvObjectBase*, int32_t>> kept;
    for (QvObjectBase* o : std::vector<QvObjectBase*>{
             group, inner, colour, owned, inner->keyframeStore, inner->Keys()->At(0),
             inner->Keys()->At(0)->FirstChannelKey(), colour->Keys()->At(0),
             colourKeys->Find(1)->value->embeddedCurve, s->momentKeyframes, playing->rootEvalNode,
             playing->rootEvalNode->firstChild})
        kept.emplace_back(o, o->tableIndex);
    // Out of the root container: the nested sequence lives through the key.
    ObjectContainer_Remove(nested);
    kept.emplace_back(nested, nested->tableIndex);

    GC_Collect(0);
    GC_Collect(0);
    for (auto& [o, index] : kept) EXPECT_TRUE(Alive(o, index)) << index;

    // The sequence goes: its tracks are freed, leave TrackIdMap, and the
    // curve the colour track owned leaves the curve table.
    Sequence_DestroyInstance(playing);
    // Saved now because the track is gone by the time the id map is queried.
    const int32_t colourId = colour->id;
    Sequence_Remove(s);
    Sequence_Remove(nested);
    GC_Collect(0);
    GC_Collect(0);
    EXPECT_EQ(TrackIdMap_Find(colourId), nullptr);
    EXPECT_FALSE(AnimCurve_IsRegistered(owned));
    // The owned curve was the only one made through AnimCurve_Create here, so its departure brings
    // the count to zero without an explicit AnimCurve_Remove.
    EXPECT_EQ(AnimCurveManager.count, 0);
    for (auto& [o, index] : kept) EXPECT_FALSE(Alive(o, index)) << index;
}

}  // namespace
