// The frame loop's timing: the budget of a frame at several speeds, the
// speeds at which presentation paces the frame, the idle deletion's clock
// check every 8 objects, the measured fps, and the end of the game on a
// game-end request.
#include <utility>

#include "core/object_base.h"
#include "frame_test_support.h"
#include "gfx/shutdown_steps.h"
#include "game/frame_stats.h"
#include "gfx/display.h"

namespace {

using frametest::FrameTest;

struct BudgetCase {
    int32_t fps;
    int64_t elapsed;
    int64_t budget;
};
class FrameBudgetTest : public testing::TestWithParam<BudgetCase> {};

TEST_P(FrameBudgetTest, FreeTimeOfTheFrame)
{
    EXPECT_EQ(FrameBudget(GetParam().fps, GetParam().elapsed), GetParam().budget);
}
INSTANTIATE_TEST_SUITE_P(Speeds, FrameBudgetTest,
                         testing::Values(BudgetCase{60, 0, 16666}, BudgetCase{30, 0, 33333}, BudgetCase{50, 0, 20000},
                                         BudgetCase{12, 0, 83333}, BudgetCase{60, 6666, 10000},
                                         // A frame that already overran has no budget.
                                         BudgetCase{60, 20000, 0},
                                         // Guards against an infinite frame time reaching an integer.
                                         BudgetCase{0, 0, 1000000}, BudgetCase{1, 0, 1000000}));

struct PacingCase {
    int32_t fps;
    bool paced;
    int32_t interval;  // from a starting interval of 1 (vsync on)
};
class PresentationPacingTest : public testing::TestWithParam<PacingCase> {};

TEST_P(PresentationPacingTest, SixtyHertzDisplay)
{
    int64_t budget = 5000;
    int32_t interval = 1;
    EXPECT_EQ(ApplyPresentationPacing(60.0f, GetParam().fps, &budget, &interval), GetParam().paced);
    EXPECT_EQ(budget, GetParam().paced ? 0 : 5000);
    EXPECT_EQ(interval, GetParam().interval);
}
INSTANTIATE_TEST_SUITE_P(Speeds, PresentationPacingTest,
                         testing::Values(PacingCase{60, true, 1}, PacingCase{30, true, 2}, PacingCase{50, false, 1},
                                         PacingCase{12, false, 1}, PacingCase{20, true, 3}));

TEST_F(FrameTest, FrameAtSpeedFiftySleepsItsBudget)
{
    room->speed = 50;
    GameRunning = true;
    LastFrameTime = frametest::g_now;
    VsyncEnabled = false;
    EXPECT_EQ(MainLoop_Frame(), 50);
    ASSERT_EQ(frametest::g_sleeps.size(), 1u);
    EXPECT_EQ(frametest::g_sleeps[0], 20000);
    EXPECT_EQ(PresentInterval, 0);
    EXPECT_EQ(LastFrameTime, frametest::g_now);
}

TEST_F(FrameTest, FrameAtSpeedThirtyOnSixtyHertzVsyncIsPacedByPresentation)
{
    room->speed = 30;
    GameRunning = true;
    LastFrameTime = frametest::g_now;
    VsyncEnabled = true;
    MainLoop_Frame();
    VsyncEnabled = false;
    ASSERT_EQ(frametest::g_sleeps.size(), 1u);
    EXPECT_EQ(frametest::g_sleeps[0], 0);
    EXPECT_EQ(PresentInterval, 2);
}

TEST_F(FrameTest, WithoutAVerticalBlankWaitThePacedFrameFallsBackToSleeping)
{
    // No output waits for the blank: the first paced present sleeps until
    // just before it and reports the fallback; later frames sleep their budget.
    ASSERT_TRUE(Graphics_InitDisplay(640, 480, 0));
    room->speed = 60;
    GameRunning = true;
    LastFrameTime = frametest::g_now;
    VsyncEnabled = true;
    MainLoop_Frame();
    EXPECT_EQ(VsyncTimingFailed, 1);
    frametest::g_sleeps.clear();
    LastFrameTime = frametest::g_now;
    MainLoop_Frame();
    VsyncEnabled = false;
    Graphics_ShutdownDisplay();
    ASSERT_FALSE(frametest::g_sleeps.empty());
    EXPECT_GT(frametest::g_sleeps[0], 16000);
}

TEST_F(FrameTest, RoomSpeedBelowOneIsRepairedInTheRoom)
{
    room->speed = 0;
    GameRunning = true;
    LastFrameTime = frametest::g_now;
    EXPECT_EQ(MainLoop_Frame(), 1);
    EXPECT_EQ(room->speed, 1);
}

// Saved games hold the pending request, so the codes keep their numbers.
TEST(RoomChangeCodes, KeepTheNumbersSavedGamesHold)
{
    const std::pair<int32_t, int32_t> codes[] = {{kRoomChangeNone, -1},
                                                 {kRoomChangeEndGame, -100},
                                                 {kRoomChangeRestart, -200},
                                                 {kRoomChangeLoadGame, -300},
                                                 {kRoomChangeAbort, -400}};
    for (const auto& [name, number] : codes) EXPECT_EQ(name, number);
}

TEST_F(FrameTest, GameEndRequestStopsTheStepAndTheGame)
{
    CObjectDef* d = Def(0, "obj");
    On(d, 3, 0);
    On(d, 3, 2);
    Make(0);
    frametest::g_onEvent = [](CInstance*) { RoomChangeRequest = kRoomChangeEndGame; };
    GameRunning = true;
    LastFrameTime = frametest::g_now;
    EXPECT_EQ(MainLoop_Frame(), 60);
    EXPECT_FALSE(GameRunning);
    EXPECT_EQ(Count(3, 0), 1u);
    EXPECT_EQ(Count(3, 2), 0u);
    // A stopped game runs no step.
    EXPECT_EQ(MainLoop_Frame(), 60);
    EXPECT_EQ(Count(3, 0), 1u);
}

TEST_F(FrameTest, MeasuredFpsChangesOnlyWhenANewSecondBegins)
{
    room->speed = 50;
    GameRunning = true;
    frametest::g_now = 5000000;
    LastFrameTime = FpsSecondStart = frametest::g_now;
    FramesThisSecond = 0;
    FpsFrameCount = 0;
    for (int frame = 0; frame < 49; ++frame) MainLoop_Frame();
    EXPECT_EQ(FpsFrameCount, 0);
    MainLoop_Frame();  // crosses into the next whole second
    EXPECT_EQ(FpsFrameCount, 49);
}

TEST_F(FrameTest, IdleDeletionReadsTheClockEveryEightObjects)
{
    constexpr int kObjects = 20;
    for (int k = 0; k < kObjects; ++k) ObjectFreePool_Push(new QvObjectBase(0, VALUE_UNSET));
    // Every clock read costs 100 µs: the check after 8 deletions has spent 100,
    // the one after 16 has spent 200 and ends the deletion.
    frametest::g_tickPerRead = 100;
    const int64_t left = DrainDeadObjects(150);
    frametest::g_tickPerRead = 0;
    EXPECT_EQ(left, 0);
    int remaining = 0;
    for (QvObjectBase* o = ObjectFreePools[OBJECT_KIND_STRUCT].head; o; o = o->poolNext) ++remaining;
    EXPECT_EQ(remaining, kObjects - 16);
    EXPECT_EQ(ObjectFreePools[OBJECT_KIND_STRUCT].head->poolPrev, nullptr);
    frametest::g_tickPerRead = 100;
    EXPECT_EQ(DrainDeadObjects(1000000), 1000000 - 100);
    frametest::g_tickPerRead = 0;
    EXPECT_EQ(ObjectFreePools[OBJECT_KIND_STRUCT].head, nullptr);
}

}  // namespace
