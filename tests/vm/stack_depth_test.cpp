// The stack-depth pass of validation: code that can pop below its frame is
// refused when its tables are built, code the pass proves runs unchecked,
// and code it cannot fully prove runs with checked pops that stop with a
// runtime error instead of reading below the frame.
#include <gtest/gtest.h>

#include "vm/opcode_handlers.h"
#include "vm/stack_depth.h"
#include "stack_programs.h"
#include "support/vm_harness.h"

namespace {

using vmtest::ErrorText;
using vmtest::Real;

class StackDepthTest : public vmtest::LoopTest {
protected:
    void SetUp() override
    {
        LoopTest::SetUp();
        ScriptException_Reset();
        vmtest::RegisterStackProgramBuiltins();
    }
    void TearDown() override
    {
        ScriptException_Reset();
        LoopTest::TearDown();
    }

    // The error text of running code (empty when it runs through).
    std::string ErrorOf(CCode* code, std::vector<RValue> args = {})
    {
        try {
            RValue r = h.Run(code, std::move(args));
            ReleaseValue(&r);
        } catch (const QvZSLException& e) {
            return ErrorText(e);
        }
        return "";
    }
    std::string ErrorOf(const std::string& source, std::vector<RValue> args = {}, int32_t argumentCount = 0)
    {
        return ErrorOf(h.Code(source, argumentCount), std::move(args));
    }

    // The check the loop does for the instruction at offset (kCheckNone when
    // the pass proved it).
    uint8_t CheckAt(CCode* code, int32_t offset)
    {
        VMBuffer* b = code->codeBuffer.get();
        b->PrepareDispatch();
        const auto* entries = static_cast<const DispatchEntry*>(b->handlerTable);
        const DispatchEntry& e = entries[b->instructionIndex[offset / 4]];
        return VM_IsCheckedEntry(e) ? e.check : static_cast<uint8_t>(kCheckNone);
    }
};

// A loop that leaves n values of 1 on the stack (the pass cannot count them).
std::string PushingLoop(int n)
{
    return "push.i " + std::to_string(n) + R"(
        conv.i.v
        pop.v.v local.n
    more:
        push.i 1
        conv.i.v
        push.l.v local.n
        push.i 1
        sub.i.v
        pop.v.v local.n
        push.l.v local.n
        push.i 0
        set.i.v gt
        bt more
    )";
}

TEST_P(StackDepthTest, CodeThatPopsBelowItsFrameIsRefusedWhenItsTablesAreBuilt)
{
    for (const vmtest::RefusedProgram& r : vmtest::kRefusedPrograms) {
        SCOPED_TRACE(r.fault);
        EXPECT_EQ(ErrorOf(r.source, {Real(1)}, r.arguments), r.error);
    }
}

TEST_P(StackDepthTest, CodeThatUnderflowsOnlyOnPathsARunMayNotTakeRunsChecked)
{
    for (const vmtest::CheckedProgram& c : vmtest::kCheckedPrograms) {
        SCOPED_TRACE(c.construct);
        CCode* code = h.Code(c.source);
        RValue r{};
        try {
            r = h.Run(code);
        } catch (const QvZSLException& e) {
            EXPECT_EQ(ErrorText(e), c.error);
            continue;
        }
        EXPECT_EQ(c.error, std::string());
        EXPECT_EQ(r.real, c.result);
        ReleaseValue(&r);
    }
}

TEST_P(StackDepthTest, AValueReadThatWhatLiesOnTheStackAsksForOverTypedItemsStopsWithAnError)
{
    for (const vmtest::FaultingProgram& f : vmtest::kFaultingPrograms) {
        SCOPED_TRACE(f.fault);
        EXPECT_EQ(ErrorOf(f.source), f.error);
    }
}

TEST_P(StackDepthTest, AScopeItemAskingForTargetsOnlyTypedItemsWouldGiveIsCheckedWithItsLimit)
{
    // The read through a scope on the stack is accepted; only its stack-top
    // outcome (one target value, made of the int items) is ruled out.
    CCode* code = h.Code("push.i 1\npush.i 2\npush.i 3\npush.i 1\npush.i -1\npush.v stack.x\npopz.v\nexit.i\n");
    EXPECT_EQ(CheckAt(code, 0x14), kCheckScope);
    VMBuffer* b = code->codeBuffer.get();
    const auto* entries = static_cast<const DispatchEntry*>(b->handlerTable);
    EXPECT_EQ(entries[b->instructionIndex[0x14 / 4]].valueLimit, 0);
    // Over values any scope may ask for its targets.
    CCode* values = h.Code("push.i 1\nconv.i.v\npush.i 2\nconv.i.v\npush.i -1\npush.v stack.x\npopz.v\nexit.i\n");
    EXPECT_EQ(CheckAt(values, 0x14), kCheckScope);
    b = values->codeBuffer.get();
    entries = static_cast<const DispatchEntry*>(b->handlerTable);
    EXPECT_EQ(entries[b->instructionIndex[0x14 / 4]].valueLimit, 32);
}

TEST_P(StackDepthTest, AScriptReturningTypedItemsToItsCallerStopsWithAnError)
{
    // At the end of a run the result is not taken (below); returned to a
    // calling script the four ints would be its value.
    h.Script(1, "typed", "push.i 1\npush.i 2\npush.i 3\npush.i 1\nret.v\n");
    EXPECT_EQ(ErrorOf("call.i typed, 0\npopz.v\nexit.i\n"),
              "Invalid bytecode at offset 0x00000010: reads a value where a typed item may lie");
    // A value on top returns as it did.
    h.Script(2, "valued", "push.i 1\npush.i 2\npush.i 9\nconv.i.v\nret.v\n");
    EXPECT_EQ(h.Run(h.Code("call.i valued, 0\nret.v\n")).real, 9.0);
}

struct PumpedEnough {};
int s_pumps = 0;

TEST_P(StackDepthTest, AHandlerThatRaisesAgainAndAgainPumpsTheMessages)
{
    void (*saved)() = VMPumpMessagesHook;
    VMPumpMessagesHook = [] {
        if (++s_pumps == 3) throw PumpedEnough{};
    };
    for (const char* source : vmtest::kHandlerLoopPrograms) {
        SCOPED_TRACE(source);
        s_pumps = 0;
        BranchCountdown = kBranchesPerPump;
        CCode* code = h.Code(source);
        EXPECT_THROW(h.Run(code), PumpedEnough);
        EXPECT_EQ(s_pumps, 3);
        ScriptException_Reset();
    }
    VMPumpMessagesHook = saved;
}

TEST_P(StackDepthTest, BalancedCodeIsAcceptedAndRuns)
{
    for (const vmtest::AcceptedProgram& a : vmtest::kAcceptedPrograms) {
        SCOPED_TRACE(a.construct);
        CCode* code = h.Code(a.source);
        RValue r{};
        EXPECT_NO_THROW(r = h.Run(code));
        EXPECT_EQ(r.real, a.result);
    }
}

TEST_P(StackDepthTest, AnItemPushedOutOfWhatThePassFollowsStillKeepsValueReadsOffIt)
{
    // An item, then more values than the pass keeps track of, then the
    // values popped again: the read of the item below them as a value is
    // refused when the item is typed, accepted when it is a value.
    struct Case {
        const char* item;
        const char* error;
    } cases[] = {
        {"push.i 7\n", "reads a value where a typed item may lie"},
        {"push.d 7.5\n", "reads a value where a typed item may lie"},
        {"push.i 7\nconv.i.v\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        std::string source = "push.i 1\nconv.i.v\n" + std::string(c.item);
        for (int k = 0; k < 40; ++k) source += "push.i 1\nconv.i.v\n";
        for (int k = 0; k < 40; ++k) source += "popz.v\n";
        source += "popz.v\nexit.i\n";
        const std::string error = ErrorOf(source);
        if (*c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        } else {
            EXPECT_EQ(error, "");
        }
    }
}

TEST_P(StackDepthTest, ProvenPopsAndCallsRunUnchecked)
{
    CCode* code = h.Code("push.i 1\npush.i 2\nadd.i.i\npopz.i\ncall.i arg_count, 0\npopz.v\nexit.i\n");
    EXPECT_EQ(CheckAt(code, 8), kCheckNone);    // add.i.i
    EXPECT_EQ(CheckAt(code, 12), kCheckNone);   // popz.i
    EXPECT_EQ(CheckAt(code, 16), kCheckNone);   // a proven direct call to a built-in
    EXPECT_EQ(CheckAt(code, 24), kCheckNone);   // popz.v
}

TEST_P(StackDepthTest, ScriptCallsWithZeroToThreeArgumentsAreProven)
{
    h.Script(1, "count", "push.i 5\nconv.i.v\nret.v\n");
    for (int n = 0; n <= 3; ++n) {
        SCOPED_TRACE(n);
        std::string source;
        for (int i = 0; i < n; ++i) source += "push.i " + std::to_string(i) + "\nconv.i.v\n";
        source += "call.i count, " + std::to_string(n) + "\npopz.v\npush.i 7\nconv.i.v\nret.v\n";
        CCode* code = h.Code(source);
        EXPECT_EQ(h.Run(code).real, 7.0);
    }
}

TEST_P(StackDepthTest, ALoopThatBuildsItemsForASecondLoopRunsChecked)
{
    // The pass cannot know that the second loop pops as many items as the
    // first pushed: the pops run checked, and the code still runs.
    CCode* code = h.Code(PushingLoop(4) + R"(
        push.i 0
        conv.i.v
    sum:
        add.v.v
        push.l.v local.n
        push.i 1
        add.i.v
        pop.v.v local.n
        push.l.v local.n
        push.i 4
        set.i.v lt
        bt sum
        ret.v
    )");
    EXPECT_EQ(CheckAt(code, 0x4c), kCheckNeed);  // add.v.v
    EXPECT_EQ(h.Run(code).real, 4.0);
}

TEST_P(StackDepthTest, CheckedCodeThatUnderflowsAtRunTimeStopsWithAnError)
{
    // The same loops, the second one popping one item more than the first
    // pushed: the check stops it at the pop.
    CCode* code = h.Code(PushingLoop(2) + R"(
    drop:
        popz.v
        b drop
    )");
    EXPECT_EQ(CheckAt(code, 0x44), kCheckNeed);
    EXPECT_EQ(ErrorOf(code), "Stack underflow at offset 0x00000044: 0 bytes on the stack, the code needs 16");
}

TEST_P(StackDepthTest, CodeEnteredWhereNoPathLeadsRunsCheckedFromDepthZero)
{
    // A second entry of a shared block (a nested function, a catch block).
    CCode* code = h.Code("exit.i\nlone:\npopz.v\nexit.i\n");
    EXPECT_EQ(CheckAt(code, 4), kCheckNeed);
    code->entryOffset = 4;
    EXPECT_EQ(ErrorOf(code), "Stack underflow at offset 0x00000004: 0 bytes on the stack, the code needs 16");
}

TEST_P(StackDepthTest, AnEntryWhereTheCodeExpectsItemsIsRefusedAtRunTime)
{
    CCode* code = h.Code("push.i 1\nmiddle:\npopz.i\nexit.i\n");
    code->entryOffset = 4;
    EXPECT_EQ(ErrorOf(code), "Stack underflow at offset 0x00000004: 0 bytes on the stack, the code needs 4");
    // Through a script call the callee's entry is checked the same way.
    CScript* script = h.Script(2, "middle", "push.i 1\nmiddle:\npopz.i\nexit.i\n");
    script->code->entryOffset = 4;
    EXPECT_EQ(ErrorOf("call.i middle, 0\npopz.v\nexit.i\n"),
              "Stack underflow at offset 0x00000004: 0 bytes on the stack, the code needs 4");
    // And through a call of a value (a checked call): the function id of middle.
    EXPECT_EQ(ErrorOf("push.i -1\nconv.i.v\npush.i 100002\nconv.i.v\ncall.v 0\npopz.v\nexit.i\n"),
              "Stack underflow at offset 0x00000004: 0 bytes on the stack, the code needs 4");
}

TEST_P(StackDepthTest, ACheckedCallWhoseItemsLieBelowTheFrameStopsWithAnError)
{
    CCode* code = h.Code("exit.i\nlone:\ncall.v 0\npopz.v\nexit.i\n");
    EXPECT_EQ(CheckAt(code, 4), kCheckCall);
    code->entryOffset = 4;
    EXPECT_EQ(ErrorOf(code), "Stack underflow at offset 0x00000004: 0 bytes on the stack, the code needs 32");
}

TEST_P(StackDepthTest, AScopeItemAskingForATargetBelowTheFrameStopsWithAnError)
{
    // A scope of -9 read from the stack takes a target value from below it.
    CCode* code = h.Code("push.i -9\npush.v stack.x\npopz.v\nexit.i\n");
    EXPECT_EQ(CheckAt(code, 4), kCheckScope);
    EXPECT_EQ(ErrorOf(code), "Stack underflow at offset 0x00000004: 4 bytes on the stack, the code needs 20");
}

TEST_P(StackDepthTest, AWithTargetOfMinusNineWithoutItsValueStopsWithAnError)
{
    CCode* code = h.Code("push.i -9\npushenv done\nbody:\ndone:\npopenv body\nexit.i\n");
    EXPECT_EQ(CheckAt(code, 4), kCheckFull);
    EXPECT_EQ(ErrorOf(code), "Stack underflow at offset 0x00000004: 4 bytes on the stack, the code needs 20");
}

TEST_P(StackDepthTest, TypedItemsLeftOnTopAreNotTakenForTheResult)
{
    // Four int32 items would read as a value whose kind word is 1 (a string)
    // with a pointer made of the other three.
    struct Case {
        const char* source;
        bool taken;
    } cases[] = {
        {"push.i 1\npush.i 2\npush.i 3\npush.i 1\nexit.i\n", false},
        {"push.i 1\npush.i 2\npush.i 3\npush.i 1\n", false},
        {"push.i 1\npush.i 2\npush.i 3\npush.i 1\nret.v\n", false},
        {"push.i 7\nconv.i.v\npush.i 1\npopz.i\nret.v\n", true},
        {"push.i 7\nconv.i.v\ndup.v 0\npopz.v\n", true},
        // ret of type 15 pushes its undefined only when it returns to a caller.
        {"push.i 1\npush.i 2\npush.i 3\npush.i 1\nret.e\n", false},
        {"push.i 7\nconv.i.v\nret.e\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        RValue r = h.Run(h.Code(c.source));
        EXPECT_EQ(r.Kind(), c.taken ? uint32_t(VALUE_REAL) : uint32_t(VALUE_UNDEFINED));
        if (c.taken) {
            EXPECT_EQ(r.real, 7.0);
        }
    }
}

TEST_P(StackDepthTest, TryCatchResumesAtItsCatchBlock)
{
    // The catch block is entered only through the exception: it runs from
    // depth 0 with its first pop (the exception value) checked.
    CCode* code = h.Code(vmtest::WithCatchOffset(h, R"(
        push.i -1
        conv.i.v
        push.i {catch}
        conv.i.v
        call.i try_hook, 2
        popz.v
        call.i fail, 0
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
        push.i 1
        conv.i.v
        ret.v
    )"));
    EXPECT_EQ(h.Run(code).real, 1.0);
}

TEST_P(StackDepthTest, ATryInAWithBlockOverAKeptValueResumesAndLeavesTheValue)
{
    // The catch block's own path pops the with record it never saw pushed:
    // past the popenv the kept value (a switch value) is still read.
    CCode* code = h.Code(vmtest::WithCatchOffset(h, R"(
        push.i 3
        conv.i.v
        push.i -1
        pushenv done
    body:
        push.i -1
        conv.i.v
        push.i {catch}
        conv.i.v
        call.i try_hook, 2
        popz.v
        call.i fail, 0
        popz.v
        call.i try_unhook, 0
        popz.v
        b done
    catch:
        call.i try_unhook, 0
        popz.v
        call.i finish_catch, 0
        popz.v
        popz.v
    done:
        popenv body
        push.i 4
        conv.i.v
        add.v.v
        ret.v
    )"));
    EXPECT_EQ(ErrorOf(code), "");
    EXPECT_EQ(h.Run(code).real, 7.0);
}

INSTANTIATE_TEST_SUITE_P(Loops, StackDepthTest,
                         ::testing::Values(VMLoopKind::Threaded, VMLoopKind::Switch, VMLoopKind::Decode),
                         vmtest::LoopName);

}  // namespace
