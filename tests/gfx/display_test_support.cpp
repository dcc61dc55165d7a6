/*
 * Puts the global display, pacing and clock state into a known condition around each test. SetUp
 * clears the old state and then hooks in the fixture's host, output and clock; TearDown shuts the
 * display down while they are still hooked in, then unhooks them, because the globals must not
 * point into a fixture that is gone.
 */
#include "display_test_support.h"

#include "debug/debug_event_log.h"
#include "gfx/shutdown_steps.h"
#include "gfx/transform.h"
#include "platform/gpu.h"
#include "support/gpu_harness.h"

namespace displaytest {

void DisplayTest::SetUp()
{
    testsupport::UseRecordingDevice();
    Graphics::SetDevice(nullptr);
    testsupport::ResetDrawingState();
    g_Display = DisplayState{};
    DebugOverlayFlags = 0;  // the frames show only what each test draws
    AppSurface_ResetWords();
    Graphics::ResetTransforms();
    g_now = 1000000;
    g_sleeps.clear();
    MainLoop_SetClock(&kFakeClock);
    Graphics_SetHost(&host);
    Pacing_SetOutput(&output);
    Pacing_Reset();
    VsyncTimingFailed = 0;
    SleepTimingFlag = 0;
    PresentInterval = 1;
    TargetFps = 60;
    DisplayRefreshRate = 60.0f;
    WindowSizeCountdown = 0;
    gpu::InjectPresentFault(gpu::kStatusOk);
}

void DisplayTest::TearDown()
{
    Graphics_ShutdownDisplay();
    Graphics_SetHost(nullptr);
    Pacing_SetOutput(nullptr);
    MainLoop_SetClock(nullptr);
    gpu::InjectPresentFault(gpu::kStatusOk);
    VsyncTimingFailed = 0;
    VsyncEnabled = false;
    PresentInterval = 0;
    DisplayRefreshRate = 60.0f;
    AppSurface_ResetWords();
    g_Display = DisplayState{};
    testsupport::UseRecordingDevice();
}

void DisplayTest::Start(int32_t width, int32_t height, uint32_t flags)
{
    ASSERT_TRUE(Graphics_InitDisplay(width, height, flags));
    // A failed ASSERT leaves only Start, not the test that called it. The pointer is filled in by
    // FakeHost::CreateDevice.
    ASSERT_NE(host.current, nullptr);
}

}  // namespace displaytest
