// The keyframes a moving head queues: message keyframes with their element
// id, moment keyframes with their sequence instance, in the order crossed.
#include <vector>

#include "sequence/head_position.h"
#include "sequence/sequence_events.h"
#include "sequence_fixture.h"

namespace {

// The queue functions append to global pending lists. Tests set the head positions by hand, call a
// queue function and compare the frames in the list, in order.
class EventQueueTest : public SequenceTest {
protected:
    // A sequence with empty message and moment keyframes (length 0) at the frames.
    static CSequence* WithKeyframes(std::initializer_list<float> frames, float length, int32_t loopmode)
    {
        CSequence* s = Sequence_Create();
        s->length = length;
        s->loopmode = loopmode;
        s->playbackSpeed = 30;
        for (float f : frames) {
            // Each keyframe gets one key on channel 0. The frames passed in must differ, since a
            // store refuses a frame it already has and the expectation would fail.
            EXPECT_TRUE(s->messageEventKeyframes->AddKeyframe(f, 0, false, false, Keys<CMessageEventKey>({0})));
            EXPECT_TRUE(s->momentKeyframes->AddKeyframe(f, 0, false, false, Keys<CMomentEventKey>({0})));
        }
        return s;
    }
    static std::vector<float> Frames(const PendingEventList& list)
    {
        std::vector<float> out;
        // The list holds plain object pointers; the cast is right only because these queues are
        // filled with keyframes.
        for (int32_t i = 0; i < list.count; ++i) out.push_back(static_cast<KeyframeBase*>(list.items[i].object)->frame);
        return out;
    }
    void TearDown() override
    {
        // The lists are global and outlive a test, so they are emptied before the base teardown;
        // otherwise entries of one test would be counted in the next.
        PendingMessageEvents.Clear();
        PendingMomentEvents.Clear();
        PendingSpriteEvents.Clear();
        SequenceTest::TearDown();
    }
};

TEST_F(EventQueueTest, AWrappingLoopQueuesTheEndOfTheTimelineThenItsStartWithBothEnds)
{
    CSequence* s = WithKeyframes({0, 15, 29.7f, 30}, 30, kLoopRepeat);
    CSequenceInstance* playing = Sequence_CreateInstance();
    playing->previousHeadPosition = 29.5f;
    playing->headPosition = 0.5f;
    // No step is run here, so the flag is set by hand. It makes the search treat the move as two
    // trips, 29.5 to 30 and then 0 to 0.5. The keyframe at 15 lies on neither.
    playing->wrappedThisStep = true;
    Sequence_QueueMessageEvents(playing, s, 7, 60);
    Sequence_QueueMomentEvents(playing, s, 60);
    EXPECT_EQ(Frames(PendingMessageEvents), (std::vector<float>{29.7f, 30, 0}));
    EXPECT_EQ(Frames(PendingMomentEvents), (std::vector<float>{29.7f, 30, 0}));
    for (int32_t i = 0; i < PendingMessageEvents.count; ++i) {
        // The value beside the keyframe differs by queue: messages carry the element id passed in,
        // moments the id of the playing instance.
        EXPECT_EQ(PendingMessageEvents.items[i].value, 7);
        EXPECT_EQ(PendingMomentEvents.items[i].value, playing->id);
    }
}

TEST_F(EventQueueTest, ANegativeSpeedScaleQueuesInDescendingOrder)
{
    CSequence* s = WithKeyframes({6, 10, 15, 25}, 30, kLoopOnce);
    CSequenceInstance* playing = Sequence_CreateInstance();
    // The sign of the speed scale sets the direction, so the trip from 20 down to 5 meets 15, 10
    // and 6 in that order; 25 lies behind the head.
    playing->speedScale = -1;
    playing->previousHeadPosition = 20;
    playing->headPosition = 5;
    Sequence_QueueMessageEvents(playing, s, 1, 60);
    EXPECT_EQ(Frames(PendingMessageEvents), (std::vector<float>{15, 10, 6}));
}

TEST_F(EventQueueTest, ASpriteSequenceQueuesItsMessageKeyframesUnderTheGivenId)
{
    CSequence* s = WithKeyframes({2, 4, 8}, 10, kLoopOnce);
    s->playbackSpeedType = 1;
    // The last two arguments are the ends of the trip: from 1 to 5 the head crosses 2 and 4 but
    // has not reached 8.
    Sequence_QueueEventKeys(s, 42, 60, 1, 1, 1, 5);
    EXPECT_EQ(Frames(PendingSpriteEvents), (std::vector<float>{2, 4}));
    EXPECT_EQ(PendingSpriteEvents.items[0].value, 42);
    Sequence_ClearEventQueue();
    EXPECT_EQ(PendingSpriteEvents.count, 0);
    // An empty store or no sequence queues nothing.
    Sequence_QueueEventKeys(nullptr, 42, 60, 1, 1, 1, 5);
    Sequence_QueueEventKeys(WithKeyframes({}, 10, kLoopOnce), 42, 60, 1, 1, 1, 5);
    EXPECT_EQ(PendingSpriteEvents.count, 0);
}

TEST_F(EventQueueTest, APingPongSpriteSequenceThatTurnedAtItsEndQueuesBothWays)
{
    CSequence* s = WithKeyframes({2, 9.2f, 9.8f}, 10, kLoopPingPong);
    s->playbackSpeedType = 1;
    s->playbackSpeed = 1.5f;
    // 9 + 1.5 reflected at 10: the head is at 9.5, now moving backwards.
    Sequence_QueueEventKeys(s, 3, 60, 1, -1, 9, 9.5f);
    // The way up from 9 to 10 crosses 9.2 and 9.8, and the way back to 9.5 crosses 9.8 again, so
    // that keyframe is queued twice. The head has not come back as far as 9.2.
    EXPECT_EQ(Frames(PendingSpriteEvents), (std::vector<float>{9.2f, 9.8f, 9.8f}));
}

}  // namespace
