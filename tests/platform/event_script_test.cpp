// The input-event scripts of the end-to-end games: what a line becomes, after
// which frame it is pushed, and malformed lines skipped with a report.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/event_script.h"
#include "platform/window.h"

namespace {

// Scripted input lines are parsed, pushed into the window's event queue as frames pass, and read
// back as WindowEvents. A test parses a script, calls EventScript_FrameEnded to move to the next
// frame, and drains the queue to see what arrived. After N ended frames a drain brings the lines
// numbered N, whereas PlatformWindow_QuitPending already pushes those of frame N+1, the one still
// running. The script, the frame count and SDL's queue are shared by the whole process, so the
// fixture resets them around each test.
class EventScriptTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PlatformWindow_Start(false));
        // A drain another test left half done would skip this test's first
        // push: one whole drain settles the pump.
        EventScript_Clear();
        // Runs after the script is cleared, so this drain has no scripted line to push; the flush
        // below then drops whatever SDL still holds.
        Drain();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override
    {
        EventScript_Clear();
        PlatformWindow_Stop();
    }
    // Reads until the queue reports empty. Stopping early would leave the drain half done, and the
    // next one would push no script lines.
    static std::vector<WindowEvent> Drain()
    {
        std::vector<WindowEvent> events;
        WindowEvent e;
        while (PlatformWindow_NextEvent(&e)) events.push_back(e);
        return events;
    }
};

TEST_F(EventScriptTest, EventsArriveAtTheirDrain)
{
    testing::internal::CaptureStderr();
    // Seven lines count: two for frame 1, two for frame 3, one for frame 4 and two for frame 5.
    // The header and the blank line are neither events nor errors, a line may end in \r\n, and a
    // key name may hold a space.
    const int32_t bad = EventScript_Parse(
        "# header\n\n1 keydown A\n1 text hi\n3 move 7 8\r\n3 buttondown 2 7 8\n4 keyup Left Shift\n"
        "5 focus\n5 unfocus\n");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(EventScript_Pending(), 7);
    EXPECT_TRUE(Drain().empty()) << "nothing before the first frame ends";
    EventScript_FrameEnded();
    std::vector<WindowEvent> first = Drain();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].kind, WindowEventKind::KeyDown);
    EXPECT_EQ(first[0].key, 'A');
    EXPECT_EQ(first[1].kind, WindowEventKind::Text);
    EXPECT_STREQ(first[1].text, "hi");
    EventScript_FrameEnded();
    // Frame 2 has no lines. The second drain shows that draining again does not move the script on
    // to frame 3; only an ended frame does.
    EXPECT_TRUE(Drain().empty());
    EXPECT_TRUE(Drain().empty());
    EventScript_FrameEnded();
    std::vector<WindowEvent> third = Drain();
    ASSERT_EQ(third.size(), 2u);
    EXPECT_EQ(third[0].kind, WindowEventKind::MouseMove);
    EXPECT_EQ(third[0].x, 7);
    EXPECT_EQ(third[1].kind, WindowEventKind::ButtonDown);
    EXPECT_EQ(third[1].button, kWindowButtonRight);
    EventScript_FrameEnded();
    std::vector<WindowEvent> fourth = Drain();
    ASSERT_EQ(fourth.size(), 1u);
    EXPECT_EQ(fourth[0].kind, WindowEventKind::KeyUp);
    // The side is not part of the key code: Left Shift arrives as 16 with rightSide false.
    EXPECT_EQ(fourth[0].key, 16);
    EXPECT_FALSE(fourth[0].rightSide);
    EventScript_FrameEnded();
    std::vector<WindowEvent> fifth = Drain();
    ASSERT_EQ(fifth.size(), 2u);
    EXPECT_EQ(fifth[0].kind, WindowEventKind::FocusGained);
    EXPECT_EQ(fifth[1].kind, WindowEventKind::FocusLost);
    EXPECT_EQ(EventScript_Pending(), 0);
}

// A close line is the game window's close button; a look inside a frame that
// never ends (a script's endless loop) pushes that frame's events and takes
// none from the queue.
TEST_F(EventScriptTest, CloseArrivesAtALookInsideTheFrameAndStaysQueued)
{
    EXPECT_EQ(EventScript_Parse("1 keydown A\n2 close\n"), 0);
    EXPECT_FALSE(PlatformWindow_QuitPending()) << "frame 1 runs: only its key is pushed";
    EventScript_FrameEnded();
    EXPECT_TRUE(PlatformWindow_QuitPending()) << "frame 2 runs: its close is pushed and waits";
    // Looking twice must not push the close twice; the drain below still finds just the key and
    // one close.
    EXPECT_TRUE(PlatformWindow_QuitPending());
    std::vector<WindowEvent> events = Drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, WindowEventKind::KeyDown);
    EXPECT_EQ(events[1].kind, WindowEventKind::Close);
    EXPECT_FALSE(PlatformWindow_QuitPending());
    // A quit posted by SDL itself, not by the script, counts as pending too and reaches the drain
    // as one event.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_TRUE(PlatformWindow_QuitPending());
    EXPECT_EQ(Drain().size(), 1u);
}

TEST_F(EventScriptTest, MalformedLinesAreReportedAndSkipped)
{
    // Each entry breaks one rule: a frame below 1 or not a number, an unknown name, a missing or
    // surplus word, or a value out of range. For the axis, 40000 and -32769 lie outside the signed
    // 16-bit range, while -32768 is accepted in the next test.
    const char* const bad[] = {
        "0 keydown A",       "x keydown A",        "3 keydown NoSuchKey", "3 keydown",
        "3 buttondown 4 1 1", "3 buttondown 1 1",  "3 move 1",            "3 move 1 99999999",
        "3 text",            "3 text 0123456789012345678901234567890123", "3 fly 1 2", "-1 move 1 1",
        "3 padattach now",   "3 paddetach 1",      "3 padbutton nosuch down", "3 padbutton a sideways",
        "3 padbutton a",     "3 padaxis leftx",    "3 padaxis nosuch 1",  "3 padaxis leftx 40000",
        "3 padaxis leftx -32769", "3 padfly leftx 1", "3 pad",            "3 padbutton a down now",
        "3 focus now",       "3 unfocus 1",
    };
    for (const char* line : bad) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(EventScript_Parse(std::string("1 keydown B\n") + line + "\n"), 1) << line;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "event script: line 2 is malformed; skipped\n") << line;
        EXPECT_EQ(EventScript_Pending(), 1) << line;
    }
}

TEST_F(EventScriptTest, PadLinesPlugInPressAndPullOutAVirtualPad)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0);
    // Pads already plugged into the machine are counted first. The virtual one then takes the next
    // device index, which equals this count.
    const int before = SDL_NumJoysticks();
    EXPECT_EQ(EventScript_Parse("1 padattach\n2 padbutton a down\n2 padaxis leftx -32768\n3 padbutton a up\n"
                                "3 padaxis lefty 1000\n4 paddetach\n"),
              0);
    EXPECT_EQ(EventScript_Pending(), 6);
    // Looks for one kind instead of comparing the whole list, since SDL may post other events in
    // the same drain.
    auto has = [](const std::vector<WindowEvent>& events, WindowEventKind kind) {
        for (const WindowEvent& e : events)
            if (e.kind == kind) return true;
        return false;
    };

    EventScript_FrameEnded();
    EXPECT_TRUE(has(Drain(), WindowEventKind::DeviceAdded)) << "plugging in posts SDL's own device event";
    ASSERT_EQ(SDL_NumJoysticks(), before + 1);
    ASSERT_TRUE(SDL_IsGameController(before));
    SDL_GameController* pad = SDL_GameControllerOpen(before);
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(SDL_GameControllerGetVendor(pad), 0x045E);
    EXPECT_EQ(SDL_GameControllerGetProduct(pad), 0x028E);
    // Button and axis getters return the state of the last update, so each drain that runs pad
    // lines is followed by an update before the values are read.
    SDL_GameControllerUpdate();
    EXPECT_EQ(SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_A), 0);

    EventScript_FrameEnded();
    Drain();
    SDL_GameControllerUpdate();
    EXPECT_EQ(SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_A), 1);
    EXPECT_EQ(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX), -32768);

    EventScript_FrameEnded();
    Drain();
    SDL_GameControllerUpdate();
    EXPECT_EQ(SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_A), 0);
    EXPECT_EQ(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY), 1000);
    // The handle is given back before frame 4 pulls the pad out.
    SDL_GameControllerClose(pad);

    EventScript_FrameEnded();
    EXPECT_TRUE(has(Drain(), WindowEventKind::DeviceRemoved));
    EXPECT_EQ(SDL_NumJoysticks(), before);
    EXPECT_EQ(EventScript_Pending(), 0);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
}

TEST_F(EventScriptTest, PadLinesWithoutAPadAreReportedAndSkipped)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0);
    const int before = SDL_NumJoysticks();
    EXPECT_EQ(EventScript_Parse("1 padbutton start down\n1 paddetach\n1 padattach\n2 padattach\n3 paddetach\n"
                                "3 padaxis rightx 5\n"),
              0);
    testing::internal::CaptureStderr();
    EventScript_FrameEnded();
    Drain();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "event script: line 1: no pad to act on; skipped\nevent script: line 2: no pad to act on; skipped\n");
    EventScript_FrameEnded();
    Drain();
    EXPECT_EQ(SDL_NumJoysticks(), before + 1) << "a second plug-in keeps the one pad";
    testing::internal::CaptureStderr();
    EventScript_FrameEnded();
    Drain();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "event script: line 6: no pad to act on; skipped\n");
    EXPECT_EQ(SDL_NumJoysticks(), before);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
}

}  // namespace
