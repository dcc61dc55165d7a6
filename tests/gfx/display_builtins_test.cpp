// The display and window built-ins called by name on a started display over
// the stand-in window system: mode changes and their resets, timing options,
// the antialiasing level, ignored setters, visible rectangles and the
// window's own size requests.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/array_ref.h"
#include "core/timing.h"
#include "display_test_support.h"
#include "gfx/builtins_graphic.h"
#include "gfx/game_window.h"
#include "gfx/surface.h"
#include "platform/dialogs.h"
#include "support/builtin_call_support.h"
#include "support/value_builders.h"
#include "vm/builtin_registry.h"
#include "vm/string_values.h"

namespace {

using testvals::Real;

// Two displays side by side, each given by its left, top, right and bottom edges: 1920 by 1080 at
// the origin, and 1280 by 1024 starting at x 1920.
std::vector<DisplayBounds> TwoDisplays() { return {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}}; }

// Fixture with a started display and the graphic built-ins registered. The inherited host plays
// the window system: tests set its answers and read back the requests and calls it recorded.
// Results of built-ins stay in held_ until TearDown releases them.
class DisplayBuiltins : public displaytest::DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        Dialogs_ScriptAnswers({});
        ClearBuiltinFunctions();
        InitGraphicFunctions();
        GameWindow_Reset();
        // SleepMargin is a global that a test overwrites, so its value is saved here and put back
        // in TearDown.
        savedMargin_ = SleepMargin;
        Start();
    }
    void TearDown() override
    {
        for (RValue& v : held_) ReleaseValue(&v);
        held_.clear();
        ClearBuiltinFunctions();
        GameWindow_Reset();
        Window_SetDisplayBoundsQuery(nullptr);
        SleepMargin = savedMargin_;
        Dialogs_StopScript();
        DisplayTest::TearDown();
    }
    RValue Call(const char* name, std::vector<RValue> args = {})
    {
        held_.push_back(RValue{});
        // This reference points into the vector, so nothing may be added to held_ before the call
        // is over. Starting as undefined lets Number notice a built-in that sets no result.
        RValue& result = held_.back();
        result.kind = VALUE_UNDEFINED;
        testsupport::CallBuiltin(name, result, args);
        return result;
    }
    // A result that is not a real fails the test but doesn't stop it; the name in the message
    // tells which built-in it was.
    double Number(const char* name, std::vector<RValue> args = {})
    {
        const RValue r = Call(name, std::move(args));
        EXPECT_EQ(r.Kind(), VALUE_REAL) << name;
        return r.real;
    }
    static std::vector<double> Items(const RValue& v)
    {
        std::vector<double> out;
        if (v.Kind() != VALUE_ARRAY || v.arr == nullptr) return out;
        for (int32_t i = 0; i < v.arr->length; ++i) out.push_back(v.arr->items[i].real);
        return out;
    }

    std::vector<RValue> held_;
    int32_t savedMargin_ = 0;
};

TEST_F(DisplayBuiltins, DisplaySizeDepthAndFrequencyComeFromTheDisplay)
{
    EXPECT_EQ(Number("display_get_width"), 1920);
    EXPECT_EQ(Number("display_get_height"), 1080);
    EXPECT_EQ(Number("display_get_colordepth"), 32);
    EXPECT_EQ(Number("display_get_frequency"), 60);
    EXPECT_EQ(Number("display_get_orientation"), 0);
    // The same getters now answer -1, so the mode is asked for again on each call and not
    // remembered from the first.
    host.hasMode = false;
    EXPECT_EQ(Number("display_get_colordepth"), -1);
    EXPECT_EQ(Number("display_get_frequency"), -1);
}

// Each case gives the script arguments and the mode request they must turn into. display_set_all
// takes the frequency before the depth, while DisplayMode has them the other way round: 800, 600,
// 75, 16 becomes 800, 600, 16, 75. A zero field means that no change is asked for it.
TEST_F(DisplayBuiltins, ModeChangesAskOnlyForTheirFieldsAndResetTheDisplayEvenWhenRefused)
{
    struct Case {
        const char* name;
        std::vector<double> args;
        DisplayMode asked;
    };
    const Case cases[] = {
        {"display_set_all", {0, 0, 0, 32}, {0, 0, 32, 0}},
        {"display_set_all", {800, 600, 75, 16}, {800, 600, 16, 75}},
        {"display_set_size", {1024, 768}, {1024, 768, 0, 0}},
        {"display_set_colordepth", {16}, {0, 0, 16, 0}},
        {"display_set_frequency", {144}, {0, 0, 0, 144}},
    };
    for (bool accept : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (accept ? " accepted" : " refused"));
            host.acceptModes = accept;
            host.requests.clear();
            // The surface serves as a witness of the reset: it has to be gone after the call,
            // whether the mode was accepted or refused. Each round needs a new one for that
            // reason.
            const int32_t surface = Surface_Create(16, 16);
            ASSERT_TRUE(Surface_Exists(surface));
            std::vector<RValue> args;
            for (double a : c.args) args.push_back(Real(a));
            EXPECT_EQ(Number(c.name, args), accept ? 1 : 0);
            // Fatal, because the lines below index the first request.
            ASSERT_EQ(host.requests.size(), 1u);
            EXPECT_EQ(host.requests[0].width, c.asked.width);
            EXPECT_EQ(host.requests[0].height, c.asked.height);
            EXPECT_EQ(host.requests[0].bitsPerPixel, c.asked.bitsPerPixel);
            EXPECT_EQ(host.requests[0].refreshRate, c.asked.refreshRate);
            EXPECT_FALSE(Surface_Exists(surface));
        }
    }
}

TEST_F(DisplayBuiltins, TestAllAsksTheModeListWithoutChangingOrResetting)
{
    host.modes = {{1280, 720, 32, 60}};
    const int32_t surface = Surface_Create(16, 16);
    // A frequency of 0 matches any, so the 60 Hz mode in the list is found; asking for 75 finds
    // nothing.
    EXPECT_EQ(Number("display_test_all", {Real(1280), Real(720), Real(0), Real(32)}), 1);
    EXPECT_EQ(Number("display_test_all", {Real(1280), Real(720), Real(75), Real(32)}), 0);
    EXPECT_TRUE(host.requests.empty());
    EXPECT_TRUE(Surface_Exists(surface));
}

TEST_F(DisplayBuiltins, ResetKeepsOnlySupportedLevelsSetsVsyncAndCountsDownFromOne)
{
    // The stand-in supports 2 and 4 samples.
    const std::pair<int32_t, int32_t> levels[] = {{0, 0}, {4, 4}, {2, 2}, {8, 0}, {3, 0}, {0x104, 4}};
    for (const auto& [level, kept] : levels) {
        SCOPED_TRACE(level);
        // Zeroed in each round, so that the 1 checked below must come from this reset.
        WindowSizeCountdown = 0;
        Call("display_reset", {Real(level), testvals::Bool(true)});
        EXPECT_EQ(g_Display.multisample, kept);
        EXPECT_TRUE(VsyncEnabled);
        EXPECT_EQ(WindowSizeCountdown, 1);
    }
    Call("display_reset", {Real(0), testvals::Bool(false)});
    EXPECT_FALSE(VsyncEnabled);
}

// Only 0 and 1 change the method. 2 is tried while it reads 1 and -1 while it reads 0, so an
// ignored value is seen to leave either state alone.
TEST_F(DisplayBuiltins, TimingMethodReadsOneAtStartZeroAfterZeroAndIgnoresOtherValues)
{
    EXPECT_EQ(Number("display_get_timing_method"), 1);
    Call("display_set_timing_method", {Real(2)});
    EXPECT_EQ(Number("display_get_timing_method"), 1);
    Call("display_set_timing_method", {Real(0)});
    EXPECT_EQ(Number("display_get_timing_method"), 0);
    // The flag runs opposite to the built-in's answer: it is 1 while the method reads 0.
    EXPECT_EQ(SleepTimingFlag, 1);
    Call("display_set_timing_method", {Real(-1)});
    EXPECT_EQ(Number("display_get_timing_method"), 0);
    Call("display_set_timing_method", {Real(1)});
    EXPECT_EQ(Number("display_get_timing_method"), 1);
}

// Writing the variable and reading it by the getter, then the reverse, shows that both work on one
// variable with no second copy to keep in step.
TEST_F(DisplayBuiltins, SleepMarginIsTheOneTheSleepReads)
{
    SleepMargin = 7;  // as the options left it
    EXPECT_EQ(Number("display_get_sleep_margin"), 7);
    Call("display_set_sleep_margin", {Real(3)});
    EXPECT_EQ(SleepMargin, 3);
    EXPECT_EQ(Number("display_get_sleep_margin"), 3);
}

// The setters must take even an undefined value without raising, and answer 0. window_get_visible
// is the exception among the getters and stays 1.
TEST_F(DisplayBuiltins, IgnoredSettersAcceptAnythingAndTheirGettersStayZero)
{
    const RValue anything[] = {Real(1), testvals::OfKind(VALUE_UNDEFINED), Real(-5)};
    const char* setters[] = {"window_set_visible",    "window_set_showborder", "window_set_showicons",
                             "window_set_stayontop",  "window_set_sizeable",   "display_set_ui_visibility",
                             "display_set_windows_alternate_sync"};
    for (const char* name : setters)
        for (const RValue& v : anything) EXPECT_EQ(Number(name, {v}), 0) << name;
    Call("window_view_mouse_set", {Real(0), Real(1), Real(2)});
    Call("window_views_mouse_set", {Real(1), Real(2)});
    for (const char* name :
         {"window_get_showborder", "window_get_showicons", "window_get_stayontop", "window_get_sizeable"})
        EXPECT_EQ(Number(name), 0) << name;
    EXPECT_EQ(Number("window_get_visible"), 1);
}

TEST_F(DisplayBuiltins, WindowDefaultDoesNothing)
{
    const size_t before = host.calls.size();
    // A copy taken beforehand, as the call would change g_Display itself if it did anything.
    const DisplayState display = g_Display;
    Call("window_default");
    EXPECT_EQ(host.CallsFrom(before), "");
    EXPECT_EQ(g_Display.clientWidth, display.clientWidth);
    EXPECT_EQ(WindowSizeCountdown, 0);
}

// For each display come the four edges of the part of the rectangle on it, then the display's own
// four edges. A rectangle from x 1800 to 2000 is split at 1920 into 1800 to 1920 and 1920 to 2000;
// one that misses a display gives four zeros there.
TEST_F(DisplayBuiltins, VisibleRectsGiveEightValuesPerDisplay)
{
    Window_SetDisplayBoundsQuery(TwoDisplays);
    EXPECT_EQ(Items(Call("window_get_visible_rects", {Real(-500), Real(-500), Real(-100), Real(-100)})),
              (std::vector<double>{0, 0, 0, 0, 0, 0, 1920, 1080, 0, 0, 0, 0, 1920, 0, 3200, 1024}));
    EXPECT_EQ(Items(Call("window_get_visible_rects", {Real(1800), Real(10), Real(2000), Real(20)})),
              (std::vector<double>{1800, 10, 1920, 20, 0, 0, 1920, 1080, 1920, 10, 2000, 20, 1920, 0, 3200, 1024}));
}

TEST_F(DisplayBuiltins, CaptionColourAndCursorReadBack)
{
    held_.push_back(RValue{});
    NewStringRecord(&held_.back(), "My game");
    Call("window_set_caption", {held_.back()});
    const RValue caption = Call("window_get_caption");
    ASSERT_EQ(caption.Kind(), VALUE_STRING);
    EXPECT_STREQ(caption.str->text, "My game");
    // Only the low three bytes of the colour are kept, so 0x12345678 reads back as 0x345678.
    Call("window_set_colour", {Real(0x12345678)});
    EXPECT_EQ(Number("window_get_color"), 0x345678);
    Call("window_set_cursor", {Real(-3)});
    EXPECT_EQ(Number("window_get_cursor"), -3);
}

TEST_F(DisplayBuiltins, WindowSizeIsDeferredAndSkippedForTheCurrentSizeOrBelowOne)
{
    const int32_t w = int32_t(Number("window_get_width")), h = int32_t(Number("window_get_height"));
    EXPECT_EQ(w, host.rectWidth);
    Call("window_set_size", {Real(0), Real(100)});
    EXPECT_EQ(WindowSizeCountdown, 0);
    Call("window_set_size", {Real(w), Real(h)});
    EXPECT_EQ(WindowSizeCountdown, 0);
    // A size that differs and is at least one starts a countdown of 10 and leaves the window alone
    // for now, whereas the position set below reads back at once.
    Call("window_set_size", {Real(640), Real(480)});
    EXPECT_EQ(WindowSizeCountdown, 10);
    EXPECT_EQ(Number("window_get_width"), w);  // not applied yet
    Call("window_set_position", {Real(30), Real(40)});
    EXPECT_EQ(Number("window_get_x"), 30);
    EXPECT_EQ(Number("window_get_y"), 40);
}

TEST_F(DisplayBuiltins, MouseSetMovesTheCursorOnlyWhileTheWindowHasFocus)
{
    host.focus = false;
    size_t before = host.calls.size();
    Call("window_mouse_set", {Real(5), Real(6)});
    EXPECT_EQ(host.CallsFrom(before), "");
    host.focus = true;
    // Taken again so that only calls made after this point are compared. The position is relative
    // to the window, so 5, 6 reaches the system with the window's own origin added.
    before = host.calls.size();
    Call("window_mouse_set", {Real(5), Real(6)});
    EXPECT_EQ(host.CallsFrom(before), "WarpMouse " + std::to_string(host.rectX + 5) + " " +
                                          std::to_string(host.rectY + 6));
}

}  // namespace
