// The display on a recording device and a stand-in window system: start-up,
// failure reports, device recovery, the present's steps, display modes, the
// cursor and the order of the resize steps.
#include <gtest/gtest.h>

#include "display_test_support.h"
#include "gfx/gpu_device.h"
#include "gfx/gpu_texture.h"
#include "gfx/surface.h"
#include "gfx/render_targets.h"
#include "gfx/state_manager.h"
#include "gfx/shutdown_steps.h"
#include "gfx/transform.h"
#include "platform/dialogs.h"
#include "support/gpu_harness.h"
#include "support/recording_console.h"

namespace {

// The dialogs run from a script with no answers, so a failure report opens no window and lands in
// a list that a test reads back through Shown().
class Display : public displaytest::DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        Dialogs_ScriptAnswers({});
    }
    // Undoes SetUp in reverse: the script ends first, then the base shuts the display down while
    // the fixture's host is still alive.
    void TearDown() override
    {
        Dialogs_StopScript();
        DisplayTest::TearDown();
    }
    // Builds a fresh copy of the texts in the order they were shown, so a test has to call it
    // again after each step it wants to check.
    static std::vector<std::string> Shown()
    {
        std::vector<std::string> texts;
        for (const ShownDialog& d : Dialogs_ScriptedShown()) texts.push_back(d.text);
        return texts;
    }
};

TEST_F(Display, StartsWithTheClientSizeAnApplicationSurfaceAndTheWhiteSlot)
{
    Start(320, 240, kDisplayFlagVsync);
    EXPECT_EQ(Graphics::GetBackbufferWidth(), 320);
    EXPECT_EQ(Graphics::GetBackbufferHeight(), 240);
    ASSERT_NE(g_ApplicationSurface, nullptr);
    EXPECT_EQ(g_ApplicationSurface->width, 320);
    EXPECT_TRUE(VsyncEnabled);
    EXPECT_GE(g_Display.whiteSlot, 0);
    EXPECT_EQ(g_ViewState.renderWidth, 320);
    // Bit n of the mask stands for n samples. The recording device gets bits 2 and 4 from
    // FakeHost::sampleCounts, which makes 4 + 16 = 20.
    EXPECT_EQ(SupportedAAMask, (1 << 2) | (1 << 4));
    EXPECT_TRUE(Shown().empty());
}

TEST_F(Display, ColourDepthOtherThanSixteenOrThirtyTwoIsRefused)
{
    // The depth is tested before a device is asked for, which is why devicesMade is still 0 after
    // the refusal.
    host.mode.bitsPerPixel = 8;
    EXPECT_FALSE(Graphics_InitDisplay(320, 240, 0));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], "This program requires 16-bit (High Color) or 32-bit (Full Color) mode. Please change this "
                          "in your display properties and run again.");
    EXPECT_EQ(host.devicesMade, 0);
}

TEST_F(Display, FullScreenAtStartTakesTheScreenAndRemembersTheWindowedSize)
{
    Start(320, 240, kDisplayFlagFullScreen);
    EXPECT_EQ(Graphics::GetBackbufferWidth(), 1920);
    // At start-up the game's surface size takes the screen's width too. A later switch to full
    // screen leaves g_AppSurface at the size it had, as
    // FullScreenAndBackRestoresTheWindowedSizeCentred shows.
    EXPECT_EQ(g_AppSurface.width, 1920);
    // The size passed to Start is kept for the way back to a window, since the back buffer no
    // longer holds it.
    EXPECT_EQ(g_Display.windowedWidth, 320);
    EXPECT_EQ(g_Display.windowedHeight, 240);
    EXPECT_TRUE(g_Display.fullScreenReached);
}

TEST_F(Display, MultisampleCountsOutsideTheSupportedSetBecomeZero)
{
    Start();
    // A count n is kept only if bit n is in the supported set, here 2 and 4. 8 and 3 are ordinary
    // counts that are not in the set, while -1 and 64 are not bit positions of a 32-bit set at all
    // and so test the range.
    const struct { int32_t asked, kept; } rows[] = {{2, 2}, {4, 4}, {8, 0}, {3, 0}, {-1, 0}, {64, 0}};
    for (const auto& r : rows) {
        Graphics::SetMultisample(r.asked);
        EXPECT_EQ(g_Display.multisample, r.kept) << r.asked;
    }
}

TEST_F(Display, AFailedCallShowsItsTextAndTheDeviceRemovedCodeAddsTheReason)
{
    // A good status shows nothing. Of the four checks in this test only the second and third add a
    // dialog, hence the count of 2 further down.
    Graphics::CheckHResult(gpu::kStatusOk, "fine", "src/gfx/x.cpp", 1);
    Graphics::CheckHResult(gpu::kStatusInvalidCall, "Call()", "src/gfx/display.cpp", 42);
    gpu::InjectPresentFault(gpu::kStatusOk);
    // The second argument is the reason behind the removal. It outlives the taking of the fault on
    // the next line, and the check of "Present" prints it as 0x8a000020.
    gpu::InjectPresentFault(gpu::kStatusDeviceRemoved, gpu::kStatusDriverFault);
    gpu::TakePresentFault();
    Graphics::CheckHResult(gpu::kStatusDeviceRemoved, "Present", "a/b/display_frame.cpp", 7);
    EXPECT_TRUE(g_Display.deviceLost);
    // Once the device is lost nothing more is shown.
    Graphics::CheckHResult(gpu::kStatusInvalidCall, "Later()", "x.cpp", 9);
    ASSERT_EQ(Shown().size(), 2u);
    // The path is cut to its last part: "src/gfx/display.cpp" is reported as display.cpp, and
    // "a/b/display_frame.cpp" in the next text as display_frame.cpp.
    EXPECT_EQ(Shown()[0], "Win32 function failed: HRESULT: 0x8a000001\n\nCall: Call() at line 42 in file display.cpp");
    EXPECT_EQ(Shown()[1], "Win32 function failed: HRESULT: 0x8a000005\n\nCall: Present at line 7 in file "
                          "display_frame.cpp\nDevice lost - reason: 0x8a000020\n");
}

TEST_F(Display, ARemovalWhoseReasonIsRemovalGoesToTheConsoleOnly)
{
    testsupport::RecordingConsole console;
    testsupport::ConsoleCapture capture(DebugConsole, console);
    // Here the reason repeats the removal code itself, so it tells the player nothing new: no
    // dialog appears and the line is looked for in the captured console.
    gpu::InjectPresentFault(gpu::kStatusDeviceRemoved, gpu::kStatusDeviceRemoved);
    gpu::TakePresentFault();
    Graphics::CheckHResult(gpu::kStatusDeviceRemoved, "Present", "f.cpp", 3);
    EXPECT_TRUE(Shown().empty());
    EXPECT_NE(console.text.find("Device lost - reason: 0x8a000005"), std::string::npos);
}

TEST_F(Display, ADeviceThatCannotBeMadeIsReportedOnceAndFramesRunWithoutPictures)
{
    host.failDevice = true;
    // Init answers true although the host refused: a device named "null" takes the place of the
    // real one, so callers can go on without a special case.
    ASSERT_TRUE(Graphics_InitDisplay(320, 240, 0));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown()[0].find("HRESULT: 0x8a000022"), std::string::npos);
    // The number after "at line" is left out of the comparison because it moves with each edit of
    // the display's source.
    EXPECT_NE(Shown()[0].find("Call: CreateDevice at line"), std::string::npos) << Shown()[0];
    ASSERT_NE(Graphics::Device(), nullptr);
    EXPECT_STREQ(Graphics::Device()->Name(), "null");
    // The frames run and present on the null device. The dialog count taken after the loop must
    // still be 1, so no frame reports the missing device again.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Graphics_StartFrame());
        EXPECT_TRUE(Graphics_EndFrame(true));
    }
    EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(Display, APresentThatReportsRemovalMakesEverythingAgain)
{
    Start();
    GPUTexture* texture = testsupport::MakeTexture(4, 4);
    // Kept only to be compared with the later device. It must not be dereferenced after the
    // present below, which replaces the device it points to.
    gpu::RecordingDevice* first = host.current;
    ASSERT_TRUE(Graphics_StartFrame());
    // The fault waits for the next present, which happens inside Graphics_EndFrame(true). The
    // recovery runs within that same call, which still answers true.
    gpu::InjectPresentFault(gpu::kStatusDeviceRemoved);
    ASSERT_TRUE(Graphics_EndFrame(true));
    // One device from Start and one from the recovery.
    EXPECT_EQ(host.devicesMade, 2);
    ASSERT_NE(host.current, first);
    gpu::RecordingDevice& device = *host.current;
    // Screen textures, the back buffer and the built-in programs are there again.
    ASSERT_NE(g_ApplicationSurface, nullptr);
    EXPECT_NE(testsupport::HandleOf(g_ApplicationSurface), 0u);
    // A handle that is not zero could still be one from the first device, so it is also looked up
    // among the textures of the new one.
    EXPECT_EQ(device.textures.count(testsupport::HandleOf(g_ApplicationSurface)), 1u);
    EXPECT_FALSE(device.programs.empty());
    // The new device has received none of the state set so far, so all of it has to be marked for
    // sending again.
    EXPECT_EQ(g_StateManager.dirty, kSMDirtyAll);
    // Other textures come back on next use.
    EXPECT_EQ(texture->device, nullptr);
    Graphics::EnsureTexture(texture, false, 0);
    ASSERT_NE(texture->device, nullptr);
    EXPECT_EQ(device.textures.count(texture->device->texture), 1u);
    // The next frame presents on the new device.
    ASSERT_TRUE(Graphics_StartFrame());
    ASSERT_TRUE(Graphics_EndFrame(true));
    // The count belongs to the second device. The present that failed was made on the first, so
    // only this last frame is in it.
    EXPECT_EQ(device.presents, 1);
}

TEST_F(Display, AnInvalidPresentRemakesTheSwapChainWhileTheWindowIsActive)
{
    Start();
    // Presenting once here puts the ShowWindow calls into the list before the loop notes its
    // length; otherwise they would be mixed into the first round's expected text.
    Graphics::Present();  // the window is shown
    for (bool focus : {false, true}) {
        host.focus = focus;
        const size_t from = host.calls.size();
        gpu::InjectPresentFault(gpu::kStatusInvalidCall);
        Graphics::Present();
        // Without the focus the invalid present makes no host call. With it the display leaves
        // full screen and asks for a pause of 1000 ms, which the fake host writes down without
        // waiting.
        EXPECT_EQ(host.CallsFrom(from), focus ? "SetFullScreen off; Sleep 1000" : "");
    }
    EXPECT_TRUE(Shown().empty());
}

TEST_F(Display, TheFirstPresentShowsTheWindowTenTimesOrOnce)
{
    for (uint32_t flags : {0u, kDisplayFlagShowOnce}) {
        // Each round needs a display that has never shown its window, so the state and the call
        // list are emptied before the start. In the first round nothing is running yet when the
        // shutdown is called.
        Graphics_ShutdownDisplay();
        g_Display = DisplayState{};
        host.calls.clear();
        Start(320, 240, flags);
        Graphics::Present();
        // The second present must add no call: the totals stay at 10 and 1 and do not become 20
        // and 2.
        Graphics::Present();
        const auto shows = std::count(host.calls.begin(), host.calls.end(), "ShowWindow");
        EXPECT_EQ(shows, flags ? 1 : 10);
    }
}

TEST_F(Display, ShutdownDropsTheDeviceAndARestartBeginsAfresh)
{
    Start();
    GPUTexture* texture = testsupport::MakeTexture(2, 2);
    VsyncTimingFailed = 1;
    // Sets windowShown, so that the check after the shutdown sees it go back to false.
    Graphics::Present();
    Graphics_ShutdownDisplay();
    EXPECT_EQ(Graphics::Device(), nullptr);
    EXPECT_EQ(g_ApplicationSurface, nullptr);
    // The GPUTexture object itself survives the shutdown; only its device part is dropped.
    // EnsureTexture at the end of the test builds that part on the second device.
    EXPECT_EQ(texture->device, nullptr);  // made again on a later device
    EXPECT_FALSE(g_Display.windowShown);
    Start();
    EXPECT_EQ(VsyncTimingFailed, 0);  // the blank wait is tried again
    Graphics::EnsureTexture(texture, false, 0);
    EXPECT_NE(texture->device, nullptr);
}

TEST_F(Display, APresentDrawsAnApplicationSurfaceOfAnotherSizeOverTheBackBuffer)
{
    Start();
    // Half the client size each way, 160 x 120 against 320 x 240, so the surface cannot be shown
    // as it is and the present has to draw it.
    g_Display.appSurfaceWidth = 160;
    g_Display.appSurfaceHeight = 120;
    Graphics::RecreateAppSurface();
    gpu::RecordingDevice& device = *host.current;
    // Drops what start-up recorded, so draws and presents below come from the one Present that
    // follows.
    device.ClearRecords();
    Graphics::Present();
    ASSERT_EQ(device.draws.size(), 1u);
    const gpu::DrawRecord& draw = device.draws[0];
    EXPECT_EQ(draw.primitive, 5u);
    EXPECT_EQ(draw.count, 4u);
    EXPECT_EQ(draw.textures[0], testsupport::HandleOf(g_ApplicationSurface));
    // With blending off the surface replaces what the back buffer held. The viewport is 320 wide,
    // the back buffer's width and not the surface's 160, which is what stretches the picture.
    EXPECT_FALSE(draw.blend.enable);
    EXPECT_EQ(draw.viewport.width, 320);
    GPUTexture* back = Graphics::BackBufferTexture();
    EXPECT_EQ(device.colourTargets[0], testsupport::HandleOf(back));
    EXPECT_EQ(device.presentedTexture, testsupport::HandleOf(back));
    EXPECT_EQ(device.presents, 1);
}

// The copy onto a back buffer of the surface's own size would be the surface
// itself: the surface is shown, and the draw it stands for is only counted.
TEST_F(Display, APresentShowsAnApplicationSurfaceOfTheBackBuffersSizeAsItIs)
{
    Start();
    gpu::RecordingDevice& device = *host.current;
    device.ClearRecords();
    const uint32_t drawsBefore = Graphics::DrawCallCount;
    Graphics::Present();
    EXPECT_EQ(device.draws.size(), 0u);
    EXPECT_EQ(Graphics::DrawCallCount, drawsBefore + 1);
    // The surface is bound to slot 0 just as the real draw would leave it, so later code finds the
    // same binding on both paths.
    EXPECT_EQ(device.BoundTexture(0), testsupport::HandleOf(g_ApplicationSurface));
    EXPECT_EQ(device.presentedTexture, testsupport::HandleOf(g_ApplicationSurface));
    EXPECT_EQ(device.presents, 1);
    // Fog would tint the copy: then it is drawn.
    g_StateManager.values.fogEnable = true;
    device.ClearRecords();
    Graphics::Present();
    EXPECT_EQ(device.draws.size(), 1u);
    // Once the copy is really drawn, the result lies in the back buffer, and that texture is
    // presented in place of the surface.
    EXPECT_EQ(device.presentedTexture, testsupport::HandleOf(Graphics::BackBufferTexture()));
    g_StateManager.values.fogEnable = false;
}

TEST_F(Display, FramesWithoutPresentOnlyPace)
{
    Start();
    ASSERT_TRUE(Graphics_StartFrame());
    ASSERT_TRUE(Graphics_EndFrame(false));
    EXPECT_EQ(host.current->presents, 0);
    // The frame still waits once for the blank, so a loop that skips its presents keeps its speed.
    // No time is booked as present time.
    EXPECT_EQ(output.waits.size(), 1u);
    EXPECT_EQ(g_Display.presentMicros, 0);
}

TEST_F(Display, WithoutADeviceFramesAnswerFalse)
{
    // Start is not called, so there is no device at all. This differs from a device that could not
    // be made, where the null device lets both calls answer true.
    EXPECT_FALSE(Graphics_StartFrame());
    EXPECT_FALSE(Graphics_EndFrame(true));
}

// ---- display modes and the cursor ----------------------------------------------------

TEST_F(Display, SetDisplayModeAsksOnlyForTheFieldsAboveZero)
{
    // The arguments run width, height, frequency, depth, while DisplayMode lists depth before
    // refresh rate. A swap would show up as 75 in bitsPerPixel.
    EXPECT_TRUE(Graphics::SetDisplayMode(0, 0, 75, 0));
    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.requests[0].width, 0);
    EXPECT_EQ(host.requests[0].height, 0);
    EXPECT_EQ(host.requests[0].refreshRate, 75);
    EXPECT_EQ(host.requests[0].bitsPerPixel, 0);
    EXPECT_TRUE(Graphics::SetDisplaySize(800, -1));
    EXPECT_EQ(host.requests[1].width, 800);
    // A negative field is passed on as 0, the same as one left out.
    EXPECT_EQ(host.requests[1].height, 0);
}

TEST_F(Display, ARefusedModeChangeAnswersFalseAndTheResetStillRuns)
{
    Start();
    host.acceptModes = false;
    EXPECT_FALSE(Graphics::SetDisplayMode(1024, 768, 0, 0));
    // The reset does not depend on the mode change: it succeeds with the host still refusing
    // modes.
    EXPECT_TRUE(Graphics_ResetDisplay());
}

TEST_F(Display, TestDisplayModeSearchesTheListComparingTheGivenFields)
{
    // These braces hold width, height, depth, rate; the rows below hold width, height, frequency,
    // depth. A field of 0 is not compared, and the others must all match within one mode: 1280 x
    // 720 at 60 fails although 60 exists at 1920 x 1080.
    host.modes = {{1920, 1080, 32, 60}, {1280, 720, 32, 75}};
    const struct { int32_t w, h, f, b; bool found; } rows[] = {
        {1280, 720, 0, 0, true}, {0, 0, 75, 0, true}, {0, 0, 0, 32, true},
        {1280, 720, 60, 0, false}, {800, 600, 0, 0, false}, {0, 0, 0, 16, false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Graphics::TestDisplayMode(r.w, r.h, r.f, r.b), r.found) << r.w << "x" << r.h << "@" << r.f;
}

TEST_F(Display, DepthAndFrequencyReadTheCurrentModeOrMinusOne)
{
    host.mode = {1920, 1080, 16, 144};
    EXPECT_EQ(Graphics::GetDisplayBitsPerPixel(), 16);
    EXPECT_EQ(Graphics::GetDisplayFrequency(), 144);
    // MonitorMode now fails and fills in nothing, so both readers must answer -1 and not a value
    // left from the earlier calls.
    host.hasMode = false;
    EXPECT_EQ(Graphics::GetDisplayBitsPerPixel(), -1);
    EXPECT_EQ(Graphics::GetDisplayFrequency(), -1);
}

TEST_F(Display, TheMouseIsMovedOnlyWhileTheWindowHasTheFocus)
{
    host.mouseX = 12;
    host.mouseY = 34;
    EXPECT_EQ(Graphics::GetMouseScreenX(), 12);
    EXPECT_EQ(Graphics::GetMouseScreenY(), 34);
    host.focus = false;
    Graphics::SetMousePosition(5, 6);
    host.focus = true;
    Graphics::SetMousePosition(7, 8);
    // Only the second move reaches the host; 5, 6 is dropped, not kept until the focus returns.
    // The list can be read from 0 because no display was started.
    EXPECT_EQ(host.CallsFrom(0), "WarpMouse 7 8");
}

// ---- window size -----------------------------------------------------------------------

TEST_F(Display, ResizingToTheCurrentClientSizeMovesNothing)
{
    Start();
    const size_t from = host.calls.size();
    EXPECT_TRUE(Graphics::ResizeWindow());
    // The icons and the switch out of full screen are sent on every windowed resize. Only
    // SetClientRect is missing, because 320 x 240 is already the client size.
    EXPECT_EQ(host.CallsFrom(from), "SendIcons; SetFullScreen off");
    EXPECT_EQ(Graphics::GetBackbufferWidth(), 320);
}

TEST_F(Display, APendingSizeResizesCentresAndRemakesTheSurfaceAtTheClientSize)
{
    testsupport::RecordingConsole console;
    testsupport::ConsoleCapture capture(DebugConsole, console);
    Start();
    Graphics_SetPendingWindowSize(640, 480);
    const size_t from = host.calls.size();
    VsyncTimingFailed = 1;
    EXPECT_TRUE(Graphics_ResetDisplay());
    // Centred on the 1920 x 1080 screen: (1920 - 640) / 2 = 640 and (1080 - 480) / 2 = 300.
    EXPECT_EQ(host.CallsFrom(from), "SendIcons; SetFullScreen off; SetClientRect 640 300 640 480");
    EXPECT_EQ(VsyncTimingFailed, 0);
    EXPECT_EQ(Graphics::GetBackbufferWidth(), 640);
    EXPECT_EQ(Graphics::BackBufferTexture()->width, 640);
    ASSERT_NE(g_ApplicationSurface, nullptr);
    EXPECT_EQ(g_ApplicationSurface->width, 640);
    EXPECT_EQ(g_ApplicationSurface->height, 480);
    // The game's application surface keeps the game's size: the present
    // scales it into the window.
    EXPECT_EQ(g_AppSurface.width, 320);
    EXPECT_EQ(g_AppSurface.height, 240);
    EXPECT_EQ(g_ViewState.renderWidth, 640);
    EXPECT_EQ(g_ViewState.renderHeight, 480);
    // The pending size is used up by the resize, and -1 marks that none is waiting.
    EXPECT_EQ(g_Display.pendingWidth, -1);
    EXPECT_NE(console.text.find("Resizing swap chain...\nResizing window..."), std::string::npos);
}

TEST_F(Display, ASizeThePlayerAlreadyAppliedIsNotMovedAgain)
{
    Start();
    Graphics_SetPendingWindowSize(400, 300);
    // Says that the window already has the pending size, so no SetClientRect follows. The host's
    // rectangle stays 320 wide, which shows that the 400 checked below comes from the pending
    // size.
    g_Display.sizeApplied = true;
    const size_t from = host.calls.size();
    EXPECT_TRUE(Graphics::ResizeWindow());
    EXPECT_EQ(host.CallsFrom(from), "SendIcons; SetFullScreen off");
    EXPECT_EQ(g_ApplicationSurface->width, 400);
    // The mark holds for one resize; left set, it would keep the next one from moving the window.
    EXPECT_FALSE(g_Display.sizeApplied);
}

TEST_F(Display, FullScreenAndBackRestoresTheWindowedSizeCentred)
{
    testsupport::RecordingConsole console;
    testsupport::ConsoleCapture capture(DebugConsole, console);
    Start();
    // Entering: the windowed size is remembered by whoever asks for full screen.
    g_Display.fullScreen = true;
    g_Display.windowedWidth = 320;
    g_Display.windowedHeight = 240;
    size_t from = host.calls.size();
    EXPECT_TRUE(Graphics::ResizeWindow());
    // The client size was the target: the window is not moved.
    EXPECT_EQ(host.CallsFrom(from), "FullScreenStyle; SetFullScreen on");
    EXPECT_EQ(Graphics::GetBackbufferWidth(), 1920);
    EXPECT_EQ(g_ApplicationSurface->width, 1920);
    EXPECT_EQ(g_AppSurface.width, 320);
    EXPECT_EQ(console.text.find("Resizing fullscreen window..."), std::string::npos);

    g_Display.fullScreen = false;
    from = host.calls.size();
    EXPECT_TRUE(Graphics::ResizeWindow());
    // The remembered size is centred: (1920 - 320) / 2 = 800 and (1080 - 240) / 2 = 420. The style
    // changes before the rectangle is set.
    EXPECT_EQ(host.CallsFrom(from), "WindowedStyle; SendIcons; SetFullScreen off; SetClientRect 800 420 320 240");
    EXPECT_EQ(Graphics::GetBackbufferWidth(), 320);
    EXPECT_EQ(g_ApplicationSurface->width, 320);
    // The remembered size is cleared once it has been restored.
    EXPECT_EQ(g_Display.windowedWidth, -1);
    EXPECT_NE(console.text.find("Resizing window..."), std::string::npos);
}

TEST_F(Display, AFullScreenSizeAskedForIsCentredOnTheScreen)
{
    testsupport::RecordingConsole console;
    testsupport::ConsoleCapture capture(DebugConsole, console);
    Start();
    g_Display.fullScreen = true;
    Graphics_SetPendingWindowSize(800, 600);
    const size_t from = host.calls.size();
    EXPECT_TRUE(Graphics::ResizeWindow());
    // With a size pending the window is placed, unlike the plain entry to full screen. It gets the
    // whole screen, between the style change and the switch, while windowWidth keeps the 800 asked
    // for.
    EXPECT_EQ(host.CallsFrom(from), "FullScreenStyle; SetClientRect 0 0 1920 1080; SetFullScreen on");
    EXPECT_EQ(g_Display.windowWidth, 800);
    EXPECT_NE(console.text.find("Resizing fullscreen window..."), std::string::npos);
}

TEST_F(Display, ApplyWindowSizeKeepsTheCornerAndSetsTheRenderSize)
{
    Start();
    Graphics_UpdateWindowSize();  // nothing pending
    Graphics_SetPendingWindowSize(200, 100);
    const size_t from = host.calls.size();
    Graphics_UpdateWindowSize();
    // The corner 100, 50 is the one the host reported. Centring would have given 860, 490.
    EXPECT_EQ(host.CallsFrom(from), "SetClientRect 100 50 200 100");
    EXPECT_EQ(g_ViewState.renderWidth, 200);
    EXPECT_EQ(g_ViewState.renderHeight, 100);
}

}  // namespace
