// Event passes: alarms counting down, step events skipping instances created
// during their own pass, the outside-room event once per exit and the
// intersect-boundary event in every frame.
#include "frame_test_support.h"
#include "game/event_passes.h"
#include "gfx/camera.h"

namespace {

using frametest::FrameTest;

constexpr int32_t kAlarm = 2, kStep = 3, kOther = 7;

TEST_F(FrameTest, AlarmSetToOneFiresInTheFirstStepAndZeroNeverFires)
{
    CObjectDef* d = Def(0, "obj");
    On(d, kAlarm, 0);
    On(d, kAlarm, 1);
    CInstance* i = Make(0);
    // As a create event would leave them.
    i->Instance_SetAlarm(0, 1);
    i->Instance_SetAlarm(1, 0);
    for (int frame = 0; frame < 3; ++frame) MainLoop_Step();
    EXPECT_EQ(Count(kAlarm, 0), 1u);
    EXPECT_EQ(Count(kAlarm, 1), 0u);
    EXPECT_EQ(i->Instance_GetAlarm(0), -1);
    EXPECT_EQ(i->Instance_GetAlarm(1), -1);
}

// Guards against a pass running the events of instances it created itself.
TEST_F(FrameTest, InstanceCreatedDuringAStepPassWaitsForTheNextPass)
{
    CObjectDef* d = Def(0, "obj");
    On(d, kStep, kStepNormal);
    Make(0);
    CInstance* made = nullptr;
    frametest::g_onEvent = [&](CInstance*) {
        if (!made) made = Make(0);
    };
    HandleStepEvents(kStepNormal);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Count(kStep, kStepNormal), 1u);
    HandleStepEvents(kStepNormal);
    EXPECT_EQ(Count(kStep, kStepNormal), 3u);
}

TEST_F(FrameTest, DestroyedAndDeactivatedInstancesGetNoStepEvent)
{
    CObjectDef* d = Def(0, "obj");
    On(d, kStep, kStepBegin);
    CInstance* live = Make(0);
    Make(0)->flags |= kInstDestroyed;
    Make(0)->flags |= kInstDeactivated;
    HandleStepEvents(kStepBegin);
    ASSERT_EQ(frametest::g_fired.size(), 1u);
    EXPECT_EQ(frametest::g_fired[0].self, live);
}

// The walk keeps the event it found for an object's instances while no
// event map changed: a parent change made by the step event of an object's
// first instance decides what the object's later instances run.
TEST_F(FrameTest, AParentChangeMidWalkChangesTheStepOfTheObjectsLaterInstances)
{
    struct Case {
        int32_t newParent;
        std::vector<int32_t> ran;  // the event's object, instance by instance
    };
    // Children 2, 3 and 4 in walk order; the last loses its step event (and
    // its place in the pass's object list), so it comes last.
    const Case cases[] = {{1, {0, 1, 1}}, {0, {0, 0, 0}}, {-1, {0}}};
    On(Def(0, "first"), kStep, kStepNormal);
    On(Def(1, "second"), kStep, kStepNormal);
    std::vector<CInstance*> made[3];
    for (int32_t k = 0; k < 3; ++k) {
        Def(2 + k, "child");
        ASSERT_EQ(Object_SetParent(2 + k, 0), ObjectParentChange::Changed);
    }
    for (int32_t k = 0; k < 3; ++k)
        for (int32_t n = 0; n < 3; ++n) made[k].push_back(Make(2 + k));
    std::vector<bool> changed(3, false);
    frametest::g_onEvent = [&](CInstance* self) {
        const int32_t k = self->i_objindex - 2;
        if (!changed[static_cast<size_t>(k)]) {
            changed[static_cast<size_t>(k)] = true;
            Object_SetParent(self->i_objindex, cases[k].newParent);
        }
    };
    HandleStepEvents(kStepNormal);
    frametest::g_onEvent = nullptr;
    size_t at = 0;
    for (int32_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        for (size_t n = 0; n < cases[k].ran.size(); ++n, ++at) {
            ASSERT_LT(at, frametest::g_fired.size());
            EXPECT_EQ(frametest::g_fired[at].self, made[k][n]) << n;
            EXPECT_EQ(frametest::g_fired[at].object, cases[k].ran[n]) << n;
        }
    }
    EXPECT_EQ(frametest::g_fired.size(), at);
}

struct RoomEdgeCase {
    float x;
    bool outside;
};
class OutsideRoomTest : public FrameTest, public testing::WithParamInterface<RoomEdgeCase> {};

// An instance without a sprite or mask is outside only beyond [0, W] x [0, H].
TEST_P(OutsideRoomTest, PositionAgainstTheRoomEdges)
{
    CObjectDef* d = Def(0, "obj");
    On(d, kOther, 0);
    On(d, kOther, 1);
    Make(0, GetParam().x, 50.0f);
    HandleOtherEvents();
    EXPECT_EQ(Count(kOther, 0), GetParam().outside ? 1u : 0u);
    EXPECT_EQ(Count(kOther, 1), GetParam().outside ? 1u : 0u);
}
INSTANTIATE_TEST_SUITE_P(Edges, OutsideRoomTest,
                         testing::Values(RoomEdgeCase{100.0f, false}, RoomEdgeCase{101.0f, true},
                                         RoomEdgeCase{0.0f, false}, RoomEdgeCase{-0.5f, true}));

TEST_F(FrameTest, OutsideRoomFiresOncePerExitAndBoundaryEveryFrame)
{
    CObjectDef* d = Def(0, "obj");
    On(d, kOther, 0);
    On(d, kOther, 1);
    CInstance* i = Make(0, 150.0f, 50.0f);
    for (int frame = 0; frame < 3; ++frame) HandleOtherEvents();
    EXPECT_EQ(Count(kOther, 0), 1u);
    EXPECT_EQ(Count(kOther, 1), 3u);
    // Back inside, then out again: a second exit.
    i->Instance_SetPosition(50.0f, 50.0f);
    HandleOtherEvents();
    i->Instance_SetPosition(-20.0f, 50.0f);
    HandleOtherEvents();
    EXPECT_EQ(Count(kOther, 0), 2u);
    EXPECT_EQ(Count(kOther, 1), 4u);
}

TEST_F(FrameTest, OutsideLegacyViewFiresWhileTheInstanceIsNotInIt)
{
    CObjectDef* d = Def(0, "obj");
    On(d, kOther, 40);
    room->viewsEnabled = true;
    RoomView& v = room->views[0];
    v.visible = true;
    v.viewX = 0, v.viewY = 0, v.viewWidth = 50, v.viewHeight = 50;
    CInstance* in = Make(0, 25.0f, 25.0f);
    CInstance* out = Make(0, 75.0f, 25.0f);
    HandleOtherEvents();
    HandleOtherEvents();
    ASSERT_EQ(Count(kOther, 40), 2u);
    for (const frametest::Fired& f : frametest::g_fired) EXPECT_EQ(f.self, out);
    (void)in;
}

// A version-2 view tests against its camera's area; a view whose camera is
// gone has an empty area, so every instance is outside it.
TEST_F(FrameTest, OutsideCameraViewFiresThroughTheCamerasArea)
{
    GameVersion2Flag = true;
    CObjectDef* d = Def(0, "obj");
    On(d, kOther, 40);
    On(d, kOther, 41);
    room->viewsEnabled = true;
    CCamera* camera = CameraManager_CreateCamera();
    camera->viewX = 100;
    camera->viewWidth = camera->viewHeight = 50;
    camera->viewDirty = 1;  // built on first use
    room->views[0].visible = true;
    room->views[0].cameraId = camera->id;
    room->views[1].visible = true;
    room->views[1].cameraId = 99;
    CInstance* in = Make(0, 125.0f, 25.0f);
    CInstance* out = Make(0, 25.0f, 25.0f);
    HandleOtherEvents();
    ASSERT_EQ(Count(kOther, 40), 1u);
    EXPECT_EQ(Count(kOther, 41), 2u);
    for (const frametest::Fired& f : frametest::g_fired) {
        if (f.subtype == 40) {
            EXPECT_EQ(f.self, out);
        }
    }
    (void)in;
    CameraManager_Shutdown();
}

TEST_F(FrameTest, TimelinePassSkipsInstancesWithoutARunningTimeline)
{
    CObjectDef* d = Def(0, "obj");
    CInstance* i = Make(0);
    // A timeline index that names no timeline: nothing runs, nothing moves.
    i->PathTimeline()->timelineIndex = 7;
    i->flags |= kInstTimelineRunning;
    HandleTimelines();
    EXPECT_EQ(i->pathTimeline->timelinePosition, 0.0f);
    (void)d;
}

}  // namespace
