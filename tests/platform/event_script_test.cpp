// The input-event scripts of the end-to-end games: what a line becomes, after
// which frame it is pushed, and malformed lines skipped with a report.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/event_script.h"
#include "platform/window.h"

namespace {

class EventScriptTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PlatformWindow_Start(false));
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        EventScript_Clear();
    }
    void TearDown() override
    {
        EventScript_Clear();
        PlatformWindow_Stop();
    }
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
    const int32_t bad = EventScript_Parse(
        "# header\n\n1 keydown A\n1 text hi\n3 move 7 8\r\n3 buttondown 2 7 8\n4 keyup Left Shift\n");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(EventScript_Pending(), 5);
    EXPECT_TRUE(Drain().empty()) << "nothing before the first frame ends";
    EventScript_FrameEnded();
    std::vector<WindowEvent> first = Drain();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].kind, WindowEventKind::KeyDown);
    EXPECT_EQ(first[0].key, 'A');
    EXPECT_EQ(first[1].kind, WindowEventKind::Text);
    EXPECT_STREQ(first[1].text, "hi");
    EventScript_FrameEnded();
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
    EXPECT_EQ(fourth[0].key, 16);
    EXPECT_FALSE(fourth[0].rightSide);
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
    EXPECT_TRUE(PlatformWindow_QuitPending());
    std::vector<WindowEvent> events = Drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, WindowEventKind::KeyDown);
    EXPECT_EQ(events[1].kind, WindowEventKind::Close);
    EXPECT_FALSE(PlatformWindow_QuitPending());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_TRUE(PlatformWindow_QuitPending());
    EXPECT_EQ(Drain().size(), 1u);
}

TEST_F(EventScriptTest, MalformedLinesAreReportedAndSkipped)
{
    const char* const bad[] = {
        "0 keydown A",       "x keydown A",        "3 keydown NoSuchKey", "3 keydown",
        "3 buttondown 4 1 1", "3 buttondown 1 1",  "3 move 1",            "3 move 1 99999999",
        "3 text",            "3 text 0123456789012345678901234567890123", "3 fly 1 2", "-1 move 1 1",
    };
    for (const char* line : bad) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(EventScript_Parse(std::string("1 keydown B\n") + line + "\n"), 1) << line;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "event script: line 2 is malformed; skipped\n") << line;
        EXPECT_EQ(EventScript_Pending(), 1) << line;
    }
}

}  // namespace
