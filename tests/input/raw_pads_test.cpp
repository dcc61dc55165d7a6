// Raw pads over SDL virtual joysticks (the Acme line, vendor 0x0E8F product
// 0x0012, and unmapped ones with hats and many buttons): slots handed out at
// start-up and at device changes, mapped and raw layouts, lost devices, the
// inactive window; and the tables: hats, the slot stack, the mapping pass.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/console.h"
#include "game/async_queue.h"
#include "game/command_line.h"
#include "game/data_file.h"
#include "game/main_window.h"
#include "input/builtins_gamepad.h"
#include "input/dinput_pads.h"
#include "input/gamepad_device.h"
#include "input/gamepad_mapping.h"
#include "pad_events.h"
#include "virtual_joystick.h"
#include "platform/gamepads.h"
#include "support/builtin_call_support.h"
#include "support/recording_console.h"
#include "support/value_builders.h"
#include "vm/builtin_registry.h"

namespace {

// A frame's pad read as the input update makes it: one device update, then the poll.
void PollFrame()
{
    PlatformPads_Update();
    DInput_Poll();
}

using padtest::Posted;
using padtest::TakePosted;
using testvals::Real;

constexpr uint16_t kAcmeVendor = 0x0E8F;
constexpr uint16_t kAcmeProduct = 0x0012;
constexpr uint16_t kUnmappedVendor = 0x1234;
constexpr uint16_t kUnmappedProduct = 0x5678;
constexpr int32_t kFace1 = 32769;

struct StickDesc {
    uint16_t vendor = kAcmeVendor;
    uint16_t product = kAcmeProduct;
    int axes = 4;
    int buttons = 12;
    int hats = 1;
    const char* name = "Acme pad";
};

// One attached virtual joystick.
class VirtualStick {
public:
    explicit VirtualStick(const StickDesc& d)
    {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
        desc.naxes = static_cast<Uint16>(d.axes);
        desc.nbuttons = static_cast<Uint16>(d.buttons);
        desc.nhats = static_cast<Uint16>(d.hats);
        desc.vendor_id = d.vendor;
        desc.product_id = d.product;
        desc.name = d.name;
        joystick_ = padtest::AttachVirtual(desc);
    }
    ~VirtualStick() { Unplug(); }
    bool Attached() const { return joystick_ != nullptr; }
    void Button(int b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0); }
    void Axis(int a, Sint16 v) { SDL_JoystickSetVirtualAxis(joystick_, a, v); }
    void Hat(int h, Uint8 v) { SDL_JoystickSetVirtualHat(joystick_, h, v); }
    void Unplug()
    {
        padtest::DetachVirtual(joystick_);
        joystick_ = nullptr;
    }

private:
    SDL_Joystick* joystick_ = nullptr;
};

class RawPadsTest : public HeldBuiltinCallTest {
protected:
    void SetUp() override
    {
        ClearBuiltinFunctions();
        RegisterGamepadBuiltins();
        AsyncRequests_FreeAll();
        g_MainWindow.focused = true;
        ASSERT_TRUE(PlatformPads_Start());
        GamepadMapping_FillDatabase();
    }
    void TearDown() override
    {
        for (RValue& v : held_) ReleaseValue(&v);
        held_.clear();
        Gamepad_DestroyAll();
        sticks_.clear();
        PlatformPads_Stop();
        GamepadMapping_FreeDatabase();
        ClearBuiltinFunctions();
        g_CommandLine.noDirectInput = false;
        g_MainWindow.focused = false;
        AsyncRequests_FreeAll();
    }
    VirtualStick& Plug(const StickDesc& d = StickDesc{})
    {
        sticks_.push_back(std::make_unique<VirtualStick>(d));
        EXPECT_TRUE(sticks_.back()->Attached()) << SDL_GetError();
        return *sticks_.back();
    }
    // The window's start: slots, then the controllers found.
    int32_t Start()
    {
        DInput_CreatePadSlots();
        const int32_t usable = DInput_Init();
        PollFrame();
        return usable;
    }
    static GamepadDevice& Pad(int32_t slot) { return *g_Gamepads[slot]; }
    std::string Text(const RValue& v) { return v.Kind() == VALUE_STRING && v.str ? v.str->text : "<not text>"; }
    double Number(const RValue& v) { return v.Kind() == VALUE_REAL ? v.real : -999; }
    int32_t Listed()
    {
        int32_t n = 0;
        for (DInputDevice* d = g_DInputDevices; d; d = d->next) ++n;
        return n;
    }

    std::vector<std::unique_ptr<VirtualStick>> sticks_;
    testsupport::RecordingConsole output_;
    testsupport::ConsoleCapture outputCapture_{OutputConsole, output_};
};

// Two controllers found together take slots 4 and 5, the last-enumerated
// first; each is connected at its first poll.
TEST_F(RawPadsTest, TwoControllersTakeSlotsFourAndFiveLastFoundFirst)
{
    Plug(StickDesc{kAcmeVendor, kAcmeProduct, 4, 12, 1, "First"});
    Plug(StickDesc{kUnmappedVendor, kUnmappedProduct, 3, 20, 2, "Second"});
    EXPECT_EQ(Start(), 2);
    EXPECT_EQ(g_GamepadCount, 12);
    EXPECT_STREQ(Pad(4).Description(), "Second") << "unmapped: the product name";
    EXPECT_STREQ(Pad(5).Description(), "Acme") << "mapped: the mapping's name";
    EXPECT_EQ(TakePosted(), (std::vector<Posted>{{"gamepad discovered", 4}, {"gamepad discovered", 5}}))
        << "the list is polled head first; the head is the last found";
    EXPECT_FALSE(Pad(6).IsConnected());
    EXPECT_EQ(Number(Call("gamepad_button_count", {Real(6)})), 0);
}

// A mapped pad: gp_face1 reads the mapping's "a" (b0 for Acme); hats read as
// masks; the guid is the product GUID's 32 lowercase hex digits.
TEST_F(RawPadsTest, MappedPadReadsThroughItsMapping)
{
    VirtualStick& acme = Plug();
    Start();
    EXPECT_EQ(Text(Call("gamepad_get_guid", {Real(4)})), "8f0e1200000000000000504944564944");
    EXPECT_EQ(Text(Call("gamepad_get_guid", {Real(7)})), "none");
    EXPECT_EQ(Number(Call("gamepad_button_count", {Real(4)})), 17) << "all 12 raw buttons are used";
    EXPECT_EQ(Number(Call("gamepad_axis_count", {Real(4)})), 4);
    EXPECT_EQ(Number(Call("gamepad_button_check", {Real(4), Real(kFace1)})), 0);
    acme.Button(0, true);
    acme.Hat(0, SDL_HAT_DOWN);
    acme.Axis(3, 32767);
    PollFrame();
    EXPECT_EQ(Number(Call("gamepad_button_check", {Real(4), Real(kFace1)})), 1);
    EXPECT_EQ(Number(Call("gamepad_button_check", {Real(4), Real(kFace1 + 13)})), 1) << "dpdown is h0.4";
    EXPECT_FLOAT_EQ(Pad(4).AxisValue(2), 1.0f) << "rightx is a3";
}

// An unmapped pad presents its raw layout: buttons, axes in -1..1, hats.
TEST_F(RawPadsTest, UnmappedPadPresentsRawButtonsAxesAndHats)
{
    VirtualStick& raw = Plug(StickDesc{kUnmappedVendor, kUnmappedProduct, 9, 20, 2, "Stick"});
    Start();
    EXPECT_EQ(Pad(4).ButtonCount(), 20);
    EXPECT_EQ(Pad(4).AxisCount(), 9);
    EXPECT_EQ(Pad(4).HatCount(), 2);
    raw.Button(19, true);
    raw.Axis(0, -32768);
    raw.Axis(7, 16384);
    raw.Axis(8, 32767);
    raw.Hat(1, SDL_HAT_LEFTUP);
    PollFrame();
    EXPECT_TRUE(Pad(4).ButtonDown(19));
    EXPECT_FLOAT_EQ(Pad(4).AxisValue(0), -1.0f);
    EXPECT_FLOAT_EQ(Pad(4).AxisValue(7), 0.5f) << "the second slider";
    EXPECT_FLOAT_EQ(Pad(4).AxisValue(8), 0.0f) << "axes past the eighth have no place";
    EXPECT_EQ(Pad(4).HatValue(0), 0);
    EXPECT_EQ(Pad(4).HatValue(1), 9);
}

// Buttons after the 128th read 0; a pad with more than 256 objects keeps the
// first 256 (axes first, then buttons).
TEST_F(RawPadsTest, ButtonsPastTheBlockReadZeroAndObjectsStopAt256)
{
    VirtualStick& many = Plug(StickDesc{kUnmappedVendor, kUnmappedProduct, 2, 300, 0, "Many"});
    Start();
    EXPECT_EQ(Pad(4).AxisCount(), 2);
    EXPECT_EQ(Pad(4).ButtonCount(), 254);
    many.Button(127, true);
    many.Button(128, true);
    PollFrame();
    EXPECT_TRUE(Pad(4).ButtonDown(127));
    EXPECT_FALSE(Pad(4).ButtonDown(128));
}

// Unplugged: the loss is printed every frame until a refresh drops the
// record; the slot goes back with its GUID text and is handed out again to
// the replugged controller.
TEST_F(RawPadsTest, LostControllerIsReportedUntilRefreshAndGetsItsSlotBack)
{
    Plug(StickDesc{kUnmappedVendor, kUnmappedProduct, 2, 4, 0, "Other"});
    auto acme = std::make_unique<VirtualStick>(StickDesc{});
    Start();
    EXPECT_STREQ(Pad(4).Description(), "Acme");
    TakePosted();
    output_.text.clear();
    acme->Unplug();
    PollFrame();
    PollFrame();
    EXPECT_EQ(output_.text, "Lost device -> Acme pad - 8007001e\nLost device -> Acme pad - 8007001e\n");
    EXPECT_EQ(TakePosted(), (std::vector<Posted>{{"gamepad lost", 4}}));
    DInput_RefreshDevices();
    output_.text.clear();
    PollFrame();
    EXPECT_EQ(output_.text, "");
    EXPECT_EQ(Listed(), 1);
    EXPECT_STREQ(Pad(4).Description(), "");
    EXPECT_EQ(Text(Call("gamepad_get_guid", {Real(4)})), "8f0e1200000000000000504944564944")
        << "a slot given back keeps its last GUID";

    acme = std::make_unique<VirtualStick>(StickDesc{});
    DInput_RefreshDevices();
    PollFrame();
    EXPECT_EQ(TakePosted(), (std::vector<Posted>{{"gamepad discovered", 4}}));
    EXPECT_STREQ(Pad(4).Description(), "Acme");
    DInput_RefreshDevices();
    EXPECT_EQ(Listed(), 2) << "a refresh keeps the records of attached controllers";
    acme.reset();
}

// While the window is not active the pad keeps its values.
TEST_F(RawPadsTest, InactiveWindowKeepsTheValues)
{
    VirtualStick& acme = Plug();
    Start();
    acme.Button(0, true);
    PollFrame();
    g_MainWindow.focused = false;
    acme.Button(0, false);
    PollFrame();
    EXPECT_TRUE(Pad(4).ButtonDown(0));
    EXPECT_TRUE(Pad(4).IsConnected());
    g_MainWindow.focused = true;
    PollFrame();
    EXPECT_FALSE(Pad(4).ButtonDown(0));
}

// A ninth controller gets no slot and is left out of the list.
TEST_F(RawPadsTest, NinthControllerIsLeftOut)
{
    for (int k = 0; k < 9; ++k) Plug(StickDesc{kUnmappedVendor, kUnmappedProduct, 2, 2, 0, "Pad"});
    EXPECT_EQ(Start(), 9);
    EXPECT_EQ(Listed(), 8);
    for (int32_t slot = 4; slot < 12; ++slot) EXPECT_TRUE(Pad(slot).IsConnected()) << slot;
    DInput_RefreshDevices();
    EXPECT_EQ(Listed(), 8);
}

// XInput-class controllers are left to the ports; "-nodirectinput" makes no
// raw slot at all.
TEST_F(RawPadsTest, XInputClassAndNoDirectInput)
{
    Plug(StickDesc{0x045E, 0x028E, 6, 11, 1, "Xbox"});
    Plug(StickDesc{0x28DE, 0x11FF, 6, 11, 1, "Steam"});
    EXPECT_EQ(Start(), 0);
    EXPECT_EQ(Listed(), 0);
    Gamepad_DestroyAll();
    g_CommandLine.noDirectInput = true;
    EXPECT_EQ(Start(), -1);
    EXPECT_EQ(g_GamepadCount, 4);
}

// ---- tables -----------------------------------------------------------------

TEST(RawPadTables, PointOfViewReadsAsHatMask)
{
    const struct {
        uint32_t pov;
        int32_t mask;
    } cases[] = {{0, 1},        {4500, 3},   {9000, 2},   {13500, 6},       {18000, 4},      {22500, 12},
                 {27000, 8},    {31500, 9},  {2249, 1},   {2250, 3},        {35999, 1},      {0xFFFF, 0},
                 {0xFFFFFFFF, 0}, {0x1FFFF, 0}, {36000, 1}, {40500, 3}, {0xFFFEFFFF, 0}};
    for (const auto& c : cases) EXPECT_EQ(DInput_PovToHat(c.pov), c.mask) << c.pov;
}

TEST(RawPadTables, SlotStackHandsOutTheFirstMadeFirst)
{
    DInput_CreatePadSlots();
    ASSERT_EQ(g_DInputSlotStack.count, 8);
    for (int32_t k = 0; k < 8; ++k) EXPECT_EQ(g_DInputSlotStack.slots[7 - k], g_DInputSlots[k]) << k;
    GamepadDevice* placed[8] = {};
    DInput_AssignPads(placed, 8);
    for (int32_t k = 0; k < 8; ++k) EXPECT_EQ(placed[k], g_DInputSlots[k]);
    for (GamepadDevice* p : placed) delete p;
    DInput_Shutdown();
    EXPECT_EQ(g_DInputSlotStack.count, 0);
}

TEST(RawPadTables, ObjectsSortByOffsetAndRenumberByKind)
{
    DInputDevice d;
    const PlatformRawObject objects[] = {
        {RawPadObjectType::Slider, 0}, {RawPadObjectType::AxisY, 1},     {RawPadObjectType::OtherAxis, 2},
        {RawPadObjectType::AxisX, 3},  {RawPadObjectType::Button, 0},   {RawPadObjectType::Pov, 0},
        {RawPadObjectType::Button, 1},
    };
    for (const PlatformRawObject& o : objects) DInput_EnumObjectsCallback(&d, o);
    EXPECT_EQ(d.objectCount, 6) << "the axis of no known kind is left out";
    std::stable_sort(d.objects, d.objects + d.objectCount, DInput_CompareObjects);
    const struct {
        int32_t offset, kind;
    } expected[] = {{0, 1}, {4, 1}, {24, 1}, {32, 2}, {48, 0}, {49, 0}};
    for (int32_t k = 0; k < 6; ++k) {
        EXPECT_EQ(d.objects[k].offset, expected[k].offset) << k;
        EXPECT_EQ(d.objects[k].kind, expected[k].kind) << k;
    }
    EXPECT_EQ(d.axisCount, 3);
}

// The mapping pass: 12 raw buttons of which 10 are mapped give 19 buttons,
// the two unused at 17 and 18; an axis used as "lefttrigger" at -1 reads 0
// and still follows the four standard axes.
TEST(RawPadTables, MappingPutsUnusedRawValuesAfterTheStandardLayout)
{
    auto pad = std::make_unique<GamepadDevice>(128, 40);
    pad->TestMapping("00,Test,a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,back:b6,start:b7,"
                     "leftstick:b8,rightstick:b9,lefttrigger:a2,dpup:h0.1,dpright:h0.2,leftx:a0,lefty:a1,rightx:a3,"
                     "righty:a4");
    ASSERT_NE(pad->Mapping(), nullptr);
    DInputDevice d;
    d.pad = pad.get();
    d.buttonCount = 12;
    d.axisCount = 5;
    d.povCount = 1;
    float buttons[12] = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0};
    float axes[5] = {0.5f, -0.5f, -1.0f, 0.25f, 0.75f};
    int32_t hats[1] = {3};
    DInput_ApplyMapping(&d, axes, buttons, hats);
    pad->SetConnected(true);
    ASSERT_EQ(pad->ButtonCount(), 19);
    ASSERT_EQ(pad->AxisCount(), 5);
    const float expectButtons[19] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 1, 0};
    for (int32_t b = 0; b < 19; ++b) EXPECT_FLOAT_EQ(pad->ButtonValue(b), expectButtons[b]) << b;
    const float expectAxes[5] = {0.5f, -0.5f, 0.25f, 0.75f, -1.0f};
    for (int32_t a = 0; a < 5; ++a) EXPECT_FLOAT_EQ(pad->AxisValue(a), expectAxes[a]) << a;
    AsyncRequests_FreeAll();
}

// Elements against raw values out of the device's counts read 0; an empty
// element reads 0; a hat element shares a bit or not.
TEST(RawPadTables, MappedElementsReadRawValues)
{
    const float axes[2] = {0.5f, -1.0f};
    const float buttons[2] = {1.0f, 0.0f};
    const int32_t hats[1] = {6};
    bool axisUsed[2] = {}, buttonUsed[2] = {};
    DInputRawValues raw{axes, buttons, hats, 2, 2, 1, axisUsed, buttonUsed};
    const struct {
        GamepadElement element;
        float asButton, asAxis;
    } cases[] = {
        {{kGamepadElementAxis, 0, -1, 0}, 0.75f, 0.5f},  {{kGamepadElementAxis, 1, -1, 0}, 0.0f, -1.0f},
        {{kGamepadElementAxis, 9, -1, 0}, 0.5f, 0.0f},   {{kGamepadElementButton, 0, -1, 0}, 1.0f, 1.0f},
        {{kGamepadElementButton, 7, -1, 0}, 0.0f, 0.0f}, {{kGamepadElementHat, 0, 2, 0}, 1.0f, 1.0f},
        {{kGamepadElementHat, 0, 1, 0}, 0.0f, 0.0f},     {{kGamepadElementHat, 3, 2, 0}, 0.0f, 0.0f},
        {{kGamepadElementNone, -1, -1, 0}, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(DInput_MappedButton(c.element, &raw), c.asButton) << c.element.kind << "/" << c.element.index;
        EXPECT_FLOAT_EQ(DInput_MappedAxis(c.element, &raw), c.asAxis) << c.element.kind << "/" << c.element.index;
    }
    EXPECT_TRUE(axisUsed[0] && axisUsed[1]);
    EXPECT_TRUE(buttonUsed[0] && !buttonUsed[1]);
}

}  // namespace
