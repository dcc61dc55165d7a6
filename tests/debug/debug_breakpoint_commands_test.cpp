// Breakpoints, conditions, watches and cell edits as the debugger asks for
// them: whole request packets through the link's packet handler, with the
// conditions and watches made by a small expression assembler from
// assembler listings (the compiled-expression layout the debugger sends).
#include "debug/debug_breakpoints.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/header_flags.h"
#include "core/value.h"
#include "data/buffer.h"
#include "data/ds_grid.h"
#include "data/ds_list.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "data/ds_stack_queue.h"
#include "debug/debug_expression.h"
#include "debug/debug_handles.h"
#include "debug/debug_packets.h"
#include "debug/debug_stepping.h"
#include "debug/debugger_link.h"
#include "debug/profiler.h"
#include "debug/expression_assembler.h"
#include "debug/wire_words.h"
#include "game/header_flags.h"
#include "game/game_loop_state.h"
#include "game/main_loop.h"
#include "support/vm_harness.h"
#include "vm/breakpoints.h"
#include "vm/opcodes.h"

namespace {

using debugwire::Append;
using debugwire::Bytes;
using debugwire::U32;
using debugwire::Words;
using vmtest::Harness;

using debugexpr::AssembleParts;
using debugexpr::Counted;
using debugexpr::Encode;
using debugexpr::Expression;
using debugexpr::ExpressionParts;
using debugexpr::U64;

Bytes RequestWithBody(uint32_t command, const Bytes& body)
{
    Bytes out = Words({kDebugMagic, 44, static_cast<uint32_t>(16 + body.size()), command});
    Append(&out, body);
    return out;
}

int32_t g_calls = 0;
void CountCalls(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    ++g_calls;
    result.real = 1.0;
    result.kind = VALUE_REAL;
}

int32_t g_pauses = 0;
int32_t g_pausePc = -1;
void CountPause(VMExecContext* c)
{
    ++g_pauses;
    g_pausePc = c->pc;
}

uint32_t WordAt(const CCode* code, int32_t offset)
{
    uint32_t w;
    std::memcpy(&w, code->codeBuffer->code + offset, 4);
    return w;
}

class DebugBreakpointCommands : public testing::Test {
protected:
    void SetUp() override
    {
        Breakpoint_ClearAll();
        savedVersion2_ = GameVersion2Flag;
        GameVersion2Flag = true;
        VMLoop = VMLoopKind::Decode;
        BreakTrapPausedHook = CountPause;
        g_pauses = 0;
        g_pausePc = -1;
        g_calls = 0;
        DebuggerHold = 0;
        RegisterBuiltinFunction("count_calls", CountCalls, 0, 0);
    }
    void TearDown() override
    {
        Breakpoint_ClearAll();
        GameVersion2Flag = savedVersion2_;
        VMLoop = VMLoopKind::Threaded;
        BreakTrapPausedHook = nullptr;
        Profiler_State().paused = false;
        g_DebugLink.breakpointsReceived = false;
        DebugStepMode = kDebugStepNone;
        DebugStepCode = nullptr;
        DebugStepLine = -1;
        DebugStepDepth = 0;
        DebuggerHold = 0;
        Ds_FreeAll();
    }

    Bytes Ask(const Bytes& request)
    {
        reply_.Resize(0);
        reply_.Resize(4096);
        reply_.Seek(BUFFER_SEEK_START, 0);
        ProcessDebugPacket(nullptr, &reply_, request.data(), static_cast<int32_t>(request.size()));
        return Bytes(reply_.data, reply_.data + reply_.position);
    }

    // One breakpoint-list entry: address, set flag, condition bytes.
    static Bytes Entry(uint64_t address, bool set, const Bytes& condition = {})
    {
        Bytes out = U64(address);
        Append(&out, Words({set ? 1u : 0u, static_cast<uint32_t>(condition.size())}));
        Append(&out, condition);
        return out;
    }
    void SendList(const std::vector<Bytes>& entries)
    {
        Bytes body = Words({static_cast<uint32_t>(entries.size())});
        for (const Bytes& e : entries) Append(&body, e);
        Ask(RequestWithBody(9, body));
    }
    static int32_t UsedEntries()
    {
        int32_t used = 0;
        for (int32_t i = 0; i < kBreakpointCount; ++i) used += Breakpoint_At(i).address != kBreakpointFree;
        return used;
    }

    Harness h;
    bool savedVersion2_ = false;
    Buffer_Standard reply_{0, BUFFER_GROW, 1};
};

const char kAddCode[] = "push.i 41\npush.i 1\nadd.i.i\nconv.i.v\nret.v\n";  // add at offset 8

TEST_F(DebugBreakpointCommands, OneAddressSetTwiceKeepsOneEntryAndOneRemovalFreesIt)
{
    CCode* code = h.Code(kAddCode);
    const uint64_t at = DebugHandle_ForCode(code->index) + 8;
    SendList({Entry(at, true), Entry(at, true)});
    EXPECT_TRUE(g_DebugLink.breakpointsReceived);
    EXPECT_EQ(UsedEntries(), 1);
    EXPECT_EQ(WordAt(code, 8), vm::kBreakpointWord);
    SendList({Entry(at, false)});
    EXPECT_EQ(UsedEntries(), 0);
    EXPECT_NE(WordAt(code, 8), vm::kBreakpointWord);

    // Set again with another condition: the first condition stays.
    SendList({Entry(at, true, Expression("push.i 0\nconv.i.v\nret.v\n", true)),
              Entry(at, true, Expression("push.i 1\nconv.i.v\nret.v\n", true))});
    EXPECT_EQ(UsedEntries(), 1);
    EXPECT_EQ(h.Run(code).real, 42.0);
    EXPECT_EQ(g_pauses, 0);
}

// With 255 breakpoints in use a further one is ignored.
TEST_F(DebugBreakpointCommands, TheTableTakesTwoHundredFiftyFiveBreakpoints)
{
    std::string source;
    for (int i = 0; i <= kBreakpointCount; ++i) source += "push.e 1\n";
    CCode* code = h.Code(source);
    const uint64_t base = DebugHandle_ForCode(code->index);
    std::vector<Bytes> entries;
    for (int i = 0; i < kBreakpointCount; ++i) entries.push_back(Entry(base + 4 * i, true));
    SendList(entries);
    EXPECT_EQ(UsedEntries(), kBreakpointCount - 1);
    EXPECT_EQ(WordAt(code, 4 * (kBreakpointCount - 2)), vm::kBreakpointWord);
    EXPECT_NE(WordAt(code, 4 * (kBreakpointCount - 1)), vm::kBreakpointWord);
    // One removed makes room for the one refused.
    SendList({Entry(base, false), Entry(base + 4 * (kBreakpointCount - 1), true)});
    EXPECT_EQ(UsedEntries(), kBreakpointCount - 1);
    EXPECT_EQ(WordAt(code, 4 * (kBreakpointCount - 1)), vm::kBreakpointWord);
}

// Mend: an address is used only at an instruction start of a known code.
TEST_F(DebugBreakpointCommands, AddressesThatNameNoInstructionStartSetNothing)
{
    CCode* code = h.Code("push.d 2.5\nconv.d.v\nret.v\n");  // instructions at 0, 12, 16
    const std::vector<uint8_t> before(code->codeBuffer->code, code->codeBuffer->code + code->codeBuffer->size);
    const uint64_t base = DebugHandle_ForCode(code->index);
    for (uint64_t address : {base + 1, base + 4, base + 13, base + 20, base + 0xFFFFFFF0u,
                             DebugHandle_ForCode(code->index + 50), uint64_t(0), uint64_t(0x7FFF0000u),
                             kDebugObjectHandleBit | 1}) {
        SCOPED_TRACE(address);
        SendList({Entry(address, true)});
        EXPECT_EQ(UsedEntries(), 0);
    }
    EXPECT_EQ(std::vector<uint8_t>(code->codeBuffer->code, code->codeBuffer->code + code->codeBuffer->size), before);
    SendList({Entry(base + 12, true)});
    EXPECT_EQ(UsedEntries(), 1);
}

TEST_F(DebugBreakpointCommands, ConditionsDecideThePauseAndTheInstructionRunsEitherWay)
{
    struct Case {
        const char* condition;
        int32_t pauses;
    } cases[] = {
        {"push.i 0\nconv.i.v\nret.v\n", 0},
        {"push.i 1\nconv.i.v\nret.v\n", 1},
        {"call.i count_calls, 0\nret.v\n", 1},             // a function patched by name
        {"push.v self.zz_not_a_variable\nret.v\n", 1},     // raises: pauses
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.condition);
        CCode* code = h.Code(kAddCode);
        SendList({Entry(DebugHandle_ForCode(code->index) + 8, true, Expression(k.condition, true))});
        ASSERT_EQ(UsedEntries(), 1);
        g_pauses = 0;
        EXPECT_EQ(h.Run(code).real, 42.0);
        EXPECT_EQ(g_pauses, k.pauses);
        EXPECT_FALSE(SuppressedErrorRaised);
        EXPECT_FALSE(ErrorsSuppressed);
        Breakpoint_ClearAll();
    }
    EXPECT_EQ(g_calls, 1);
}

// Mend: a patch offset outside the code, or off a word boundary, is never
// written, and the expression is not run: the condition pauses.
TEST_F(DebugBreakpointCommands, AConditionWhoseReferenceLiesOutsideItsCodePausesWithoutRunning)
{
    for (int32_t moved : {1000, 2, -1000}) {
        SCOPED_TRACE(moved);
        ExpressionParts parts = AssembleParts("call.i count_calls, 0\nret.v\n");
        parts.functions[0].operandOffset += moved;
        CCode* code = h.Code(kAddCode);
        SendList({Entry(DebugHandle_ForCode(code->index) + 8, true, Encode(parts, true))});
        g_pauses = 0;
        EXPECT_EQ(h.Run(code).real, 42.0);
        EXPECT_EQ(g_pauses, 1);
        EXPECT_EQ(g_calls, 0);
        Breakpoint_ClearAll();
    }
}

// The result of a watch request: id and value of each watch.
struct WatchResult {
    uint32_t id;
    uint32_t kind;
    double real;
    std::string text;
};

std::vector<WatchResult> ParseWatches(const Bytes& reply)
{
    std::vector<WatchResult> out;
    size_t at = 12;
    const uint32_t n = U32(reply, at);
    at += 4;
    for (uint32_t i = 0; i < n; ++i) {
        WatchResult r{U32(reply, at), U32(reply, at + 4), 0.0, {}};
        at += 8;
        if (r.kind == VALUE_REAL) {
            std::memcpy(&r.real, reply.data() + at, 8);
            at += 8;
        } else if (r.kind == VALUE_STRING) {
            const uint32_t length = U32(reply, at);
            r.text.assign(reinterpret_cast<const char*>(reply.data()) + at + 4, length - 1);
            at += 4 + length;
        }
        out.push_back(r);
    }
    EXPECT_EQ(at, reply.size());
    return out;
}

TEST_F(DebugBreakpointCommands, WatchesAreAnsweredInOrderAndAnUndefinedVariableIsUnableToEvaluate)
{
    Bytes body = Words({4, 7});
    Append(&body, Expression("push.i 6\npush.i 7\nmul.i.i\nconv.i.v\nret.v\n", false));
    Append(&body, Words({8}));
    Append(&body, Expression("push.v self.zz_not_a_variable\nret.v\n", false));
    Append(&body, Words({9}));
    Append(&body, Expression("push.s \"watch\"\nconv.s.v\nret.v\n", false));
    Append(&body, Words({10}));
    Append(&body, Expression("call.i count_calls, 0\nret.v\n", false));
    const Bytes reply = Ask(RequestWithBody(10, body));
    ASSERT_GE(reply.size(), 16u);
    EXPECT_EQ(U32(reply, 8), 10u);
    const std::vector<WatchResult> r = ParseWatches(reply);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].id, 7u);
    EXPECT_EQ(r[0].real, 42.0);
    EXPECT_EQ(r[1].id, 8u);
    EXPECT_EQ(r[1].text, "Unable to evaluate");
    EXPECT_EQ(r[2].text, "watch");
    EXPECT_EQ(r[3].real, 1.0);
    EXPECT_EQ(g_calls, 1);
    EXPECT_FALSE(SuppressedErrorRaised);
    EXPECT_FALSE(ErrorsSuppressed);
    EXPECT_EQ(Debug_StringTableText(0), nullptr);  // the table lives only while a watch runs
}

TEST_F(DebugBreakpointCommands, BadWatchesAnswerUnableToEvaluate)
{
    ExpressionParts strings = AssembleParts("push.s \"x\"\nconv.s.v\nret.v\n");
    strings.stringOperands[0] = 0;  // the word before it lies outside the code
    ExpressionParts variables = AssembleParts("push.v self.x\nret.v\n");
    variables.variables[0].operandOffset = static_cast<int32_t>(variables.code.size());
    Bytes body = Words({4, 1});
    Append(&body, Encode(strings, false));
    Append(&body, Words({2}));
    Append(&body, Encode(variables, false));
    // A string push whose index lies past the strings sent: no string.
    ExpressionParts past = AssembleParts("push.s \"x\"\nconv.s.v\nret.v\n");
    past.strings.clear();
    Append(&body, Words({3}));
    Append(&body, Encode(past, false));
    // A code size beyond the request: the watch is short, nothing runs.
    Append(&body, Words({4, 0, 4000, 0, 0, 0, 0}));
    const std::vector<WatchResult> r = ParseWatches(Ask(RequestWithBody(10, body)));
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[2].id, 3u);
    EXPECT_NE(r[2].text, "x");
    for (size_t i : {0, 1, 3}) EXPECT_EQ(r[i].text, "Unable to evaluate");
    EXPECT_FALSE(SuppressedErrorRaised);
}

TEST_F(DebugBreakpointCommands, WatchesThatJumpBackOrOntoThemselvesAreNotRun)
{
    // Run, either would never end; a forward jump is an expression's own.
    Bytes body = Words({4, 1});
    Append(&body, Expression("push.i 1\nspin: b spin\n", false));
    Append(&body, Words({2}));
    Append(&body, Expression("top: push.i 1\nbt top\nconv.i.v\nret.v\n", false));
    Append(&body, Words({3}));
    Append(&body, Expression("push.i 0\nbf over\npush.i 5\nconv.i.v\nret.v\nover: push.i 9\nconv.i.v\nret.v\n", false));
    // A with block over nobody skips to the pushenv's target: one before
    // it pushed records for ever (a 215-byte request ran over 30 s).
    Append(&body, Words({4}));
    Append(&body, Expression("top: push.i -4\npushenv top\npopenv top\npush.i 1\nconv.i.v\nret.v\n", false));
    const std::vector<WatchResult> r = ParseWatches(Ask(RequestWithBody(10, body)));
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].text, "Unable to evaluate");
    EXPECT_EQ(r[1].text, "Unable to evaluate");
    EXPECT_EQ(r[2].real, 9.0);
    EXPECT_EQ(r[3].text, "Unable to evaluate");
    EXPECT_FALSE(SuppressedErrorRaised);
    // A count beyond the request is cut to what it can hold.
    EXPECT_EQ(U32(Ask(RequestWithBody(10, Words({1000000}))), 12), 0u);
}

// Guards: a watch calling a script that never returns held the game for
// ever; every evaluation, and every request in all, stops at the limit.
TEST_F(DebugBreakpointCommands, WatchesThatRunPastTheTimeLimitAreUnableToEvaluate)
{
    h.Script(0, "zsl_Script_spin", "top: push.i 1\nbt top\nexit.i\n");
    Bytes body = Words({3, 1});
    Append(&body, Expression("call.i zsl_Script_spin, 0\nret.v\n", false));
    Append(&body, Words({2}));
    Append(&body, Expression("call.i zsl_Script_spin, 0\nret.v\n", false));
    Append(&body, Words({3}));
    Append(&body, Expression("push.i 6\nconv.i.v\nret.v\n", false));
    const std::vector<WatchResult> r = ParseWatches(Ask(RequestWithBody(10, body)));
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].text, "Unable to evaluate");
    EXPECT_EQ(r[1].text, "Unable to evaluate");
    EXPECT_EQ(r[2].real, 6.0) << "a quick watch after the limit still runs";
    EXPECT_EQ(VMRunDeadline, 0) << "no limit outlives the request";
    EXPECT_FALSE(SuppressedErrorRaised);
    EXPECT_FALSE(ErrorsSuppressed);
}

Bytes Edit(uint32_t kind, uint32_t index, uint32_t item, uint32_t row, double value)
{
    Bytes out = Words({kind, index, item, row, 0});
    Bytes number(8);
    std::memcpy(number.data(), &value, 8);
    Append(&out, number);
    return out;
}

TEST_F(DebugBreakpointCommands, CellEditsAcceptPositionsInsideAndRefuseTheRest)
{
    const RValue one{{1.0}, 0, VALUE_REAL};
    const int32_t queue = DsQueue_Create();
    for (int i = 0; i < 3; ++i) DsQueuePool.At(queue)->Enqueue(one);
    const int32_t list = DsList_Create();
    DsListPool.At(list)->Add(one);
    const int32_t stack = DsStack_Create();
    DsStackPool.At(stack)->Push(RValue{{1.0}, 0, VALUE_REAL});
    DsStackPool.At(stack)->Push(RValue{{2.0}, 0, VALUE_REAL});
    const int32_t grid = DsGridCreate(2, 3);
    const int32_t priority = DsPriority_Create();
    DsPriorityPool.At(priority)->Add(one, one);
    const int32_t map = DsMap_Create();
    DsMap_Get(map)->Add(one, one);

    struct Case {
        uint32_t kind, index, item, row;
        uint32_t stored;
    } cases[] = {
        {3, uint32_t(queue), 2, 0, 1}, {3, uint32_t(queue), 3, 0, 0}, {3, uint32_t(queue), uint32_t(-1), 0, 0},
        {0, uint32_t(list), 0, 0, 1},  {0, uint32_t(list), 1, 0, 0},  {0, 999, 0, 0, 0},
        {2, uint32_t(stack), 0, 0, 1}, {2, uint32_t(stack), 2, 0, 0}, {5, uint32_t(grid), 1, 2, 1},
        {5, uint32_t(grid), 2, 0, 0},  {5, uint32_t(grid), 0, 3, 0},  {4, uint32_t(priority), 0, 0, 1},
        {4, uint32_t(priority), 1, 0, 0}, {1, uint32_t(map), 0, 0, 1}, {1, uint32_t(map), 1, 0, 0},
        {6, 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.kind << " " << k.item << " " << k.row);
        const Bytes reply = Ask(RequestWithBody(17, Edit(k.kind, k.index, k.item, k.row, 9.5)));
        ASSERT_EQ(reply.size(), 16u);
        EXPECT_EQ(U32(reply, 12), k.stored);
    }
    // The queue's item 2 is its tail; the stack's item 0 its top; a cell
    // that held nothing gets a number.
    EXPECT_EQ(DsQueuePool.At(queue)->Tail()->real, 9.5);
    EXPECT_EQ(DsQueuePool.At(queue)->Head()->real, 1.0);
    EXPECT_EQ(DsStackPool.At(stack)->Top()->real, 9.5);
    EXPECT_EQ(DsGridPool.At(grid)->Cell(1, 2)->kind, uint32_t(VALUE_REAL));
    EXPECT_EQ(DsGridPool.At(grid)->Cell(1, 2)->real, 9.5);

    // A string value, and one whose length runs past the request.
    Bytes text = Words({0, uint32_t(list), 0, 0, 1});
    Append(&text, Counted("ten"));
    EXPECT_EQ(U32(Ask(RequestWithBody(17, text)), 12), 1u);
    const RValue* item = DsListPool.At(list)->GetEntry(0);
    ASSERT_EQ(item->kind, uint32_t(VALUE_STRING));
    EXPECT_STREQ(item->str->text, "ten");
    EXPECT_EQ(U32(Ask(RequestWithBody(17, Words({0, uint32_t(list), 0, 0, 1, 50, 0x41414141}))), 12), 0u);
    EXPECT_EQ(U32(Ask(RequestWithBody(17, Words({0, uint32_t(list), 0}))), 12), 0u);  // short request
}

// Pause and resume forget where a step began and leave its mode alone.
TEST_F(DebugBreakpointCommands, PauseAndResumeClearTheStepTarget)
{
    const CCode* code = h.Code(kAddCode);
    for (uint32_t command : {3u, 4u}) {
        SCOPED_TRACE(command);
        DebugStepMode = 1;
        DebugStepLine = 5;
        DebugStepCode = code;
        Ask(RequestWithBody(command, {}));
        EXPECT_EQ(DebugStepLine, -1);
        EXPECT_EQ(DebugStepCode, nullptr);
        EXPECT_EQ(DebugStepMode, 1);
    }
    DebugStepMode = -1;
    DebuggerHold = 0;
}

// Code whose every instruction is a line of its own, as the debug
// information of a listing gives it: the debugging loop stops only where the
// code has source text.
constexpr char kLinedSource[] = "1\n2\n3\n4\n5\n";
constexpr int32_t kLinedPairs[] = {0, 0, 4, 2, 8, 4, 12, 6, 16, 8};
CCode* Lined(CCode* code)
{
    code->source = kLinedSource;
    code->lineTable = std::make_unique<VMBuffer>();
    code->lineTable->code = reinterpret_cast<const uint8_t*>(kLinedPairs);
    code->lineTable->size = sizeof kLinedPairs;
    return code;
}

// Mend: paused between frames no code runs, so there is no depth to step
// over or out of; every mode stops at the next instruction run (a depth of 0
// would never be reached and the mode would stay set for ever).
TEST_F(DebugBreakpointCommands, AStepAskedWithNoCodeRunningStopsAtTheNextInstructionRun)
{
    CCode* code = Lined(h.Code(kAddCode));
    ASSERT_EQ(VMCurrentContext, nullptr);
    for (uint32_t mode : {0u, 1u, 2u}) {
        SCOPED_TRACE(mode);
        DebuggerHold = 1;
        Ask(RequestWithBody(6, Words({mode})));
        EXPECT_EQ(DebuggerHold, 0);
        EXPECT_EQ(DebugStepMode, int32_t(mode));
        g_pauses = 0;
        EXPECT_EQ(h.Run(code).real, 42.0);
        EXPECT_EQ(g_pauses, 1);
        EXPECT_EQ(g_pausePc, 0);
        EXPECT_EQ(DebugStepMode, kDebugStepNone);
    }
}

// Mend: a step mode other than into, over or out, or a step request without
// its mode, is refused: the game stays paused and nothing steps.
TEST_F(DebugBreakpointCommands, AStepWithAnUnknownOrMissingModeIsRefused)
{
    CCode* code = Lined(h.Code(kAddCode));
    const std::vector<Bytes> requests = {RequestWithBody(6, Words({3})), RequestWithBody(6, Words({0xFFFFFFFFu})),
                                         RequestWithBody(6, Words({0x80000000u})), RequestWithBody(6, Words({0xFFFFFFFDu})),
                                         RequestWithBody(6, {})};
    for (size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(i);
        DebuggerHold = 1;
        DebugStepLine = 7;
        DebugStepCode = code;
        DebugStepDepth = 3;
        Ask(requests[i]);
        EXPECT_EQ(DebuggerHold, 1);
        EXPECT_EQ(DebugStepMode, kDebugStepNone);
        EXPECT_EQ(DebugStepLine, 7);
        EXPECT_EQ(DebugStepCode, code);
        EXPECT_EQ(DebugStepDepth, 3);
    }
    DebuggerHold = 0;
    EXPECT_EQ(h.Run(code).real, 42.0);
    EXPECT_EQ(g_pauses, 0);
}

// Mend: a breakpoint hit while a step is still under way pauses there and
// ends the step; a step mode left set would let the pause loop return at
// once and the script run past the breakpoint.
TEST_F(DebugBreakpointCommands, ABreakpointHitDuringAStepEndsTheStep)
{
    CCode* code = Lined(h.Code(kAddCode));
    CCode* other = h.Code(kAddCode);
    SendList({Entry(DebugHandle_ForCode(code->index) + 8, true)});
    // An over that began deeper in another code: it does not stop here.
    DebugStepMode = kDebugStepOver;
    DebugStepCode = other;
    DebugStepLine = 1;
    DebugStepDepth = 0;
    EXPECT_EQ(h.Run(code).real, 42.0);
    EXPECT_EQ(g_pauses, 1);
    EXPECT_EQ(g_pausePc, 8);
    EXPECT_EQ(DebugStepMode, kDebugStepNone);
    // A condition that says no leaves the step going.
    SendList({Entry(DebugHandle_ForCode(code->index) + 8, false)});
    SendList({Entry(DebugHandle_ForCode(code->index) + 8, true, Expression("push.i 0\nconv.i.v\nret.v\n", true))});
    DebugStepMode = kDebugStepOver;
    g_pauses = 0;
    EXPECT_EQ(h.Run(code).real, 42.0);
    EXPECT_EQ(g_pauses, 0);
    EXPECT_EQ(DebugStepMode, kDebugStepOver);
}

// Restart: the words are out while the game restarts, and back once the
// restart has ended the game (Debug_ClearSingleStep) when a link exists.
TEST_F(DebugBreakpointCommands, RestartTakesTheWordsOutUntilTheGameStartsAgain)
{
    CCode* code = h.Code(kAddCode);
    SendList({Entry(DebugHandle_ForCode(code->index) + 8, true)});
    ASSERT_EQ(WordAt(code, 8), vm::kBreakpointWord);
    Ask(RequestWithBody(14, {}));
    EXPECT_TRUE(DebugSingleStep);
    EXPECT_NE(WordAt(code, 8), vm::kBreakpointWord);
    // A breakpoint set while suspended stays out too.
    SendList({Entry(DebugHandle_ForCode(code->index) + 12, true)});
    EXPECT_NE(WordAt(code, 12), vm::kBreakpointWord);
    g_DebugLink.link = new DbgServer(false);
    Debug_ClearSingleStep();
    EXPECT_FALSE(DebugSingleStep);
    EXPECT_EQ(WordAt(code, 8), vm::kBreakpointWord);
    EXPECT_EQ(WordAt(code, 12), vm::kBreakpointWord);
    Debug_DestroyLink();
    RoomChangeRequest = -1;
}

}  // namespace
