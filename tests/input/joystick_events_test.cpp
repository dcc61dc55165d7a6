// The legacy joystick events in an assembled game: every event's code calls
// the built-in "probe" with 6000 + subtype; the joysticks are SDL virtual
// joysticks (the first two SDL joysticks, any class).
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "game/command_line.h"
#include "game/room_game_support.h"
#include "input/dinput_pads.h"
#include "input/input_event_passes.h"
#include "platform/gamepads.h"
#include "virtual_joystick.h"

namespace {

using roomgame::g_log;

constexpr int32_t kFirst = 100001;

class JoystickEventsTest : public roomgame::RoomGameTest {
protected:
    void SetUp() override
    {
        RoomGameTest::SetUp();
        ASSERT_TRUE(PlatformPads_Start());
        Joystick_Reset();
    }
    void TearDown() override
    {
        Joystick_Reset();
        for (SDL_Joystick* j : sticks_) padtest::DetachVirtual(j);
        PlatformPads_Stop();
        g_CommandLine.noDirectInput = false;
        RoomGameTest::TearDown();
    }
    SDL_Joystick* Plug(int buttons = 8)
    {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
        desc.naxes = 2;
        desc.nbuttons = static_cast<Uint16>(buttons);
        desc.vendor_id = 0x0E8F;
        desc.product_id = 0x0012;
        desc.name = "Acme pad";
        SDL_Joystick* j = padtest::AttachVirtual(desc);
        EXPECT_NE(j, nullptr) << SDL_GetError();
        if (j) sticks_.push_back(j);
        return j;
    }
    void Start(std::vector<int32_t> subtypes)
    {
        kvtool::ObjectSpec o;
        o.name = "obj_stick";
        for (int32_t s : subtypes) o.events.push_back(On(6, s, roomgame::ProbeCode(6000 + s)));
        LoadGame({o}, {Room("rm_stick", {Inst(0, kFirst)})});
        StartGame();
        g_log.clear();
    }
    static std::vector<int32_t> AllJoystickSubtypes()
    {
        std::vector<int32_t> out;
        for (int32_t s = 16; s <= 43; ++s)
            if (s != 20 && s != 35 && s != 29 && s != 30) out.push_back(s);
        return out;
    }
    std::vector<int32_t> Frame()
    {
        g_log.clear();
        HandleJoystickEvents();
        return roomgame::Tags();
    }

    std::vector<SDL_Joystick*> sticks_;
};

// The left threshold: x = 20000 raises nothing, 19999 raises left; the right
// one is above 44000; each repeats every frame.
TEST_F(JoystickEventsTest, StickSidesAgainstTheThresholds)
{
    SDL_Joystick* j = Plug();
    Start(AllJoystickSubtypes());
    const struct {
        Sint16 x, y;
        std::vector<int32_t> tags;
    } cases[] = {
        {20000 - 32768, 0, {}},          {19999 - 32768, 0, {6016}},        {44000 - 32768, 0, {}},
        {44001 - 32768, 0, {6017}},      {0, 19999 - 32768, {6018}},         {0, 44001 - 32768, {6019}},
        {-32768, 32767, {6016, 6019}},
    };
    for (const auto& c : cases) {
        SDL_JoystickSetVirtualAxis(j, 0, c.x);
        SDL_JoystickSetVirtualAxis(j, 1, c.y);
        EXPECT_EQ(Frame(), c.tags) << c.x << "," << c.y;
        EXPECT_EQ(Frame(), c.tags) << "again the next frame";
    }
}

// Buttons 1 and 3 held raise 21 and 23 every frame and no other button
// event; the second joystick raises its own subtypes.
TEST_F(JoystickEventsTest, HeldButtonsOfBothJoysticks)
{
    SDL_Joystick* one = Plug();
    SDL_Joystick* two = Plug(12);
    Start(AllJoystickSubtypes());
    SDL_JoystickSetVirtualButton(one, 0, 1);
    SDL_JoystickSetVirtualButton(one, 2, 1);
    EXPECT_EQ(Frame(), (std::vector<int32_t>{6021, 6023}));
    EXPECT_EQ(Frame(), (std::vector<int32_t>{6021, 6023}));
    EXPECT_EQ(g_JoystickFlags, kJoystickOnePresent | kJoystickTwoPresent);
    SDL_JoystickSetVirtualButton(one, 0, 0);
    SDL_JoystickSetVirtualButton(one, 2, 0);
    SDL_JoystickSetVirtualButton(two, 7, 1);
    SDL_JoystickSetVirtualButton(two, 8, 1);  // a ninth button has no event
    SDL_JoystickSetVirtualAxis(two, 0, -32768);
    EXPECT_EQ(Frame(), (std::vector<int32_t>{6031, 6043}));
}

// A game without joystick events never asks for the joysticks: the presence
// check stays pending, even after a device change.
TEST_F(JoystickEventsTest, GameWithoutJoystickEventsNeverQueries)
{
    SDL_Joystick* j = Plug();
    Start({6, 60});
    SDL_JoystickSetVirtualButton(j, 0, 1);
    EXPECT_EQ(Frame(), std::vector<int32_t>{});
    Joystick_Poll();
    EXPECT_FALSE(g_JoystickEventsUsed);
    EXPECT_EQ(g_JoystickFlags, kJoystickCheckPending);
}

// Presence is checked at the first step and at device changes only: a
// joystick plugged in later raises events after the next device change.
TEST_F(JoystickEventsTest, PresenceChangesAtDeviceChanges)
{
    Start({21});
    EXPECT_EQ(Frame(), std::vector<int32_t>{});
    EXPECT_EQ(g_JoystickFlags, 0u);
    SDL_Joystick* j = Plug();
    SDL_JoystickSetVirtualButton(j, 0, 1);
    EXPECT_EQ(Frame(), std::vector<int32_t>{}) << "not yet checked";
    Joystick_Poll();
    EXPECT_EQ(Frame(), std::vector<int32_t>{6021});
    g_CommandLine.noDirectInput = true;
    EXPECT_EQ(Frame(), std::vector<int32_t>{}) << "-nodirectinput: no joystick step";
}

}  // namespace
