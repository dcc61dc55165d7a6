// Gamepad slots: value queries against the threshold and the dead zone, the
// code translations, connection events and the slot array.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/console.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "game/async_queue.h"
#include "input/gamepad_device.h"
#include "input/gamepad_mapping.h"
#include "pad_events.h"
#include "support/recording_console.h"
#include "vm/string_values.h"

namespace {

using padtest::Posted;
using padtest::TakePosted;

// Feeds hand-made button, axis and hat arrays to GamepadDevice objects and checks what the queries
// return, with no real hardware involved. SetValues delivers one poll's worth of input, and
// pressed or released answers come from comparing it with the poll before, so the order of calls
// matters in each test. The mapping database, the posted requests and the slot array are global,
// so the fixture clears the first two before a test and all three after it.
class GamepadDeviceTest : public testing::Test {
protected:
    void SetUp() override
    {
        GamepadMapping_FreeDatabase();
        AsyncRequests_FreeAll();
    }
    void TearDown() override
    {
        // The connection test fills g_Gamepads with new and deletes nothing itself; its pads are
        // left to this call.
        Gamepad_DestroyAll();
        GamepadMapping_FreeDatabase();
        AsyncRequests_FreeAll();
    }
    // Sends all four axes at once, so the axes not named go to 0. The axis must be 0 to 3, and the
    // pad should have four axes, since the pointer carries no length.
    static void SetAxis(GamepadDevice& pad, int32_t axis, float value)
    {
        float axes[4] = {};
        axes[axis] = value;
        pad.SetValues(nullptr, axes);
    }
};

struct DeadZoneCase {
    float deadZone, value, expected;
};
class GamepadDeadZoneTest : public GamepadDeviceTest, public testing::WithParamInterface<DeadZoneCase> {};

TEST_P(GamepadDeadZoneTest, AxisValue)
{
    GamepadDevice pad(16, 4);
    pad.SetConnected(true);
    pad.SetAxisDeadZone(GetParam().deadZone);
    SetAxis(pad, 2, GetParam().value);
    EXPECT_FLOAT_EQ(pad.AxisValue(2), GetParam().expected);
    // The negate flag is or'ed into the axis index and flips the sign of the result. Where 0 is
    // expected this compares with -0.0, which EXPECT_FLOAT_EQ treats as equal.
    EXPECT_FLOAT_EQ(pad.AxisValue(2 | kGamepadAxisNegate), -GetParam().expected);
}
// Outside the zone the rest of the range is stretched back to 0..1: zone 0.2 and value 0.6 give
// (0.6 - 0.2) / (1 - 0.2) = 0.5. A zone of 1.0 would make that divisor 0, so its rows pin full
// deflection to 1 or -1 and everything smaller tested to 0.
INSTANTIATE_TEST_SUITE_P(Zones, GamepadDeadZoneTest,
                         testing::Values(DeadZoneCase{0.2f, 0.1f, 0.0f}, DeadZoneCase{0.2f, 0.6f, 0.5f},
                                         DeadZoneCase{0.2f, -1.0f, -1.0f}, DeadZoneCase{0.0f, 0.1f, 0.1f},
                                         DeadZoneCase{1.0f, 1.0f, 1.0f}, DeadZoneCase{1.0f, -1.0f, -1.0f},
                                         DeadZoneCase{1.0f, 0.5f, 0.0f}));

TEST_F(GamepadDeviceTest, TriggerCrossesTheThresholdOnce)
{
    GamepadDevice pad(16, 4);
    float buttons[16] = {};
    // No threshold is set, so the default applies, and 0.5 itself already counts as down. The step
    // from 0.4 to 0.5 is the press, 0.7 keeps it held without a second press, and 0.7 to 0.3 is
    // the release.
    const float pulls[] = {0.4f, 0.5f, 0.7f, 0.3f, 0.2f};
    const bool down[] = {false, true, true, false, false};
    const bool pressed[] = {false, true, false, false, false};
    const bool released[] = {false, false, false, true, false};
    for (int i = 0; i < 5; ++i) {
        buttons[10] = pulls[i];
        pad.SetValues(buttons, nullptr);
        EXPECT_EQ(pad.ButtonDown(10), down[i]) << i;
        EXPECT_EQ(pad.ButtonPressed(10), pressed[i]) << i;
        EXPECT_EQ(pad.ButtonReleased(10), released[i]) << i;
    }
    // The value query returns the raw pull even when the button counts as up.
    EXPECT_FLOAT_EQ(pad.ButtonValue(10), 0.2f);
    EXPECT_FALSE(pad.ButtonDown(-1));
    // With 16 buttons, 16 is the first index past the end.
    EXPECT_FALSE(pad.ButtonDown(16));
    EXPECT_EQ(pad.ButtonValue(99), 0.0f);
}

// Axis directions read as buttons; an axis index past the axes reads 0 and
// false instead of past the array.
TEST_F(GamepadDeviceTest, AxisDirectionsAsButtons)
{
    // This pad is never connected: value queries answer all the same, unlike ButtonCount, which
    // stays 0 until a connection.
    GamepadDevice pad(16, 4);
    pad.SetAxisDeadZone(0.1f);
    SetAxis(pad, 1, -0.8f);
    // A button code for an axis is the axis index plus the cross flag; the direction flag picks
    // the negative half, and without it the positive half is meant.
    const int32_t down = 1 | kGamepadCodeCross | kGamepadAxisNegativeDirection;
    const int32_t up = 1 | kGamepadCodeCross;
    EXPECT_TRUE(pad.ButtonDown(down));
    EXPECT_TRUE(pad.ButtonPressed(down));
    EXPECT_FALSE(pad.ButtonDown(up));
    // The dead zone does not rescale this reading: with zone 0.1 it would be 0.7 / 0.9, about
    // 0.78, rather than 0.8.
    EXPECT_FLOAT_EQ(pad.ButtonValue(down), 0.8f);
    SetAxis(pad, 1, 0.0f);
    EXPECT_TRUE(pad.ButtonReleased(down));
    for (int32_t axis : {4, 0x0FFF}) {
        const int32_t code = axis | kGamepadCodeCross;
        EXPECT_FALSE(pad.ButtonDown(code)) << axis;
        EXPECT_FALSE(pad.ButtonPressed(code)) << axis;
        EXPECT_FALSE(pad.ButtonReleased(code | kGamepadAxisNegativeDirection)) << axis;
        EXPECT_EQ(pad.ButtonValue(code), 0.0f) << axis;
    }
    float buttons[16] = {};
    buttons[3] = 0.75f;
    pad.SetValues(buttons, nullptr);
    // The cross flag works the other way round in AxisValue, where it reads a button, again
    // without dead zone scaling.
    EXPECT_FLOAT_EQ(pad.AxisValue(3 | kGamepadCodeCross), 0.75f);
    EXPECT_EQ(pad.AxisValue(16 | kGamepadCodeCross), 0.0f);
}

TEST_F(GamepadDeviceTest, TranslationTables)
{
    struct Case {
        int32_t device, code, button, axis;
    };
    // Device 0 is an XInput-class port and device 4 a raw slot, so the same code lands on
    // different indices: 32784 is button 3 on one and 15 on the other. The port's vertical axes
    // carry the negate flag, the raw slot's do not. Codes without a translation give 0 on the port
    // but come back unchanged on the raw slot.
    const Case cases[] = {
        {0, 32769, 12, 32769}, {0, 32778, 4, 32778}, {0, 32784, 3, 32784}, {0, 32799, 0, 0},
        {0, 32786, 0, 1 | kGamepadAxisNegate},        {0, 32788, 0, 3 | kGamepadAxisNegate},
        {0, 32785, 0, 0},      {4, 32769, 0, 32769},  {4, 32784, 15, 32784}, {4, 32786, 32786, 1},
        {4, 32799, 32799, 32799}, {2, 7, 7, 7},       {9, 40000, 40000, 40000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Gamepad_TranslateButton(c.device, c.code), c.button) << c.device << " " << c.code;
        // Codes 32769 to 32784 are compared as buttons only; the axis column of those rows is not
        // checked.
        if (c.code < 32785 && c.code >= 32769) continue;
        EXPECT_EQ(Gamepad_TranslateAxis(c.device, c.code), c.axis) << c.device << " " << c.code;
    }
}

// A stick pushed up (y positive) reads negative through gp_axislv on a port.
TEST_F(GamepadDeviceTest, PortStickUpReadsNegative)
{
    GamepadDevice pad(16, 4);
    SetAxis(pad, 1, 32767.0f / 32768.0f);
    // 32786 translates to axis 1 with the negate flag. 32767 / 32768 is exact in a float, so the
    // double comparison holds, and with no dead zone set the value is not rescaled.
    EXPECT_DOUBLE_EQ(pad.AxisValue(Gamepad_TranslateAxis(0, 32786)), -0.999969482421875);
}

TEST_F(GamepadDeviceTest, ConnectionPostsEventsAndClears)
{
    testsupport::RecordingConsole output;
    testsupport::ConsoleCapture capture(OutputConsole, output);
    Gamepad_SetCount(4);
    EXPECT_EQ(output.text, "Attempting to set gamepadcount to 4\n");
    // The pads go into the array before connecting. The constructor takes no slot number, yet the
    // events below carry 2, the pad's place in g_Gamepads.
    for (int32_t i = 0; i < 4; ++i) g_Gamepads[i] = new GamepadDevice(16, 4);
    GamepadDevice& pad = *g_Gamepads[2];
    EXPECT_EQ(pad.ButtonCount(), 0);
    pad.SetConnected(true);
    EXPECT_EQ(pad.ButtonCount(), 16);
    EXPECT_EQ(pad.AxisCount(), 4);
    SetAxis(pad, 0, 0.5f);
    // Connecting a connected pad posts nothing more, so one event is expected for the two calls.
    pad.SetConnected(true);
    EXPECT_EQ(TakePosted(), (std::vector<Posted>{{"gamepad discovered", 2}}));
    // Announces the pads that are connected already; the other three slots are not, so slot 2
    // alone is posted again.
    Gamepad_PostDiscovered();
    EXPECT_EQ(TakePosted(), (std::vector<Posted>{{"gamepad discovered", 2}}));
    pad.SetConnected(false);
    EXPECT_EQ(TakePosted(), (std::vector<Posted>{{"gamepad lost", 2}}));
    // Losing the pad zeroes its values: axis 0 held 0.5 until then.
    EXPECT_EQ(pad.AxisValue(0), 0.0f);
    EXPECT_EQ(pad.ButtonCount(), 0);
    EXPECT_EQ(Gamepad_Get(4), nullptr);
    EXPECT_EQ(Gamepad_Get(-1), nullptr);
    EXPECT_EQ(Gamepad_Get(2), &pad);
}

TEST_F(GamepadDeviceTest, GuidMappingAndOptions)
{
    const char db[] = "0d0f6e00000000000000504944564944,HORIPAD 4,a:b1,platform:Windows,\n";
    GamepadMapping_ParseDatabase(db, sizeof db - 1);
    GamepadDevice pad(16, 4);
    // The text stays null until a GUID is set.
    EXPECT_EQ(pad.GetGuidText(), nullptr);
    const uint8_t guid[16] = {0x0d, 0x0f, 0x6e, 0, 0, 0, 0, 0, 0, 0, 0x50, 0x49, 0x44, 0x56, 0x49, 0x44};
    pad.SetGuid(guid);
    EXPECT_STREQ(pad.GetGuidText(), "0d0f6e00000000000000504944564944");
    // The mapping is looked up through the pad's GUID and printed afresh, which moves the platform
    // ahead of the elements.
    EXPECT_EQ(pad.GetMappingText(), "0d0f6e00000000000000504944564944,HORIPAD 4,platform:Windows,a:b1,");
    // A tested mapping replaces the one found by GUID, even though its own GUID, 01, is not the
    // pad's.
    pad.TestMapping("01,Own,b:b4");
    EXPECT_EQ(pad.GetMappingText(), "01,Own,platform:Windows,b:b4,");
    ASSERT_NE(g_GamepadMappings, nullptr);
    EXPECT_EQ(g_GamepadMappings->next, nullptr) << "a tested mapping stays out of the database";
    pad.RemoveMapping();
    // Removal does not fall back to the database line, although that line still matches the pad's
    // GUID.
    EXPECT_EQ(pad.GetMappingText(), "");
    RValue value{};
    EXPECT_FALSE(pad.SetOption("anything", value));
    EXPECT_EQ(pad.FindOption("anything"), nullptr);
    pad.SetVibration(1.5f, -0.5f);
    // Vibration levels are clamped to 0..1.
    EXPECT_EQ(pad.VibrationLeft(), 1.0f);
    EXPECT_EQ(pad.VibrationRight(), 0.0f);
    pad.SetDescription(std::string(600, 'd').c_str());
    // Longer descriptions are cut to 511 characters.
    EXPECT_EQ(std::strlen(pad.Description()), 511u);
}

TEST_F(GamepadDeviceTest, ResizeKeepsLeadingValues)
{
    GamepadDevice pad(2, 2);
    const float buttons[2] = {1.0f, 0.25f};
    pad.SetValues(buttons, nullptr);
    // The arguments are the new button, axis and hat counts. The two old button values must
    // survive, and the added buttons start at 0.
    pad.Resize(4, 2, 1);
    // Connecting does not clear values stored before it.
    pad.SetConnected(true);
    EXPECT_EQ(pad.ButtonValue(1), 0.25f);
    EXPECT_EQ(pad.ButtonValue(3), 0.0f);
    const int32_t hats[1] = {4};
    pad.SetAllValues(nullptr, nullptr, hats);
    EXPECT_EQ(pad.HatValue(0), 4);
    // A hat index past the count reads 0, as buttons and axes do.
    EXPECT_EQ(pad.HatValue(1), 0);
    EXPECT_EQ(pad.HatCount(), 1);
}

}  // namespace
