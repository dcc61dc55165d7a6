// The runtime error report (heading, location line, stack lines, exception
// struct), its display and framing, the unhandled path and the call-stack
// built-in, with a small game of names and dialogs in place of the real one
// (tests/game/error_services_test.cpp runs the game's own).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/array_ref.h"
#include "core/console.h"
#include "core/gc_settings.h"
#include "support/recording_console.h"
#include "support/vm_harness.h"
#include "vm/error_context.h"
#include "vm/error_report.h"
#include "vm/script_error_services.h"
#include "vm/string_values.h"
#include "vm/unhandled_exception.h"

namespace {

using namespace vmtest;

// Registered below with an argument count of -1 and called with none. The %d is filled in, so the
// reports in these tests read "boom 7".
void Boom(RValue&, CInstance*, CInstance*, int32_t, RValue*) { RaiseRuntimeError("boom %d", 7); }

// A missing member and one that is not a string both give "", so a wrong report shows up as a
// failed comparison and not as a null read. The exception's value must be a struct, because obj is
// followed unchecked.
std::string MemberText(const QvZSLException& e, const char* name)
{
    const RValue* v = e.GetValue().obj->FindMember(name);
    return v && v->Kind() == VALUE_STRING ? v->str->text : "";
}

// What the small game saw of the report's display.
struct GameRecord {
    int32_t prepared = 0;
    int32_t dialogs = 0;
    bool offeredAbort = false;
    std::string dialogText;
    int32_t inputCleared = 0;
    int32_t aborts = 0;
};
// The service lambdas capture nothing, so what they record has to live at namespace scope.
// SmallGameScope clears it, which lets each test count from zero.
GameRecord g_game;
// Read when the dialog is shown, not when the services are installed, so a test can change it
// between two ShowError calls: 0 goes on, 1 aborts.
int32_t g_dialogAnswer = 0;

// A game with one object (obj_player), the events "Create Event" (0, 0) and
// "Step Event" (3, 0), the timeline "tl_intro" and the room "rm_first".
ScriptErrorServices SmallGame()
{
    ScriptErrorServices s;
    // The subtype is tested first, so (3, 0) gives "Step Event" while (3, 1) is already unknown.
    s.eventName = [](int32_t type, int32_t subtype) {
        if (subtype != 0) return "<Unknown Event>";
        return type == 0 ? "Create Event" : type == 3 ? "Step Event" : "<Unknown Event>";
    };
    s.objectName = [](int32_t index) { return index == 0 ? "obj_player" : "<undefined>"; };
    s.timelineName = [](int32_t index) { return index == 2 ? "tl_intro" : "<undefined>"; };
    s.currentRoomName = [] { return "rm_first"; };
    s.prepareForDialog = [] { ++g_game.prepared; };
    s.showDialog = [](const char* text, bool offerAbort) {
        ++g_game.dialogs;
        g_game.offeredAbort = offerAbort;
        // Copied into a string, so a test can compare the text after ShowError has returned.
        g_game.dialogText = text;
        return g_dialogAnswer;
    };
    s.clearInput = [] { ++g_game.inputCleared; };
    s.abortGame = [] { ++g_game.aborts; };
    return s;
}

// Installs the small game for a test and puts back what was installed.
class SmallGameScope {
public:
    // saved_ is filled in the initializer list, before the body overwrites the global; the other
    // way round the destructor would put the small game back.
    SmallGameScope() : saved_(g_ScriptErrorServices)
    {
        g_ScriptErrorServices = SmallGame();
        g_game = {};
        g_dialogAnswer = 0;
    }
    // The event and shader globals choose the heading of a report, so they go back to zero and
    // null here; a value left by one test would change the headings of the next. The switches for
    // boxes, aborting and headless mode are not covered, and tests that change them restore them
    // themselves.
    ~SmallGameScope()
    {
        g_ScriptErrorServices = saved_;
        CurrentEventType = CurrentEventSubtype = CurrentEventObject = 0;
        CurrentShaderName = nullptr;
        CurrentShaderIsFragment = false;
    }
    // A copy would run the destructor a second time and reinstall the saved services at the wrong
    // moment.
    SmallGameScope(const SmallGameScope&) = delete;
    SmallGameScope& operator=(const SmallGameScope&) = delete;

private:
    ScriptErrorServices saved_;
};

class ErrorReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterBuiltinFunction("boom", Boom, -1, 0);
        RegisterBuiltinFunction("debug_get_callstack", F_DebugGetCallstack, -1, 0);
    }
    // Declared before the harness, so the small game is installed before h is built and stays
    // installed until h is gone.
    SmallGameScope game;
    Harness h;
};

TEST_F(ErrorReportTest, StepEventErrorNamesActionEventObjectAndSourceLine)
{
    static const char kSource[] = "var a = 1;\nboom();\n";
    CCode* code = h.Code("call.i boom, 0\npopz.v\nexit.i\n");
    // The trailing 0 is where the heading's "action number 0" comes from, since this code has a
    // line table.
    code->name = "zsl_Object_obj_player_Step_0";
    static const int32_t kPairs[] = {0, 11};  // offset 0 -> line 2
    code->lineTable = std::make_unique<VMBuffer>();
    code->lineTable->code = reinterpret_cast<const uint8_t*>(kPairs);
    // The size is in bytes: two int32 values.
    code->lineTable->size = 8;
    code->source = kSource;
    CurrentEventType = 3;
    CurrentEventObject = 0;
    try {
        h.Run(code);
        FAIL() << "no error";
    } catch (const QvZSLException& e) {
        // The heading and the message are followed by one stack line, which adds the text of the
        // source line after the dash. The stacktrace entry checked below has the same location
        // without that text.
        const std::string expected =
            "ERROR in\naction number 0\nof Step Event\nfor object obj_player:\n\n\nboom 7\n at "
            "zsl_Object_obj_player_Step_0 (line 2) - boom();\n";
        EXPECT_EQ(MemberText(e, "longMessage"), expected);
        EXPECT_EQ(MemberText(e, "message"), "boom 7");
        EXPECT_EQ(MemberText(e, "script"), "zsl_Object_obj_player_Step_0");
        EXPECT_EQ(e.GetValue().obj->FindMember("line")->real, 2.0);
        const RValue* stack = e.GetValue().obj->FindMember("stacktrace");
        ASSERT_EQ(stack->Kind(), VALUE_ARRAY);
        // Only the main code was running, so there is one frame.
        ASSERT_EQ(stack->arr->length, 1);
        EXPECT_STREQ(stack->arr->items[0].str->text, "zsl_Object_obj_player_Step_0 (line 2)");
    }
}

// The action number comes from the location name only when the code has a
// line table; without one the heading keeps action 1 whatever the code name.
TEST_F(ErrorReportTest, CodeWithoutLineTableKeepsActionNumberOne)
{
    CCode* code = h.Code("call.i boom, 0\npopz.v\nexit.i\n");
    // The name ends in 7 so that a number taken from it would show up as "action number 7" and
    // fail the comparison.
    code->name = "zsl_Object_obj_player_Step_7";
    CurrentEventType = 3;
    CurrentEventObject = 0;
    try {
        h.Run(code);
        FAIL() << "no error";
    } catch (const QvZSLException& e) {
        const std::string heading = "ERROR in\naction number 1\nof Step Event";
        EXPECT_EQ(MemberText(e, "longMessage").substr(0, heading.size()), heading);
    }
}

TEST_F(ErrorReportTest, ErrorOutsideAnyRunReportsTheCreateEventAndUnknownScript)
{
    try {
        RaiseRuntimeError("%s", "plain");
        FAIL();
    } catch (const QvZSLException& e) {
        // The event globals are all zero here, which selects the Create Event of object 0. With no
        // code running there is no " at " line, and the text ends right after the message.
        EXPECT_EQ(MemberText(e, "longMessage"),
                  "ERROR in\naction number 1\nof Create Event\nfor object obj_player:\n\n\nplain");
        EXPECT_EQ(MemberText(e, "script"), "unknown");
    }
}

// The heading of each kind of place an error is raised in, with the names the
// game gives.
TEST_F(ErrorReportTest, HeadingNamesTheRoomTheTimelineMomentOrTheShader)
{
    struct Case {
        int32_t type, subtype, object;
        const char* shader;
        bool fragment;
        const char* heading;
    };
    // The type selects the form of the heading. For 100000 the other two numbers change meaning:
    // subtype 30 is printed as the time step and object 2 is looked up as a timeline. For -1 the
    // flag chooses between fragment and vertex, and a null shader name prints as nothing. The room
    // and shader forms end with a line break after the message; the others do not.
    const Case cases[] = {
        {-2, 0, 0, nullptr, false, "FATAL ERROR in Room Creation Code for room rm_first\n\n\nbad\n"},
        {100000, 30, 2, nullptr, false, "ERROR in\naction number 1\nat time step30\nof time line tl_intro:\n\n\nbad"},
        {-1, 0, 0, "sh_glow", true, "FATAL ERROR in Fragment Shader compilation\n\nShaderName: sh_glow\n\n\nbad\n"},
        {-1, 0, 0, nullptr, false, "FATAL ERROR in Vertex Shader compilation\n\nShaderName: \n\n\nbad\n"},
        {3, 0, 5, nullptr, false, "ERROR in\naction number 1\nof Step Event\nfor object <undefined>:\n\n\nbad"},
    };
    for (const Case& k : cases) {
        CurrentEventType = k.type;
        CurrentEventSubtype = k.subtype;
        CurrentEventObject = k.object;
        CurrentShaderName = k.shader;
        CurrentShaderIsFragment = k.fragment;
        try {
            RaiseRuntimeError("bad");
            // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would return from
            // the test.
            ADD_FAILURE() << "no error for event type " << k.type;
        } catch (const QvZSLException& e) {
            EXPECT_EQ(MemberText(e, "longMessage"), k.heading) << "event type " << k.type;
        }
    }
}

// Without a game every name is empty: the report still forms.
TEST_F(ErrorReportTest, WithoutAGameTheNamesAreEmpty)
{
    // Only the installed services are emptied; the fixture's scope still puts the original ones
    // back.
    g_ScriptErrorServices = ScriptErrorServices{};
    try {
        RaiseRuntimeError("bare");
        FAIL();
    } catch (const QvZSLException& e) {
        EXPECT_EQ(MemberText(e, "longMessage"), "ERROR in\naction number 1\nof \nfor object :\n\n\nbare");
    }
}

TEST_F(ErrorReportTest, MessageIsCutAt1023Characters)
{
    const std::string longText(3000, 'x');
    try {
        RaiseRuntimeError("%s", longText.c_str());
        FAIL();
    } catch (const QvZSLException& e) {
        EXPECT_EQ(std::string(e.Message()).size(), 1023u);
    }
}

TEST_F(ErrorReportTest, CallstackWithFiveFramesCutToTwoEntries)
{
    // The argument 2 limits the names returned. Five frames are active (s0 to s3 and the main
    // code), so the result holds the two innermost, s0 first, and then a real 0 as its last item:
    // length 3.
    h.Script(0, "s0", "push.i 2\nconv.i.v\ncall.i debug_get_callstack, 1\nret.v\n");
    h.Script(1, "s1", "call.i s0, 0\nret.v\n");
    h.Script(2, "s2", "call.i s1, 0\nret.v\n");
    h.Script(3, "s3", "call.i s2, 0\nret.v\n");
    CCode* main = h.Code("call.i s3, 0\nret.v\n");
    RValue r = h.Run(main);
    ASSERT_EQ(r.Kind(), VALUE_ARRAY);
    ASSERT_EQ(r.arr->length, 3);
    EXPECT_STREQ(r.arr->items[0].str->text, "s0");
    EXPECT_STREQ(r.arr->items[1].str->text, "s1");
    EXPECT_EQ(r.arr->items[2].Kind(), VALUE_REAL);
    EXPECT_EQ(r.arr->items[2].real, 0.0);
    ReleaseValue(&r);
    // The run is over by now, so the text names no script. The block belongs to the caller, who
    // frees it.
    char* text = GetCallstackText();
    EXPECT_STREQ(text, "allocated_outside_vm:-1");
    FreeBlockVM(text);
}

TEST(ErrorDisplay, FramingFoldsBreaksAndWidensTabsWithoutOverflow)
{
    const std::string rule = "\r\n" + std::string(43, '_') + "\r\n";
    EXPECT_EQ(FrameErrorText("a\r\nb"), FrameErrorText("a\nb"));
    // A run of breaks folds into one, and each break comes out as a carriage return and a line
    // feed.
    EXPECT_EQ(FrameErrorText("a\n\nb"), rule + "a\r\nb");
    EXPECT_EQ(FrameErrorText("\tx"), rule + "       x");
    // Many tabs: far beyond twice the length + 256 (the fault this guards).
    const std::string tabs(1000, '\t');
    // Each tab becomes seven spaces, so 1,000 tabs give 7,000 characters, where twice the length
    // plus 256 would be only 2,256.
    EXPECT_EQ(FrameErrorText(tabs.c_str()).size(), rule.size() + 7000);
}

using testsupport::RecordingConsole;

TEST(ErrorDisplay, NoErrorsPrintsKeepsTheTextAndAbortEndsTheGame)
{
    SmallGameScope game;
    RecordingConsole capture;
    // Declared after capture, so it is destroyed first, while the console it was given still
    // exists.
    testsupport::ConsoleCapture swap(OutputConsole, capture);
    ErrorBoxesEnabled = false;
    GameAborting = false;
    ShowError("bad thing", false);
    EXPECT_EQ(capture.text, "ERROR!!! :: bad thing\n");
    ASSERT_NE(LastErrorText, nullptr);
    EXPECT_STREQ(LastErrorText->text, "bad thing");
    EXPECT_TRUE(LastErrorOccurred);
    EXPECT_FALSE(GameAborting);
    EXPECT_EQ(g_game.dialogs, 0) << "no box with -noerrors";
    EXPECT_EQ(g_game.inputCleared, 1);
    EXPECT_EQ(g_game.aborts, 0);

    // The call below passes false for the abort, so this switch alone makes the error end the
    // game.
    AllErrorsFatal = true;
    ShowError("fatal", false);
    EXPECT_TRUE(GameAborting);
    EXPECT_EQ(g_game.aborts, 1);
    // Emptied so that the next check sees only what the call after the abort prints.
    capture.text.clear();
    ShowError("after abort", false);
    EXPECT_EQ(capture.text, "") << "nothing is shown once the game aborts";
    EXPECT_EQ(g_game.aborts, 1);

    AllErrorsFatal = false;
    GameAborting = false;
    ErrorBoxesEnabled = true;
}

// With boxes on the framed text goes to the dialog, which offers the abort
// unless the error is fatal anyway; its answer decides.
TEST(ErrorDisplay, TheDialogShowsTheFramedTextAndItsAnswerDecidesTheAbort)
{
    SmallGameScope game;
    RecordingConsole capture;
    testsupport::ConsoleCapture swap(OutputConsole, capture);
    ErrorBoxesEnabled = true;
    const bool headless = HeadlessMode;
    HeadlessMode = false;
    GameAborting = false;
    ShowError("first\nsecond", false);
    EXPECT_EQ(g_game.dialogs, 1);
    EXPECT_TRUE(g_game.offeredAbort);
    EXPECT_EQ(g_game.dialogText, FrameErrorText("first\nsecond"));
    EXPECT_GE(g_game.prepared, 1);
    EXPECT_FALSE(GameAborting) << "the dialog answered go on";

    g_dialogAnswer = 1;
    ShowError("again", false);
    EXPECT_TRUE(GameAborting);
    EXPECT_EQ(g_game.aborts, 1);

    // Must be cleared first: once the game is aborting ShowError shows nothing, and the third
    // dialog would never appear.
    GameAborting = false;
    ShowError("wanted", true);
    EXPECT_EQ(g_game.dialogs, 3);
    EXPECT_FALSE(g_game.offeredAbort) << "an abort already wanted is not offered";
    EXPECT_TRUE(GameAborting);
    GameAborting = false;
    HeadlessMode = headless;
}

TEST(UnhandledException, ReportIsFramedByNumberSignsThenTheStackLines)
{
    try {
        RaiseRuntimeError("oops");
    } catch (const QvZSLException& e) {
        const std::string rule = std::string(92, '#') + "\n";
        const std::string report = UnhandledExceptionReport(e.GetValue());
        // Searching backwards from position 0 can match only there, so this checks that the report
        // begins with the rule.
        EXPECT_EQ(report.rfind(rule, 0), 0u);
        // Raised with no code running: the message ends its line before the rule.
        EXPECT_NE(report.find("oops\n" + rule), std::string::npos);
    }
}

TEST(UnhandledExceptionDeathTest, WithoutAHandlerTheReportIsShownAndTheExitCodeIs1)
{
    ErrorBoxesEnabled = false;
    // The block runs in a child process, so the endProcess set inside it does not reach later
    // tests. The message goes to stderr because that is the stream EXPECT_EXIT matches. If
    // HandleUnhandledException returned, the child would not exit with 1 and the test would fail.
    EXPECT_EXIT(
        {
            // The game is told how the process ends before it exits.
            g_ScriptErrorServices.endProcess = [](int32_t code) { std::fprintf(stderr, "game ends with %d\n", code); };
            try {
                RaiseRuntimeError("unhandled");
            } catch (const QvZSLException& e) {
                HandleUnhandledException(e);
            }
        },
        ::testing::ExitedWithCode(1), "game ends with 1");
    // Set in the parent process before the child started, so it has to be restored here.
    ErrorBoxesEnabled = true;
}

}  // namespace
