// What the script engine asks of the debugger and the profiler, seen through
// a recording set of hooks in their place: measurements of script calls,
// code runs and built-ins, the link's service in the debugging loop, the end
// of a step, breakpoint conditions, the pause and an error shown to a
// debugger (tests/debug/ runs the real debugger and profiler).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/header_flags.h"
#include "support/vm_harness.h"
#include "vm/breakpoints.h"
#include "vm/error_report.h"
#include "vm/script_debug_hooks.h"
#include "vm/script_error_services.h"

namespace {

using vmtest::Harness;

// What the hooks were asked.
struct HookRecord {
    std::vector<std::pair<int32_t, int32_t>> begun;  // (kind, index) of each measurement opened
    int32_t open = 0;                                // measurements open now
    int32_t deepest = 0;
    int32_t pauses = 0;
    int32_t services = 0;
    int32_t stepQuestions = 0;
    int32_t stopAtQuestion = -1;  // the step ends at this question (0 = the first)
    int32_t pausedLoops = 0;
    std::vector<uint8_t> condition;
    double conditionValue = 0.0;
    std::string errorShown;
    DbgServer* link = nullptr;  // a link exists while set (never used as one)
};
HookRecord g_hooks;
// A link for the hooks to hold: the script engine only asks whether one is held.
DbgServer* FakeLink()
{
    static char server;
    return reinterpret_cast<DbgServer*>(&server);
}

ScriptDebugServices RecordingHooks()
{
    ScriptDebugServices s;
    s.profileBegin = [](int32_t kind, int32_t index) {
        g_hooks.begun.emplace_back(kind, index);
        g_hooks.deepest = std::max(g_hooks.deepest, ++g_hooks.open);
    };
    s.profileEnd = [] { --g_hooks.open; };
    s.profilePause = [] { ++g_hooks.pauses; };
    s.link = &g_hooks.link;
    s.serviceLink = [] { ++g_hooks.services; };
    s.stepEndsHere = [](const VMExecContext*, uint32_t) { return g_hooks.stepQuestions++ == g_hooks.stopAtQuestion; };
    s.pausedLoop = [] { ++g_hooks.pausedLoops; };
    s.showError = [](const char* text) {
        g_hooks.errorShown = text;
        return g_hooks.link != nullptr;
    };
    s.evalBreakCondition = [](RValue* result, const uint8_t* code, int32_t size) {
        g_hooks.condition.assign(code, code + size);
        result->real = g_hooks.conditionValue;
        result->kind = VALUE_REAL;
    };
    return s;
}

class ScriptDebugHooksTest : public ::testing::TestWithParam<VMLoopKind> {
protected:
    void SetUp() override
    {
        saved_ = g_ScriptDebugServices;
        g_ScriptDebugServices = RecordingHooks();
        g_hooks = {};
        VMLoop = GetParam();
        Breakpoint_ClearAll();
    }
    void TearDown() override
    {
        Breakpoint_ClearAll();
        g_ScriptDebugServices = saved_;
        ProfilerOn = false;
        DebugStepMode = kDebugStepNone;
        DebugBreakNext = false;
        VMLoop = VMLoopKind::Threaded;
    }
    Harness h;

private:
    ScriptDebugServices saved_;
};

void Seven(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { result = vmtest::Real(7); }

// Every measurement a run opens is closed, one per script call (kind 1, the
// callee's code index) and per built-in call (kind 0, its index), inside the
// run's own (its code's index).
TEST_P(ScriptDebugHooksTest, EachCallOpensOneMeasurementItsReturnCloses)
{
    RegisterBuiltinFunction("seven", Seven, 0, 0);
    int32_t seven = -1;
    ASSERT_TRUE(FindFunctionByName("seven", &seven));
    CScript* leaf = h.Script(3, "leaf", "call.i seven, 0\nret.v\n");
    CCode* top = h.Code("call.i leaf, 0\npopz.v\ncall.i leaf, 0\nret.v\n");
    ProfilerOn = true;
    RValue result{};
    result.kind = VALUE_UNDEFINED;
    ASSERT_TRUE(ExecuteCode(nullptr, nullptr, top, &result, false));
    ProfilerOn = false;
    EXPECT_EQ(result.real, 7.0);
    EXPECT_EQ(g_hooks.open, 0);
    EXPECT_EQ(g_hooks.deepest, 3);
    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {kProfileKindCode, top->index},        {kProfileKindCode, leaf->code->index}, {kProfileKindBuiltin, seven},
        {kProfileKindCode, leaf->code->index}, {kProfileKindBuiltin, seven},
    };
    EXPECT_EQ(g_hooks.begun, expected);
}

TEST_P(ScriptDebugHooksTest, WithTheProfilerOffNothingIsMeasured)
{
    h.Script(3, "leaf", "push.i 1\nconv.i.v\nret.v\n");
    RValue result{};
    result.kind = VALUE_UNDEFINED;
    ASSERT_TRUE(ExecuteCode(nullptr, nullptr, h.Code("call.i leaf, 0\nret.v\n"), &result, false));
    EXPECT_EQ(result.real, 1.0);
    EXPECT_TRUE(g_hooks.begun.empty());
}

// A counted loop of 42,003 instructions: 7,000 rounds of six and three more.
constexpr const char* kLongLoop = R"(
        push.i 0
    loop:
        push.i 1
        add.i.i
        dup.i 0
        push.i 7000
        set.i.i lt
        bt loop
        conv.i.v
        ret.v
    )";

// With a link every run takes the debugging loop, which lets the debugger
// service the link once per 20,000 instructions and asks nothing else while
// no step is under way.
TEST_P(ScriptDebugHooksTest, ALinkIsServicedEveryTwentyThousandInstructions)
{
    CCode* code = h.Code(kLongLoop);
    g_hooks.link = FakeLink();
    EXPECT_EQ(h.Run(code).real, 7000.0);
    EXPECT_EQ(g_hooks.services, 42003 / (kDebugServiceInstructions + 1));
    EXPECT_EQ(g_hooks.stepQuestions, 0);

    g_hooks = {};  // no link: no service, whatever the loop
    EXPECT_EQ(h.Run(code).real, 7000.0);
    EXPECT_EQ(g_hooks.services, 0);
}

// The event entry, which keeps its context between runs, still asks on
// every run: a link made between two event runs takes the next one into the
// debugging loop, and once it is gone the run after that leaves it again.
TEST_P(ScriptDebugHooksTest, ALinkMadeBetweenEventRunsTakesTheNextRunIntoTheDebuggingLoop)
{
    CCode* code = h.Code(kLongLoop);
    const auto runEvent = [code] {
        RValue result{};
        result.kind = VALUE_UNDEFINED;
        ExecuteCodeReportingErrors(nullptr, nullptr, code, &result, true);
        return result.real;
    };
    for (int round = 0; round < 2; ++round) {  // the first run readies the code for the event entry
        EXPECT_EQ(runEvent(), 7000.0);
        EXPECT_EQ(g_hooks.services, 0);
    }
    g_hooks.link = FakeLink();
    EXPECT_EQ(runEvent(), 7000.0);
    EXPECT_EQ(g_hooks.services, 42003 / (kDebugServiceInstructions + 1));
    g_hooks = {};
    EXPECT_EQ(runEvent(), 7000.0);
    EXPECT_EQ(g_hooks.services, 0);
}

// A step under way asks before each instruction whether it ends there; where
// it does the game pauses (the profiler too) and the run goes on unchanged.
TEST_P(ScriptDebugHooksTest, AStepEndsWhereTheDebuggerSaysAndPausesThere)
{
    CCode* code = h.Code("push.i 2\npush.i 3\nadd.i.i\nconv.i.v\nret.v\n");
    g_hooks.link = FakeLink();
    g_hooks.stopAtQuestion = 2;
    DebugStepMode = kDebugStepOver;
    EXPECT_EQ(h.Run(code).real, 5.0);
    EXPECT_EQ(g_hooks.stepQuestions, 3) << "asked until the step ended";
    EXPECT_EQ(DebugStepMode, kDebugStepNone);
    EXPECT_EQ(g_hooks.pausedLoops, 1);
    EXPECT_EQ(g_hooks.pauses, 1);
}

// The debugger evaluates a breakpoint's condition (the bytes it sent) and
// its value decides the pause; with no link there is no paused loop to run.
TEST_P(ScriptDebugHooksTest, ABreakpointConditionIsTheDebuggersToEvaluate)
{
    const bool version2 = GameVersion2Flag;
    GameVersion2Flag = true;
    const uint8_t condition[] = {1, 2, 3, 4};
    for (const double value : {0.0, 1.0}) {
        CCode* code = h.Code("push.i 4\nconv.i.v\nret.v\n");
        ASSERT_EQ(Breakpoint_Set(code->codeBuffer.get(), 0, condition, sizeof condition), 0);
        g_hooks = {};
        g_hooks.link = FakeLink();
        g_hooks.conditionValue = value;
        VMLoop = VMLoopKind::Decode;
        EXPECT_EQ(h.Run(code).real, 4.0);
        EXPECT_EQ(g_hooks.condition, std::vector<uint8_t>(condition, condition + sizeof condition));
        EXPECT_EQ(g_hooks.pausedLoops, value > 0.5 ? 1 : 0) << "condition " << value;
        EXPECT_EQ(g_hooks.pauses, value > 0.5 ? 1 : 0);
        Breakpoint_ClearAll();
    }
    GameVersion2Flag = version2;
}

INSTANTIATE_TEST_SUITE_P(Loops, ScriptDebugHooksTest,
                         ::testing::Values(VMLoopKind::Threaded, VMLoopKind::Switch, VMLoopKind::Decode),
                         vmtest::LoopName);

// A connected debugger takes a shown error in place of the dialog; without
// one the dialog shows it.
TEST(ScriptDebugHooks, AConnectedDebuggerShowsTheErrorInPlaceOfTheDialog)
{
    const ScriptDebugServices savedHooks = g_ScriptDebugServices;
    const ScriptErrorServices savedGame = g_ScriptErrorServices;
    g_ScriptDebugServices = RecordingHooks();
    g_ScriptErrorServices = ScriptErrorServices{};
    static int32_t dialogs;
    dialogs = 0;
    g_ScriptErrorServices.showDialog = [](const char*, bool) { return ++dialogs, 1; };
    g_hooks = {};
    g_hooks.link = FakeLink();
    EXPECT_FALSE(ShowErrorText("broken", true)) << "the debugger's pause never aborts";
    EXPECT_EQ(g_hooks.errorShown, FrameErrorText("broken"));
    EXPECT_EQ(dialogs, 0);
    g_hooks.link = nullptr;
    EXPECT_TRUE(ShowErrorText("broken", true));
    EXPECT_EQ(dialogs, 1);
    g_ScriptDebugServices = savedHooks;
    g_ScriptErrorServices = savedGame;
}

}  // namespace
