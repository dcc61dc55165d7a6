// SDL events pushed onto the queue under the offscreen driver, drained
// through the window's pump, and taken into the frame by the update.
#include <SDL.h>
#include <gtest/gtest.h>

#include "game/main_window.h"
#include "input/io_state.h"
#include "input/builtins_interaction.h"
#include "platform/window.h"
#include "platform/window_keys.h"
#include "support/builtin_call_support.h"
#include "vm/builtin_registry.h"

namespace {

class WindowPumpTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PlatformWindow_Start(false));
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        IO_Init();
        g_WinMouseX = g_WinMouseY = 0;
        IO_Update();
    }
    void TearDown() override
    {
        MainWindow_Destroy();
        IO_Shutdown();
        IO_Init();
    }
    static void PushKey(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, Uint8 repeat = 0)
    {
        SDL_Event event{};
        event.type = type;
        event.key.repeat = repeat;
        event.key.keysym.sym = sym;
        event.key.keysym.scancode = scancode;
        SDL_PushEvent(&event);
    }
    static void PushButtonDown(Uint8 button)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = button;
        SDL_PushEvent(&event);
    }
    static void Frame()
    {
        EXPECT_TRUE(MainWindow_PumpMessages());
        IO_Update();
    }
};

// The window reports one Shift code; the update polls the sides once a frame.
TEST_F(WindowPumpTest, ShiftSidesArePressedAndReleasedFromThePoll)
{
    struct Side {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        int32_t key;
    };
    for (const Side& side : {Side{SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 160}, Side{SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 161}}) {
        const int32_t other = side.key == 160 ? 161 : 160;
        PushKey(SDL_KEYDOWN, side.sym, side.scancode);
        Frame();
        EXPECT_TRUE(IO_IsKeyPressed(side.key));
        EXPECT_TRUE(IO_IsKeyHeld(side.key));
        EXPECT_TRUE(IO_IsKeyHeld(16));
        EXPECT_FALSE(IO_IsKeyHeld(other));
        PushKey(SDL_KEYDOWN, side.sym, side.scancode, 1);
        Frame();
        EXPECT_FALSE(IO_IsKeyPressed(side.key));
        EXPECT_TRUE(IO_IsKeyHeld(side.key));
        PushKey(SDL_KEYUP, side.sym, side.scancode);
        Frame();
        EXPECT_TRUE(IO_IsKeyReleased(side.key));
        EXPECT_FALSE(IO_IsKeyHeld(side.key));
        EXPECT_TRUE(IO_IsKeyReleased(16));
        Frame();
        EXPECT_FALSE(IO_IsKeyReleased(side.key));
    }
}

TEST_F(WindowPumpTest, KeysTextButtonsAndMotionReachTheFrame)
{
    PushKey(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A);
    PushKey(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "hi");
    SDL_PushEvent(&text);
    PushKey(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 1);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 21;
    motion.motion.y = 34;
    SDL_PushEvent(&motion);
    PushButtonDown(SDL_BUTTON_RIGHT);
    Frame();
    EXPECT_TRUE(IO_IsKeyPressed('A'));
    EXPECT_TRUE(IO_IsKeyHeld(8));
    EXPECT_EQ(IO_GetKey(), 8);
    EXPECT_EQ(IO_GetLastKey(), 8);
    EXPECT_STREQ(IO_GetKeyboardString(), "h");
    EXPECT_EQ(IO_GetLastChar(), 8);
    EXPECT_EQ(g_MouseX[0], 21);
    EXPECT_EQ(g_MouseY[0], 34);
    EXPECT_TRUE(IO_IsMouseButtonPressed(2, 0));
    EXPECT_EQ(IO_GetMouseButton(0), 2);
}

// The focus going either way drops what is held: no key up would come.
TEST_F(WindowPumpTest, FocusLossDropsHeldKeysAndButtons)
{
    PushKey(SDL_KEYDOWN, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT);
    PushKey(SDL_KEYDOWN, SDLK_z, SDL_SCANCODE_Z);
    PushButtonDown(SDL_BUTTON_LEFT);
    Frame();
    EXPECT_TRUE(IO_IsKeyHeld('Z'));
    EXPECT_TRUE(IO_IsKeyHeld(160));
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&lost);
    Frame();
    EXPECT_FALSE(IO_IsKeyHeld('Z'));
    EXPECT_FALSE(IO_IsKeyHeld(160));
    EXPECT_FALSE(IO_IsMouseButtonDown(1, 0));
}

// Synthetic strokes from the keyboard built-ins go through the same pump.
TEST_F(WindowPumpTest, InjectedKeysArriveThroughThePump)
{
    ASSERT_TRUE(Window_InjectKey('A', true));
    Frame();
    EXPECT_TRUE(IO_IsKeyHeld('A'));
    EXPECT_TRUE(IO_IsKeyPressed('A'));
    // SDL's key state follows the device only: a pushed event is not in it.
    EXPECT_FALSE(Window_IsKeyDownNow('A'));
    EXPECT_FALSE(Window_IsKeyDownNow(0));
    EXPECT_FALSE(Window_IsKeyDownNow(300));
    ASSERT_TRUE(Window_InjectKey('A', false));
    Frame();
    EXPECT_FALSE(IO_IsKeyHeld('A'));
    EXPECT_TRUE(IO_IsKeyReleased('A'));
    EXPECT_FALSE(Window_InjectKey(0, true));
    EXPECT_FALSE(Window_InjectKey(300, true));
}

// Num Lock follows SDL's own modifier: setting the state it already has
// injects nothing, otherwise one press and one release.
TEST_F(WindowPumpTest, NumLockSetInjectsOnlyWhenItDiffers)
{
    SDL_SetModState(static_cast<SDL_Keymod>(SDL_GetModState() | KMOD_NUM));
    ASSERT_TRUE(Window_NumLockOn());
    ClearBuiltinFunctions();
    RegisterInteractionBuiltins();
    RValue result{};
    std::vector<RValue> on{RValue{}};
    on[0].kind = VALUE_REAL;
    on[0].real = 1;
    testsupport::CallBuiltin("keyboard_set_numlock", result, on);
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYUP), 0);
    on[0].real = 0;
    testsupport::CallBuiltin("keyboard_set_numlock", result, on);
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYUP), 2);
    EXPECT_FALSE(Window_NumLockOn());
    Frame();
    EXPECT_TRUE(IO_IsKeyReleased(144));
    ClearBuiltinFunctions();
}

}  // namespace
