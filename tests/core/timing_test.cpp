#include <gtest/gtest.h>

#include <vector>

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

namespace {

// A clock the test moves. A wait on a deadline moves it to the next value of
// `after` (a wake-up before the deadline, or the clock set back), else to
// the deadline; a relative wait moves it on by its length.
struct FakeClock {
    int64_t now = 0;
    std::vector<int64_t> after;
    std::vector<int64_t> deadlines;
    std::vector<int64_t> relative;
};
FakeClock s_fake;
int64_t FakeNow() { return s_fake.now; }
void FakeWaitUntil(int64_t end)
{
    s_fake.deadlines.push_back(end);
    if (s_fake.after.empty()) {
        s_fake.now = end;
        return;
    }
    s_fake.now = s_fake.after.front();
    s_fake.after.erase(s_fake.after.begin());
}
void FakeWaitFor(int64_t microseconds)
{
    s_fake.relative.push_back(microseconds);
    s_fake.now += microseconds;
}
const TimingBackend kFakeBackend{FakeNow, FakeWaitUntil, FakeWaitFor};

struct SleepCase {
    const char* what;
    int64_t d;
    bool precise;
    std::vector<int64_t> after;      // clock values the deadline waits wake to (from the start)
    std::vector<int64_t> deadlines;  // the deadline waits expected (from the start)
    std::vector<int64_t> relative;   // the relative waits expected
};

}  // namespace

TEST(Timing, PreciseSleepIsOneWaitOnItsDeadline)
{
    constexpr int64_t kStart = 50000;
    const SleepCase cases[] = {
        {"shorter than the margin", 2000, true, {}, {2000}, {}},
        // The part beyond the margin used to be a relative wait of its own.
        {"longer than the margin", 15000, true, {}, {15000}, {}},
        {"above 3 seconds is cut", 5000000, true, {}, {3000000}, {}},
        {"woken early waits again", 15000, true, {400}, {15000, 15000}, {}},
        {"the clock set back ends it", 15000, true, {-100}, {15000}, {}},
        {"the plain sleep is relative", 15000, false, {}, {}, {15000}},
        {"the plain sleep is cut too", 5000000, false, {}, {}, {3000000}},
        {"zero", 0, true, {}, {}, {}},
        {"negative", -5, false, {}, {}, {}},
    };
    SleepMargin = 10;
    Timing_SetBackendForTests(&kFakeBackend);
    for (const SleepCase& c : cases) {
        s_fake = FakeClock{};
        s_fake.now = kStart;
        for (int64_t t : c.after) s_fake.after.push_back(kStart + t);
        Timing_Sleep(c.d, c.precise);
        std::vector<int64_t> deadlines;
        for (int64_t t : s_fake.deadlines) deadlines.push_back(t - kStart);
        EXPECT_EQ(deadlines, c.deadlines) << c.what;
        EXPECT_EQ(s_fake.relative, c.relative) << c.what;
    }
    Timing_SetBackendForTests(nullptr);
}

TEST(Timing, PreciseWaitWithoutThePumpWaitsTheSameAndNeverPumps)
{
    Tls_InitMainThreadSlot();
    Timing_SetMessagePump(CountPump);
    Timing_SetBackendForTests(&kFakeBackend);
    s_pumps = 0;
    s_fake = FakeClock{};
    s_fake.now = 7000;
    Timing_PreciseWait(5000000);
    EXPECT_EQ(s_fake.deadlines, std::vector<int64_t>{3007000});
    EXPECT_EQ(s_pumps, 0);
    Timing_Sleep(1000, true);
    EXPECT_EQ(s_pumps, 1);
    Timing_SetBackendForTests(nullptr);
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
