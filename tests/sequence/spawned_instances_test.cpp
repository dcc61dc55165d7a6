// The game instances a sequence instance placed: released from the sequence
// on pause, destroyed with it when the sequence made them, kept alive by it.
#include <vector>

#include "game/game_loop_state.h"
#include "game/instance.h"
#include "sequence/eval_node.h"
#include "sequence/seq_path.h"
#include "sequence_fixture.h"

namespace {

class SpawnedInstancesTest : public SequenceTest {
protected:
    void TearDown() override
    {
        for (CInstance* i : made_) {
            InstanceQueue_Remove(&DestroyedInstanceQueue, i);
            InstanceIdHash_Remove(i->i_id);
        }
        PendingDeletionCount = 0;
        SequenceTest::TearDown();
        Instance_ForgetPrototype();  // went with every other object
    }

    CInstance* MakeInstance(int32_t id)
    {
        auto* i = new CInstance(0.0f, 0.0f, id, -1, false);
        InstanceIdHash_Insert(i);
        made_.push_back(i);
        return i;
    }

    // Enters the instance under a path of its own, as placed by the sequence
    // (created = 1) or supplied by the game (0), and ties it to the sequence.
    static void Spawn(CSequenceInstance* playing, uint32_t pathItem, int32_t instanceId, int32_t created)
    {
        SeqPath_Push(pathItem);
        SeqPathKey path = SeqPath_Copy();
        SeqPath_Pop();
        SpawnedInstanceEntry e;
        e.instanceId = instanceId;
        e.createdBySequence = created;
        SeqPathMap_Insert(playing->spawnedInstances, &path, e);
    }

    static int32_t IdAt(CSequenceInstance* playing, uint32_t pathItem)
    {
        uint32_t items[] = {pathItem};
        auto* e = SeqPathMap_Find(*playing->spawnedInstances, SeqPathKey{items, 1});
        return e ? e->value.instanceId : -99;
    }

    std::vector<CInstance*> made_;
};

TEST_F(SpawnedInstancesTest, DestroyingAnInstanceDestroysWhatItMadeAndLetsGoOfTheRest)
{
    CSequenceInstance* playing = Sequence_CreateInstance();
    CInstance* made = MakeInstance(100001);
    CInstance* supplied = MakeInstance(100002);
    Spawn(playing, 1, 100001, 1);
    Spawn(playing, 2, 100002, 0);
    Spawn(playing, 3, 100077, 1);  // gone already
    Spawn(playing, 4, -1, 1);      // never placed
    playing->AttachSpawnedInstances(true);
    EXPECT_EQ(made->sequenceInstance, playing);
    EXPECT_NE(supplied->flags & kInstInSequence, 0u);

    const int32_t slot = playing->id;
    Sequence_DestroyInstance(playing);
    EXPECT_NE(made->flags & kInstDestroyed, 0u);
    EXPECT_EQ(made->flags & kInstInSequence, 0u);
    EXPECT_EQ(made->sequenceInstance, nullptr);
    EXPECT_EQ(supplied->flags & (kInstDestroyed | kInstBeingDestroyed), 0u);
    EXPECT_EQ(supplied->flags & kInstInSequence, 0u);
    EXPECT_EQ(supplied->sequenceInstance, nullptr);
    EXPECT_NE(made->flags & kInstBeingDestroyed, 0u) << "destroyed through the instance layer, events first";
    EXPECT_EQ(PendingDeletionCount, 1);
    EXPECT_EQ(IdAt(playing, 1), -1);
    EXPECT_EQ(IdAt(playing, 2), -1);
    EXPECT_EQ(IdAt(playing, 3), 100077);  // skipped: nothing to release
    EXPECT_EQ(PtrArray_Get(slot), nullptr);
    EXPECT_EQ(SequenceManager.instanceCount, 0);
    EXPECT_FALSE(root->objects->Contains(playing));
    Sequence_DestroyInstance(nullptr);
}

TEST_F(SpawnedInstancesTest, PausingReleasesTheInstancesFromSequenceControl)
{
    CSequenceInstance* playing = Sequence_CreateInstance();
    CInstance* a = MakeInstance(100010);
    Spawn(playing, 1, 100010, 1);
    playing->AttachSpawnedInstances(true);
    EXPECT_NE(a->flags & kInstInSequence, 0u);
    playing->Pause();
    EXPECT_TRUE(playing->paused);
    EXPECT_EQ(a->flags & kInstInSequence, 0u);
    EXPECT_EQ(a->sequenceInstance, nullptr);
    // Playing again leaves them to the next evaluation of their track.
    playing->Play();
    EXPECT_FALSE(playing->paused);
    EXPECT_EQ(a->flags & kInstInSequence, 0u);
    EXPECT_EQ(IdAt(playing, 1), 100010);
}

TEST_F(SpawnedInstancesTest, AnInstanceKeepsItsSequenceItsTreeAndItsSpawnedInstancesAlive)
{
    CSequence* s = Sequence_Create();
    CSequenceInstance* playing = Sequence_CreateInstance();
    playing->sequence = s->id;
    playing->rootEvalNode = new TrackEvalNode();
    CInstance* spawned = MakeInstance(100020);
    Spawn(playing, 1, 100020, 1);
    ObjectContainer_Remove(s);  // only the instance holds the sequence now
    const int32_t si = s->tableIndex, ni = playing->rootEvalNode->tableIndex, ii = spawned->tableIndex;
    GC_Collect(0);
    GC_Collect(0);
    EXPECT_TRUE(Alive(s, si));
    EXPECT_TRUE(Alive(playing->rootEvalNode, ni));
    EXPECT_TRUE(Alive(spawned, ii));
    ObjectContainer_Add(s);
}

}  // namespace
