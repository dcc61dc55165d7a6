// The four XInput-class ports over SDL virtual joysticks: discovery and loss
// with their system events, polled values in the port layout, the inactive
// window, vibration, which joysticks take a port, and the slot array.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "core/console.h"
#include "game/command_line.h"
#include "game/data_file.h"
#include "game/main_window.h"
#include "input/gamepad_device.h"
#include "input/gamepad_mapping.h"
#include "pad_events.h"
#include "virtual_joystick.h"
#include "platform/gamepads.h"
#include "platform/window.h"
#include "support/recording_console.h"

namespace {

using padtest::Posted;
using padtest::TakePosted;

// One attached virtual joystick with the controller's buttons and axes.
class VirtualPad {
public:
    VirtualPad(uint16_t vendor, uint16_t product)
    {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.vendor_id = vendor;
        desc.product_id = product;
        desc.name = "Virtual pad";
        desc.userdata = this;
        desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
            static_cast<VirtualPad*>(self)->rumbles.push_back({low, high});
            return 0;
        };
        joystick_ = padtest::AttachVirtual(desc);
    }
    ~VirtualPad() { Unplug(); }
    bool Attached() const { return joystick_ != nullptr; }
    void Button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0); }
    void Axis(SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(joystick_, a, v); }
    void Unplug()
    {
        padtest::DetachVirtual(joystick_);
        joystick_ = nullptr;
    }

    struct Rumble {
        Uint16 low, high;
        bool operator==(const Rumble&) const = default;
    };
    std::vector<Rumble> rumbles;

private:
    SDL_Joystick* joystick_ = nullptr;
};

constexpr uint16_t kMicrosoft = 0x045E;
constexpr uint16_t kXbox360 = 0x028E;

class GamepadPortsTest : public testing::Test {
protected:
    void SetUp() override
    {
        AsyncRequests_FreeAll();
        g_GameData.optionFlags = 4;
        g_MainWindow.focused = true;
        XInput_Load();
        ASSERT_TRUE(XInput_IsEnabled());
        Gamepad_CreatePads(kGamepadDirectSlots);
        TakePosted();
    }
    void TearDown() override
    {
        pads_.clear();
        Gamepad_DestroyAll();
        PlatformPads_Stop();
        g_GameData = LoadedGameData{};
        g_CommandLine.noDirectInput = false;
        AsyncRequests_FreeAll();
    }
    VirtualPad& Plug(uint16_t vendor = kMicrosoft, uint16_t product = kXbox360)
    {
        pads_.push_back(std::make_unique<VirtualPad>(vendor, product));
        EXPECT_TRUE(pads_.back()->Attached()) << SDL_GetError();
        return *pads_.back();
    }
    static GamepadDevice& Pad(int32_t port) { return *g_Gamepads[port]; }

    std::vector<std::unique_ptr<VirtualPad>> pads_;
};

// Three pads take ports 0..2; pulling the third loses port 2, whose values
// read 0 from then on.
TEST_F(GamepadPortsTest, DiscoveryAndLossPostTheirEvents)
{
    Plug();
    Plug();
    VirtualPad& third = Plug();
    XInput_Scan();
    EXPECT_EQ(TakePosted(), (std::vector<Posted>{
                                {"gamepad discovered", 0}, {"gamepad discovered", 1}, {"gamepad discovered", 2}}));
    EXPECT_STREQ(Pad(2).Description(), "XInput STANDARD GAMEPAD");
    XInput_Scan();
    EXPECT_TRUE(TakePosted().empty()) << "a connected pad that answers is left as it is";

    third.Button(SDL_CONTROLLER_BUTTON_A, true);
    Gamepad_Update();
    EXPECT_TRUE(Pad(2).ButtonDown(Gamepad_TranslateButton(2, 32769)));
    third.Unplug();
    Gamepad_Update();
    EXPECT_EQ(TakePosted(), (std::vector<Posted>{{"gamepad lost", 2}}));
    EXPECT_FALSE(Pad(2).IsConnected());
    EXPECT_STREQ(Pad(2).Description(), "");
    EXPECT_FALSE(Pad(2).ButtonDown(Gamepad_TranslateButton(2, 32769)));
    EXPECT_EQ(Pad(2).ButtonCount(), 0);
    EXPECT_TRUE(Pad(0).IsConnected());
}

// The device-change path: the window's pump sees SDL's device events and
// scans the ports.
TEST_F(GamepadPortsTest, DeviceEventsThroughThePumpScanThePorts)
{
    PlatformWindow_Start(true);
    Plug();
    MainWindow_PumpMessages();
    EXPECT_EQ(TakePosted(), (std::vector<Posted>{{"gamepad discovered", 0}}));
    pads_.clear();
    MainWindow_PumpMessages();
    EXPECT_EQ(TakePosted(), (std::vector<Posted>{{"gamepad lost", 0}}));
    PlatformWindow_Stop();
}

// The frame's input update sees the pads as they are, right after a pump
// and with no pump since, whether or not SDL reads them in its pump.
TEST_F(GamepadPortsTest, TheUpdateAfterThePumpSeesThePadsAsTheyAre)
{
    PlatformWindow_Start(true);
    VirtualPad& pad = Plug();
    MainWindow_PumpMessages();
    TakePosted();
    const int32_t a = Gamepad_TranslateButton(0, 32769);
    for (const char* autoUpdate : {"1", "0"}) {
        SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, autoUpdate);
        for (bool down : {true, false, true}) {
            pad.Button(SDL_CONTROLLER_BUTTON_A, down);
            MainWindow_PumpMessages();
            Gamepad_Update();
            EXPECT_EQ(Pad(0).ButtonDown(a), down) << "auto update " << autoUpdate;
        }
        pad.Button(SDL_CONTROLLER_BUTTON_A, false);
        Gamepad_Update();  // no pump since the last update: this one reads
        EXPECT_FALSE(Pad(0).ButtonDown(a)) << "auto update " << autoUpdate;
    }
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, nullptr);
    PlatformWindow_Stop();
}

// The window's pump reads the pads itself only when no update did since the
// last pump: frames whose input update did not run (a playback file, the
// debugger's hold) still find what the devices did by the next pump, and a
// frame that read them does not pay for a second read in its pump.
TEST_F(GamepadPortsTest, ThePumpReadsThePadsWhenNoUpdateDidSinceTheLastPump)
{
    PlatformWindow_Start(true);
    VirtualPad& pad = Plug();
    MainWindow_PumpMessages();
    TakePosted();
    auto aHeld = [] {
        PlatformPadState state;
        return PlatformPads_GetState(0, &state) && (state.buttons & kPadA) != 0;
    };
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    MainWindow_PumpMessages();
    EXPECT_TRUE(aHeld()) << "no update since the last pump: the pump read the pad";
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    MainWindow_PumpMessages();
    EXPECT_FALSE(aHeld()) << "and again at the next pump";

    const int32_t a = Gamepad_TranslateButton(0, 32769);
    for (bool down : {true, false}) {
        pad.Button(SDL_CONTROLLER_BUTTON_A, down);
        Gamepad_Update();  // the frame's update reads the pad
        EXPECT_EQ(Pad(0).ButtonDown(a), down);
        pad.Button(SDL_CONTROLLER_BUTTON_A, !down);
        MainWindow_PumpMessages();
        EXPECT_EQ(aHeld(), down) << "the pump after an update leaves the read to the next update";
        Gamepad_Update();
        EXPECT_EQ(Pad(0).ButtonDown(a), !down) << "which sees the pad as it is";
        MainWindow_PumpMessages();
    }

    // A pad plugged in after the frame's update is found by the next one and
    // delivered by the pump that follows it; one pulled out the same way.
    Gamepad_Update();
    VirtualPad& second = Plug();
    Gamepad_Update();
    MainWindow_PumpMessages();
    EXPECT_EQ(TakePosted(), (std::vector<Posted>{{"gamepad discovered", 1}}));
    Gamepad_Update();
    second.Unplug();
    Gamepad_Update();
    MainWindow_PumpMessages();
    EXPECT_EQ(TakePosted(), (std::vector<Posted>{{"gamepad lost", 1}}));
    PlatformWindow_Stop();
}

// Button word, triggers out of 256 and sticks out of 32768 with y up.
TEST_F(GamepadPortsTest, PollReadsThePortLayout)
{
    VirtualPad& pad = Plug();
    XInput_Scan();
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed fully up
    pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 16384);
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    pad.Button(SDL_CONTROLLER_BUTTON_START, true);
    pad.Button(SDL_CONTROLLER_BUTTON_Y, true);
    Gamepad_Update();
    GamepadDevice& port = Pad(0);
    EXPECT_FLOAT_EQ(port.ButtonValue(Gamepad_TranslateButton(0, 32775)), 0.99609375f);  // gp_shoulderlb
    EXPECT_FLOAT_EQ(port.AxisValue(Gamepad_TranslateAxis(0, 32786)), -0.999969482421875f);  // gp_axislv
    EXPECT_FLOAT_EQ(port.AxisValue(Gamepad_TranslateAxis(0, 32787)), 0.5f);  // gp_axisrh
    for (int32_t button = 0; button < 16; ++button) {
        const bool held = button == 2 || button == 4 || button == 15 || button == 10;
        EXPECT_EQ(port.ButtonDown(button), held) << button;
    }
    EXPECT_TRUE(port.ButtonPressed(Gamepad_TranslateButton(0, 32783)));  // gp_padl
}

// A trigger half pulled (128 of 256) is pressed in the poll that reaches the
// threshold. The virtual trigger spans the whole axis range, which SDL's
// mapping scales to 0..32767: raw 0 gives 127 of 256, raw 256 gives 128.
TEST_F(GamepadPortsTest, TriggerPressedWhenItReachesTheThreshold)
{
    VirtualPad& pad = Plug();
    XInput_Scan();
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    Gamepad_Update();
    EXPECT_FLOAT_EQ(Pad(0).ButtonValue(11), 127.0f / 256.0f);
    EXPECT_FALSE(Pad(0).ButtonDown(11));
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 256);
    Gamepad_Update();
    EXPECT_FLOAT_EQ(Pad(0).ButtonValue(11), 0.5f);
    EXPECT_TRUE(Pad(0).ButtonPressed(11));
}

// In the background the ports are not polled: their values stay.
TEST_F(GamepadPortsTest, InactiveWindowKeepsValues)
{
    VirtualPad& pad = Plug();
    XInput_Scan();
    pad.Button(SDL_CONTROLLER_BUTTON_B, true);
    Gamepad_Update();
    g_MainWindow.focused = false;
    pad.Button(SDL_CONTROLLER_BUTTON_B, false);
    Gamepad_Update();
    EXPECT_TRUE(Pad(0).ButtonDown(13));
    g_MainWindow.focused = true;
    Gamepad_Update();
    EXPECT_FALSE(Pad(0).ButtonDown(13));
}

// The vibration levels go out with every poll as motor speeds.
TEST_F(GamepadPortsTest, VibrationIsSentWithEveryPoll)
{
    VirtualPad& pad = Plug();
    XInput_Scan();
    Pad(0).SetVibration(0.5f, 2.0f);
    Gamepad_Update();
    ASSERT_FALSE(pad.rumbles.empty());
    EXPECT_EQ(pad.rumbles.back(), (VirtualPad::Rumble{32767, 65535}));
}

// Only the XInput-class family takes a port; other joysticks stay raw.
TEST_F(GamepadPortsTest, OtherJoysticksTakeNoPort)
{
    Plug(0x0E8F, 0x0012);
    Plug(0x28DE, 0x11FF);
    XInput_Scan();
    EXPECT_EQ(TakePosted(), (std::vector<Posted>{{"gamepad discovered", 0}}));
    PlatformJoystickInfo list[4];
    ASSERT_EQ(PlatformPads_List(list, 4), 2);
    EXPECT_FALSE(list[0].xinputClass);
    EXPECT_EQ(list[0].port, -1);
    EXPECT_TRUE(list[1].xinputClass);
    EXPECT_EQ(list[1].port, 0);
    EXPECT_EQ(list[1].vendor, 0x28DE);
}

TEST(GamepadXInputClass, ByVendorProductOrSdlType)
{
    EXPECT_TRUE(PlatformPads_IsXInputClass(0x28DE, 0x11FF, false));
    EXPECT_TRUE(PlatformPads_IsXInputClass(0x045E, 0x02A1, false));
    EXPECT_TRUE(PlatformPads_IsXInputClass(0x045E, 0x028E, false));
    EXPECT_TRUE(PlatformPads_IsXInputClass(0x1234, 0x5678, true));
    EXPECT_FALSE(PlatformPads_IsXInputClass(0x045E, 0x0000, false));
    EXPECT_FALSE(PlatformPads_IsXInputClass(0x0E8F, 0x0012, false));
}

TEST(GamepadXInputClass, SubtypeDescriptions)
{
    const std::pair<int32_t, const char*> cases[] = {
        {1, "XInput STANDARD GAMEPAD"}, {2, "XInput WHEEL"},    {3, "XInput ARCADE STICK"},
        {4, "XInput FLIGHT STICK"},     {5, "XInput DANCE PAD"}, {6, "XInput GUITAR"},
        {7, "XInput GUITAR"},           {11, "XInput GUITAR"},   {8, "XInput DRUM KIT"},
        {19, "XInput ARCADE PAD"},      {0, "XInput device"},    {9, "XInput device"},
    };
    for (const auto& [subtype, text] : cases) EXPECT_STREQ(XInput_SubtypeDescription(subtype), text) << subtype;
}

// 12 slots, or 4 with "-nodirectinput", each creation reported.
TEST(GamepadSlots, CountWithAndWithoutDirectInput)
{
    testsupport::RecordingConsole output;
    testsupport::ConsoleCapture capture{OutputConsole, output};
    Gamepad_CreatePads(kGamepadDirectSlots);
    EXPECT_EQ(g_GamepadCount, 12);
    Gamepad_DestroyAll();
    g_CommandLine.noDirectInput = true;
    Gamepad_CreatePads(0);
    EXPECT_EQ(g_GamepadCount, 4);
    Gamepad_DestroyAll();
    g_CommandLine.noDirectInput = false;
    EXPECT_EQ(output.text,
              "Attempting to set gamepadcount to 12\nAttempting to set gamepadcount to 0\n"
              "Attempting to set gamepadcount to 4\nAttempting to set gamepadcount to 0\n");
}

}  // namespace
