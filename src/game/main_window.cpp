/*
 * Creates the game's window from the header data and turns its events into input calls, changes to
 * g_MainWindow and requests to the display. The pump hands each queued event to MainWindow_Proc,
 * which picks a handler. Size changes are not applied on the spot: the handlers store the size and
 * start a countdown that the main loop steps down frame by frame before it resets the display. A
 * quit is likewise only a flag, which the pump reports and clears.
 */
#include "game/main_window.h"

#include <cstring>

#include "core/builtin_images.h"
#include "core/console.h"
#include "core/utf8.h"
#include "game/command_line.h"
#include "game/data_file.h"
#include "game/options.h"
#include "gfx/display.h"
#include "input/gamepad_device.h"
#include "input/dinput_pads.h"
#include "input/io_state.h"
#include "net/platform_update.h"
#include "platform/window_keys.h"

MainWindowState g_MainWindow;

namespace {

constexpr int32_t kSizeCountdownStart = 10;
constexpr int32_t kCursorArrow = 0;
constexpr int32_t kCursorNone = 1;
// The built-in image shown as the window's icon (a 64 x 64 sphere).
constexpr int kIconImage = 8;
constexpr uint32_t kRawHeaderBytes = 16;

void LoadIcon()
{
    const auto* data = static_cast<const uint8_t*>(EmbeddedImages_GetData(kIconImage));
    const uint32_t size = EmbeddedImages_GetSize(kIconImage);
    uint32_t words[4] = {};
    if (data && size >= kRawHeaderBytes) std::memcpy(words, data, sizeof(words));
    // Four bytes per pixel: a 64 x 64 image needs 16,384 bytes after the header.
    const uint64_t pixelBytes = static_cast<uint64_t>(words[1]) * words[2] * 4;
    // The order of the tests matters. Data shorter than the header leaves all words 0, so the
    // width test refuses it before the subtraction, which would wrap around for a size under 16.
    if (!data || words[0] != kRawTextureMagic || words[1] == 0 || words[2] == 0 || pixelBytes > size - kRawHeaderBytes) {
        StartupConsole->Output("Unable to load icon\n");
        return;
    }
    PlatformWindow_SetIcon(data + kRawHeaderBytes, static_cast<int32_t>(words[1]), static_cast<int32_t>(words[2]));
}

// Each call starts the count from the top again, so the display reset always comes the full
// countdown after the latest size accepted.
void StartSizeCountdown(int32_t width, int32_t height)
{
    g_MainWindow.pendingClientWidth = width;
    g_MainWindow.pendingClientHeight = height;
    Graphics_SetPendingWindowSize(width, height);
    // The player sized the window already: the display does not move it.
    g_Display.sizeApplied = true;
    WindowSizeCountdown = kSizeCountdownStart;
}

void OnResized(const WindowEvent& event)
{
    // Sizes reported during a border drag are ignored, since OnSizeLoopEnd delivers the final one.
    if (g_MainWindow.sizeLoop || PlatformWindow_IsFullScreen()) return;
    // Used up by the first size change that gets past the test above; sizes that arrive in a drag
    // or in full screen leave it set.
    if (g_MainWindow.skipNextSize) {
        g_MainWindow.skipNextSize = false;
        return;
    }
    // While a countdown runs, further sizes are dropped and the one already stored stands.
    if (WindowSizeCountdown > 0) return;
    // The display's own resize reports the size it has set: nothing to apply.
    if (event.x == g_Display.clientWidth && event.y == g_Display.clientHeight) return;
    // One empty side makes both -1: 0 x 480 is stored as -1 x -1, not as -1 x 480.
    const bool empty = event.x == 0 || event.y == 0;
    StartSizeCountdown(empty ? -1 : event.x, empty ? -1 : event.y);
}

void OnSizeLoopEnd(const WindowEvent& event)
{
    // An end without a start is ignored. Here an empty side becomes 1 instead of -1, so 0 x 480
    // gives 1 x 480, and a countdown already running is started again.
    if (!g_MainWindow.sizeLoop) return;
    g_MainWindow.sizeLoop = false;
    StartSizeCountdown(event.x < 1 ? 1 : event.x, event.y < 1 ? 1 : event.y);
}

// Keys and buttons held across a focus change would stay down for good: the
// window sees no release for them.
void ClearHeldInput()
{
    IO_ClearKeyboard();
    IO_ResetMouseDevice(0);
}

void OnFocusGained()
{
    ClearHeldInput();
    g_MainWindow.focused = true;
    // Covers a window that was asked to be full screen but is not: the countdown leads to a
    // display reset in the main loop.
    if (g_MainWindow.fullScreenRequested && !PlatformWindow_IsFullScreen()) {
        DebugConsole->Output("Trying to reset display as we're not in fullscreen\n");
        WindowSizeCountdown = kSizeCountdownStart;
    }
}

void OnFocusLost()
{
    ClearHeldInput();
    g_MainWindow.focused = false;
    // SDL reports focus leaving to another program or to none.
    Platform_RequestPauseEvent();
}

// Alt and Control are reported twice: the generic key, then the side's key.
void ReportKey(const WindowEvent& event, bool down)
{
    // The right Control key is reported as kVkControl and then kVkRightControl. For other keys
    // side stays 0 and there is one report.
    int32_t side = 0;
    if (event.key == kVkMenu) side = event.rightSide ? kVkRightMenu : kVkLeftMenu;
    if (event.key == kVkControl) side = event.rightSide ? kVkRightControl : kVkLeftControl;
    if (down) {
        IO_OnKeyDown(event.key, event.modifiers, event.repeat);
        if (side) IO_OnKeyDown(side, event.modifiers, event.repeat);
    } else {
        IO_OnKeyUp(event.key, event.modifiers);
        if (side) IO_OnKeyUp(side, event.modifiers);
    }
}

// SDL's text input never carries Backspace, Tab, Enter or Escape; the
// window's character messages do, on every key down (repeats included).
// With Alt held they are system characters, which the input layer never sees.
void DeliverControlCharacter(const WindowEvent& event)
{
    if (event.modifiers & kWindowModAlt) return;
    switch (event.key) {
    case kVkBack:
    case kVkTab:
    case kVkReturn:
    case kVkEscape: IO_OnChar(static_cast<uint32_t>(event.key)); break;
    default: break;
    }
}

void OnKeyDown(const WindowEvent& event)
{
    const bool alt = (event.modifiers & kWindowModAlt) != 0;
    // Returns before ReportKey, so the input layer gets no key-down for this F4.
    if (alt && event.key == kVkF4) {
        // The system's close key.
        MainWindow_PostQuitMessage();
        return;
    }
    ReportKey(event, true);
    DeliverControlCharacter(event);
    // Repeats are left out, because holding the keys would otherwise switch back and forth. The
    // Enter itself has already been reported as a key above.
    if (alt && event.key == kVkReturn && !event.repeat && g_Options.allowFullScreenSwitch) {
        // The new request is the opposite of what the window really is, not of the last request,
        // so a switch that did not take effect is asked for again.
        g_MainWindow.fullScreenRequested = !PlatformWindow_IsFullScreen();
        PlatformWindow_SetFullScreen(g_MainWindow.fullScreenRequested);
        // The display follows: back buffer and application surface at the
        // new size once the countdown ends.
        Graphics_SetFullScreen(g_MainWindow.fullScreenRequested);
        WindowSizeCountdown = kSizeCountdownStart;
    }
}

void OnText(const WindowEvent& event)
{
    // The event's text is always terminated; a walk stops at the terminator.
    const char* p = event.text;
    while (*p) {
        // The decoder moves p forward, which is what ends this loop. An invalid sequence is
        // skipped and the rest of the text still arrives.
        const int32_t codePoint = Utf8_Decode(&p);
        if (codePoint != kUtf8Invalid) IO_OnChar(static_cast<uint32_t>(codePoint));
    }
}

void OnButtonDown(const WindowEvent& event)
{
    // Only the first button down starts the capture. Pressing left and then right counts 1, 2;
    // releasing one leaves 1 and the capture stays on until the other is up.
    if (g_MainWindow.heldButtons++ == 0) PlatformWindow_CaptureMouse(true);
    IO_OnMouseDown(event.button, event.x, event.y);
}

void OnButtonUp(const WindowEvent& event)
{
    // A count of 0 lands here too, so a release whose press was never counted cannot take it below
    // 0.
    if (g_MainWindow.heldButtons <= 1) {
        g_MainWindow.heldButtons = 0;
        PlatformWindow_CaptureMouse(false);
    } else {
        --g_MainWindow.heldButtons;
    }
    IO_OnMouseUp(event.button, event.x, event.y);
}

void OnDeviceChange()
{
    Joystick_Poll();
    XInput_Scan();
    if (!g_CommandLine.noDirectInput) DInput_RefreshDevices();
}

}  // namespace

void MainWindow_ResetState()
{
    // A quit posted before the window is created has to survive the reset that MainWindow_Create
    // begins with.
    const bool quit = g_MainWindow.quitRequested;
    g_MainWindow = MainWindowState{};
    g_MainWindow.quitRequested = quit;
}

// Width is fitted first, then height on the result. With the aspect kept, 2560 x 1440 on a 1920 x
// 1080 screen becomes 1920 x 1080; a caption of 30 and a frame of 5 leave 1040 usable, so it ends
// as 1848 x 1040. Sizes or screen metrics of 0 or less change nothing.
void MainWindow_FitToScreen(int32_t* width, int32_t* height, uint32_t infoFlags, const WindowMetrics& metrics)
{
    const bool keepAspect = (infoFlags & kWindowFlagKeepAspect) != 0;
    if (metrics.screenWidth <= 0 || metrics.screenHeight <= 0 || *width <= 0 || *height <= 0) return;
    if (metrics.screenWidth < *width) {
        // The height must be scaled before the width is overwritten, as the factor needs the old
        // width.
        if (keepAspect) *height = static_cast<int32_t>(*height * (static_cast<double>(metrics.screenWidth) / *width));
        *width = metrics.screenWidth;
    }
    int32_t usable = metrics.screenHeight;
    // A borderless window may use the full screen height; others give up the caption and the frame
    // at top and bottom.
    if ((infoFlags & kWindowFlagBorderless) == 0) usable -= metrics.captionHeight + 2 * metrics.frameHeight;
    if (usable > 0 && usable < *height) {
        if (keepAspect) *width = static_cast<int32_t>(*width * (static_cast<double>(usable) / *height));
        *height = usable;
    }
}

void MainWindow_Create(int32_t width, int32_t height)
{
    MainWindow_ResetState();
    const uint32_t flags = g_GameData.infoFlags;
    DInput_CreatePadSlots();
    // The platform is started before its metrics are read on the next line. A failure here is
    // acted on only further down, at the creation test.
    const bool video = PlatformWindow_Start(g_CommandLine.headless);
    MainWindow_FitToScreen(&width, &height, flags, PlatformWindow_Metrics());
    WindowSpec spec;
    spec.width = width;
    spec.height = height;
    spec.borderless = (flags & kWindowFlagBorderless) != 0;
    // Borderless wins: with both flags set the window is not resizable.
    spec.resizable = !spec.borderless && (flags & kWindowFlagResizable) != 0;
    spec.fullScreen = (flags & kWindowFlagFullScreen) != 0;
    g_MainWindow.windowWidth = width;
    g_MainWindow.windowHeight = height;
    if (spec.fullScreen) {
        g_MainWindow.fullScreenRequested = true;
        // These keep the header's own size, not the one fitted to the screen above.
        g_MainWindow.fullScreenWidth = g_GameData.windowWidth;
        g_MainWindow.fullScreenHeight = g_GameData.windowHeight;
    }
    StartupConsole->Output("AdjustWindowRectEx\n");
    StartupConsole->Output("RegisterClassEx\n");
    StartupConsole->Output("CreateWindowEx\n");
    // On failure the sizes and the full-screen request are already stored, but title, icon, cursor
    // and DInput_Init are skipped.
    if (!video || !PlatformWindow_Create(spec)) {
        StartupConsole->Output("Failed to create mainwindow\n");
        return;
    }
    PlatformWindow_SetTitle(g_GameData.displayName.c_str());
    LoadIcon();
    // The arrow needs both the header flag and the option; either one missing hides the cursor.
    g_MainWindow.cursor = (flags & kWindowFlagShowCursor) && g_Options.showCursor ? kCursorArrow : kCursorNone;
    PlatformWindow_SetCursor(g_MainWindow.cursor);
    DInput_Init();
}

void MainWindow_Destroy()
{
    PlatformWindow_Stop();
    g_MainWindow.heldButtons = 0;
    // Unlike the state reset, this drops a waiting quit, so it does not carry over to a later
    // window.
    g_MainWindow.quitRequested = false;
}

void MainWindow_BringToFront() { PlatformWindow_Raise(); }

void MainWindow_SetFocus() { PlatformWindow_Focus(); }

void MainWindow_Proc(const WindowEvent& event)
{
    switch (event.kind) {
    case WindowEventKind::Quit:
    case WindowEventKind::Close: MainWindow_PostQuitMessage(); break;
    case WindowEventKind::Resized: OnResized(event); break;
    case WindowEventKind::SizeLoopStart: g_MainWindow.sizeLoop = true; break;
    case WindowEventKind::SizeLoopEnd: OnSizeLoopEnd(event); break;
    case WindowEventKind::FocusGained: OnFocusGained(); break;
    case WindowEventKind::FocusLost: OnFocusLost(); break;
    case WindowEventKind::KeyDown: OnKeyDown(event); break;
    case WindowEventKind::KeyUp: ReportKey(event, false); break;
    case WindowEventKind::Text: OnText(event); break;
    case WindowEventKind::MouseMove:
        g_WinMouseX = event.x;
        g_WinMouseY = event.y;
        break;
    case WindowEventKind::ButtonDown: OnButtonDown(event); break;
    case WindowEventKind::ButtonUp: OnButtonUp(event); break;
    case WindowEventKind::Wheel:
        if (event.wheel > 0)
            IO_OnMouseWheelUp();
        else
            IO_OnMouseWheelDown();
        break;
    case WindowEventKind::DeviceAdded:
    case WindowEventKind::DeviceRemoved: OnDeviceChange(); break;
    case WindowEventKind::None: break;
    }
}

bool MainWindow_PumpMessages()
{
    WindowEvent event;
    while (PlatformWindow_NextEvent(&event)) MainWindow_Proc(event);
    // The queue has been emptied by now, so events behind a quit are still handled. Clearing the
    // flag makes each request end one pump only: the next returns true unless a new quit arrives.
    if (!g_MainWindow.quitRequested) return true;
    g_MainWindow.quitRequested = false;
    return false;
}

void MainWindow_PostQuitMessage() { g_MainWindow.quitRequested = true; }

bool MainWindow_QuitPending() { return g_MainWindow.quitRequested || PlatformWindow_QuitPending(); }

bool MainWindow_HasFocus() { return g_MainWindow.focused; }

void* MainWindow_Handle() { return PlatformWindow_Handle(); }

MainWindowTracking MainWindow_TrackingSizes()
{
    const WindowMetrics metrics = PlatformWindow_Metrics();
    const int32_t frameWidth = 2 * metrics.frameWidth;
    const int32_t frameHeight = metrics.captionHeight + 2 * metrics.frameHeight;
    MainWindowTracking tracking;
    // A minimum width of 640 with a frame of 8 gives 640 + 2 * 8 = 656. A limit of 0 or less is
    // passed over and leaves the default 0, with no frame added.
    if (g_MainWindow.minWidth > 0) tracking.minWidth = g_MainWindow.minWidth + frameWidth;
    if (g_MainWindow.minHeight > 0) tracking.minHeight = g_MainWindow.minHeight + frameHeight;
    if (g_MainWindow.maxWidth > 0) tracking.maxWidth = g_MainWindow.maxWidth + frameWidth;
    if (g_MainWindow.maxHeight > 0) tracking.maxHeight = g_MainWindow.maxHeight + frameHeight;
    return tracking;
}

void MainWindow_SetSizeLimits(int32_t minWidth, int32_t minHeight, int32_t maxWidth, int32_t maxHeight)
{
    g_MainWindow.minWidth = minWidth;
    g_MainWindow.minHeight = minHeight;
    g_MainWindow.maxWidth = maxWidth;
    g_MainWindow.maxHeight = maxHeight;
    // SDL's limits are client sizes: the frame is the window manager's.
    PlatformWindow_SetSizeLimits(minWidth, minHeight, maxWidth, maxHeight);
}
