// The window layer under SDL's offscreen driver: the key table, the event
// queue's translation, the window itself, cursors and the clipboard.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/clipboard.h"
#include "platform/window.h"
#include "platform/window_keys.h"

namespace {

// Feeds made-up SDL key codes and events to the platform layer and compares the results and state
// that come back. The key table test calls its lookup directly, without starting the layer. The
// fixture tests start the layer with video, push SDL_Events into SDL's own queue and pull the
// translated WindowEvents out in the same order, and the window, metrics, cursor and clipboard
// tests ask SDL or the layer about the outcome. The last test starts the layer without video and
// checks that the same kinds of call still return.
struct KeyCase {
    SDL_Keycode keycode;
    SDL_Scancode scancode;
    int32_t key;
    bool right;
};

// Guards the codes scripts compare against: letters and digits by the
// keycode (so by layout), the rest by position, Alt and Control with sides.
TEST(WindowKeys, SdlKeysBecomeVirtualKeys)
{
    const KeyCase cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 'A', false},
        // A layout that puts Z where Y is: the keycode decides.
        {SDLK_z, SDL_SCANCODE_Y, 'Z', false},
        {SDLK_7, SDL_SCANCODE_7, '7', false},
        // The top row of a layout whose digits need Shift keeps the digit.
        {SDLK_AMPERSAND, SDL_SCANCODE_1, '1', false},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 13, false},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27, false},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, 32, false},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, 37, false},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, 40, false},
        {SDLK_F1, SDL_SCANCODE_F1, 112, false},
        {SDLK_F4, SDL_SCANCODE_F4, 115, false},
        {SDLK_F24, SDL_SCANCODE_F24, 135, false},
        {SDLK_KP_5, SDL_SCANCODE_KP_5, 101, false},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 16, false},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 16, true},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 17, false},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 17, true},
        {SDLK_LALT, SDL_SCANCODE_LALT, 18, false},
        {SDLK_RALT, SDL_SCANCODE_RALT, 18, true},
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 186, false},
        {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0, false},
    };
    for (const KeyCase& c : cases) {
        // Starts as the opposite of the expected side, so the lookup has to write the flag in both
        // cases: for SDLK_LSHIFT it begins as true and must come back false. A lookup that wrote
        // it just for right-hand keys would fail here.
        bool right = !c.right;
        EXPECT_EQ(Window_VirtualKey(c.keycode, c.scancode, &right), c.key) << SDL_GetScancodeName(c.scancode);
        EXPECT_EQ(right, c.right) << SDL_GetScancodeName(c.scancode);
    }
}

class WindowLayerTest : public testing::Test {
protected:
    // The false asks for video; WindowNullBackEnd passes true and gets none. A failed start keeps
    // the test body from running and reports SDL's own message.
    void SetUp() override { ASSERT_TRUE(PlatformWindow_Start(false)) << SDL_GetError(); }
    void TearDown() override
    {
        // A test that stops at a failed assertion may not have cleared its override, and the next
        // test would then read its numbers.
        PlatformWindow_SetMetricsOverride(nullptr);
        PlatformWindow_Stop();
    }

    // SDL copies the event into its queue, so a caller may change and reuse its SDL_Event
    // afterwards. SDL_PushEvent returns 1 for a queued event, 0 for a filtered one and a negative
    // number on error. The assertion leaves this helper, not the calling test.
    static void Push(const SDL_Event& event) { ASSERT_EQ(SDL_PushEvent(const_cast<SDL_Event*>(&event)), 1); }

    // Uses EXPECT because an ASSERT cannot return from a function that has a result. On an empty
    // queue the failure is recorded and the caller goes on with whatever the event then holds.
    static WindowEvent Next()
    {
        WindowEvent out;
        EXPECT_TRUE(PlatformWindow_NextEvent(&out));
        return out;
    }

    static void Drain()
    {
        WindowEvent ignored;
        while (PlatformWindow_NextEvent(&ignored)) {
        }
    }
};

TEST_F(WindowLayerTest, OffscreenDriverMakesAWindow)
{
    EXPECT_STREQ(PlatformWindow_DriverName(), "offscreen");
    WindowSpec spec;
    spec.width = 320;
    spec.height = 200;
    ASSERT_TRUE(PlatformWindow_Create(spec));
    // The handle comes back untyped. Casting it to SDL_Window lets the test ask SDL itself for the
    // size and title, so the layer's own bookkeeping cannot hide a mistake.
    auto* window = static_cast<SDL_Window*>(PlatformWindow_Handle());
    ASSERT_NE(window, nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    PlatformWindow_SetTitle("Plonko");
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Plonko");
    PlatformWindow_Destroy();
    EXPECT_EQ(PlatformWindow_Handle(), nullptr);
}

TEST_F(WindowLayerTest, KeyEventsCarryKeySideRepeatAndModifiers)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_RALT;
    event.key.keysym.scancode = SDL_SCANCODE_RALT;
    // The two sides of a modifier fold into one bit: right Alt and left Shift must read back as
    // plain Alt and Shift. The side of the key itself travels separately, in rightSide.
    event.key.keysym.mod = KMOD_RALT | KMOD_LSHIFT;
    event.key.repeat = 1;
    Push(event);
    // The same struct serves for the release, so what the first push set has to be overwritten,
    // repeat included.
    event.type = SDL_KEYUP;
    event.key.keysym.sym = SDLK_q;
    event.key.keysym.scancode = SDL_SCANCODE_Q;
    event.key.keysym.mod = KMOD_LCTRL;
    event.key.repeat = 0;
    Push(event);

    const WindowEvent down = Next();
    EXPECT_EQ(down.kind, WindowEventKind::KeyDown);
    EXPECT_EQ(down.key, kVkMenu);
    EXPECT_TRUE(down.rightSide);
    EXPECT_TRUE(down.repeat);
    EXPECT_EQ(down.modifiers, kWindowModAlt | kWindowModShift);
    const WindowEvent up = Next();
    EXPECT_EQ(up.kind, WindowEventKind::KeyUp);
    EXPECT_EQ(up.key, 'Q');
    EXPECT_EQ(up.modifiers, kWindowModControl);
}

// SDL's left, middle, right, X1, X2 are the input layer's 1, 3, 2, 4, 5.
TEST_F(WindowLayerTest, MouseButtonsAreRenumbered)
{
    const Uint8 sdlButtons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT, SDL_BUTTON_X1, SDL_BUTTON_X2};
    const int32_t ours[] = {1, 3, 2, 4, 5};
    for (Uint8 button : sdlButtons) {
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = button;
        event.button.x = 12;
        // A negative coordinate must keep its sign on the way through.
        event.button.y = -3;
        Push(event);
    }
    // The presses were queued together, so this also checks that they come out in the order they
    // went in: the second, SDL's middle button 2, must read 3.
    for (int32_t expected : ours) {
        const WindowEvent e = Next();
        EXPECT_EQ(e.kind, WindowEventKind::ButtonDown);
        EXPECT_EQ(e.button, expected);
        EXPECT_EQ(e.x, 12);
        EXPECT_EQ(e.y, -3);
    }
}

TEST_F(WindowLayerTest, WindowEventsTextWheelAndQuit)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    // data1 and data2 carry the new width and height, which the translated event hands on in x and
    // y.
    event.window.data1 = 640;
    event.window.data2 = 480;
    Push(event);
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(event);
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    Push(event);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // UTF-8 for an h and an accented e: three bytes and the terminator, which fit SDL's fixed text
    // array.
    std::strcpy(text.text.text, "h\xC3\xA9");
    Push(text);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    Push(wheel);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);

    WindowEvent e = Next();
    EXPECT_EQ(e.kind, WindowEventKind::Resized);
    EXPECT_EQ(e.x, 640);
    EXPECT_EQ(e.y, 480);
    EXPECT_EQ(Next().kind, WindowEventKind::FocusLost);
    EXPECT_EQ(Next().kind, WindowEventKind::Close);
    e = Next();
    EXPECT_EQ(e.kind, WindowEventKind::Text);
    EXPECT_STREQ(e.text, "h\xC3\xA9");
    e = Next();
    EXPECT_EQ(e.kind, WindowEventKind::Wheel);
    EXPECT_EQ(e.wheel, -2);
    EXPECT_EQ(Next().kind, WindowEventKind::Quit);
    // Six pushes must give exactly six events, so one more poll finds nothing.
    WindowEvent none;
    EXPECT_FALSE(PlatformWindow_NextEvent(&none));
}

TEST_F(WindowLayerTest, MetricsOverrideStandsInForTheScreen)
{
    WindowMetrics fake;
    fake.screenWidth = 1024;
    fake.screenHeight = 768;
    fake.frameWidth = 8;
    PlatformWindow_SetMetricsOverride(&fake);
    EXPECT_EQ(PlatformWindow_Metrics().screenWidth, 1024);
    EXPECT_EQ(PlatformWindow_Metrics().frameWidth, 8);
    PlatformWindow_SetMetricsOverride(nullptr);
    // The offscreen driver has a desktop mode and no decorations.
    EXPECT_GT(PlatformWindow_Metrics().screenWidth, 0);
    EXPECT_EQ(PlatformWindow_Metrics().frameWidth, 0);
}

TEST_F(WindowLayerTest, CursorTableHidesTheNoneEntries)
{
    PlatformWindow_SetCursor(1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    // Follows a hidden entry on purpose: visibility has to be switched back on, not merely left
    // alone.
    PlatformWindow_SetCursor(3);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    EXPECT_EQ(PlatformWindow_CurrentCursor(), 3);
    // A number outside the table falls back to cursor 0; the current cursor does not stay at 3.
    PlatformWindow_SetCursor(99);
    EXPECT_EQ(PlatformWindow_CurrentCursor(), 0);
}

TEST_F(WindowLayerTest, ClipboardGoesThroughSdl)
{
    Clipboard_SetText("caf\xC3\xA9");
    EXPECT_TRUE(Clipboard_HasText());
    EXPECT_EQ(Clipboard_GetText(), "caf\xC3\xA9");
    // TearDown stops the layer once more after this, so a second Stop in a row has to be harmless.
    PlatformWindow_Stop();
    // Without video there is no clipboard.
    EXPECT_FALSE(Clipboard_HasText());
    EXPECT_EQ(Clipboard_GetText(), "");
}

TEST(WindowNullBackEnd, NoVideoMeansNoWindowAndNoBlocking)
{
    // False is the wanted answer here: the layer is running, but it has no video.
    ASSERT_FALSE(PlatformWindow_Start(true));
    EXPECT_FALSE(PlatformWindow_HasVideo());
    WindowSpec spec;
    spec.width = 100;
    spec.height = 100;
    EXPECT_FALSE(PlatformWindow_Create(spec));
    EXPECT_EQ(PlatformWindow_Handle(), nullptr);
    EXPECT_EQ(PlatformWindow_Metrics().screenWidth, 0);
    PlatformWindow_SetCursor(2);
    PlatformWindow_CaptureMouse(true);
    PlatformWindow_CaptureMouse(false);
    // The quit request still arrives through SDL's events.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    WindowEvent e;
    ASSERT_TRUE(PlatformWindow_NextEvent(&e));
    EXPECT_EQ(e.kind, WindowEventKind::Quit);
    PlatformWindow_Stop();
    EXPECT_FALSE(PlatformWindow_NextEvent(&e));
}

}  // namespace
