// The keyboard and mouse event passes in an assembled game: every event's
// code calls the built-in "probe" with type * 1000 + subtype, so a test reads
// back which events ran, on whom and in which order.
#include <gtest/gtest.h>

#include <vector>

#include "game/room_game_support.h"
#include "gfx/display.h"
#include "gfx/mouse_mapping.h"
#include "input/input_event_passes.h"
#include "input/io_state.h"
#include "square_sprite.h"

namespace {

using roomgame::g_log;

constexpr int32_t kFirst = 100001, kSecond = 100002;

int32_t Tag(int32_t type, int32_t subtype) { return type * 1000 + subtype; }

// spawn(): one new instance of the caller's object, once per test.
bool s_spawned = false;
void Spawn(RValue& result, CInstance* self, CInstance*, int32_t, RValue*)
{
    if (!s_spawned && self) {
        s_spawned = true;
        g_RunState.currentRoom->CreateInstance(400, 400, self->i_objindex);
    }
    result.kind = VALUE_UNDEFINED;
}

class InputPassTest : public roomgame::RoomGameTest {
protected:
    void SetUp() override
    {
        RoomGameTest::SetUp();
        s_spawned = false;
        IO_Init();
        IO_Update();
        WindowVisibleFlag = 1;
        // The window is the room, one to one.
        g_Display.clientWidth = 640;
        g_Display.clientHeight = 480;
        g_Display.keepAspect = false;
    }
    void TearDown() override
    {
        IO_Clear();
        WindowVisibleFlag = 1;
        g_MouseX[0] = g_MouseY[0] = 0;
        g_Display = DisplayState{};
        RoomGameTest::TearDown();
    }
    kvtool::ObjectEventSpec Probing(int32_t type, int32_t subtype, const std::string& more = "")
    {
        return On(type, subtype, roomgame::ProbeCode(Tag(type, subtype), more));
    }
    kvtool::ObjectSpec Object(const char* name, std::vector<std::pair<int32_t, int32_t>> events, int32_t sprite = -1)
    {
        kvtool::ObjectSpec o;
        o.name = name;
        o.sprite = sprite;
        for (auto [type, subtype] : events) o.events.push_back(Probing(type, subtype));
        return o;
    }
    void Start(std::vector<kvtool::ObjectSpec> objects, std::vector<kvtool::RoomInstanceSpec> instances)
    {
        RegisterBuiltinFunction("spawn", Spawn, 0, 0);
        LoadGame(std::move(objects), {Room("rm_input", std::move(instances))});
        StartGame();
        g_log.clear();
    }
    static kvtool::RoomInstanceSpec At(int32_t object, int32_t id, int32_t x, int32_t y)
    {
        kvtool::RoomInstanceSpec s = Inst(object, id);
        s.x = x;
        s.y = y;
        return s;
    }
    static void MouseAt(int32_t x, int32_t y)
    {
        g_MouseX[0] = x;
        g_MouseY[0] = y;
    }
    static std::vector<int32_t> Tags() { return roomgame::Tags(); }
    static void NewFrame()
    {
        std::memset(g_KeyPressed, 0, sizeof g_KeyPressed);
        std::memset(g_KeyReleased, 0, sizeof g_KeyReleased);
        std::memset(g_MousePressed, 0, sizeof g_MousePressed);
        std::memset(g_MouseReleased, 0, sizeof g_MouseReleased);
    }
};

std::vector<std::pair<int32_t, int32_t>> KeyEvents()
{
    std::vector<std::pair<int32_t, int32_t>> events;
    for (int32_t type : {5, 9, 10})
        for (int32_t subtype : {0, 1, 65}) events.push_back({type, subtype});
    return events;
}

struct KeyFrameCase {
    const char* name;
    bool held, pressed, released;
    std::vector<int32_t> tags;
};
class KeyboardStepTest : public InputPassTest, public testing::WithParamInterface<KeyFrameCase> {};

TEST_P(KeyboardStepTest, KeyEventsOfOneFrame)
{
    Start({Object("obj_keys", KeyEvents())}, {Inst(0, kFirst)});
    g_KeyHeld[65] = GetParam().held;
    g_KeyPressed[65] = GetParam().pressed;
    g_KeyReleased[65] = GetParam().released;
    HandleKeyboardEvents();
    EXPECT_EQ(Tags(), GetParam().tags);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, KeyboardStepTest,
    testing::Values(KeyFrameCase{"NothingHeld", false, false, false, {5000, 9000, 10000}},
                    KeyFrameCase{"Held", true, false, false, {5065, 5001, 9000, 10000}},
                    KeyFrameCase{"Pressed", true, true, false, {5065, 9065, 5001, 9001, 10000}},
                    KeyFrameCase{"Released", false, false, true, {10065, 5000, 9000, 10001}},
                    KeyFrameCase{"PressedAndReleased", false, true, true, {5065, 9065, 10065, 5001, 9001, 10001}}),
    [](const testing::TestParamInfo<KeyFrameCase>& info) { return std::string(info.param.name); });

// set_key(key, held): changes a key's held state while the passes run.
void SetKey(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    g_KeyHeld[static_cast<int32_t>(args[0].real)] = args[1].real != 0 ? 1 : 0;
    result.kind = VALUE_UNDEFINED;
}

struct KeyState {
    int32_t key;
    bool held, pressed, released;
};

// The passes of a key-by-key scan of keys 8 to 255, for comparison.
std::vector<int32_t> ScanKeyByKey(const std::vector<KeyState>& keys)
{
    std::vector<int32_t> tags;
    bool held = false, pressed = false, released = false;
    for (int32_t k = 8; k < 256; ++k)
        for (const KeyState& s : keys) {
            if (s.key != k) continue;
            if (s.held || s.pressed) tags.push_back(Tag(5, k)), held = true;
            if (s.pressed) tags.push_back(Tag(9, k)), pressed = true;
            if (s.released) tags.push_back(Tag(10, k)), released = true;
        }
    tags.push_back(Tag(5, held ? 1 : 0));
    tags.push_back(Tag(9, pressed ? 1 : 0));
    tags.push_back(Tag(10, released ? 1 : 0));
    return tags;
}

// Keys at the edges of the scan's groups of eight, alone and together, give
// the passes a key-by-key scan gives, in its order.
TEST_F(InputPassTest, KeysAtEveryGroupEdgeRaiseTheirEventsInKeyOrder)
{
    const std::vector<std::vector<KeyState>> cases = {
        {},
        {{8, true, false, false}},
        {{15, false, true, false}},
        {{16, false, false, true}},
        {{255, true, true, false}},
        {{63, true, false, false}, {64, false, true, true}, {65, true, false, true}},
        {{8, false, false, true}, {127, true, false, false}, {128, false, true, false}, {255, false, false, true}},
    };
    std::vector<std::pair<int32_t, int32_t>> events;
    for (int32_t type : {5, 9, 10})
        for (int32_t subtype : {0, 1, 8, 15, 16, 63, 64, 65, 127, 128, 255}) events.push_back({type, subtype});
    Start({Object("obj_keys", events)}, {Inst(0, kFirst)});
    for (const std::vector<KeyState>& keys : cases) {
        IO_Clear();
        for (const KeyState& s : keys) {
            g_KeyHeld[s.key] = s.held;
            g_KeyPressed[s.key] = s.pressed;
            g_KeyReleased[s.key] = s.released;
        }
        g_log.clear();
        HandleKeyboardEvents();
        EXPECT_EQ(Tags(), ScanKeyByKey(keys)) << "case of " << keys.size() << " keys, first "
                                              << (keys.empty() ? 0 : keys[0].key);
    }
}

// What a key's event does to the keys is seen as a key-by-key scan sees it:
// a later key it holds runs its event in this scan, even in a group that
// held nothing when the scan began; a later key it lets go runs nothing; an
// earlier key it holds waits for the next frame.
TEST_F(InputPassTest, AKeysEventChangesTheKeysAfterItInTheSameScan)
{
    RegisterBuiltinFunction("set_key", SetKey, 2, 0);
    auto setKey = [](int32_t key, int32_t held) {
        return "push.i " + std::to_string(held) + "\nconv.i.v\npush.i " + std::to_string(key) +
               "\nconv.i.v\ncall.i set_key, 2\npopz.v\n";
    };
    kvtool::ObjectSpec o = Object("obj_keys", {{5, 12}, {5, 21}, {5, 200}, {5, 1}});
    o.events.push_back(Probing(5, 20, setKey(200, 1) + setKey(21, 0) + setKey(12, 1)));
    Start({o}, {Inst(0, kFirst)});
    g_KeyHeld[20] = g_KeyHeld[21] = 1;
    HandleKeyboardEvents();
    EXPECT_EQ(Tags(), (std::vector<int32_t>{5020, 5200, 5001}));
    EXPECT_EQ(g_KeyHeld[12], 1);
}

// Keys 0 to 7 are never scanned: they would collide with vk_nokey and vk_anykey.
TEST_F(InputPassTest, KeysBelowEightRaiseNothing)
{
    Start({Object("obj_keys", {{5, 0}, {5, 1}, {5, 7}})}, {Inst(0, kFirst)});
    g_KeyHeld[1] = g_KeyHeld[7] = 1;
    HandleKeyboardEvents();
    EXPECT_EQ(Tags(), (std::vector<int32_t>{5000}));
}

// The instance made by the (5, 65) pass waits for the next pass: it gets the
// (5, 1) event that follows, not the one of the pass that made it.
TEST_F(InputPassTest, InstanceCreatedDuringAPassIsSkippedByIt)
{
    kvtool::ObjectSpec spawner = Object("obj_spawner", {{5, 1}});
    spawner.events.push_back(Probing(5, 65, "call.i spawn, 0\npopz.v\n"));
    Start({spawner}, {Inst(0, kFirst)});
    g_KeyHeld[65] = 1;
    HandleKeyboardEvents();
    ASSERT_TRUE(s_spawned);
    // (5, 65) once, (5, 1) for both.
    EXPECT_EQ(Tags(), (std::vector<int32_t>{5065, 5001, 5001}));
}

TEST_F(InputPassTest, TwoPressedButtonsRaiseTheGlobalPressTwice)
{
    Start({Object("obj_global", {{6, 12}, {6, 53}, {6, 54}, {6, 13}})}, {Inst(0, kFirst)});
    for (int32_t b : {0, 1}) g_MousePressed[0][b] = g_MouseHeld[0][b] = 1;
    HandleMouseEvents();
    EXPECT_EQ(Tags(), (std::vector<int32_t>{6012, 6053, 6012, 6054}));
}

TEST_F(InputPassTest, HiddenWindowRaisesNoMouseEvent)
{
    AddSquareSprite(w);
    Start({Object("obj_mouse", {{6, 3}, {6, 10}, {6, 12}, {6, 50}, {6, 60}}, 0)}, {At(0, kFirst, 90, 90)});
    MouseAt(100, 100);
    g_MousePressed[0][0] = g_MouseHeld[0][0] = 1;
    g_MouseWheelUp[0] = 1;
    WindowVisibleFlag = 0;
    HandleMouseEvents();
    EXPECT_TRUE(g_log.empty());
    WindowVisibleFlag = 1;
    HandleMouseEvents();
    // A major-version-1 game: held buttons first.
    EXPECT_EQ(Tags(), (std::vector<int32_t>{6050, 6012, 6010, 6060}));
}

// Major-version-1 games see the held buttons before the presses of the same
// frame; later games after them (and before the releases).
TEST_F(InputPassTest, HeldButtonPassOrderFollowsTheMajorVersion)
{
    for (bool version2 : {false, true}) {
        SCOPED_TRACE(version2);
        Start({Object("obj_order", {{6, 50}, {6, 53}, {6, 57}})}, {Inst(0, kFirst)});
        GameVersion2Flag = version2;
        g_MousePressed[0][0] = g_MouseHeld[0][0] = 1;
        g_MouseReleased[0][1] = 1;
        HandleMouseEvents();
        const std::vector<int32_t> older = {6050, 6053, 6057}, newer = {6053, 6050, 6057};
        EXPECT_EQ(Tags(), version2 ? newer : older);
        EndGame();
        NewFrame();
        g_MouseHeld[0][0] = 0;
    }
}

// Only the instance under the mouse gets the local button events; with no
// button the no-button event goes to the instance under the mouse.
TEST_F(InputPassTest, LocalMouseEventsGoToTheInstanceUnderTheMouse)
{
    AddSquareSprite(w);
    Start({Object("obj_button", {{6, 0}, {6, 3}, {6, 4}, {6, 7}}, 0)},
          {At(0, kFirst, 90, 90), At(0, kSecond, 300, 300)});
    MouseAt(100, 100);
    HandleMouseEvents();
    EXPECT_EQ(g_log, (std::vector<roomgame::Ran>{{6003, kFirst, 0}}));
    g_log.clear();
    NewFrame();
    g_MousePressed[0][0] = g_MouseHeld[0][0] = 1;
    HandleMouseEvents();
    EXPECT_EQ(g_log, (std::vector<roomgame::Ran>{{6000, kFirst, 0}, {6004, kFirst, 0}}));
    g_log.clear();
    NewFrame();
    g_MouseHeld[0][0] = 0;
    g_MouseReleased[0][0] = 1;
    MouseAt(310, 310);
    HandleMouseEvents();
    EXPECT_EQ(g_log, (std::vector<roomgame::Ran>{{6003, kSecond, 0}, {6007, kSecond, 0}}));
    int32_t x = 0, y = 0;
    MouseEvent_Position(&x, &y);
    EXPECT_EQ(x, 310);
    EXPECT_EQ(y, 310);
}

// An instance that comes under a resting mouse gets one enter event; the
// mouse leaving gives one leave event.
TEST_F(InputPassTest, EnterAndLeaveOnceEach)
{
    AddSquareSprite(w);
    Start({Object("obj_hover", {{6, 10}, {6, 11}}, 0)}, {At(0, kFirst, 300, 300)});
    MouseAt(100, 100);
    CInstance* hover = FindInstanceById(kFirst);
    ASSERT_NE(hover, nullptr);
    HandleMouseEvents();
    EXPECT_TRUE(g_log.empty()) << "first tested away from the mouse";
    hover->Instance_SetPosition(90, 90);
    HandleMouseEvents();
    HandleMouseEvents();
    EXPECT_EQ(Tags(), (std::vector<int32_t>{6010}));
    MouseAt(200, 200);
    HandleMouseEvents();
    HandleMouseEvents();
    EXPECT_EQ(Tags(), (std::vector<int32_t>{6010, 6011}));
}

TEST_F(InputPassTest, FirstTestUnderTheMouseEnters)
{
    AddSquareSprite(w);
    Start({Object("obj_hover", {{6, 10}, {6, 11}}, 0)}, {At(0, kFirst, 90, 90)});
    MouseAt(100, 100);
    HandleMouseEvents();
    EXPECT_EQ(Tags(), (std::vector<int32_t>{6010}));
}

TEST_F(InputPassTest, WheelUpThenDown)
{
    Start({Object("obj_wheel", {{6, 60}, {6, 61}})}, {Inst(0, kFirst)});
    g_MouseWheelUp[0] = g_MouseWheelDown[0] = 1;
    HandleMouseEvents();
    EXPECT_EQ(Tags(), (std::vector<int32_t>{6060, 6061}));
}

TEST_F(InputPassTest, DestroyedAndDeactivatedInstancesAreSkipped)
{
    Start({Object("obj_keys", {{5, 0}})}, {Inst(0, kFirst), Inst(0, kSecond), Inst(0, 100003)});
    FindInstanceById(kSecond)->flags |= kInstDeactivated;
    FindInstanceById(100003)->flags |= kInstDestroyed;
    HandleKeyboardEvents();
    EXPECT_EQ(g_log, (std::vector<roomgame::Ran>{{5000, kFirst, 0}}));
}

}  // namespace
