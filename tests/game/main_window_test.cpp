// The main window's procedure and creation: what reaches the input layer,
// the focus flag, size changes, mouse capture, the window limits and the
// quit request, with SDL's offscreen driver and a recording input layer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/builtin_images.h"
#include "game/command_line.h"
#include "game/data_file.h"
#include "game/main_window.h"
#include "game/options.h"
#include "gfx/display.h"
#include "input/gamepad_device.h"
#include "input/dinput_pads.h"
#include "input/io_state.h"
#include "support/recording_console.h"

namespace {

struct Input {
    std::string what;
    int32_t a;
    int32_t b;
    bool operator==(const Input&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Input& in) { return out << in.what << "(" << in.a << "," << in.b << ")"; }

std::vector<Input> g_input;

// The window's raw-pad and joystick calls are recorded.
void InstallRecorder()
{
    RawPadObserver s;
    s.createPadSlots = [] { g_input.push_back({"padslots", 0, 0}); };
    s.initDevices = [] { g_input.push_back({"dinput", 0, 0}); };
    s.refreshDevices = [] { g_input.push_back({"refresh", 0, 0}); };
    s.pollJoysticks = [] { g_input.push_back({"joystick", 0, 0}); };
    g_RawPadObserver = s;
}

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_input.clear();
        InstallRecorder();
        IO_Clear();
        IO_ResetKeyMap();
        g_WinMouseX = g_WinMouseY = 0;
        MainWindow_ResetState();
        g_MainWindow.quitRequested = false;
        WindowSizeCountdown = 0;
        g_Options = GameOptions{};
        ASSERT_TRUE(PlatformWindow_Start(false));
    }
    void TearDown() override
    {
        MainWindow_Destroy();
        PlatformWindow_SetMetricsOverride(nullptr);
        g_RawPadObserver = RawPadObserver{};
        Gamepad_DestroyAll();
        IO_Clear();
        PlatformKeyboard_ResetShift();
        g_GameData = LoadedGameData{};
        WindowSizeCountdown = 0;
        g_Display = DisplayState{};
    }

    static WindowEvent Key(WindowEventKind kind, int32_t key, bool right = false, uint32_t mods = 0)
    {
        WindowEvent e;
        e.kind = kind;
        e.key = key;
        e.rightSide = right;
        e.modifiers = mods;
        return e;
    }
    static WindowEvent Button(WindowEventKind kind, int32_t button)
    {
        WindowEvent e;
        e.kind = kind;
        e.button = button;
        return e;
    }
    static WindowEvent Sized(int32_t w, int32_t h)
    {
        WindowEvent e;
        e.kind = WindowEventKind::Resized;
        e.x = w;
        e.y = h;
        return e;
    }
    static void PushSdlKey(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod)
    {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = sym;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = mod;
        SDL_PushEvent(&event);
    }
};

struct FitCase {
    int32_t width, height;
    uint32_t flags;
    WindowMetrics screen;
    int32_t expectWidth, expectHeight;
};

// Guards the fitting to the screen: a wide header with keep-aspect gets the
// screen's width and its aspect; the usable height leaves the caption and
// frame off unless the window is borderless.
TEST_F(MainWindowTest, HeaderSizeIsFittedToTheScreen)
{
    const FitCase cases[] = {
        {1600, 900, 0x10, {1280, 1024, 0, 0, 0}, 1280, 720},
        {1600, 900, 0, {1280, 1024, 0, 0, 0}, 1280, 900},
        {800, 600, 0x10, {1280, 1024, 0, 0, 0}, 800, 600},
        {800, 1000, 0x10, {1280, 1000, 20, 4, 4}, 777, 972},
        {800, 1000, 0x4010, {1280, 1000, 20, 4, 4}, 800, 1000},
        {800, 1200, 0, {1280, 1000, 0, 0, 0}, 800, 1000},
        // An unknown screen (the null back end) leaves the size.
        {5000, 5000, 0x10, {0, 0, 0, 0, 0}, 5000, 5000},
    };
    for (const FitCase& c : cases) {
        int32_t w = c.width, h = c.height;
        MainWindow_FitToScreen(&w, &h, c.flags, c.screen);
        EXPECT_EQ(w, c.expectWidth) << c.width << "x" << c.height << " flags " << c.flags;
        EXPECT_EQ(h, c.expectHeight) << c.width << "x" << c.height << " flags " << c.flags;
    }
}

TEST_F(MainWindowTest, CreateMakesTheCaptionedWindowFromTheHeader)
{
    WindowMetrics screen{1280, 1024, 0, 0, 0};
    PlatformWindow_SetMetricsOverride(&screen);
    EmbeddedImages_Init(EmbeddedImages_DefaultTable());
    g_GameData.infoFlags = 0x10 | 0x20;
    g_GameData.displayName = "Plonko";
    testsupport::RecordingConsole startup;
    {
        testsupport::ConsoleCapture capture(StartupConsole, startup);
        MainWindow_Create(1600, 900);
    }
    EXPECT_EQ(startup.text, "AdjustWindowRectEx\nRegisterClassEx\nCreateWindowEx\n");
    auto* window = static_cast<SDL_Window*>(MainWindow_Handle());
    ASSERT_NE(window, nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Plonko");
    EXPECT_EQ(PlatformWindow_CurrentCursor(), 0);
    EXPECT_EQ(g_input, (std::vector<Input>{{"padslots", 0, 0}, {"dinput", 0, 0}}));
    EXPECT_EQ(g_GamepadCount, 12);
    MainWindow_Destroy();
    EXPECT_EQ(MainWindow_Handle(), nullptr);
}

TEST_F(MainWindowTest, HiddenCursorWithoutTheShowCursorFlag)
{
    g_GameData.infoFlags = 0;
    MainWindow_Create(64, 64);
    EXPECT_EQ(PlatformWindow_CurrentCursor(), 1);
}

// Video that cannot start: no window, the failure logged, frames still pump.
TEST_F(MainWindowTest, WithoutVideoCreationFailsQuietly)
{
    PlatformWindow_Stop();
    const bool headless = g_CommandLine.headless;
    g_CommandLine.headless = true;
    testsupport::RecordingConsole startup;
    {
        testsupport::ConsoleCapture capture(StartupConsole, startup);
        MainWindow_Create(320, 240);
    }
    g_CommandLine.headless = headless;
    EXPECT_EQ(MainWindow_Handle(), nullptr);
    EXPECT_EQ(startup.text, "AdjustWindowRectEx\nRegisterClassEx\nCreateWindowEx\nFailed to create mainwindow\n");
    EXPECT_TRUE(MainWindow_PumpMessages());
}

// Right Alt reports the generic Alt then the right one; left Control the
// generic Control then the left one; key-up in the same order.
TEST_F(MainWindowTest, AltAndControlAreReportedTwiceThroughThePump)
{
    PushSdlKey(SDL_KEYDOWN, SDLK_RALT, SDL_SCANCODE_RALT, KMOD_RALT);
    PushSdlKey(SDL_KEYDOWN, SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL);
    PushSdlKey(SDL_KEYUP, SDLK_LCTRL, SDL_SCANCODE_LCTRL, 0);
    PushSdlKey(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT);
    EXPECT_TRUE(MainWindow_PumpMessages());
    for (int32_t key : {18, 165, 17, 162, 65}) EXPECT_EQ(g_WinKeyPressed[key], 1) << key;
    for (int32_t key : {18, 165, 65}) EXPECT_EQ(g_WinKeyHeld[key], 1) << key;
    for (int32_t key : {17, 162}) EXPECT_EQ(g_WinKeyReleased[key], 1) << key;
    EXPECT_EQ(g_WinKeyHeld[164] + g_WinKeyHeld[163] + g_WinKeyHeld[16], 0);
    // Right Alt went down before left Control: 18 was current before 165.
    EXPECT_EQ(g_WinKeyboardKey, 'A');
}

TEST_F(MainWindowTest, AltF4ClosesInsteadOfReportingTheKey)
{
    MainWindow_Proc(Key(WindowEventKind::KeyDown, 115, false, kWindowModAlt));
    EXPECT_EQ(g_WinKeyPressed[115], 0);
    EXPECT_EQ(g_WinKeyboardKey, 0);
    EXPECT_FALSE(MainWindow_PumpMessages());
    // The request is taken once.
    EXPECT_TRUE(MainWindow_PumpMessages());
}

TEST_F(MainWindowTest, TextReachesTheInputLayerPerCodePoint)
{
    WindowEvent e;
    e.kind = WindowEventKind::Text;
    std::snprintf(e.text, sizeof(e.text), "a\xC3\xA9\xF0\x9F\x98\x80");
    MainWindow_Proc(e);
    EXPECT_EQ(g_KeyboardStringLength, 3);
    EXPECT_EQ(g_WinKeyboardString[0], uint32_t{'a'});
    EXPECT_EQ(g_WinKeyboardString[1], 0xE9u);
    EXPECT_EQ(g_WinKeyboardString[2], 0x1F600u);
    EXPECT_EQ(g_WinLastChar, 0x1F600);
}

// Guards the capture: it starts with the first held button and stays until
// the last one is released.
TEST_F(MainWindowTest, CaptureStaysWhileAnyButtonIsHeld)
{
    MainWindow_Proc(Button(WindowEventKind::ButtonDown, 1));
    EXPECT_TRUE(PlatformWindow_MouseCaptured());
    MainWindow_Proc(Button(WindowEventKind::ButtonDown, 2));
    MainWindow_Proc(Button(WindowEventKind::ButtonUp, 1));
    EXPECT_TRUE(PlatformWindow_MouseCaptured());
    EXPECT_EQ(g_MainWindow.heldButtons, 1);
    MainWindow_Proc(Button(WindowEventKind::ButtonUp, 2));
    EXPECT_FALSE(PlatformWindow_MouseCaptured());
    // A stray release (pressed outside the window) does not go below 0.
    MainWindow_Proc(Button(WindowEventKind::ButtonUp, 3));
    EXPECT_EQ(g_MainWindow.heldButtons, 0);
    EXPECT_EQ(g_WinMouseReleased[0] + g_WinMouseReleased[1] + g_WinMouseReleased[2], 3);
    EXPECT_EQ(g_WinMouseHeld[0] + g_WinMouseHeld[1] + g_WinMouseHeld[2], 0);
}

TEST_F(MainWindowTest, WheelDirectionAndMotion)
{
    WindowEvent e;
    e.kind = WindowEventKind::Wheel;
    e.wheel = 1;
    e.modifiers = kWindowModControl | kWindowHeldLeft;
    MainWindow_Proc(e);
    e.wheel = -3;
    e.modifiers = 0;
    MainWindow_Proc(e);
    WindowEvent move;
    move.kind = WindowEventKind::MouseMove;
    move.x = -5;
    move.y = 40;
    MainWindow_Proc(move);
    EXPECT_EQ(g_WinWheelUp, 1);
    EXPECT_EQ(g_WinWheelDown, 1);
    EXPECT_EQ(g_WinMouseX, -5);
    EXPECT_EQ(g_WinMouseY, 40);
}

// An 8-pixel frame on each side: a maximum width of 800 tracks at 816.
TEST_F(MainWindowTest, TrackingSizesAddTheFrame)
{
    WindowMetrics framed{1920, 1080, 24, 8, 8};
    PlatformWindow_SetMetricsOverride(&framed);
    MainWindow_SetSizeLimits(0, 100, 800, 0);
    const MainWindowTracking t = MainWindow_TrackingSizes();
    EXPECT_EQ(t.maxWidth, 816);
    EXPECT_EQ(t.minHeight, 100 + 24 + 16);
    EXPECT_EQ(t.minWidth, 0);
    EXPECT_EQ(t.maxHeight, 0);
}

TEST_F(MainWindowTest, AltEnterTogglesFullScreenOnlyWhenAllowed)
{
    g_GameData.infoFlags = 0;
    MainWindow_Create(320, 240);
    g_Options.allowFullScreenSwitch = false;
    MainWindow_Proc(Key(WindowEventKind::KeyDown, 13, false, kWindowModAlt));
    EXPECT_FALSE(PlatformWindow_IsFullScreen());
    EXPECT_FALSE(g_MainWindow.fullScreenRequested);
    g_Options.allowFullScreenSwitch = true;
    g_Display.clientWidth = 320;
    g_Display.clientHeight = 240;
    MainWindow_Proc(Key(WindowEventKind::KeyDown, 13, false, kWindowModAlt));
    EXPECT_TRUE(g_MainWindow.fullScreenRequested);
    // The display applies it at its next reset, remembering the windowed size.
    EXPECT_TRUE(g_Display.fullScreen);
    EXPECT_EQ(g_Display.windowedWidth, 320);
    EXPECT_EQ(g_Display.windowedHeight, 240);
    EXPECT_EQ(WindowSizeCountdown, 10);
    g_Display = DisplayState{};
    WindowSizeCountdown = 0;
}

// The first size change after start is the window's own; the next starts the
// countdown at 10 with the new size, -1 for a side of 0.
TEST_F(MainWindowTest, FirstSizeChangeIsSkippedThenTheCountdownStarts)
{
    MainWindow_Proc(Sized(640, 480));
    EXPECT_EQ(WindowSizeCountdown, 0);
    MainWindow_Proc(Sized(700, 500));
    EXPECT_EQ(WindowSizeCountdown, 10);
    EXPECT_EQ(g_MainWindow.pendingClientWidth, 700);
    EXPECT_EQ(g_MainWindow.pendingClientHeight, 500);
    // The display takes it as the player's, already applied: it will not move the window.
    EXPECT_EQ(g_Display.pendingWidth, 700);
    EXPECT_EQ(g_Display.pendingHeight, 500);
    EXPECT_TRUE(g_Display.sizeApplied);
    WindowSizeCountdown = 0;
    MainWindow_Proc(Sized(0, 500));
    EXPECT_EQ(g_MainWindow.pendingClientWidth, -1);
    EXPECT_EQ(g_MainWindow.pendingClientHeight, -1);
    // The size the display has already is no change.
    WindowSizeCountdown = 0;
    g_Display.clientWidth = 640;
    g_Display.clientHeight = 400;
    MainWindow_Proc(Sized(640, 400));
    EXPECT_EQ(WindowSizeCountdown, 0);
}

TEST_F(MainWindowTest, SizeLoopDefersTheSizeToItsEnd)
{
    g_MainWindow.skipNextSize = false;
    WindowEvent start;
    start.kind = WindowEventKind::SizeLoopStart;
    MainWindow_Proc(start);
    MainWindow_Proc(Sized(300, 200));
    EXPECT_EQ(WindowSizeCountdown, 0);
    WindowEvent end;
    end.kind = WindowEventKind::SizeLoopEnd;
    end.x = 310;
    end.y = 0;
    MainWindow_Proc(end);
    EXPECT_EQ(WindowSizeCountdown, 10);
    EXPECT_EQ(g_MainWindow.pendingClientWidth, 310);
    EXPECT_EQ(g_MainWindow.pendingClientHeight, 1);
}

TEST_F(MainWindowTest, FocusChangesClearTheKeyboardAndTheMouse)
{
    WindowEvent lost;
    lost.kind = WindowEventKind::FocusLost;
    WindowEvent gained;
    gained.kind = WindowEventKind::FocusGained;
    for (const WindowEvent& change : {lost, gained}) {
        MainWindow_Proc(Key(WindowEventKind::KeyDown, 'K'));
        MainWindow_Proc(Button(WindowEventKind::ButtonDown, 2));
        MainWindow_Proc(change);
        EXPECT_EQ(MainWindow_HasFocus(), change.kind == WindowEventKind::FocusGained);
        EXPECT_EQ(g_WinKeyHeld[int('K')], 0);
        EXPECT_EQ(g_WinKeyPressed[int('K')], 0);
        EXPECT_EQ(g_WinKeyboardKey, 0);
        EXPECT_EQ(g_WinMouseHeld[1], 0);
        EXPECT_EQ(g_WinMouseButton, 0);
    }
}

// SDL's text never carries these four; the key downs deliver them, repeats
// included, and not with Alt held.
TEST_F(MainWindowTest, ControlCharactersComeWithTheirKeyDowns)
{
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        Uint8 repeat;
        Uint16 mod;
        int32_t lastChar;
    };
    const Case cases[] = {
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, 0, 8}, {SDLK_TAB, SDL_SCANCODE_TAB, 1, 0, 9},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 0, 0, 13},      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 1, 0, 27},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 0, KMOD_LALT, 0}, {SDLK_b, SDL_SCANCODE_B, 0, 0, 0},
    };
    for (const Case& c : cases) {
        g_WinLastChar = 0;
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.repeat = c.repeat;
        event.key.keysym.sym = c.sym;
        event.key.keysym.scancode = c.scancode;
        event.key.keysym.mod = c.mod;
        SDL_PushEvent(&event);
        EXPECT_TRUE(MainWindow_PumpMessages());
        EXPECT_EQ(g_WinLastChar, c.lastChar) << c.sym;
    }
}

// The Shift sides follow the key events the pump drained.
TEST_F(MainWindowTest, ShiftSidesAreKnownFromThePump)
{
    PushSdlKey(SDL_KEYDOWN, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KMOD_RSHIFT);
    EXPECT_TRUE(MainWindow_PumpMessages());
    EXPECT_TRUE(PlatformKeyboard_ShiftDown(true));
    EXPECT_FALSE(PlatformKeyboard_ShiftDown(false));
    PushSdlKey(SDL_KEYUP, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 0);
    PushSdlKey(SDL_KEYDOWN, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT);
    EXPECT_TRUE(MainWindow_PumpMessages());
    EXPECT_FALSE(PlatformKeyboard_ShiftDown(true));
    EXPECT_TRUE(PlatformKeyboard_ShiftDown(false));
    EXPECT_EQ(g_WinKeyHeld[16], 1);
}

// A window that should be full screen and is not, when the focus comes back:
// the display is reset through the size countdown.
TEST_F(MainWindowTest, RefocusedWindowOutOfFullScreenResetsTheDisplay)
{
    testsupport::RecordingConsole debug;
    testsupport::ConsoleCapture capture(DebugConsole, debug);
    g_MainWindow.fullScreenRequested = true;
    WindowEvent gained;
    gained.kind = WindowEventKind::FocusGained;
    MainWindow_Proc(gained);
    EXPECT_EQ(WindowSizeCountdown, 10);
    EXPECT_EQ(debug.text, "Trying to reset display as we're not in fullscreen\n");
}

// A pad that comes or goes (SDL's device events through the pump): every kind
// of pad is polled again (the ports' scan is shown in the input tests); "-nodirectinput" leaves the DirectInput refresh out.
TEST_F(MainWindowTest, DeviceChangesPollEveryKindOfPad)
{
    for (Uint32 type : {Uint32{SDL_JOYDEVICEADDED}, Uint32{SDL_CONTROLLERDEVICEREMOVED}}) {
        g_input.clear();
        SDL_Event event{};
        event.type = type;
        SDL_PushEvent(&event);
        EXPECT_TRUE(MainWindow_PumpMessages());
        EXPECT_EQ(g_input, (std::vector<Input>{{"joystick", 0, 0}, {"refresh", 0, 0}})) << type;
    }
    g_input.clear();
    g_CommandLine.noDirectInput = true;
    WindowEvent removed;
    removed.kind = WindowEventKind::DeviceRemoved;
    MainWindow_Proc(removed);
    g_CommandLine.noDirectInput = false;
    EXPECT_EQ(g_input, (std::vector<Input>{{"joystick", 0, 0}}));
}

// SDL's close and quit events (the latter also raised by SIGINT and SIGTERM)
// end the main loop's pump.
TEST_F(MainWindowTest, CloseAndQuitEndThePump)
{
    for (Uint8 which : {Uint8{0}, Uint8{1}}) {
        SDL_Event event{};
        if (which == 0) {
            event.type = SDL_WINDOWEVENT;
            event.window.event = SDL_WINDOWEVENT_CLOSE;
        } else {
            event.type = SDL_QUIT;
        }
        SDL_PushEvent(&event);
        EXPECT_FALSE(MainWindow_PumpMessages());
        EXPECT_TRUE(MainWindow_PumpMessages());
    }
}

}  // namespace
