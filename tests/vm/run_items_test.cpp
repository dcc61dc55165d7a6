// Guards what a run leaves on its stack when it does not end at its end: the
// string items (handles owning string records) of a loop stopped by an end
// request or a deadline, of code an error ends, and of the stack part an
// exception drops on its way to a try block's handler, in the same run or an
// outer one. Every case runs twice and the second run must leave the live
// handle and tracked block counts where it found them (the first warms the
// tables and pools up).
#include <gtest/gtest.h>

#include <string>

#include "core/gc_thread.h"
#include "core/memory_manager.h"
#include "objmodel/exceptions.h"
#include "objmodel/objmodel_test_support.h"
#include "vm/interpreter.h"
#include "vm/run_items.h"
#include "vm/string_values.h"
#include "support/vm_harness.h"
#include "stack_programs.h"

namespace {

CCode* g_inner = nullptr;
// Runs g_inner in a run of its own, as a built-in that calls back does.
void Nested(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    VMExec(g_inner, nullptr, nullptr, &result, nullptr, 0, nullptr, 0, nullptr);
}

void EndEveryRun()
{
    for (VMExecContext* c = VMCurrentContext; c; c = c->previous) VM_EndRun(c);
}

// A loop without an end: two string items a round.
constexpr const char* kEndlessStrings = R"(
    loop:
        push.s "left behind"
        push.s "and this"
        b loop
    )";

// Strings below a call that fails, and its value argument.
constexpr const char* kFailingCall = R"(
        push.s "below the call"
        push.s "an argument"
        conv.s.v
        call.i fail, 1
        popz.v
        push.i 0
        conv.i.v
        ret.v
    )";

// The same inside a try block, whose catch returns 1.
constexpr const char* kCaughtCall = R"(
        push.s "before the try"
        push.i -1
        conv.i.v
        push.i {catch}
        conv.i.v
        call.i try_hook, 2
        popz.v
        push.s "inside the try"
        push.s "an argument"
        conv.s.v
        call.i CALLEE, 1
        popz.v
        push.i 0
        conv.i.v
        ret.v
    catch:
        call.i try_unhook, 0
        popz.v
        call.i finish_catch, 0
        popz.v
        popz.v
        popz.s
        push.i 1
        conv.i.v
        ret.v
    )";

enum class Ending { EndRequest, Deadline, Error, Caught };

struct Case {
    const char* name;
    const char* source;
    const char* callee;  // CALLEE in the source
    Ending ending;
};

const Case kCases[] = {
    {"a loop ended by an end request", kEndlessStrings, "", Ending::EndRequest},
    {"a loop stopped by its deadline", kEndlessStrings, "", Ending::Deadline},
    {"an error past strings and a value argument", kFailingCall, "", Ending::Error},
    {"an error caught in the same run", kCaughtCall, "fail", Ending::Caught},
    {"an error caught in a script's caller", kCaughtCall, "failing_script", Ending::Caught},
    {"an inner run's error caught by the outer run", kCaughtCall, "nested", Ending::Caught},
};

class RunItemsTest : public ::testing::TestWithParam<VMLoopKind> {
protected:
    void SetUp() override
    {
        savedServices = g_ObjectModelServices;
        savedPump = VMPumpMessagesHook;
        ObjectModel_InstallServices();
        ScriptException_Reset();
        VMLoop = GetParam();
        vmtest::RegisterStackProgramBuiltins();
        RegisterBuiltinFunction("nested", Nested, -1, 0);
        h.Script(0, "failing_script", "push.s \"in the script\"\npush.s \"and\"\n" + std::string(kFailingCall), 1);
        g_inner = h.Code("push.s \"in the inner run\"\n" + std::string(kFailingCall));
    }
    void TearDown() override
    {
        ScriptException_Reset();
        g_ObjectModelServices = savedServices;
        VMPumpMessagesHook = savedPump;
        VMRunDeadline = 0;
        VMLoop = VMLoopKind::Threaded;
    }

    // Runs the code as the case ends it; the run's result.
    double RunCase(const Case& k, CCode* code)
    {
        VMPumpMessagesHook = k.ending == Ending::EndRequest ? EndEveryRun : nullptr;
        VMRunDeadline = k.ending == Ending::Deadline ? 1 : 0;
        BranchCountdown = kBranchesPerPump;
        double result = -1;
        try {
            RValue r = h.Run(code);
            result = r.Kind() == VALUE_REAL ? r.real : -1;
            ReleaseValue(&r);
            EXPECT_TRUE(k.ending == Ending::EndRequest || k.ending == Ending::Caught);
        } catch (const QvZSLException&) {
            EXPECT_TRUE(k.ending == Ending::Deadline || k.ending == Ending::Error);
        }
        VMPumpMessagesHook = nullptr;
        VMRunDeadline = 0;
        ScriptException_Reset();
        GC_FullCollect();  // the error structs the errors made
        return result;
    }

    vmtest::Harness h;
    ObjectModelServices savedServices;
    void (*savedPump)() = nullptr;
};

TEST_P(RunItemsTest, ARunThatEndsMidWayKeepsNothingItsStackHeld)
{
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.name);
        std::string source = k.source;
        if (const size_t at = source.find("CALLEE"); at != std::string::npos) source.replace(at, 6, k.callee);
        if (source.find("{catch}") != std::string::npos) source = vmtest::WithCatchOffset(h, source);
        CCode* code = h.Code(source);
        const double first = RunCase(k, code);
        const int32_t handles = StringHandle_LiveCount();
        const int32_t targets = VM_WithTargetsLiveCount();
        const int64_t blocks = MemoryManager::GetLiveBlockCount();
        const double second = RunCase(k, code);
        EXPECT_EQ(first, second);
        if (k.ending == Ending::Caught) {
            EXPECT_EQ(second, 1.0);  // the catch ran
        }
        EXPECT_EQ(StringHandle_LiveCount(), handles);
        EXPECT_EQ(VM_WithTargetsLiveCount(), targets);
        EXPECT_EQ(MemoryManager::GetLiveBlockCount(), blocks);
    }
}

// The strings made before a run began are not the run's to let go.
TEST_P(RunItemsTest, ARunLetsGoOnlyOfWhatItMade)
{
    const uint32_t held = StringHandle_New(NewStringRecordFromText("held outside"));
    CCode* code = h.Code(kFailingCall);
    RunCase({"error", kFailingCall, "", Ending::Error}, code);
    ASSERT_NE(StringHandle_Get(held), nullptr);
    EXPECT_STREQ(StringHandle_Get(held)->text, "held outside");
    StringHandle_Release(held);
}

INSTANTIATE_TEST_SUITE_P(Loops, RunItemsTest,
                         ::testing::Values(VMLoopKind::Threaded, VMLoopKind::Switch, VMLoopKind::Decode),
                         vmtest::LoopName);

}  // namespace
