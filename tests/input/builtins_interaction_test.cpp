// The interaction family: the keyboard and mouse queries with their special
// codes, the clears, the splash and show stubs, the Windows 8 stubs and the
// version-2-only names.
#include <gtest/gtest.h>

#include <cstring>

#include "core/console.h"
#include "core/header_flags.h"
#include "input/builtins_interaction.h"
#include "input/io_state.h"
#include "support/builtin_call_support.h"
#include "support/recording_console.h"
#include "vm/builtin_registry.h"

namespace {

class InteractionTest : public ::testing::Test, protected HeldBuiltinCalls {
protected:
    void SetUp() override
    {
        saved_ = GameVersion2Flag;
        GameVersion2Flag = true;
        IO_Init();
        std::memset(g_KeyHeld, 0, sizeof g_KeyHeld);  // whatever an earlier test held
        std::memset(g_MouseHeld, 0, sizeof g_MouseHeld);
        ClearBuiltinFunctions();
        RegisterInteractionBuiltins();
        RegisterWin8Stubs();
    }
    void TearDown() override
    {
        ReleaseHeld();
        ClearBuiltinFunctions();
        IO_Init();
        std::memset(g_KeyHeld, 0, sizeof g_KeyHeld);
        std::memset(g_MouseHeld, 0, sizeof g_MouseHeld);
        GameVersion2Flag = saved_;
    }
    double Q(const char* name, double arg) { return Call(name, {Num(arg)}).real; }
    bool saved_ = false;
};

struct KeyCase {
    int32_t held;  // -1: none
    double key;
    double expected;
};

TEST_F(InteractionTest, KeyboardCheckSpecialCodes)
{
    const KeyCase cases[] = {
        {-1, 0, 1}, {-1, 1, 0}, {65, 0, 0}, {65, 1, 1}, {65, 65, 1}, {65, 66, 0},
        {65, 300, 0}, {65, -5, 0}, {-1, 300, 0}, {-1, -5, 0},
    };
    for (const KeyCase& c : cases) {
        std::memset(g_KeyHeld, 0, sizeof g_KeyHeld);
        if (c.held >= 0) g_KeyHeld[c.held] = 1;
        EXPECT_EQ(Q("keyboard_check", c.key), c.expected) << "held " << c.held << " key " << c.key;
    }
}

TEST_F(InteractionTest, MouseCheckButtonSpecialCodes)
{
    EXPECT_EQ(Q("mouse_check_button", 0), 1);
    EXPECT_EQ(Q("mouse_check_button", -1), 0);
    g_MouseHeld[0][2] = 1;  // button 3
    EXPECT_EQ(Q("mouse_check_button", -1), 1);
    EXPECT_EQ(Q("mouse_check_button", 0), 0);
    EXPECT_EQ(Q("mouse_check_button", 3), 1);
    EXPECT_EQ(Q("mouse_check_button", 1), 0);
    EXPECT_EQ(Q("mouse_check_button", 6), 0);
    EXPECT_EQ(Mouse_CheckButton(-1, 1), 0);  // another device
}

TEST_F(InteractionTest, MouseClearAllClearsFiveButtons)
{
    for (int b = 0; b < kMouseButtonCount; ++b) g_MouseHeld[0][b] = 1;
    Call("mouse_clear", {Num(-1)});
    EXPECT_EQ(Q("mouse_check_button", -1), 0);
    EXPECT_EQ(Q("mouse_check_button", 0), 1);
}

TEST_F(InteractionTest, ShowImageOnlyClearsInput)
{
    g_KeyHeld[65] = 1;
    g_MouseHeld[0][0] = 1;
    RValue file = Str("missing.png");
    Call("show_image", {file, Num(0), Num(1000)});
    EXPECT_EQ(Q("keyboard_check", 65), 0);
    EXPECT_EQ(Q("mouse_check_button", 1), 0);
}

TEST_F(InteractionTest, StubsPrintTheirLineAndReturnZero)
{
    testsupport::RecordingConsole console;
    testsupport::ConsoleCapture capture(DebugConsole, console);
    EXPECT_EQ(Call("win8_share_url", {Num(0), Num(0), Num(0)}).real, 0);
    EXPECT_EQ(Call("uwp_appbar_enable", {Num(1)}).real, 0);
    EXPECT_EQ(Call("load_info", {Num(1)}).real, 0);
    Call("show_info", {});
    EXPECT_EQ(console.text,
              "Windows8 functionality not supported\nWindows UWP functionality not supported\n"
              "load_info(str) not supported\nshow_info(str) not supported\n");
}

TEST_F(InteractionTest, VersionOneHasNoVirtualKeyboardNorGestures)
{
    int32_t index = -1;
    EXPECT_TRUE(FindFunctionByName("keyboard_virtual_show", &index));
    ClearBuiltinFunctions();
    GameVersion2Flag = false;
    RegisterInteractionBuiltins();
    EXPECT_FALSE(FindFunctionByName("keyboard_virtual_show", &index));
    EXPECT_FALSE(FindFunctionByName("gesture_get_tap_count", &index));
    EXPECT_TRUE(FindFunctionByName("keyboard_check", &index));
    EXPECT_TRUE(FindFunctionByName("highscore_add", &index));
}

TEST_F(InteractionTest, RegistrationOrderPutsHighScoresBetweenDialogs)
{
    int32_t error = -1, info = -1, hs = -1, integer = -1, first = -1, last = -1;
    ASSERT_TRUE(FindFunctionByName("show_error", &error));
    ASSERT_TRUE(FindFunctionByName("show_info", &info));
    ASSERT_TRUE(FindFunctionByName("highscore_clear", &hs));
    ASSERT_TRUE(FindFunctionByName("get_integer", &integer));
    ASSERT_TRUE(FindFunctionByName("splash_set_caption", &first));
    ASSERT_TRUE(FindFunctionByName("browser_input_capture", &last));
    EXPECT_LT(first, error);
    EXPECT_EQ(info, error + 1);
    EXPECT_EQ(hs, info + 2);
    EXPECT_EQ(integer, hs + 5);
    EXPECT_LT(integer, last);
}

}  // namespace
