// The gamepad built-ins over slots the test makes: defaults for invalid
// devices, range errors, texts for GUIDs and mappings, the option failures
// and the missing-XInput line.
#include <gtest/gtest.h>

#include <string>

#include "core/console.h"
#include "game/async_queue.h"
#include "input/builtins_gamepad.h"
#include "input/gamepad_device.h"
#include "input/gamepad_mapping.h"
#include "platform/gamepads.h"
#include "support/builtin_call_support.h"
#include "support/raised_message.h"
#include "support/recording_console.h"
#include "support/value_builders.h"
#include "vm/builtin_registry.h"

namespace {

using testvals::Real;

class GamepadBuiltinsTest : public HeldBuiltinCallTest {
protected:
    void SetUp() override
    {
        ClearBuiltinFunctions();
        // No controller subsystem: the built-ins' own answers without pads.
        PlatformPads_SetNullBackEndForTests(true);
        RegisterGamepadBuiltins();
        Gamepad_SetCount(4);
        for (int32_t i = 0; i < 4; ++i) g_Gamepads[i] = new GamepadDevice(16, 4);
        output_.text.clear();
        debug_.text.clear();
    }
    void TearDown() override
    {
        for (RValue& v : held_) ReleaseValue(&v);
        held_.clear();
        Gamepad_DestroyAll();
        GamepadMapping_FreeDatabase();
        AsyncRequests_FreeAll();
        ClearBuiltinFunctions();
        PlatformPads_SetNullBackEndForTests(false);
    }
    std::string Text(const RValue& v) { return v.Kind() == VALUE_STRING && v.str ? v.str->text : "<not text>"; }

    testsupport::RecordingConsole output_, debug_;
    testsupport::ConsoleCapture outputCapture_{OutputConsole, output_};
    testsupport::ConsoleCapture debugCapture_{DebugConsole, debug_};
};

TEST_F(GamepadBuiltinsTest, GuidAndMappingTexts)
{
    EXPECT_EQ(Text(Call("gamepad_get_guid", {Real(0)})), "none");
    EXPECT_EQ(Text(Call("gamepad_get_guid", {Real(99)})), "device index out of range");
    EXPECT_EQ(Text(Call("gamepad_get_mapping", {Real(1)})), "no mapping");
    EXPECT_EQ(Text(Call("gamepad_get_mapping", {Real(-1)})), "device index out of range");
    Call("gamepad_test_mapping", {Real(1), Str("01,Mine,a:b2")});
    EXPECT_EQ(Text(Call("gamepad_get_mapping", {Real(1)})), "01,Mine,platform:Windows,a:b2,");
    EXPECT_EQ(Call("gamepad_get_device_count", {}).real, 4);
    EXPECT_EQ(Call("gamepad_is_supported", {}).real, 0);
}

TEST_F(GamepadBuiltinsTest, ThresholdAndDeadZoneRanges)
{
    Call("gamepad_set_axis_deadzone", {Real(0), Real(0.25)});
    EXPECT_FLOAT_EQ(static_cast<float>(Call("gamepad_get_axis_deadzone", {Real(0)}).real), 0.25f);
    EXPECT_EQ(testsupport::RaisedMessage([&] { Call("gamepad_set_axis_deadzone", {Real(0), Real(1.5)}); }),
              "Axis dead zone is outside the accepted range");
    EXPECT_EQ(testsupport::RaisedMessage([&] { Call("gamepad_set_axis_deadzone", {Real(99), Real(1.5)}); }), "");
    EXPECT_EQ(testsupport::RaisedMessage([&] { Call("gamepad_set_button_threshold", {Real(0), Real(-0.1)}); }),
              "Button threshold is outside the accepted range");
    EXPECT_FLOAT_EQ(static_cast<float>(Call("gamepad_get_button_threshold", {Real(0)}).real), 0.5f);
}

TEST_F(GamepadBuiltinsTest, OptionsAlwaysFail)
{
    const RValue set = Call("gamepad_set_option", {Real(0), Str("rumble"), Real(1)});
    EXPECT_EQ(set.Kind(), VALUE_BOOL);
    EXPECT_EQ(set.real, 0.0);
    EXPECT_EQ(output_.text, "Failed to set option 'rumble' for gamepad 0.\n");
    output_.text.clear();
    EXPECT_EQ(Call("gamepad_get_option", {Real(2), Str("light")}).Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(output_.text, "Could not get option 'light' for gamepad 2.\n");
}

// Without an XInput library the first query that needs it says so, once.
TEST_F(GamepadBuiltinsTest, MissingXInputIsReportedOnce)
{
    EXPECT_EQ(Call("gamepad_button_check", {Real(0), Real(32769)}).real, 0);
    Call("gamepad_axis_value", {Real(0), Real(32786)});
    EXPECT_EQ(debug_.text, "!!!!! xinput1_3.dll not found. Gamepad support disabled");
}

TEST_F(GamepadBuiltinsTest, QueriesReadTheSlot)
{
    GamepadDevice& pad = *g_Gamepads[0];
    pad.SetConnected(true);
    float buttons[16] = {};
    buttons[12] = 1.0f;  // A on a port
    float axes[4] = {0, 0.5f, 0, 0};
    pad.SetValues(buttons, axes);
    EXPECT_EQ(Call("gamepad_button_check", {Real(0), Real(32769)}).real, 1);
    EXPECT_EQ(Call("gamepad_button_check_pressed", {Real(0), Real(32769)}).real, 1);
    EXPECT_EQ(Call("gamepad_axis_value", {Real(0), Real(32786)}).real, -0.5);
    EXPECT_EQ(Call("gamepad_button_count", {Real(0)}).real, 16);
    EXPECT_EQ(Call("gamepad_button_count", {Real(1)}).real, 0);
    EXPECT_EQ(Call("gamepad_is_connected", {Real(0)}).real, 1);
    Call("gamepad_set_vibration", {Real(0), Real(2), Real(0.5)});
    EXPECT_EQ(pad.VibrationLeft(), 1.0f);
}

TEST_F(GamepadBuiltinsTest, HardwareMappingsFromStringNewestFirst)
{
    GamepadMapping_FreeDatabase();
    Call("gamepad_add_hardware_mapping_from_string", {Str("01,One,a:b0")});
    Call("gamepad_add_hardware_mapping_from_string", {Str("02,Two,b:b1")});
    Call("gamepad_add_hardware_mapping_from_string", {Str("no commas")});
    EXPECT_EQ(output_.text, "Unable to parse mapping string - no commas\n");
    EXPECT_EQ(Text(Call("gamepad_get_hardware_mappings", {})),
              "02,Two,platform:Windows,b:b1,\n01,One,platform:Windows,a:b0,\n");
    EXPECT_EQ(Call("gamepad_add_hardware_mapping_from_file", {Str("no_such_file.txt")}).real, 0);
}

}  // namespace
