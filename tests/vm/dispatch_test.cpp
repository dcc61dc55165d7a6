#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "vm/builtin_variables.h"
#include "vm/dispatch.h"
#include "vm/opcode_handlers.h"
#include "vm/opcodes.h"
#include "support/vm_harness.h"

using vmtest::ErrorText;

namespace {

const DispatchEntry* Table(const VMBuffer* b) { return static_cast<const DispatchEntry*>(b->handlerTable); }

// The code's buffer with its tables built.
VMBuffer* Prepared(CCode* code)
{
    VMBuffer* b = code->codeBuffer.get();
    b->PrepareDispatch();
    return b;
}

// The tables of code that must build; null (the failure recorded with the
// error's text) when they do not.
const DispatchEntry* BuiltTable(CCode* code)
{
    try {
        return Table(Prepared(code));
    } catch (const QvZSLException& e) {
        ADD_FAILURE() << ErrorText(e);
        return nullptr;
    }
}

TEST(Dispatch, BranchOffsetsZeroAndMinusOne)
{
    vmtest::Harness h;
    CCode* code = h.Code(R"(
        push.i 1
    self_loop:
        b self_loop
        b @-1
    )");
    VMBuffer* b = Prepared(code);
    EXPECT_EQ(Table(b)[1].aux, 1);  // offset 0 loops on itself
    EXPECT_EQ(Table(b)[2].aux, 1);  // -1 goes to the previous word
    EXPECT_EQ(Table(b)[1].fast, kFastBranch);
}

TEST(Dispatch, ComparesBeforeConditionalBranchesAreTakenWithThem)
{
    vmtest::Harness h;
    CCode* code = h.Code(R"(
        push.i 1
        push.i 2
        set.i.i lt
        bt out
        push.d 1
        conv.d.v
        push.i 2
        set.i.v lt
        bf out
        push.d 1
        conv.d.v
        push.i 2
        set.i.v lt
        popz.i
    out:
        exit.i
    )");
    VMBuffer* b = Prepared(code);
    EXPECT_EQ(Table(b)[2].fast, kFastSetIIJump);
    EXPECT_EQ(Table(b)[3].fast, kFastBranchTrue);  // kept for jumps to it
    EXPECT_EQ(Table(b)[6].fast, kFastPushIntSetJump);  // its constant is taken with them too
    EXPECT_EQ(Table(b)[7].fast, kFastSetVarIntJump);
    EXPECT_EQ(Table(b)[8].fast, kFastBranchFalse);
    EXPECT_EQ(Table(b)[11].fast, kFastPushInt16);
    EXPECT_EQ(Table(b)[12].fast, kFastSetVarInt);  // no branch after it
}

TEST(Dispatch, AConstantBeforeItsArithmeticIsTakenWithIt)
{
    vmtest::Harness h;
    CCode* code = h.Code("push.d 1\nconv.d.v\npush.i 2\nsub.i.v\npush.i 3\npush.i 4\nadd.i.i\npopz.i\nret.v\n");
    VMBuffer* b = Prepared(code);
    EXPECT_EQ(Table(b)[2].fast, kFastPushIntArith);
    EXPECT_EQ(Table(b)[3].fast, kFastRealArith);  // kept for jumps to it
    EXPECT_EQ(Table(b)[5].fast, kFastPushInt16);  // an int32 pair stays apart
}

TEST(Dispatch, AConstantMadeAValueAtOnceIsPushedAsTheValue)
{
    vmtest::Harness h;
    CCode* code = h.Code("push.i -1\nconv.i.v\npush.i 70000\nconv.i.v\nadd.v.v\nret.v\n");
    VMBuffer* b = Prepared(code);
    EXPECT_EQ(Table(b)[0].fast, kFastPushIntValue);
    EXPECT_EQ(Table(b)[1].fast, kFastConvIntToVar);  // kept for jumps to it
    EXPECT_EQ(Table(b)[2].fast, kFastPushIntValue);  // an int32 operand too
    // A jump to the conv.i.v converts what the jump brought.
    CCode* jumping = h.Code("push.i 7\nb conv\npush.i 1\nconv:\nconv.i.v\nret.v\n");
    EXPECT_EQ(Table(Prepared(jumping))[2].fast, kFastPushIntValue);
    for (const VMLoopKind loop : {VMLoopKind::Threaded, VMLoopKind::Switch, VMLoopKind::Decode}) {
        VMLoop = loop;
        const RValue r = h.Run(code);
        EXPECT_EQ(r.Kind(), VALUE_REAL);
        EXPECT_EQ(r.real, 69999.0);
        EXPECT_EQ(h.Run(jumping).real, 7.0);
    }
    VMLoop = VMLoopKind::Threaded;
}

// self.m(x): the self value -1 made a value, self's member and a proven
// call through it start at the first entry, which tries the whole call; the
// others keep their own entries. Another self value, or a call whose stack
// use is checked at run time, are left as they are.
TEST(Dispatch, ASelfMethodCallIsTriedFromItsFirstEntry)
{
    vmtest::Harness h;
    const std::string call = "push.v self.#100004\ncall.v 1\nret.v\n";
    VMBuffer* b = Prepared(h.Code("push.i 5\nconv.i.v\npush.i -1\nconv.i.v\n" + call));
    EXPECT_EQ(Table(b)[2].fast, kFastCallSelfMethod);
    EXPECT_EQ(Table(b)[3].fast, kFastConvIntToVar);
    EXPECT_EQ(Table(b)[4].fast, kFastPushSelf);
    EXPECT_EQ(Table(b)[5].fast, kFastCallValue);
    EXPECT_EQ(Table(Prepared(h.Code("push.i 5\nconv.i.v\npush.i -2\nconv.i.v\n" + call)))[2].fast,
              kFastPushIntValue);
    // Code no path from the start reaches: what lies below it is unknown,
    // so the call's reads are checked when it runs.
    const DispatchEntry* checked =
        Table(Prepared(h.Code("b end\npush.i -1\nconv.i.v\n" + call + "end:\npush.i 0\nconv.i.v\nret.v\n")));
    EXPECT_EQ(checked[1].fast, kFastPushIntValue);
    EXPECT_EQ(checked[4].fast, kFastCallValue);
    EXPECT_NE(checked[4].aux, 0);
}

TEST(Dispatch, OperandWordsHaveNoInstruction)
{
    vmtest::Harness h;
    CCode* code = h.Code("push.d 1.5\npush.i 2\nb @-4\n");
    VMBuffer* b = Prepared(code);
    EXPECT_EQ(b->instructionIndex[0], 0);
    EXPECT_EQ(b->instructionIndex[1], -1);
    EXPECT_EQ(b->instructionIndex[2], -1);
    EXPECT_EQ(b->instructionIndex[3], 1);
    EXPECT_EQ(b->instructionIndex[5], 3);  // the end of the code
}

TEST(Dispatch, TwoEntriesSharingOneBlockBuildTheTablesOnce)
{
    vmtest::Harness h;
    CCode* first = h.Code("push.i 1\npopz.i\n");
    VMBuffer second;
    second.code = first->codeBuffer->code;
    second.size = first->codeBuffer->size;
    const int32_t before = DispatchCache_BuildCount();
    first->codeBuffer->PrepareDispatch();
    second.PrepareDispatch();
    EXPECT_EQ(DispatchCache_BuildCount(), before + 1);
    EXPECT_EQ(second.handlerTable, first->codeBuffer->handlerTable);
    EXPECT_EQ(second.instructionIndex, first->codeBuffer->instructionIndex);
    EXPECT_EQ(DispatchCache_Find(second.code), first->codeBuffer.get());
    // The tables outlive the buffer that built them while another holds them.
    first->codeBuffer->ReleaseDispatch();
    EXPECT_EQ(Table(&second)[0].fast, kFastPushInt16);
    second.ReleaseDispatch();
    EXPECT_EQ(DispatchCache_Find(second.code), nullptr);
}

void Nothing(RValue&, CInstance*, CInstance*, int32_t, RValue*) {}

TEST(Dispatch, CallWordsSelectDirectHandlers)
{
    vmtest::Harness h;
    RegisterBuiltinFunction("nothing", Nothing, 0, 0);
    h.Script(0, "s0", "exit.i\n");
    CCode* code = h.Code("call.i nothing, 0\ncall.i 100000, 0\ncall.i 499999, 0\ncall.i 500000, 0\n");
    VMBuffer* b = Prepared(code);
    EXPECT_EQ(Table(b)[0].handler, &DoCallBuiltinDirect);
    EXPECT_EQ(Table(b)[1].handler, &DoCallScriptDirect);
    EXPECT_EQ(Table(b)[2].handler, &DoCall);
    EXPECT_EQ(Table(b)[3].handler, &DoCall);  // 500,000 is an extension function
}

TEST(Dispatch, PopOfALocalAndConvOfAnInt32GetTheFastHandlers)
{
    vmtest::Harness h;
    CCode* code = h.Code("push.i 1\nconv.i.v\npop.v.v local.x\n");
    VMBuffer* b = Prepared(code);
    EXPECT_EQ(Table(b)[1].handler, &DoConvIntToVar);
    EXPECT_EQ(Table(b)[1].fast, kFastConvIntToVar);
    EXPECT_EQ(Table(b)[2].handler, &DoPopLocalFast);
}

// A built-in instance row of self stepped by a constant back into itself,
// or tested against a constant, starts at its first entry (the two joined
// when the test follows the step on the same row); another row, a member's
// slot or a store elsewhere leave the entries as they are.
TEST(Dispatch, ASelfRowStepAndTestAreTriedFromTheirFirstEntry)
{
    vmtest::Harness h;
    BuiltinVar_Init();
    const int32_t x = BuiltinVar_Find("x"), y = BuiltinVar_Find("y");
    ASSERT_GE(x, 0);
    ASSERT_GE(y, 0);
    ASSERT_LT(std::max(x, y), BuiltinInstanceVarCount);
    const auto self = [](int32_t slot) { return "self.#" + std::to_string(slot); };
    const auto step = [&](int32_t from, int32_t to) {
        return "push.v " + self(from) + "\npush.i 1\nadd.i.v\npop.v.v " + self(to) + "\n";
    };
    const auto test = [&](int32_t slot) {
        return "push.v " + self(slot) + "\npush.i 1280\nset.i.v ge\nbf end\npush.i 0\npopz.i\nend:\n";
    };
    const struct {
        std::string source;
        uint8_t first, second, fifth;
    } cases[] = {
        {step(x, x), kFastSelfRowArith, kFastPushIntArith, kFastEnd},
        {test(x), kFastSelfRowCompareJump, kFastPushIntSetJump, kFastPushInt16},
        {step(x, x) + test(x), kFastSelfRowStepJump, kFastPushIntArith, kFastSelfRowCompareJump},
        {step(x, x) + test(y), kFastSelfRowArith, kFastPushIntArith, kFastSelfRowCompareJump},
        {step(x, y), kFastPushSelf, kFastPushIntArith, kFastEnd},
        {"push.v self.#100005\npush.i 1\nadd.i.v\npop.v.v self.#100005\n", kFastPushSelf, kFastPushIntArith,
         kFastEnd},
        {"push.v self.#100005\npush.i 1280\nset.i.v ge\nbf end\nend:\n", kFastPushSelf, kFastPushIntSetJump,
         kFastEnd},
        {"push.v " + self(x) + "\npush.i 1\nadd.i.v\npop.v.v local.a\n", kFastPushSelf, kFastPushIntArith,
         kFastEnd},
    };
    for (const auto& k : cases) {
        const DispatchEntry* t = BuiltTable(h.Code(k.source));
        ASSERT_NE(t, nullptr) << k.source;
        EXPECT_EQ(t[0].fast, k.first) << k.source;
        EXPECT_EQ(t[1].fast, k.second) << k.source;
        EXPECT_EQ(t[4].fast, k.fifth) << k.source;
    }
}

TEST(Dispatch, UnindexedSelfAndGlobalAccessGetTheInlineCases)
{
    vmtest::Harness h;
    CCode* code = h.Code("push.v self.#100005\npush.v other.#100005\npush.v global.#100005\n"
                         "pop.v.v global.#3\npush.i 1\npop.v.i global.#3\n");
    VMBuffer* b = Prepared(code);
    EXPECT_EQ(Table(b)[0].fast, kFastPushSelf);
    EXPECT_EQ(Table(b)[0].aux, 100005);
    EXPECT_EQ(Table(b)[1].fast, kFastGeneric);
    EXPECT_EQ(Table(b)[2].fast, kFastPushGlobal);
    EXPECT_EQ(Table(b)[2].aux, 100005);
    EXPECT_EQ(Table(b)[3].fast, kFastPopGlobal);
    EXPECT_EQ(Table(b)[3].aux, 3);
    EXPECT_EQ(Table(b)[5].fast, kFastGeneric);  // pop of an int32 item
}

TEST(Dispatch, StackTopMembersAndLocalElementsGetTheInlineCases)
{
    vmtest::Harness h;
    CCode* code = h.Code("push.v argument.arg0\npush.v stacktop.#100005\npush.v argument.arg0\n"
                         "pop.v.v stacktop.#100006\npush.i 0\npush.v local.a[]\npush.i 0\npop.v.v local.a[]\n"
                         "push.v argument.arg0\npush.i 0\npush.v stacktop.#100005[]\nconv.v.i\n");
    VMBuffer* b = Prepared(code);
    EXPECT_EQ(Table(b)[1].fast, kFastPushStackTop);
    EXPECT_EQ(Table(b)[1].aux, 100005);
    EXPECT_EQ(Table(b)[3].fast, kFastPopStackTop);
    EXPECT_EQ(Table(b)[3].aux, 100006);
    EXPECT_EQ(Table(b)[5].fast, kFastPushLocalElement);
    EXPECT_EQ(Table(b)[7].fast, kFastPopLocalElement);
    EXPECT_EQ(Table(b)[7].aux, Table(b)[5].aux);
    EXPECT_EQ(Table(b)[10].fast, kFastGeneric);  // a stack-top member with an index
    EXPECT_EQ(Table(b)[11].fast, kFastConvVarToInt);
}

// A local pushed for what the next instructions do with it is taken with
// them; the later entries keep theirs for code that jumps to them, and a
// near miss (another local, an index, another type) stays apart.
TEST(Dispatch, LocalPushesAreJoinedToWhatUsesThem)
{
    vmtest::Harness h;
    CCode* code = h.Code(R"(
        push.l.v local.p
        push.v stacktop.#100005
        push.l.v local.p
        pop.v.v stacktop.#100005
        push.l.v local.i
        conv.v.i
        push.l.v local.i
        push.i 1
        add.i.v
        pop.v.v local.i
        push.l.v local.s
        push.s "x"
        add.s.v
        pop.v.v local.s
        push.l.v local.i
        push.i 1
        add.i.v
        pop.v.v local.j
        push.l.v local.s
        push.s "x"
        add.s.v
        pop.v.v local.t
        push.l.v local.i
        push.v argument.arg0
        set.v.v lt
        bt done
        push.v argument.arg0
        push.d 2
        set.d.v lt
        bf done
    done:
    )");
    const DispatchEntry* t = BuiltTable(code);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t[0].fast, kFastPushLocalMember);
    EXPECT_EQ(t[1].fast, kFastPushStackTop);
    EXPECT_EQ(t[2].fast, kFastPopLocalMember);
    EXPECT_EQ(t[3].fast, kFastPopStackTop);
    EXPECT_EQ(t[4].fast, kFastPushLocalInt);
    EXPECT_EQ(t[5].fast, kFastConvVarToInt);
    EXPECT_EQ(t[6].fast, kFastLocalArith);
    EXPECT_EQ(t[7].fast, kFastPushIntArith);
    EXPECT_EQ(t[9].fast, kFastPopLocal);
    EXPECT_EQ(t[10].fast, kFastLocalAppend);
    EXPECT_EQ(t[11].aux, 0);  // the string's index
    EXPECT_EQ(t[14].fast, kFastPushLocal);  // stored into another local
    EXPECT_EQ(t[18].fast, kFastPushLocal);
    EXPECT_EQ(t[24].fast, kFastSetVarVarJump);
    EXPECT_EQ(t[25].fast, kFastBranchTrue);
    EXPECT_EQ(t[28].fast, kFastSetNumJump);  // another pair of types
}

// An element read or write at a local index, a local compared with an
// argument and a sum stored into a local are taken as one; the later entries
// keep theirs, and a near miss stays apart.
TEST(Dispatch, IndexedElementsComparesAndStoresAreJoined)
{
    vmtest::Harness h;
    BuiltinVar_Init();  // argument1 is row 91
    CCode* code = h.Code(R"(
        push.l.v local.i
        conv.v.i
        push.v local.a[]
        push.l.v local.i
        conv.v.i
        pop.v.v local.a[]
        push.l.v local.i
        push.v builtin.#91
        set.v.v lt
        bt done
        push.v argument.arg0
        push.v argument.arg1
        add.v.v
        pop.v.v local.x
        push.v argument.arg0
        push.i 1
        add.i.v
        pop.v.v local.x
        push.l.v local.i
        push.v builtin.#91
        set.v.v lt
        popz.i
        push.l.v local.v
        push.l.v local.i
        conv.v.i
        pop.v.v local.a[]
        push.l.v local.v
        push.l.v local.i
        conv.v.i
        push.v local.a[]
        add.v.v
        pop.v.v local.v
    done:
    )");
    const DispatchEntry* t = BuiltTable(code);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t[0].fast, kFastPushElementAtLocal);
    EXPECT_EQ(t[1].fast, kFastConvVarToInt);
    EXPECT_EQ(t[2].fast, kFastPushLocalElement);
    EXPECT_EQ(t[3].fast, kFastPopElementAtLocal);
    EXPECT_EQ(t[5].fast, kFastPopLocalElement);
    EXPECT_EQ(t[6].fast, kFastLocalArgCompareJump);
    EXPECT_EQ(t[7].fast, kFastPushArgument);
    EXPECT_EQ(t[8].fast, kFastSetVarVarJump);
    EXPECT_EQ(t[12].fast, kFastRealArithToLocal);
    EXPECT_EQ(t[13].fast, kFastPopLocal);
    EXPECT_EQ(t[16].fast, kFastRealArith);  // a constant and a value
    EXPECT_EQ(t[18].fast, kFastPushLocal);  // the compare not joined to a branch
    EXPECT_EQ(t[22].fast, kFastLocalToElementAtLocal);
    EXPECT_EQ(t[23].fast, kFastPopElementAtLocal);
    EXPECT_EQ(t[25].fast, kFastPopLocalElement);
    EXPECT_EQ(t[26].fast, kFastLocalElementArith);
    EXPECT_EQ(t[27].fast, kFastPushElementAtLocal);
    EXPECT_EQ(t[30].fast, kFastRealArithToLocal);
}

// An argument pushed for a constant's arithmetic or compare-and-branch, or
// to be returned, and a sum returned, are taken as one.
TEST(Dispatch, ArgumentUsesAndReturnedSumsAreJoined)
{
    vmtest::Harness h;
    BuiltinVar_Init();  // argument0 is row 90, argument1 row 91
    CCode* code = h.Code(R"(
        push.v builtin.#90
        push.i 2
        set.i.v lt
        bf recurse
        push.v builtin.#90
        ret.v
    recurse:
        push.v builtin.#90
        push.i 1
        sub.i.v
        push.v builtin.#91
        add.v.v
        ret.v
    )");
    const DispatchEntry* t = BuiltTable(code);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t[0].fast, kFastArgumentIntSetJump);
    EXPECT_EQ(t[1].fast, kFastPushIntSetJump);
    EXPECT_EQ(t[4].fast, kFastReturnArgument);
    EXPECT_EQ(t[5].fast, kFastRetValue);
    EXPECT_EQ(t[6].fast, kFastArgumentIntArith);
    EXPECT_EQ(t[7].fast, kFastPushIntArith);
    EXPECT_EQ(t[9].fast, kFastPushArgument);  // for the add of two values below
    EXPECT_EQ(t[10].fast, kFastRealArithReturn);
    EXPECT_EQ(t[11].fast, kFastRetValue);
}

TEST(Dispatch, PopzOfAValueGetsTheInlineCase)
{
    vmtest::Harness h;
    CCode* code = h.Code("push.i 1\nconv.i.v\npopz.v\npush.i 1\npopz.i\n");
    VMBuffer* b = Prepared(code);
    EXPECT_EQ(Table(b)[2].fast, kFastPopzV);
    EXPECT_EQ(Table(b)[4].fast, kFastPopzI);
}

struct BadCode {
    const char* name;
    std::vector<uint32_t> words;
    const char* message;
};

class DispatchValidation : public ::testing::TestWithParam<BadCode> {};

TEST_P(DispatchValidation, RefusesBadCodeWithAClearError)
{
    vmtest::Harness h;
    std::vector<uint8_t> bytes(GetParam().words.size() * 4);
    std::memcpy(bytes.data(), GetParam().words.data(), bytes.size());
    CCode* code = h.CodeFromBytes(bytes);
    try {
        h.Run(code);
        FAIL() << "ran";
    } catch (const QvZSLException& e) {
        EXPECT_NE(ErrorText(e).find(GetParam().message), std::string::npos) << ErrorText(e);
    }
    EXPECT_EQ(code->codeBuffer->handlerTable, nullptr);
    EXPECT_EQ(VMCurrentContext, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    BadCode, DispatchValidation,
    ::testing::Values(BadCode{"BranchPastTheEnd", {0xB6000005u}, "branch target outside the code"},
                      BadCode{"BranchBeforeTheStart", {0xB67FFFFFu}, "branch target outside the code"},
                      BadCode{"BranchIntoAnOperand", {0xC0000000u, 0, 0, 0xB67FFFFEu}, "not an instruction start"},
                      BadCode{"BuiltinIndexOutsideTheTable", {0xD9020000u, 12345}, "built-in index"},
                      BadCode{"ScriptIndexOutsideTheTable", {0xD9020000u, 100077}, "script index"},
                      BadCode{"StringIndexOutsideTheTable", {0xC0060000u, 3}, "string index"},
                      BadCode{"OperandPastTheEnd", {0xC0000000u, 0}, "runs past the end"}),
    [](const ::testing::TestParamInfo<BadCode>& info) { return std::string(info.param.name); });

}  // namespace
