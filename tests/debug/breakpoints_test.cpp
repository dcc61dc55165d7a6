#include "vm/breakpoints.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "debug/debug_event_log.h"
#include "debug/debug_stepping.h"
#include "debug/profiler.h"
#include "core/header_flags.h"
#include "vm/context_code.h"
#include "vm/opcode_handlers.h"
#include "vm/opcodes.h"
#include "support/vm_harness.h"

// Named: a unity batch may join it with a test that has helpers of the same names.
namespace breakpoint_trap_test {

using vmtest::Harness;

struct PauseRecord {
    int32_t count = 0;
    int32_t pc = -1;
    uint32_t wordAtPc = 0;
};
PauseRecord g_pause;

void RecordPause(VMExecContext* c)
{
    ++g_pause.count;
    g_pause.pc = c->pc;
    std::memcpy(&g_pause.wordAtPc, VM_CodeBytes(c) + c->pc, 4);
}

uint32_t WordAt(const CCode* code, int32_t offset)
{
    uint32_t w;
    std::memcpy(&w, code->codeBuffer->code + offset, 4);
    return w;
}

// Breakpoints are seen by the decoding loop, the loop of debugger sessions.
class BreakpointTest : public testing::Test {
protected:
    void SetUp() override
    {
        Breakpoint_ClearAll();
        g_pause = {};
        BreakTrapPausedHook = RecordPause;
        VMLoop = VMLoopKind::Decode;
        savedVersion2_ = GameVersion2Flag;
        GameVersion2Flag = true;
    }
    void TearDown() override
    {
        Breakpoint_ClearAll();
        BreakTrapPausedHook = nullptr;
        VMLoop = VMLoopKind::Threaded;
        GameVersion2Flag = savedVersion2_;
        DebugSingleStep = false;
        DebugBreakNext = false;
        DebugStepMode = -1;
        Profiler_State().paused = false;
    }
    // A condition as the debugger sends it: a compiled expression of no
    // text, the assembled code and no references.
    std::vector<uint8_t> Bytes(const std::string& source)
    {
        CCode* code = h.Code(source);
        const uint8_t* p = code->codeBuffer->code;
        const int32_t size = code->codeBuffer->size;
        std::vector<uint8_t> out;
        auto word = [&](uint32_t w) {
            for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(w >> (8 * b)));
        };
        word(0);
        word(static_cast<uint32_t>(size));
        out.insert(out.end(), p, p + size);
        for (int i = 0; i < 4; ++i) word(0);
        return out;
    }
    Harness h;
    bool savedVersion2_ = false;
};

// Fault guarded: the covered instruction losing its operand, or pc landing
// inside the operand, after the pause.
TEST_F(BreakpointTest, EightByteOperandRunsAfterThePauseAndPcEndsPastIt)
{
    CCode* code = h.Code("push.d 2.5\nconv.d.v\nret.v\n");
    ASSERT_EQ(Breakpoint_Set(code->codeBuffer.get(), 0, nullptr, 0), 0);
    EXPECT_EQ(WordAt(code, 0), vm::kBreakpointWord);

    // The trap on its own: pc is 4 past the break word, as the loop leaves it.
    VMBuffer* buffer = code->codeBuffer.get();
    alignas(16) uint8_t stack[4096];
    VMExecContext c;
    c.stackBlock = stack;
    c.stackSize = sizeof stack;
    c.buffer = buffer;
    c.pc = 4;
    uint8_t* top = stack + sizeof stack;
    VMExecContext* const current = VMCurrentContext;
    uint8_t* sp = DoPopNull(vm::kBreakpointWord, top, buffer->code + 4, &c);
    EXPECT_EQ(VMCurrentContext, &c);  // the covered instruction ran as the loop runs it
    VMCurrentContext = current;

    EXPECT_EQ(g_pause.count, 1);
    EXPECT_EQ(g_pause.pc, 0);                              // rewound to the break word
    EXPECT_NE(g_pause.wordAtPc, vm::kBreakpointWord);      // the covered word is back
    EXPECT_TRUE(Profiler_State().paused);
    EXPECT_EQ(c.pc, 12);                                   // past word and operand
    EXPECT_EQ(c.ordinal, 1);
    ASSERT_EQ(sp, top - 8);
    EXPECT_EQ(VM_Load<double>(sp), 2.5);
    EXPECT_EQ(WordAt(code, 0), vm::kBreakpointWord);       // armed again

    // And in a whole run.
    g_pause = {};
    EXPECT_EQ(h.Run(code).real, 2.5);
    EXPECT_EQ(g_pause.count, 1);
}

// Fault guarded: a condition misread (>= instead of >) or an erroring
// condition letting the game run on unseen.
TEST_F(BreakpointTest, ConditionDecidesThePause)
{
    struct Case {
        const char* condition;
        int32_t pauses;
    } cases[] = {
        {"push.d 0.5\nconv.d.v\nret.v\n", 0},
        {"push.d 0.51\nconv.d.v\nret.v\n", 1},
        {"push.i 1\nconv.i.v\nret.v\n", 1},
        {"push.i 0\nconv.i.v\nret.v\n", 0},
        {"break -10\n", 1},  // raises: an error pauses
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.condition);
        std::vector<uint8_t> condition = Bytes(k.condition);
        CCode* code = h.Code("push.i 41\npush.i 1\nadd.i.i\nconv.i.v\nret.v\n");
        ASSERT_GE(Breakpoint_Set(code->codeBuffer.get(), 8, condition.data(), static_cast<int32_t>(condition.size())),
                  0);
        g_pause = {};
        EXPECT_EQ(h.Run(code).real, 42.0);  // the covered add ran either way
        EXPECT_EQ(g_pause.count, k.pauses);
        EXPECT_FALSE(SuppressedErrorRaised);
        EXPECT_FALSE(ErrorsSuppressed);
        Breakpoint_ClearAll();
    }
}

TEST_F(BreakpointTest, WithoutVersion2EveryTrapPausesAndConditionsAreIgnored)
{
    GameVersion2Flag = false;
    std::vector<uint8_t> never = Bytes("push.i 0\nconv.i.v\nret.v\n");
    CCode* code = h.Code("push.i 5\nconv.i.v\nret.v\n");
    ASSERT_GE(Breakpoint_Set(code->codeBuffer.get(), 0, never.data(), static_cast<int32_t>(never.size())), 0);
    EXPECT_EQ(h.Run(code).real, 5.0);
    EXPECT_EQ(g_pause.count, 1);
}

// Fault guarded: re-arming the words while the debugger steps would trap on
// the line being stepped over.
TEST_F(BreakpointTest, SingleSteppingLeavesTheWordsRemoved)
{
    CCode* code = h.Code("push.i 5\nconv.i.v\nret.v\n");
    const uint32_t original = WordAt(code, 0);
    ASSERT_GE(Breakpoint_Set(code->codeBuffer.get(), 0, nullptr, 0), 0);
    DebugSingleStep = true;
    EXPECT_EQ(h.Run(code).real, 5.0);
    EXPECT_EQ(g_pause.count, 1);
    EXPECT_EQ(WordAt(code, 0), original);
    EXPECT_EQ(h.Run(code).real, 5.0);
    EXPECT_EQ(g_pause.count, 1);  // no word, no trap

    DebugSingleStep = false;
    Breakpoint_ApplyWords();
    EXPECT_EQ(WordAt(code, 0), vm::kBreakpointWord);
}

// The debugging loop's stop: the stepping trap word stands in for the word
// read, pauses before the instruction and runs it without touching the code.
TEST_F(BreakpointTest, BreakNextStopsThroughTheSteppingTrap)
{
    CCode* code = h.Code("push.d 7.25\nconv.d.v\nret.v\n");
    const uint32_t original = WordAt(code, 0);
    DebugBreakNext = true;
    DebugStepMode = 1;
    EXPECT_EQ(h.Run(code).real, 7.25);
    EXPECT_EQ(g_pause.count, 1);
    EXPECT_EQ(g_pause.pc, 0);
    EXPECT_FALSE(DebugBreakNext);
    EXPECT_EQ(DebugStepMode, -1);
    EXPECT_EQ(WordAt(code, 0), original);
}

// Stepping over a line: the loop stops at the first instruction of the next
// line of the same depth, not before.
TEST_F(BreakpointTest, StepModeStopsAtTheNextLine)
{
    static const char kSource[] = "a\nb\n";
    CCode* code = h.Code("push.d 2.5\nconv.d.v\nret.v\n");  // line 1: offset 0; line 2: offsets 12, 16
    static const int32_t kPairs[] = {0, 0, 12, 2};
    code->source = kSource;
    code->lineTable = std::make_unique<VMBuffer>();
    code->lineTable->code = reinterpret_cast<const uint8_t*>(kPairs);
    code->lineTable->size = sizeof kPairs;

    DebugStepCode = code;
    DebugStepLine = 1;
    DebugStepDepth = 1;
    DebugStepMode = 1;
    EXPECT_EQ(h.Run(code).real, 2.5);
    EXPECT_EQ(g_pause.count, 1);
    EXPECT_EQ(g_pause.pc, 12);
    EXPECT_EQ(DebugStepMode, -1);
    DebugStepCode = nullptr;
}

// A step position is a code and a line: another code stops a step out even
// when both codes show the same source text.
TEST_F(BreakpointTest, StepPositionsAreToldByCodeNotBySourceText)
{
    static const char kSource[] = "a\nb\n";
    static const int32_t kPairs[] = {0, 0, 12, 2};
    CCode* codes[2];
    for (CCode*& code : codes) {
        code = h.Code("push.d 2.5\nconv.d.v\nret.v\n");  // line 1: offset 0; line 2: offsets 12, 16
        code->source = kSource;
        code->lineTable = std::make_unique<VMBuffer>();
        code->lineTable->code = reinterpret_cast<const uint8_t*>(kPairs);
        code->lineTable->size = sizeof kPairs;
    }
    struct Case {
        int32_t stepCode, mode, pauses, pc;
    } cases[] = {
        {0, 2, 1, 0},   // out, from another code: its first line
        {1, 2, 0, -1},  // out, within the code: never
        {1, 1, 1, 12},  // over, within the code: the next line
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.stepCode << " " << k.mode);
        g_pause = {};
        DebugStepCode = codes[k.stepCode];
        DebugStepLine = 1;
        DebugStepDepth = 1;
        DebugStepMode = k.mode;
        EXPECT_EQ(h.Run(codes[1]).real, 2.5);
        EXPECT_EQ(g_pause.count, k.pauses);
        EXPECT_EQ(g_pause.pc, k.pc);
        DebugStepMode = -1;
    }
    DebugStepCode = nullptr;
}

std::vector<std::string> g_told;

// Without source text a step stops only where the line table starts a line;
// without a line table only at the code's first instruction and at its
// returns. Each such stop is told to the debugger.
TEST_F(BreakpointTest, StepsWithoutSourceTextStopWhereTheCodeHasLinesToShow)
{
    // push.i 1 (0), push.i 2 (4), add.i.i (8), conv.i.v (12), ret.v (16);
    // the table's lines start at 0 and 8. A step begun at offset 0 passes
    // 4 (and 12) without stopping.
    static const int32_t kPairs[] = {0, 0, 8, 5};
    struct Case {
        bool table;
        int32_t stepLine, mode;
        bool otherCode;
        int32_t pauses, pc;
        const char* told;
    } cases[] = {
        {true, 0, 1, false, 1, 8, " at offset 8: no source text, so steps stop where its line table starts a line"},
        {true, 0, 0, true, 1, 0, "at offset 0"},
        {false, 0, 1, false, 1, 16,
         " at the return at offset 16: no line table, so steps stop at its first instruction and its returns"},
        {false, 0, 0, true, 1, 0, "at its first instruction: no line table"},
        {false, 0, 2, true, 1, 0, "at its first instruction"},
    };
    CCode* other = h.Code("exit.i\n");
    DebugLogEventSink = [](int32_t type, const char* text) {
        if (type == 1) g_told.push_back(text);
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.table << " " << k.stepLine << " " << k.mode);
        CCode* code = h.Code("push.i 1\npush.i 2\nadd.i.i\nconv.i.v\nret.v\n");
        if (k.table) {
            code->lineTable = std::make_unique<VMBuffer>();
            code->lineTable->code = reinterpret_cast<const uint8_t*>(kPairs);
            code->lineTable->size = sizeof kPairs;
        }
        g_pause = {};
        g_told.clear();
        DebugStepCode = k.otherCode ? other : code;
        DebugStepLine = k.stepLine;
        DebugStepDepth = 1;
        DebugStepMode = k.mode;
        EXPECT_EQ(h.Run(code).real, 3.0);
        EXPECT_EQ(g_pause.count, k.pauses);
        EXPECT_EQ(g_pause.pc, k.pc);
        if (k.told) {
            ASSERT_EQ(g_told.size(), 1u);
            EXPECT_EQ(g_told[0].rfind("Step stopped in ", 0), 0u) << g_told[0];
            EXPECT_NE(g_told[0].find(k.told), std::string::npos) << g_told[0];
        } else {
            EXPECT_TRUE(g_told.empty());
        }
        DebugStepMode = -1;
    }
    DebugLogEventSink = nullptr;
    DebugStepCode = nullptr;
}

// Mend: a breakpoint only at an instruction start of a known code block.
TEST_F(BreakpointTest, SetRefusesAnythingButAnInstructionStart)
{
    CCode* code = h.Code("push.d 2.5\nconv.d.v\nret.v\n");  // words at 0, 12, 16; operand at 4, 8
    VMBuffer* buffer = code->codeBuffer.get();
    const std::vector<uint8_t> before(buffer->code, buffer->code + buffer->size);
    for (int32_t offset : {4, 8, 2, -4, 20, 1000}) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(Breakpoint_Set(buffer, offset, nullptr, 0), -1);
    }
    EXPECT_EQ(Breakpoint_Set(nullptr, 0, nullptr, 0), -1);
    EXPECT_EQ(Breakpoint_Set(buffer, 0, nullptr, 5), -1);  // condition size without bytes
    EXPECT_EQ(std::vector<uint8_t>(buffer->code, buffer->code + buffer->size), before);

    EXPECT_EQ(Breakpoint_Set(buffer, 12, nullptr, 0), 0);
    EXPECT_EQ(Breakpoint_Set(buffer, 16, nullptr, 0), 1);
    EXPECT_EQ(Breakpoint_Set(buffer, 12, nullptr, 0), 0);  // same address, same entry
    EXPECT_EQ(Breakpoint_At(0).savedWord, before[12] | before[13] << 8 | before[14] << 16 | uint32_t(before[15]) << 24);
}

TEST_F(BreakpointTest, TableHoldsTwoHundredFiftySixEntries)
{
    std::string source;
    for (int i = 0; i <= kBreakpointCount; ++i) source += "push.e 1\n";
    CCode* code = h.Code(source);
    for (int32_t i = 0; i < kBreakpointCount; ++i) ASSERT_EQ(Breakpoint_Set(code->codeBuffer.get(), 4 * i, nullptr, 0), i);
    EXPECT_EQ(Breakpoint_Set(code->codeBuffer.get(), 4 * kBreakpointCount, nullptr, 0), -1);
}

TEST_F(BreakpointTest, RemoveRestoreAndClearAll)
{
    CCode* code = h.Code("push.i 5\nconv.i.v\nret.v\n");
    VMBuffer* buffer = code->codeBuffer.get();
    const uint32_t w0 = WordAt(code, 0), w8 = WordAt(code, 8);
    std::vector<uint8_t> condition = Bytes("push.i 1\nconv.i.v\nret.v\n");
    ASSERT_EQ(Breakpoint_Set(buffer, 0, condition.data(), static_cast<int32_t>(condition.size())), 0);
    ASSERT_EQ(Breakpoint_Set(buffer, 8, nullptr, 0), 1);

    Breakpoint_RestoreWords();
    EXPECT_EQ(WordAt(code, 0), w0);
    EXPECT_EQ(WordAt(code, 8), w8);
    Breakpoint_ApplyWords();

    // Mend: removing puts the covered word back, so no trap is left without
    // its entry.
    Breakpoint_Remove(buffer->code + 0);
    EXPECT_EQ(WordAt(code, 0), w0);
    EXPECT_EQ(Breakpoint_At(0).address, kBreakpointFree);
    EXPECT_EQ(Breakpoint_At(0).savedWord, 0u);
    EXPECT_EQ(Breakpoint_At(0).condition, nullptr);
    Breakpoint_Remove(buffer->code + 4);  // no entry: nothing happens
    EXPECT_EQ(Breakpoint_At(1).address, reinterpret_cast<uintptr_t>(buffer->code + 8));

    DebugInstructionCount = 77;
    Breakpoint_ClearAll();
    EXPECT_EQ(DebugInstructionCount, 0);
    for (int32_t i = 0; i < kBreakpointCount; ++i) {
        EXPECT_EQ(Breakpoint_At(i).address, kBreakpointFree);
        EXPECT_EQ(Breakpoint_At(i).savedWord, 0u);
    }
    EXPECT_EQ(Breakpoint_Find(buffer->code + 8), nullptr);
}

// Fault guarded: a trap word the code itself holds (no entry covers it) made
// the trap run itself again for ever.
TEST_F(BreakpointTest, TrapWordWithoutEntryIsSteppedOver)
{
    CCode* code = h.Code("break.e 0\npush.i 3\nconv.i.v\nret.v\n");
    EXPECT_EQ(h.Run(code).real, 3.0);
    EXPECT_EQ(g_pause.count, 1);
}

// Fault guarded: an error in the covered instruction, caught by the game,
// left every breakpoint disarmed.
TEST_F(BreakpointTest, ErrorInTheCoveredInstructionKeepsTheBreakpoints)
{
    CCode* code = h.Code("break -10\nexit.i\n");  // the resume after it holds a value: nothing reads it
    ASSERT_GE(Breakpoint_Set(code->codeBuffer.get(), 0, nullptr, 0), 0);
    EXPECT_THROW(h.Run(code), QvZSLException);
    EXPECT_EQ(g_pause.count, 1);
    EXPECT_EQ(WordAt(code, 0), vm::kBreakpointWord);
}

}  // namespace breakpoint_trap_test
