#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/object_base.h"
#include "vm/opcode_handlers.h"
#include "vm/opcodes.h"
#include "support/recording_console.h"
#include "support/vm_harness.h"
#include "vm/code.h"

using vmtest::ErrorText;
using vmtest::Real;

namespace {

class InterpTest : public vmtest::LoopTest {};

// What the probe built-in saw on its last call.
struct Probe {
    std::vector<uint32_t> kinds;
    std::vector<double> reals;
    std::vector<std::string> texts;
    CInstance* self = nullptr;
    int calls = 0;
};
Probe g_probe;

void ProbeBuiltin(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    g_probe = Probe{};
    g_probe.self = self;
    for (int32_t i = 0; i < argc; ++i) {
        g_probe.kinds.push_back(args[i].Kind());
        g_probe.reals.push_back(args[i].Kind() == VALUE_REAL ? args[i].real : 0.0);
        g_probe.texts.push_back(args[i].Kind() == VALUE_STRING && args[i].str ? args[i].str->text : "");
    }
    result = Real(argc);
}

void SumBuiltin(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    double sum = 0;
    for (int32_t i = 0; i < argc; ++i) sum += args[i].real;
    result = Real(sum);
}

int32_t g_deepestStack = 0;
void StackSizeBuiltin(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    g_deepestStack = VMCurrentContext->stackSize;
    result = Real(0);
}

TEST_P(InterpTest, CountedLoopRunsToTheEnd)
{
    CCode* code = h.Code(R"(
        push.i 0
        pop.v.i local.i
    loop:
        push.l.v local.i
        push.i 1
        add.i.v
        pop.v.v local.i
        push.l.v local.i
        push.i 1000
        set.i.v lt
        bt loop
        push.l.v local.i
        ret.v
    )");
    RValue r = h.Run(code);
    EXPECT_EQ(r.Kind(), VALUE_REAL);
    EXPECT_EQ(r.real, 1000.0);
}

TEST_P(InterpTest, TypedInt32LoopKeepsItsCounterOnTheStack)
{
    CCode* code = h.Code(R"(
        push.i 0
    loop:
        push.i 1
        add.i.i
        dup.i 0
        push.i 500
        set.i.i lt
        bt loop
        conv.i.v
        ret.v
    )");
    EXPECT_EQ(h.Run(code).real, 500.0);
}

TEST_P(InterpTest, CountdownFollowsForwardAndBackwardBranches)
{
    CCode* code = h.Code(R"(
        push.i 3
        conv.i.v
        pop.v.v local.n
        b check
    again:
        push.l.v local.n
        push.i 1
        sub.i.v
        pop.v.v local.n
    check:
        push.l.v local.n
        push.i 0
        set.i.v gt
        bt again
        push.l.v local.n
        ret.v
    )");
    EXPECT_EQ(h.Run(code).real, 0.0);
}

TEST_P(InterpTest, ScriptEndingWithoutRetReturnsRealZeroAndExitReturnsUndefined)
{
    RegisterBuiltinFunction("probe", ProbeBuiltin, -1, 0);
    h.Script(0, "noret", "push.i 1\npopz.i\n");
    h.Script(1, "exits", "exit.i\n");
    CCode* main = h.Code(R"(
        call.i exits, 0
        call.i noret, 0
        call.i probe, 2
        ret.v
    )");
    h.Run(main);
    ASSERT_EQ(g_probe.kinds.size(), 2u);
    EXPECT_EQ(g_probe.kinds[0], VALUE_REAL);  // noret, pushed last: argument 0
    EXPECT_EQ(g_probe.reals[0], 0.0);
    EXPECT_EQ(g_probe.kinds[1], VALUE_UNDEFINED);
}

TEST_P(InterpTest, MissingScriptArgumentsAreUndefined)
{
    RegisterBuiltinFunction("probe", ProbeBuiltin, -1, 0);
    h.Script(0, "four", R"(
        push.v argument.arg3
        push.v argument.arg2
        push.v argument.arg1
        push.v argument.arg0
        call.i probe, 4
        ret.v
    )", 4);
    CCode* main = h.Code(R"(
        push.i 20
        conv.i.v
        push.i 10
        conv.i.v
        call.i four, 2
        ret.v
    )");
    RValue r = h.Run(main);
    EXPECT_EQ(r.real, 4.0);  // the probe's result came back through ret
    ASSERT_EQ(g_probe.kinds.size(), 4u);
    EXPECT_EQ(g_probe.reals[0], 10.0);
    EXPECT_EQ(g_probe.reals[1], 20.0);
    EXPECT_EQ(g_probe.kinds[2], VALUE_UNDEFINED);
    EXPECT_EQ(g_probe.kinds[3], VALUE_UNDEFINED);
}

TEST_P(InterpTest, VMExecPadsArgumentsAndCopiesOnlyTheGivenOnesBack)
{
    RegisterBuiltinFunction("probe", ProbeBuiltin, -1, 0);
    CCode* code = h.Code(R"(
        push.v argument.arg3
        push.v argument.arg2
        call.i probe, 2
        popz.v
        push.i 99
        conv.i.v
        pop.v.v argument.arg1
    )", 4);
    std::vector<RValue> args = {Real(1), Real(2)};
    RValue result{};
    result.kind = VALUE_UNDEFINED;
    VMExec(code, nullptr, nullptr, &result, nullptr, 2, args.data(), 0, nullptr);
    EXPECT_EQ(g_probe.kinds[0], VALUE_UNDEFINED);
    EXPECT_EQ(g_probe.kinds[1], VALUE_UNDEFINED);
    EXPECT_EQ(args[1].real, 99.0);  // the final argument values come back
    EXPECT_EQ(result.Kind(), VALUE_UNDEFINED);  // an empty stack leaves the result as preset
}

// What the start-state probe saw of the running context and its base frame.
struct StartState {
    uint8_t* stackBlock = nullptr;
    VMCallFrame frame{};
    VMExecContext* next = reinterpret_cast<VMExecContext*>(1);
    int32_t callDepth = -1;
    bool endRequested = true;
    int8_t endedWithValue = 0;
};
StartState g_start;

void StartStateBuiltin(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    const VMExecContext* c = VMCurrentContext;
    g_start.stackBlock = c->stackBlock;
    std::memcpy(static_cast<void*>(&g_start.frame), c->frame, sizeof(VMCallFrame));
    g_start.next = c->next;
    g_start.callDepth = c->callDepth;
    g_start.endRequested = c->endRequested;
    g_start.endedWithValue = c->endedWithValue;
    result = Real(0);
}

// A run's base frame and context start as a cleared one would, also where an
// earlier run on the same stack block left its arguments: six arguments with
// every byte of their value and flags set lie where the next run without
// arguments puts its base frame.
TEST_P(InterpTest, ARunStartsWithACleanBaseFrameOverAnEarlierRunsArguments)
{
    RegisterBuiltinFunction("start_state", StartStateBuiltin, 0, 0);
    CCode* filler = h.Code("call.i start_state, 0\npopz.v\n", 6);
    RValue pattern{};
    pattern.i64 = -1;
    pattern.flags = 0xFFFFFFFFu;
    pattern.kind = VALUE_REAL;
    h.Run(filler, std::vector<RValue>(6, pattern));
    uint8_t* const fillerBlock = g_start.stackBlock;

    CCode* probe = h.Code("call.i start_state, 0\npopz.v\n");
    g_start = StartState{};
    h.Run(probe);
    ASSERT_EQ(g_start.stackBlock, fillerBlock);  // the same block again, from the pool
    const VMCallFrame& f = g_start.frame;
    EXPECT_EQ(f.magic, kCallFrameMagic);
    EXPECT_EQ(f.argCount, 0);
    VMCallFrame cleared{};
    cleared.magic = kCallFrameMagic;
    EXPECT_EQ(std::memcmp(&f, &cleared, sizeof(VMCallFrame)), 0) << "a base frame field kept an old value";
    EXPECT_EQ(g_start.next, nullptr);
    EXPECT_EQ(g_start.callDepth, 0);
    EXPECT_FALSE(g_start.endRequested);
    EXPECT_EQ(g_start.endedWithValue, -1);
}

TEST_P(InterpTest, UnhandledBreakShowsTheImmediateAsUnsigned16Bits)
{
    CCode* code = h.Code("break -10\n");
    try {
        h.Run(code);
        FAIL();
    } catch (const QvZSLException& e) {
        EXPECT_EQ(ErrorText(e), "Unhandled break instruction 0000fff6");
    }
    EXPECT_EQ(VMCurrentContext, nullptr);  // the failed run unchained its context
}

TEST_P(InterpTest, BuiltinReplacesItsThreeArgumentsByOneResult)
{
    RegisterBuiltinFunction("sum", SumBuiltin, 3, 0);
    // An int32 marker below the arguments must be found intact after the call.
    CCode* code = h.Code(R"(
        push.i 9
        push.i 3
        conv.i.v
        push.i 2
        conv.i.v
        push.i 1
        conv.i.v
        call.i sum, 3
        pop.v.v local.s
        conv.i.v
        push.l.v local.s
        add.v.v
        ret.v
    )");
    EXPECT_EQ(h.Run(code).real, 15.0);
}

TEST_P(InterpTest, BuiltinWithoutArgumentsPushesItsResult)
{
    RegisterBuiltinFunction("sum", SumBuiltin, 0, 0);
    CCode* code = h.Code("call.i sum, 0\nret.v\n");
    RValue r = h.Run(code);
    EXPECT_EQ(r.Kind(), VALUE_REAL);
    EXPECT_EQ(r.real, 0.0);
}

TEST_P(InterpTest, DynamicScriptCallTakesTheIndexFromArgumentZero)
{
    RegisterBuiltinFunction("probe", ProbeBuiltin, -1, 0);
    h.Script(3, "three", "push.v argument.arg0\ncall.i probe, 1\nret.v\n", 1);
    CCode* main = h.Code(R"(
        push.s "hello"
        conv.s.v
        push.i.w 100003
        conv.i.v
        call.i 499999, 2
        ret.v
    )");
    EXPECT_EQ(h.Run(main).real, 1.0);
    ASSERT_EQ(g_probe.texts.size(), 1u);
    EXPECT_EQ(g_probe.texts[0], "hello");
    EXPECT_EQ(StringHandle_LiveCount(), 0);
}

using vmtest::DeclareDown;

TEST_P(InterpTest, NestedScriptCallsGrowTheStackByDoubling)
{
    RegisterBuiltinFunction("stacksize", StackSizeBuiltin, 0, 0);
    DeclareDown(h, "stacksize");
    CCode* main = h.Code("push.i 5000\nconv.i.v\ncall.i down, 1\nret.v\n");
    g_deepestStack = 0;
    RValue r = h.Run(main);
    // Each frame still finds its own argument and result slot after the
    // stack moved under it.
    EXPECT_EQ(r.real, 5000.0 * 5001.0 / 2.0);
    EXPECT_GT(g_deepestStack, 5000 * kCallFrameSize);
    // Growth doubles the block (a recursion to the cap once grew 16 KB at a
    // time, copying the whole stack each time): the size is the block size
    // times a power of two.
    EXPECT_EQ(g_deepestStack % kStackBlockSize, 0);
    const int64_t blocks = g_deepestStack / kStackBlockSize;
    EXPECT_EQ(blocks & (blocks - 1), 0) << g_deepestStack;
}

TEST_P(InterpTest, PushesBeyondTheBlockGrowTheStack)
{
    // 3,000 variables (48,000 bytes) pushed by a loop, then summed back.
    CCode* code = h.Code(R"(
        push.i 0
        conv.i.v
        pop.v.v local.n
    push_more:
        push.i 1
        conv.i.v
        push.l.v local.n
        push.i 1
        add.i.v
        pop.v.v local.n
        push.l.v local.n
        push.i 3000
        set.i.v lt
        bt push_more
        push.i 0
        conv.i.v
        pop.v.v local.sum
    pop_more:
        push.l.v local.sum
        add.v.v
        pop.v.v local.sum
        push.l.v local.n
        push.i 1
        sub.i.v
        pop.v.v local.n
        push.l.v local.n
        push.i 0
        set.i.v gt
        bt pop_more
        push.l.v local.sum
        ret.v
    )");
    EXPECT_EQ(h.Run(code).real, 3000.0);
}

TEST_P(InterpTest, DebuggerTrapWithoutBreakpointIsSteppedOver)
{
    // The break trap pauses (no debugger: nothing to wait for) and, with no
    // breakpoint covering the word, goes on after it in every loop.
    CCode* code = h.Code("break.e 0\npush.i 3\nconv.i.v\nret.v\n");
    EXPECT_EQ(h.Run(code).real, 3.0);
}

INSTANTIATE_TEST_SUITE_P(Loops, InterpTest,
                         ::testing::Values(VMLoopKind::Threaded, VMLoopKind::Switch, VMLoopKind::Decode),
                         vmtest::LoopName);

// ---- handlers on their own ---------------------------------------------------

TEST(PopNull, MovesTheStackByTheItemSizeOfItsType)
{
    struct Case {
        uint8_t type;
        int32_t moved;
    } cases[] = {{vm::kTypeBool, 4}, {vm::kTypeInt64, 8}, {vm::kTypeVariable, 16}, {vm::kTypeDouble, 8},
                 {vm::kTypeInt32, 4}, {vm::kTypeNone8, 0}, {vm::kTypeImmediate, 0}};
    for (const Case& c : cases) {
        alignas(16) uint8_t stack[32] = {};
        RValue undefined{};
        undefined.kind = VALUE_UNDEFINED;
        std::memcpy(stack, &undefined, 16);
        const uint32_t word = (uint32_t{vm::opbyte::kPopz} << 24) | (uint32_t{c.type} << 16);
        EXPECT_EQ(DoPopNull(word, stack, stack + 4, nullptr) - stack, c.moved) << int(c.type);
    }
}

TEST(InstructionSize, ABit30WordWithATypeOf8To15IsOneWord)
{
    for (uint32_t type = 8; type <= 15; ++type)
        EXPECT_EQ(vm::InstructionSize(0xC0000000u | (type << 16)), 4) << type;
    EXPECT_EQ(vm::InstructionSize(0xC0000000u), 12);
}

// ---- nesting ----------------------------------------------------------------

CCode* g_nestedCode = nullptr;
VMExecContext* g_outerSeen = nullptr;
bool g_chainedSeen = false;

void NestBuiltin(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    VMExecContext* outer = VMCurrentContext;
    g_outerSeen = outer;
    RValue inner{};
    inner.kind = VALUE_UNDEFINED;
    VMExec(g_nestedCode, nullptr, nullptr, &inner, nullptr, 0, nullptr, 0, nullptr);
    g_chainedSeen = VMCurrentContext == outer && outer->next == nullptr;
    result = inner;
}

TEST(Nesting, NestedRunChainsAndRestoresTheContext)
{
    vmtest::Harness h;
    RegisterBuiltinFunction("nest", NestBuiltin, 0, 0);
    g_nestedCode = h.Code("push.i 4\nconv.i.v\nret.v\n");
    CCode* outer = h.Code("call.i nest, 0\nret.v\n");
    EXPECT_EQ(h.Run(outer).real, 4.0);
    EXPECT_TRUE(g_chainedSeen);
    EXPECT_EQ(VMCurrentContext, nullptr);
}

// The block and its size of each run that asked, in order.
std::vector<std::pair<const uint8_t*, int32_t>> g_blocks;
void BlockBuiltin(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    g_blocks.emplace_back(VMCurrentContext->stackBlock, VMCurrentContext->stackSize);
    result = Real(0);
}
// Runs after one whose stack grew, and runs nested in a run, each hold a
// block of the common size of their own: the block a run gives back is
// taken by the next run only, and a grown one never comes back at its old
// size.
TEST(Nesting, EachRunHoldsAStackBlockOfItsOwn)
{
    vmtest::Harness h;
    RegisterBuiltinFunction("block", BlockBuiltin, 0, 0);
    RegisterBuiltinFunction("nest", NestBuiltin, 0, 0);
    DeclareDown(h, "block");
    CCode* grown = h.Code("push.i 3000\nconv.i.v\ncall.i down, 1\nret.v\n");
    g_nestedCode = h.Code("call.i block, 0\npopz.v\npush.i 7\nconv.i.v\nret.v\n");
    CCode* outer = h.Code("call.i block, 0\npopz.v\ncall.i nest, 0\ncall.i block, 0\npopz.v\nret.v\n");
    g_blocks.clear();
    h.Run(grown);
    ASSERT_EQ(g_blocks.size(), 1u);
    EXPECT_GT(g_blocks[0].second, kStackBlockSize);
    for (int round = 0; round < 3; ++round) {
        g_blocks.clear();
        EXPECT_EQ(h.Run(outer).real, 7.0);
        ASSERT_EQ(g_blocks.size(), 3u);
        for (const auto& [block, size] : g_blocks) EXPECT_EQ(size, kStackBlockSize) << round;
        EXPECT_EQ(g_blocks[0].first, g_blocks[2].first);  // the outer run's, before and after the nested one
        EXPECT_NE(g_blocks[1].first, g_blocks[0].first);  // the nested run's own
    }
    g_nestedCode = nullptr;
}

CCode* g_recursiveCode = nullptr;
void RecurseBuiltin(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    VMExec(g_recursiveCode, nullptr, nullptr, &result, nullptr, 0, nullptr, 0, nullptr);
}

TEST(Nesting, NativeRecursionStopsWithStackOverflowDetected)
{
    vmtest::Harness h;
    RegisterBuiltinFunction("recurse", RecurseBuiltin, 0, 0);
    g_recursiveCode = h.Code("call.i recurse, 0\nret.v\n");
    try {
        h.Run(g_recursiveCode);
        FAIL();
    } catch (const QvZSLException& e) {
        EXPECT_EQ(ErrorText(e), std::string("Stack overflow detected - ") + g_recursiveCode->name);
    }
    EXPECT_EQ(VMNestingDepth, 0);
    EXPECT_EQ(VMCurrentContext, nullptr);
}

}  // namespace

// -trace names every code run, through VMExec and through the event entry
// alike, and only while it is on.
TEST(Trace, EveryRunIsNamedWhileTheTraceIsOn)
{
    vmtest::Harness h;
    CCode* code = h.Code("push.i 7\nconv.i.v\nexit.i\n");
    ASSERT_NE(code->name, nullptr);
    testsupport::RecordingConsole console;
    testsupport::ConsoleCapture swap(DebugConsole, console);
    const std::string line = std::string("script = ") + code->name + "\n";
    for (const bool on : {true, false}) {
        console.text.clear();
        VMTraceSwitch = on;
        RValue result{};
        result.kind = VALUE_UNDEFINED;
        VMExec(code, nullptr, nullptr, &result, nullptr, 0, nullptr, 0, nullptr);
        ExecuteCodeReportingErrors(nullptr, nullptr, code, &result, true);
        VMTraceSwitch = false;
        EXPECT_EQ(console.text, on ? line + line : std::string()) << on;
    }
}
