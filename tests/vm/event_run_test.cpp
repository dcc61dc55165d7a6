// The event entry (ExecuteCodeReportingErrors outside any run) keeps one
// context, with its stack block and base frame, from one run to the next.
// Whatever ended a run (a value, an exit, an end request inside a script
// call, a caught error, an uncaught one, a stack that grew, a run nested in
// it) must leave nothing behind for the next: each run gives what the same
// code gives through VMExec.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/array_ref.h"
#include "core/header_flags.h"
#include "objmodel/exceptions.h"
#include "objmodel/internal_builtins.h"
#include "objmodel/services.h"
#include "support/entry_switch_cases.h"
#include "support/vm_harness.h"
#include "vm/code.h"
#include "vm/interpreter.h"
#include "vm/script_debug_hooks.h"
#include "vm/string_handles.h"
#include "vm/vm_error.h"

namespace {

using vmtest::ErrorText;
using testvals::Real;

// Self and stack size at each probe call; the probe returns their count.
std::vector<std::pair<CInstance*, int32_t>> g_eventProbes;
void EventProbe(RValue& result, CInstance* self, CInstance*, int32_t, RValue*)
{
    g_eventProbes.emplace_back(self, VMCurrentContext->stackSize);
    result = Real(static_cast<double>(g_eventProbes.size()));
}

// Keeps the stack size it ran on; answers 0.
std::vector<int32_t> g_eventStackSizes;
void StackProbe(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    g_eventStackSizes.push_back(VMCurrentContext->stackSize);
    result = Real(0);
}

// Raises a runtime error on every second call.
int32_t g_eventFailCalls = 0;
void FailEverySecond(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    result = Real(0);
    if (++g_eventFailCalls % 2 == 0) RaiseRuntimeError("failed as asked");
}
void RaiseAsAsked(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    result = Real(0);
    RaiseRuntimeError("raised as asked");
}

// An error while errors are suppressed ends the running code after the call.
void EndHere(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    result = Real(0);
    const bool saved = ErrorsSuppressed;
    ErrorsSuppressed = true;
    VM_Error(VMCurrentContext, "ended here");
    ErrorsSuppressed = saved;
}

// The context each run ran in: the event entry's own, kept between runs, or
// one the general entry made for the run.
std::vector<const VMExecContext*> g_contexts;
void ContextProbe(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    g_contexts.push_back(VMCurrentContext);
    result = Real(1);
}

// Runs g_innerEvent as an event of another self from inside the running code.
CCode* g_innerEvent = nullptr;
char g_innerSelf;
void NestEvent(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    RValue inner{};
    inner.kind = VALUE_UNDEFINED;
    ExecuteCodeReportingErrors(reinterpret_cast<CInstance*>(&g_innerSelf),
                               reinterpret_cast<CInstance*>(&g_innerSelf), g_innerEvent, &inner, true);
    result = inner;
}

class EventRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedServices = g_ObjectModelServices;
        savedFlag = InfoFlag15;
        ObjectModel_InstallServices();
        InfoFlag15 = false;
        ScriptException_Reset();
        RegisterInternalBuiltins();
        RegisterBuiltinFunction("probe", EventProbe, 0, 0);
        RegisterBuiltinFunction("stack_probe", StackProbe, 0, 0);
        RegisterBuiltinFunction("fail_every_second", FailEverySecond, 0, 0);
        RegisterBuiltinFunction("raise", RaiseAsAsked, 0, 0);
        RegisterBuiltinFunction("end_here", EndHere, 0, 0);
        RegisterBuiltinFunction("nest_event", NestEvent, 0, 0);
        RegisterBuiltinFunction("context_probe", ContextProbe, 0, 0);
        g_contexts.clear();
        g_eventProbes.clear();
        g_eventStackSizes.clear();
        g_eventFailCalls = 0;
        owner = CurrentArrayOwner;
    }
    void TearDown() override
    {
        ScriptException_Reset();
        g_ObjectModelServices = savedServices;
        InfoFlag15 = savedFlag;
        g_innerEvent = nullptr;
    }

    RValue RunEvent(CCode* code, CInstance* self = nullptr)
    {
        RValue result{};
        result.kind = VALUE_UNDEFINED;
        EXPECT_TRUE(ExecuteCodeReportingErrors(self, self, code, &result, true));
        return result;
    }

    // What every run puts back, however it ended.
    void ExpectNothingLeft(const std::string& what)
    {
        EXPECT_EQ(VMCurrentContext, nullptr) << what;
        EXPECT_EQ(VMNestingDepth, 0) << what;
        EXPECT_EQ(CurrentArrayOwner, owner) << what;
        EXPECT_EQ(StringHandle_LiveCount(), 0) << what;
        EXPECT_FALSE(ScriptExceptionUnwinding) << what;
    }

    static std::string Describe(const RValue& v)
    {
        if (v.Kind() == VALUE_STRING) return std::string("string ") + (v.str ? v.str->text : "");
        if (v.Kind() == VALUE_REAL) return "real " + std::to_string(v.real);
        return "kind " + std::to_string(v.Kind());
    }

    vmtest::Harness h;
    ObjectModelServices savedServices;
    bool savedFlag = false;
    int64_t owner = 0;
};

// The first run of a code takes the general entry (which finds its entry
// ready for the event entry), the next ones the event entry; the programs
// follow each other, so each starts from the context the one before left.
TEST_F(EventRunTest, EachRunGivesWhatVMExecGivesWhateverEndedTheRunBefore)
{
    h.Script(1, "twice", "push.v argument.arg0\npush.i 2\nmul.i.v\nret.v\n", 1);
    h.Script(2, "ender", "call.i end_here, 0\npopz.v\npush.i 8\nconv.i.v\nret.v\n");
    vmtest::DeclareDown(h, "stack_probe");
    const char* caught = R"(
        push.i -1
        conv.i.v
        push.i {catch}
        conv.i.v
        call.i @@try_hook@@, 2
        popz.v
        call.i raise, 0
        popz.v
        push.i 0
        conv.i.v
        ret.v
    catch:
        call.i @@try_unhook@@, 0
        popz.v
        call.i @@finish_catch@@, 0
        popz.v
        popz.v
        push.i 6
        conv.i.v
        ret.v
    )";
    const std::vector<std::pair<std::string, std::string>> programs = {
        {"a value", "push.i 7\nconv.i.v\nret.v\n"},
        {"an exit", "push.i 5\nconv.i.v\nexit.i\n"},
        {"a string", "push.s \"text\"\nconv.s.v\nret.v\n"},
        {"a typed string left below the result", "push.s \"left\"\npush.i 2\nconv.i.v\nret.v\n"},
        {"a script call", "push.i 4\nconv.i.v\ncall.i twice, 1\nret.v\n"},
        {"an end request", "call.i end_here, 0\npopz.v\npush.i 9\nconv.i.v\nret.v\n"},
        {"an end request in a script", "call.i ender, 0\npush.i 1\nadd.i.v\nret.v\n"},
        {"a caught error", vmtest::WithCatchOffset(h, caught)},
        {"a grown stack", "push.i 3000\nconv.i.v\ncall.i down, 1\nret.v\n"},
        {"the end of the code", "push.i 3\nconv.i.v\npopz.v\n"},
    };
    for (const auto& [flag15, localCount] : {std::pair(false, 0), std::pair(false, 8), std::pair(true, 0)}) {
        InfoFlag15 = flag15;  // every run's Locals get an arguments slot
        for (const auto& [what, source] : programs) {
            const std::string name =
                what + ", " + std::to_string(localCount) + " locals" + (flag15 ? ", arguments slot" : "");
            CCode* code = h.Code(source, 0, localCount);
            RValue expected = h.Run(code);
            ExpectNothingLeft(name + " through VMExec");
            for (int round = 0; round < 3; ++round) {
                RValue got = RunEvent(code);
                EXPECT_EQ(Describe(got), Describe(expected)) << name << ", run " << round;
                ReleaseValue(&got);
                ExpectNothingLeft(name + ", run " + std::to_string(round));
            }
            ReleaseValue(&expected);
        }
    }
    InfoFlag15 = false;
    // The deepest calls ran on a grown stack; a run after one starts on a
    // block of the common size again.
    ASSERT_EQ(g_eventStackSizes.size(), 12u);
    for (const int32_t size : g_eventStackSizes) EXPECT_GT(size, kStackBlockSize);
    g_eventStackSizes.clear();
    CCode* probe = h.Code("call.i stack_probe, 0\nret.v\n", 0, 0);
    for (int round = 0; round < 3; ++round) RunEvent(probe);
    ASSERT_EQ(g_eventStackSizes.size(), 3u);
    for (const int32_t size : g_eventStackSizes) EXPECT_EQ(size, kStackBlockSize);
}

// An error leaving a run of the event entry is the one the general entry
// raises for the same code, and the run after it starts afresh.
TEST_F(EventRunTest, AnErrorLeavesTheSameReportAndTheNextRunStartsAfresh)
{
    CCode* code = h.Code("call.i fail_every_second, 0\npopz.v\npush.i 3\nconv.i.v\nret.v\n", 0, 0);
    std::string general;
    EXPECT_EQ(h.Run(code).real, 3.0);
    try {
        h.Run(code);
        ADD_FAILURE() << "the second call raises";
    } catch (const QvZSLException& e) {
        general = ErrorText(e);
    }
    ExpectNothingLeft("through VMExec");
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(RunEvent(code).real, 3.0) << round;
        ExpectNothingLeft("a run that ends normally");
        try {
            RunEvent(code);
            ADD_FAILURE() << "the second call raises";
        } catch (const QvZSLException& e) {
            EXPECT_EQ(ErrorText(e), general) << round;
        }
        ExpectNothingLeft("a run that ends by an error");
    }
}

// Each switch that the event entry reads as one word sends the run to the
// general entry while it is set, and the run after it is cleared takes the
// event entry again; so does a debugger link.
TEST_F(EventRunTest, EverySwitchSendsTheRunToTheGeneralEntryWhileItIsSet)
{
    DbgServer* const fakeLink = reinterpret_cast<DbgServer*>(&g_innerSelf);
    const std::vector<vmtest::EntrySwitch> switches = vmtest::EntrySwitchCases(&fakeLink);
    CCode* code = h.Code("call.i context_probe, 0\nret.v\n", 0, 0);
    RunEvent(code);  // the first run marks the entry ready
    for (const vmtest::EntrySwitch& sw : switches) {
        g_contexts.clear();
        EXPECT_EQ(RunEvent(code).real, 1.0) << sw.name;
        sw.set(true);
        EXPECT_EQ(RunEvent(code).real, 1.0) << sw.name;
        sw.set(false);
        EXPECT_EQ(RunEvent(code).real, 1.0) << sw.name;
        ExpectNothingLeft(sw.name);
        ASSERT_EQ(g_contexts.size(), 3u) << sw.name;
        EXPECT_NE(g_contexts[1], g_contexts[0]) << sw.name << " set: the general entry's context";
        EXPECT_EQ(g_contexts[2], g_contexts[0]) << sw.name << " cleared: the event entry's again";
    }
    EXPECT_EQ(VM_EntrySwitchWord(), 0u);
}

// An event run from inside an event's run takes the general entry, chained
// to the outer run, whose context it leaves as it was: the outer run goes
// on with its own self, code and position.
TEST_F(EventRunTest, AnEventRunInsideARunLeavesTheOuterRunAsItWas)
{
    g_innerEvent = h.Code("call.i probe, 0\nret.v\n", 0, 0);
    CCode* outer = h.Code("call.i probe, 0\ncall.i nest_event, 0\nadd.v.v\ncall.i probe, 0\nadd.v.v\nret.v\n", 0, 0);
    char outerSelf;
    auto* self = reinterpret_cast<CInstance*>(&outerSelf);
    auto* inner = reinterpret_cast<CInstance*>(&g_innerSelf);
    for (int round = 0; round < 3; ++round) {
        g_eventProbes.clear();
        // The probes count 1, 2 (the nested run's) and 3.
        EXPECT_EQ(RunEvent(outer, self).real, 6.0) << round;
        ASSERT_EQ(g_eventProbes.size(), 3u);
        EXPECT_EQ(g_eventProbes[0].first, self);
        EXPECT_EQ(g_eventProbes[1].first, inner);
        EXPECT_EQ(g_eventProbes[2].first, self);
        ExpectNothingLeft("round " + std::to_string(round));
        // The inner code on its own, outside any run, between the outer runs.
        EXPECT_EQ(RunEvent(g_innerEvent, inner).real, 4.0);
    }
}

}  // namespace
