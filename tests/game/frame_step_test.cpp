// The frame step: a room change stops the step after the pass that asked for
// it; depth changes re-sort after the existing instances of equal depth; the
// pending queues drop a forgotten instance and keep the others' order;
// delta_time measures the time between step starts; an unfocused window
// pauses the step when the game asks for it.
#include "frame_test_support.h"
#include "debug/overlay_timing.h"
#include "game/frame_stats.h"
#include "game/main_window.h"
#include "game/options.h"

namespace {

using frametest::FrameTest;

constexpr int32_t kStepEvent = 3;

std::vector<CInstance*> ActiveOrder(const CRoom& room)
{
    std::vector<CInstance*> out;
    for (CInstance* i = room.active.head; i; i = i->roomNext) out.push_back(i);
    return out;
}

TEST_F(FrameTest, RoomChangeInBeginStepSkipsTheRestOfTheStep)
{
    CObjectDef* d = Def(0, "obj");
    On(d, kStepEvent, 1);
    On(d, kStepEvent, 0);
    On(d, kStepEvent, 2);
    Make(0);
    frametest::g_onEvent = [](CInstance*) {
        if (CurrentEventSubtype == 1) RoomChangeRequest = 3;
    };
    MainLoop_Step();
    EXPECT_EQ(Count(kStepEvent, 1), 1u);
    EXPECT_EQ(Count(kStepEvent, 0), 0u);
    EXPECT_EQ(Count(kStepEvent, 2), 0u);
    EXPECT_EQ(FrameStepCounter, 0);
    // Without the request the whole step runs and counts.
    RoomChangeRequest = kRoomChangeNone;
    frametest::g_onEvent = nullptr;
    MainLoop_Step();
    EXPECT_EQ(Count(kStepEvent, 0), 1u);
    EXPECT_EQ(Count(kStepEvent, 2), 1u);
    EXPECT_EQ(FrameStepCounter, 1);
}

// A step that stops for a room change still ends its "Update" section, and
// the frame's end gives the whole frame's rate (not the one-microsecond
// floor of a frame without a duration).
TEST_F(FrameTest, AStepStoppedByARoomChangeLeavesASaneFrameRate)
{
    CObjectDef* d = Def(0, "obj");
    On(d, kStepEvent, 1);
    Make(0);
    frametest::g_onEvent = [](CInstance*) { RoomChangeRequest = 3; };
    Overlay_UseStepClock(100);  // every clock read 100 us later
    TimingBar_StartFrame();
    MainLoop_Step();
    const float fps = Overlay_EndFrameTiming(0.0f, 0);
    const OverlayTimingState& t = Overlay_Timing();
    Overlay_UseStepClock(0);
    Overlay_ResetTiming();
    RoomChangeRequest = kRoomChangeNone;
    EXPECT_EQ(t.depth, 0);
    int32_t update = -1;
    for (int32_t i = 0; i < t.count; ++i) {
        if (std::string(t.sections[i].name) == "Update") update = i;
        EXPECT_GT(t.sections[i].end, t.sections[i].start) << t.sections[i].name;
    }
    ASSERT_GE(update, 0);
    EXPECT_LT(t.sections[update].end, t.sections[0].end);  // ended by the step, before the frame
    const uint64_t frame = t.sections[0].end - t.sections[0].start;
    EXPECT_FLOAT_EQ(fps, 1000000.0f / float(frame));
    EXPECT_LT(fps, 10000.0f);
}

// With pause-when-unfocused on, a window without the focus stops the step
// before any event runs; with it off, or with the focus back, steps run.
TEST_F(FrameTest, UnfocusedWindowPausesTheStepWhenTheOptionIsOn)
{
    CObjectDef* d = Def(0, "obj");
    On(d, kStepEvent, 0);
    Make(0);
    g_Options.pauseWhenUnfocused = true;
    g_MainWindow.focused = false;
    MainLoop_Step();
    EXPECT_EQ(Count(kStepEvent, 0), 0u);
    EXPECT_EQ(FrameStepCounter, 0);
    g_Options.pauseWhenUnfocused = false;
    MainLoop_Step();
    EXPECT_EQ(Count(kStepEvent, 0), 1u);
    g_Options.pauseWhenUnfocused = true;
    g_MainWindow.focused = true;
    MainLoop_Step();
    EXPECT_EQ(Count(kStepEvent, 0), 2u);
    g_Options = GameOptions{};
}

TEST_F(FrameTest, DepthChangeToAnExistingDepthPlacesTheInstanceAfterThoseThere)
{
    Def(0, "obj");
    CInstance* a = Make(0);
    a->depth = 5;
    CInstance* b = Make(0);
    b->depth = 5;
    CInstance* c = Make(0);
    // Re-sort a and b to depth 5 first (they were inserted at 0).
    InstanceQueue_AppendUnique(&DepthResortQueue, a);
    InstanceQueue_AppendUnique(&DepthResortQueue, b);
    ProcessPendingChanges();
    ASSERT_EQ(ActiveOrder(*room), (std::vector<CInstance*>{c, a, b}));
    c->depth = 5;
    InstanceQueue_AppendUnique(&DepthResortQueue, c);
    ProcessPendingChanges();
    EXPECT_EQ(ActiveOrder(*room), (std::vector<CInstance*>{a, b, c}));
    EXPECT_EQ(DepthResortQueue.count, 0);
    EXPECT_EQ(c->sortedDepth, 5.0f);
}

// Guards against a destroyed instance staying queued after two depth changes.
TEST_F(FrameTest, PendingListRemoveDropsEveryOccurrenceAndKeepsOrder)
{
    Def(0, "obj");
    CInstance* a = Make(0);
    CInstance* b = Make(0);
    CInstance* c = Make(0);
    InstanceQueue q;
    for (CInstance* i : {a, b, a, c, a}) {
        if (q.count >= q.capacity) InstanceQueue_AppendUnique(&q, i);
        else q.items[q.count++] = i;
    }
    EXPECT_EQ(PendingList_Remove(&q, a), 2);
    EXPECT_EQ(q.items[0], b);
    EXPECT_EQ(q.items[1], c);
    InstanceQueue_Free(&q);
}

// An instance forgotten while activations are pending leaves every queue and
// whichever of the room's lists holds it; without pending activations the
// room's lists are left alone.
TEST_F(FrameTest, ForgetPendingInstanceUnlinksFromTheRoomWhileActivationsArePending)
{
    Def(0, "obj");
    CInstance* a = Make(0);
    CInstance* b = Make(0);
    CInstance* c = Make(0);
    for (InstanceQueue* q : {&ActivationQueue, &DepthResortQueue, &ObjectChangeQueue}) InstanceQueue_AppendUnique(q, b);
    InstanceQueue_AppendUnique(&ActivationQueue, c);
    ForgetPendingInstance(b);
    EXPECT_EQ(ActiveOrder(*room), (std::vector<CInstance*>{a, c}));
    EXPECT_EQ(ActivationQueue.count, 1);
    EXPECT_EQ(DepthResortQueue.count, 0);
    EXPECT_EQ(ObjectChangeQueue.count, 0);

    ActivationQueue.count = 0;
    InstanceQueue_AppendUnique(&DepthResortQueue, a);
    ForgetPendingInstance(a);
    EXPECT_EQ(ActiveOrder(*room), (std::vector<CInstance*>{a, c}));
    EXPECT_EQ(DepthResortQueue.count, 0);
    room->RemoveInstance(b, true);
}

TEST_F(FrameTest, ActivationChangesApplyAtTheNextSettle)
{
    Def(0, "obj");
    CInstance* a = Make(0);
    CInstance* b = Make(0);
    a->flags |= kInstDeactivated;
    InstanceQueue_AppendUnique(&ActivationQueue, a);
    ProcessPendingChanges();
    EXPECT_EQ(ActiveOrder(*room), (std::vector<CInstance*>{b}));
    EXPECT_EQ(room->deactivated.head, a);
    EXPECT_EQ(ActivationQueue.count, 0);
}

TEST_F(FrameTest, DeltaTimeIsTheTimeBetweenStepStarts)
{
    FrameStep_SetStepClock(frametest::g_now);
    frametest::g_now += 16000;
    MainLoop_Step();
    EXPECT_EQ(DeltaTimeMicroseconds, 16000);
    frametest::g_now += 20000;
    MainLoop_Step();
    EXPECT_EQ(DeltaTimeMicroseconds, 20000);
}

TEST_F(FrameTest, MotionMovesInstancesByTheirSpeeds)
{
    Def(0, "obj");
    CInstance* i = Make(0, 10.0f, 10.0f);
    i->i_hspeed = 2.0f;
    i->i_vspeed = -1.0f;
    MainLoop_Step();
    EXPECT_FLOAT_EQ(i->i_x, 12.0f);
    EXPECT_FLOAT_EQ(i->i_y, 9.0f);
    EXPECT_FLOAT_EQ(i->i_xprevious, 10.0f);
}

TEST_F(FrameTest, DestroyedInstancesLeaveTheRoomAtTheEndOfTheStep)
{
    Def(0, "obj");
    CInstance* a = Make(0);
    CInstance* b = Make(0);
    b->flags |= kInstDestroyed;
    InstanceQueue_AppendUnique(&DestroyedInstanceQueue, b);
    PendingDeletionCount = 1;
    MainLoop_Step();
    EXPECT_EQ(ActiveOrder(*room), (std::vector<CInstance*>{a}));
}

}  // namespace
