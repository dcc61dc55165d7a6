#include <gtest/gtest.h>

#include "core/timing.h"
#include "platform/thread.h"

TEST(Timing, ClockStartsNearZeroAndIsMonotonic)
{
    Timing_Init();
    int64_t a = Timing_Microseconds();
    int64_t b = Timing_Microseconds();
    EXPECT_GE(a, 0);
    EXPECT_LT(a, 1000000);
    EXPECT_GE(b, a);
}

TEST(Timing, PreciseSleepShorterThanMarginOnlyWaitsOnTheDeadline)
{
    Timing_Init();
    SleepMargin = 10;
    uint64_t waits = Timing_Stats().timerWaits;
    int64_t start = Timing_Microseconds();
    Timing_Sleep(2000, true);
    EXPECT_GE(Timing_Microseconds() - start, 2000);
    EXPECT_EQ(Timing_Stats().timerWaits, waits);
}

TEST(Timing, PreciseSleepLongerThanMarginUsesTheTimerOnce)
{
    Timing_Init();
    SleepMargin = 1;
    uint64_t waits = Timing_Stats().timerWaits;
    int64_t start = Timing_Microseconds();
    Timing_Sleep(5000, true);
    EXPECT_GE(Timing_Microseconds() - start, 5000);
    EXPECT_EQ(Timing_Stats().timerWaits, waits + 1);
    SleepMargin = 10;
}

TEST(Timing, PreciseSleepWaitsTheMarginOnTheDeadlineWithoutSpinningAndEndsOnTime)
{
    // A 10 ms margin used to be 10 ms of spinning (and pumping) every frame;
    // the margin is now one wait on the deadline, so the clock is read a
    // handful of times, not thousands.
    Timing_Init();
    SleepMargin = 10;
    const uint64_t deadlineWaits = Timing_Stats().deadlineWaits;
    const uint64_t reads = Timing_Stats().spinReads;
    const int64_t start = Timing_Microseconds();
    Timing_Sleep(8000, true);
    EXPECT_GE(Timing_Microseconds() - start, 8000);
    EXPECT_GE(Timing_Stats().deadlineWaits, deadlineWaits + 1);
    EXPECT_LE(Timing_Stats().spinReads, reads + 4);
}

namespace {
int s_pumps = 0;
void CountPump() { ++s_pumps; }
}  // namespace

TEST(Timing, PreciseSleepPumpsTheMainThreadsMessagesOnceAtTheEnd)
{
    Timing_Init();
    Tls_InitMainThreadSlot();  // this thread is the one that pumps
    SleepMargin = 10;
    Timing_SetMessagePump(CountPump);
    s_pumps = 0;
    Timing_Sleep(6000, true);
    EXPECT_EQ(s_pumps, 1);
    Timing_Sleep(0, true);  // no sleep, no pump
    EXPECT_EQ(s_pumps, 1);
    Timing_Sleep(3000, false);  // the plain sleep never pumps
    EXPECT_EQ(s_pumps, 1);
    Timing_SetMessagePump(nullptr);
}

TEST(Timing, NonPositiveSleepReturnsAtOnce)
{
    uint64_t waits = Timing_Stats().timerWaits;
    Timing_Sleep(0, false);
    Timing_Sleep(-5, true);
    EXPECT_EQ(Timing_Stats().timerWaits, waits);
}

TEST(FrameTimer, TargetSixtyAdvancesByWholeMicroseconds)
{
    Timing_Init();
    FrameTimer t;
    t.SetFps(60);
    int64_t first = t.LastTime();
    t.Tick();
    EXPECT_EQ(t.LastTime() - first, 16666);
    t.Tick();
    EXPECT_EQ(t.LastTime() - first, 2 * 16666);
    EXPECT_EQ(t.Period(), 16666);
    EXPECT_EQ(t.GetFps(), 60.0);
}

TEST(FrameTimer, NoTargetNoTickAnswersThirty)
{
    FrameTimer t;
    t.SetFps(0);
    EXPECT_EQ(t.LastTime(), 0);
    EXPECT_EQ(t.GetFps(), 30.0);
}

TEST(FrameTimer, MeasuresWithoutTarget)
{
    Timing_Init();
    FrameTimer t;
    t.SetFps(0);
    t.Tick();   // from 0 to now
    Timing_Sleep(2000, true);
    t.Tick();
    EXPECT_GE(t.Period(), 2000);
    EXPECT_LE(t.GetFps(), 500.0);
}
