// The runtime error report (heading, location line, stack lines, exception
// struct), its display and framing, the unhandled path and the call-stack
// built-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/array_ref.h"
#include "core/console.h"
#include "game/event_names.h"
#include "game/game_loop_state.h"
#include "game/instance_access.h"
#include "vm/error_report.h"
#include "vm/string_values.h"
#include "vm/unhandled_exception.h"
#include "support/vm_harness.h"
#include "support/recording_console.h"

namespace {

using namespace vmtest;

void Boom(RValue&, CInstance*, CInstance*, int32_t, RValue*)
{
    RaiseRuntimeError("boom %d", 7);
}

std::string MemberText(const QvZSLException& e, const char* name)
{
    const RValue* v = e.GetValue().obj->FindMember(name);
    return v && v->Kind() == VALUE_STRING ? v->str->text : "";
}

class ErrorReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterBuiltinFunction("boom", Boom, -1, 0);
        RegisterBuiltinFunction("debug_get_callstack", F_DebugGetCallstack, -1, 0);
        g_InstanceAccessServices.objectData = [](int32_t i) { return i == 0 ? reinterpret_cast<CObjectDef*>(1) : nullptr; };
        g_InstanceAccessServices.objectName = [](const CObjectDef*) { return "obj_player"; };
    }
    void TearDown() override
    {
        g_InstanceAccessServices = InstanceAccessServices{};
        CurrentEventType = CurrentEventSubtype = CurrentEventObject = 0;
    }
    Harness h;
};

TEST_F(ErrorReportTest, StepEventErrorNamesActionEventObjectAndSourceLine)
{
    static const char kSource[] = "var a = 1;\nboom();\n";
    CCode* code = h.Code("call.i boom, 0\npopz.v\nexit.i\n");
    code->name = "zsl_Object_obj_player_Step_0";
    static const int32_t kPairs[] = {0, 11};  // offset 0 -> line 2
    code->lineTable = std::make_unique<VMBuffer>();
    code->lineTable->code = reinterpret_cast<const uint8_t*>(kPairs);
    code->lineTable->size = 8;
    code->source = kSource;
    CurrentEventType = 3;
    CurrentEventObject = 0;
    try {
        h.Run(code);
        FAIL() << "no error";
    } catch (const QvZSLException& e) {
        const std::string expected = std::string("ERROR in\naction number 0\nof ") + Event_GetName(3, 0) +
                                     "\nfor object obj_player:\n\n\nboom 7\n at zsl_Object_obj_player_Step_0 "
                                     "(line 2) - boom();\n";
        EXPECT_EQ(MemberText(e, "longMessage"), expected);
        EXPECT_EQ(MemberText(e, "message"), "boom 7");
        EXPECT_EQ(MemberText(e, "script"), "zsl_Object_obj_player_Step_0");
        EXPECT_EQ(e.GetValue().obj->FindMember("line")->real, 2.0);
        const RValue* stack = e.GetValue().obj->FindMember("stacktrace");
        ASSERT_EQ(stack->Kind(), VALUE_ARRAY);
        ASSERT_EQ(stack->arr->length, 1);
        EXPECT_STREQ(stack->arr->items[0].str->text, "zsl_Object_obj_player_Step_0 (line 2)");
    }
}

// The action number comes from the location name only when the code has a
// line table; without one the heading keeps action 1 whatever the code name.
TEST_F(ErrorReportTest, CodeWithoutLineTableKeepsActionNumberOne)
{
    CCode* code = h.Code("call.i boom, 0\npopz.v\nexit.i\n");
    code->name = "zsl_Object_obj_player_Step_7";
    CurrentEventType = 3;
    CurrentEventObject = 0;
    try {
        h.Run(code);
        FAIL() << "no error";
    } catch (const QvZSLException& e) {
        const std::string heading = std::string("ERROR in\naction number 1\nof ") + Event_GetName(3, 0);
        EXPECT_EQ(MemberText(e, "longMessage").substr(0, heading.size()), heading);
    }
}

TEST_F(ErrorReportTest, ErrorOutsideAnyRunReportsTheCreateEventAndUnknownScript)
{
    try {
        RaiseRuntimeError("%s", "plain");
        FAIL();
    } catch (const QvZSLException& e) {
        EXPECT_EQ(MemberText(e, "longMessage"),
                  std::string("ERROR in\naction number 1\nof ") + Event_GetName(0, 0) +
                      "\nfor object obj_player:\n\n\nplain");
        EXPECT_EQ(MemberText(e, "script"), "unknown");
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
    char* text = GetCallstackText();
    EXPECT_STREQ(text, "allocated_outside_vm:-1");
    FreeBlockVM(text);
}

TEST(ErrorDisplay, FramingFoldsBreaksAndWidensTabsWithoutOverflow)
{
    const std::string rule = "\r\n" + std::string(43, '_') + "\r\n";
    EXPECT_EQ(FrameErrorText("a\r\nb"), FrameErrorText("a\nb"));
    EXPECT_EQ(FrameErrorText("a\n\nb"), rule + "a\r\nb");
    EXPECT_EQ(FrameErrorText("\tx"), rule + "       x");
    // Many tabs: far beyond twice the length + 256 (the fault this guards).
    const std::string tabs(1000, '\t');
    EXPECT_EQ(FrameErrorText(tabs.c_str()).size(), rule.size() + 7000);
}

using testsupport::RecordingConsole;

TEST(ErrorDisplay, NoErrorsPrintsKeepsTheTextAndAbortEndsTheGame)
{
    RecordingConsole capture;
    testsupport::ConsoleCapture swap(OutputConsole, capture);
    ErrorBoxesEnabled = false;
    GameAborting = false;
    ShowError("bad thing", false);
    EXPECT_EQ(capture.text, "ERROR!!! :: bad thing\n");
    ASSERT_NE(LastErrorText, nullptr);
    EXPECT_STREQ(LastErrorText->text, "bad thing");
    EXPECT_TRUE(LastErrorOccurred);
    EXPECT_FALSE(GameAborting);

    AllErrorsFatal = true;
    ShowError("fatal", false);
    EXPECT_TRUE(GameAborting);
    EXPECT_EQ(RoomChangeRequest, -400);
    capture.text.clear();
    ShowError("after abort", false);
    EXPECT_EQ(capture.text, "") << "nothing is shown once the game aborts";

    AllErrorsFatal = false;
    GameAborting = false;
    RoomChangeRequest = 0;
    ErrorBoxesEnabled = true;
}

TEST(UnhandledException, ReportIsFramedByNumberSignsThenTheStackLines)
{
    try {
        RaiseRuntimeError("oops");
    } catch (const QvZSLException& e) {
        const std::string rule = std::string(92, '#') + "\n";
        const std::string report = UnhandledExceptionReport(e.GetValue());
        EXPECT_EQ(report.rfind(rule, 0), 0u);
        // Raised with no code running: the message ends its line before the rule.
        EXPECT_NE(report.find("oops\n" + rule), std::string::npos);
    }
}

TEST(UnhandledExceptionDeathTest, WithoutAHandlerTheReportIsShownAndTheExitCodeIs1)
{
    ErrorBoxesEnabled = false;
    EXPECT_EXIT(
        {
            try {
                RaiseRuntimeError("unhandled");
            } catch (const QvZSLException& e) {
                HandleUnhandledException(e);
            }
        },
        ::testing::ExitedWithCode(1), "");
    ErrorBoxesEnabled = true;
}

}  // namespace
