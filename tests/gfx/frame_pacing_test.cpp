// The wait before a present: how long it sleeps, the drift it keeps, late
// frames, the long-wait statistics and the fallbacks to sleeping.
#include <gtest/gtest.h>

#include <algorithm>

#include "display_test_support.h"
#include "support/recording_console.h"

namespace {

using displaytest::g_now;
using displaytest::g_sleeps;

class FramePacing : public displaytest::DisplayTest {};

// One refresh at 60 Hz is 16666 microseconds. The sleep ends 1500 before that, at 15166, and the
// rest is left to a single wait on the output.
TEST_F(FramePacing, SixtyHertzSixtyFpsWaitsUntilJustBeforeTheBlankThenOnTheOutput)
{
    EXPECT_FALSE(Graphics::WaitForVBlank());
    ASSERT_EQ(g_sleeps.size(), 1u);
    EXPECT_EQ(g_sleeps[0], 16666 - 1500);
    ASSERT_EQ(output.waits.size(), 1u);
    EXPECT_EQ(VsyncTimingFailed, 0);
}

TEST_F(FramePacing, DriftStaysWithinOneRefreshPeriod)
{
    // Frames of uneven length, some long, some short.
    const int64_t work[] = {1000, 15000, 3000, 0, 9000, 16000, 200, 12000, 5000, 14000};
    // Each piece of work is shorter than a period, so no frame is late by itself. Sixty frames in
    // a row would show an error that adds up.
    for (int round = 0; round < 6; ++round) {
        for (int64_t w : work) {
            g_now += w;
            Graphics::WaitForVBlank();
            EXPECT_LE(g_Pacing.drift, 16666);
            EXPECT_GE(g_Pacing.drift, -16666);
        }
    }
}

TEST_F(FramePacing, ALateFrameIsNotDelayedAndPresentsWithIntervalOne)
{
    Start();
    // The first present gives the pacing a time to measure from. Its own sleep and wait are
    // cleared, so the checks see the second frame only.
    Graphics::Present();
    g_sleeps.clear();
    output.waits.clear();
    g_now += 20000;  // longer than the frame period
    Graphics::Present();
    EXPECT_TRUE(g_sleeps.empty());
    EXPECT_TRUE(output.waits.empty());
    EXPECT_EQ(host.current->presentInterval, 1);
}

TEST_F(FramePacing, PresentIntervalZeroDoesNotWait)
{
    PresentInterval = 0;
    // This is the one case here where the function returns true. The other tests that check the
    // result expect false, whether or not a wait took place.
    EXPECT_TRUE(Graphics::WaitForVBlank());
    EXPECT_TRUE(g_sleeps.empty());
    EXPECT_TRUE(output.waits.empty());
}

TEST_F(FramePacing, ADisplayResetDueThisFrameDoesNotWait)
{
    // A countdown of 1 means the reset falls in this frame, so pacing is skipped although the
    // interval still asks for it.
    WindowSizeCountdown = 1;
    EXPECT_FALSE(Graphics::WaitForVBlank());
    EXPECT_TRUE(g_sleeps.empty());
    WindowSizeCountdown = 0;
}

TEST_F(FramePacing, TenLongWaitsAmongTheLastSixtySwitchToSleeping)
{
    testsupport::RecordingConsole console;
    testsupport::ConsoleCapture capture(DebugConsole, console);
    output.waitMicros = 500;
    int longWaits = 0;
    // Long waits fall at i = 0, 5, 10 and so on, so the tenth comes at i = 45, well inside sixty
    // entries, and ends the loop through the flag.
    for (int i = 0; i < 59 && VsyncTimingFailed == 0; ++i) {
        // One wait in five is longer than 1.1 refresh periods.
        if (i % 5 == 0) output.nextWaits = {20000};
        Graphics::WaitForVBlank();
        // Counted from the waits the output recorded, independently of the pacing's own tally. The
        // limit is 1.1 times 16666, about 18333.
        longWaits = static_cast<int>(std::count_if(output.waits.begin(), output.waits.end(),
                                                   [](int64_t w) { return w > 18333; }));
        if (longWaits < 10) {
            EXPECT_EQ(VsyncTimingFailed, 0) << "after " << longWaits << " long waits";
        }
    }
    EXPECT_EQ(longWaits, 10);
    EXPECT_EQ(VsyncTimingFailed, 1);
    // The tally is cleared on the switch, so a later return to output waits starts afresh.
    EXPECT_EQ(g_Pacing.longWaits, 0);
    EXPECT_EQ(console.text, "Vsync wait times out of bounds - reverting to sleep based timing\n");
}

TEST_F(FramePacing, LongWaitsLeaveTheRingWithTheOldestEntry)
{
    output.nextWaits = {20000, 20000};
    // The ring holds sixty waits. The 61st overwrites the first long one, leaving 1, and the 62nd
    // overwrites the second, leaving 0. Two long waits are too few to cause the fallback.
    for (int i = 0; i < 2 + 59; ++i) Graphics::WaitForVBlank();
    EXPECT_EQ(g_Pacing.longWaits, 1);  // the first has left the ring
    Graphics::WaitForVBlank();
    EXPECT_EQ(g_Pacing.longWaits, 0);
}

TEST_F(FramePacing, NoOutputFallsBackToSleepingWithItsMessage)
{
    testsupport::RecordingConsole console;
    testsupport::ConsoleCapture capture(DebugConsole, console);
    // Without an output the fallback comes at the first wait, not after a number of long ones, and
    // has its own message.
    output.available = false;
    EXPECT_FALSE(Graphics::WaitForVBlank());
    EXPECT_EQ(VsyncTimingFailed, 1);
    EXPECT_EQ(console.text,
              "Vsync timing not supported in this output configuration - reverting to sleep-based timing\n");
}

TEST_F(FramePacing, AChangeOfMonitorEnablesTheWaitAgain)
{
    Start();
    VsyncTimingFailed = 1;
    Graphics::Present();
    EXPECT_EQ(VsyncTimingFailed, 1);  // same monitor
    // The failure belongs to the monitor it was seen on, so a present that finds the window on
    // another one clears it.
    host.monitor = 1;
    Graphics::Present();
    EXPECT_EQ(VsyncTimingFailed, 0);
}

TEST_F(FramePacing, WhileFallenBackPresentsFollowTheVsyncFlag)
{
    Start();
    // The monitor does not change in this test, so the flag stays set over both presents and the
    // interval comes from VsyncEnabled alone.
    VsyncTimingFailed = 1;
    VsyncEnabled = true;
    Graphics::Present();
    EXPECT_EQ(host.current->presentInterval, 1);
    VsyncEnabled = false;
    Graphics::Present();
    EXPECT_EQ(host.current->presentInterval, 0);
    EXPECT_TRUE(output.waits.empty());
}

// Rates in hertz as reported by the compositor and the display mode, then the rate expected for
// pacing. Zero means that the source reports no rate.
struct RateCase {
    double composition;
    int32_t monitor;
    float paced;
};
class RefreshTracking : public displaytest::DisplayTest, public testing::WithParamInterface<RateCase> {};

TEST_P(RefreshTracking, PacingRateAfterAPresent)
{
    Start();
    host.compositionRate = GetParam().composition;
    host.mode.refreshRate = GetParam().monitor;
    Graphics::Present();
    EXPECT_FLOAT_EQ(DisplayRefreshRate, GetParam().paced);
}
// For 59.94 against 60 the gap is about 0.1 %, so the pacing stays at 59.94 and is not rounded up
// to the monitor's figure.
INSTANTIATE_TEST_SUITE_P(Rates, RefreshTracking,
                         testing::Values(
                             // Within 1 % and the compositor's is lower: it stays.
                             RateCase{59.94, 60, 59.94f},
                             // No compositor: the monitor's rate when it differs by over 1 %.
                             RateCase{0.0, 144, 144.0f}, RateCase{0.0, 60, 60.0f},
                             // A mode without a rate leaves 60.
                             RateCase{0.0, 0, 60.0f},
                             // The compositor runs slower than the monitor: the lower wins.
                             RateCase{50.0, 144, 50.0f}));

}  // namespace
