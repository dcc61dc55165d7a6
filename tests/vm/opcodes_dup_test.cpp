// The dup opcode: duplicate mode for typed items, variables and strings, swap
// mode for 4- and 16-byte units, the refused swap types and the bounds check.
// Byte layouts are checked on a stack built by hand; bytecode runs check that
// the references of duplicated values are right under every loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vm/opcode_handlers.h"
#include "vm/opcodes.h"
#include "vm/string_values.h"
#include "support/vm_harness.h"

using vmtest::ErrorText;

namespace {

// Packs a dup word: 0x86 on top, the type byte in bits 16 to 23 and the immediate below.
// DupWord(2, 1) gives 0x86020001. The mask keeps a larger immediate out of the type byte, whose
// high four bits hold the second data type.
uint32_t DupWord(uint32_t typeByte, uint32_t immediate) { return 0x86000000u | typeByte << 16 | (immediate & 0xFFFF); }
// Bit 15 of the immediate selects swap mode, bits 11 to 14 hold b, the size of the lower block,
// and the bits below hold a, the size of the top block. So a=1, b=2 gives 0x8000 | 0x1000 | 1 =
// 0x9001. Sizes count units, not bytes; b must stay below 16 and a below 2048 or the fields
// overlap.
uint32_t SwapWord(uint32_t typeByte, uint32_t a, uint32_t b) { return DupWord(typeByte, 0x8000 | b << 11 | a); }

class DupStackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        context_.stackBlock = stack_;
        context_.stackSize = sizeof stack_;
        // The stack grows down, so an empty one starts just past its last byte.
        sp_ = stack_ + sizeof stack_;
        liveHandles_ = StringHandle_LiveCount();
    }
    void TearDown() override
    {
        // Every test must release the string handles it made, including those the dup made for it.
        EXPECT_EQ(StringHandle_LiveCount(), liveHandles_);
        ErrorsSuppressed = false;
        SuppressedErrorRaised = false;
    }
    void PushInt(int32_t v)
    {
        sp_ -= 4;
        VM_Store<int32_t>(sp_, v);
    }
    void PushReal(double d)
    {
        sp_ -= 16;
        VM_StoreReal(sp_, d);
    }
    // Reads upward from p, so the first element is the item nearest the top.
    std::vector<int32_t> Ints(const uint8_t* p, int n) const
    {
        std::vector<int32_t> out;
        for (int i = 0; i < n; ++i) out.push_back(VM_Load<int32_t>(p + 4 * i));
        return out;
    }
    // Returns the new stack pointer but leaves sp_ where it was, so a test can still find the
    // source items and measure how far the stack moved.
    uint8_t* Dup(uint32_t word) { return DoDup(word, sp_, nullptr, &context_); }

    alignas(16) uint8_t stack_[2048]{};
    VMExecContext context_{};
    uint8_t* sp_ = nullptr;
    int32_t liveHandles_ = 0;
};

TEST_F(DupStackTest, DuplicatesTypedItemsInOrder)
{
    PushInt(20);  // y
    PushInt(10);  // x, on top
    // The immediate is the item count less one: 1 copies two items, 2 * 4 = 8 bytes.
    uint8_t* out = Dup(DupWord(vm::kTypeInt32, 1));
    EXPECT_EQ(out, sp_ - 8);
    EXPECT_EQ(Ints(out, 4), (std::vector<int32_t>{10, 20, 10, 20}));  // x, y, x, y from the top
}

TEST_F(DupStackTest, DuplicatesEightByteItems)
{
    sp_ -= 8;
    VM_Store<int64_t>(sp_, -5);
    uint8_t* out = Dup(DupWord(vm::kTypeInt64, 0));
    EXPECT_EQ(out, sp_ - 8);
    EXPECT_EQ(VM_Load<int64_t>(out), -5);
}

TEST_F(DupStackTest, DuplicatedRawStringGetsANewRecordWithTheSameText)
{
    StringRecord* source = NewStringRecordFromText("text");
    sp_ -= 4;
    VM_Store<uint32_t>(sp_, StringHandle_New(source));
    uint8_t* out = Dup(DupWord(vm::kTypeString, 0));
    StringRecord* copy = StringHandle_Get(VM_Load<uint32_t>(out));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, source);
    EXPECT_STREQ(copy->text, "text");
    EXPECT_EQ(copy->length, 4);
    EXPECT_EQ(copy->refCount, 1);
    EXPECT_EQ(source->refCount, 1);  // the source keeps its record untouched
    StringHandle_Release(VM_Load<uint32_t>(out));
    StringHandle_Release(VM_Load<uint32_t>(sp_));
}

TEST_F(DupStackTest, NullRecordsAndNullTextsStayWithoutText)
{
    sp_ -= 4;
    VM_Store<uint32_t>(sp_, StringHandle_New(NewStringRecordFromText(nullptr)));
    sp_ -= 4;
    VM_Store<uint32_t>(sp_, 0u);  // a null record
    // Copies both handles. From out upward the slots are the null copy, the copy of the textless
    // record, the null source and the textless source, so the two handles to release lie at out +
    // 4 and sp_ + 4.
    uint8_t* out = Dup(DupWord(vm::kTypeString, 1));
    EXPECT_EQ(VM_Load<uint32_t>(out), 0u);
    StringRecord* copy = StringHandle_Get(VM_Load<uint32_t>(out + 4));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text, nullptr);
    EXPECT_EQ(copy->length, 0);
    StringHandle_Release(VM_Load<uint32_t>(out + 4));
    StringHandle_Release(VM_Load<uint32_t>(sp_ + 4));
}

TEST_F(DupStackTest, DuplicatedVariableTakesAReference)
{
    RValue s{};
    NewStringRecord(&s, "shared");
    sp_ -= 16;
    VM_StoreValue(sp_, s);
    uint8_t* out = Dup(DupWord(vm::kTypeVariable, 0));
    EXPECT_EQ(VM_LoadValue(out).str, s.str);
    // Storing the value on the stack added no reference, so the duplicate's makes two, and the two
    // releases below give both back.
    EXPECT_EQ(s.str->refCount, 2);
    VM_ReleaseStackValue(out);
    VM_ReleaseStackValue(sp_);
}

TEST_F(DupStackTest, SwapMovesTheTopBlockBelowTheNext)
{
    PushReal(3);  // R
    PushReal(2);  // Q
    PushReal(1);  // P, on top
    EXPECT_EQ(Dup(SwapWord(vm::kTypeVariable, 1, 2)), sp_);
    EXPECT_EQ(VM_LoadValue(sp_).real, 2.0);  // Q, R, P from the top
    EXPECT_EQ(VM_LoadValue(sp_ + 16).real, 3.0);
    EXPECT_EQ(VM_LoadValue(sp_ + 32).real, 1.0);
}

TEST_F(DupStackTest, SwapOfFourByteUnits)
{
    for (int32_t v : {5, 4, 3, 2, 1}) PushInt(v);  // 1 on top
    // The top block {1, 2} trades places with the three units under it, {3, 4, 5}. Nothing is
    // added or removed, so the stack pointer stays.
    EXPECT_EQ(Dup(SwapWord(vm::kTypeInt32, 2, 3)), sp_);
    EXPECT_EQ(Ints(sp_, 5), (std::vector<int32_t>{3, 4, 5, 1, 2}));
    // A zero-sized block moves nothing.
    Dup(SwapWord(vm::kTypeInt32, 0, 3));
    Dup(SwapWord(vm::kTypeInt32, 2, 0));
    EXPECT_EQ(Ints(sp_, 5), (std::vector<int32_t>{3, 4, 5, 1, 2}));
}

TEST_F(DupStackTest, SwapRefusesTypesWithoutAUnit)
{
    PushInt(1);
    PushInt(2);
    for (uint32_t type : {0u, 1u, 3u, 4u, 6u}) {
        try {
            Dup(SwapWord(type, 1, 1));
            // Reached only if the swap did not throw; the failure is recorded and the loop goes on
            // to the next type.
            ADD_FAILURE() << type;
        } catch (const QvZSLException& e) {
            EXPECT_EQ(ErrorText(e), "Argument type " + std::to_string(type) + " currently unhandled by DoDup swap mode");
        }
    }
    EXPECT_EQ(Ints(sp_, 2), (std::vector<int32_t>{2, 1}));  // unchanged
}

TEST_F(DupStackTest, SecondDataTypeOrUnknownTypeDoesNothing)
{
    PushInt(1);
    PushInt(2);
    // Type byte 0x22 carries a second type of 2 in its high four bits. It is ignored without an
    // error, unlike the refused swap types.
    EXPECT_EQ(Dup(DupWord(0x22, 0)), sp_);
    EXPECT_EQ(Dup(DupWord(9, 0)), sp_);
    EXPECT_EQ(Dup(SwapWord(0x25, 1, 1)), sp_);
    EXPECT_EQ(Ints(sp_, 2), (std::vector<int32_t>{2, 1}));
}

TEST_F(DupStackTest, ReadingPastTheStackEndIsRefused)
{
    // Guards against copying or rotating memory beyond the stack block.
    PushInt(7);
    // Only 4 bytes are on the stack, while these words need 8, 16 and 8.
    for (uint32_t word : {DupWord(vm::kTypeInt32, 1), DupWord(vm::kTypeVariable, 0), SwapWord(vm::kTypeInt32, 1, 1)}) {
        try {
            Dup(word);
            ADD_FAILURE() << std::hex << word;
        } catch (const QvZSLException& e) {
            EXPECT_EQ(ErrorText(e), "dup :: not enough items on the stack");
        }
    }
}

// ---- bytecode --------------------------------------------------------------

std::vector<std::string> g_texts;
std::vector<double> g_reals;
// Records the arguments in the order received, the top stack item first. A value without text
// gives "" and one that is not a real gives -1, so both lists keep one entry per argument.
void Probe(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    g_texts.clear();
    g_reals.clear();
    for (int32_t i = 0; i < argc; ++i) {
        g_texts.push_back(args[i].Kind() == VALUE_STRING && args[i].str && args[i].str->text ? args[i].str->text : "");
        g_reals.push_back(args[i].Kind() == VALUE_REAL ? args[i].real : -1);
    }
    result = vmtest::Real(argc);
}

class DupTest : public vmtest::LoopTest {
protected:
    void SetUp() override
    {
        vmtest::LoopTest::SetUp();
        RegisterBuiltinFunction("probe", Probe, -1, 0);
        liveHandles_ = StringHandle_LiveCount();
    }
    void TearDown() override
    {
        // Compared before the base class tears down, so that nothing released there can hide a
        // leak.
        EXPECT_EQ(StringHandle_LiveCount(), liveHandles_);
        vmtest::LoopTest::TearDown();
    }
    int32_t liveHandles_ = 0;
};

TEST_P(DupTest, DuplicatedStringsAreReleasedIndependently)
{
    // Each copy owns its record: converting and releasing both leaves nothing behind.
    RValue r = h.Run(h.Code(R"(
        push.s "ab"
        dup.s 0
        conv.s.v
        call.i probe, 1
        popz.v
        conv.s.v
        ret.v
    )"));
    ASSERT_EQ(r.Kind(), VALUE_STRING);
    EXPECT_STREQ(r.str->text, "ab");
    EXPECT_EQ(r.str->refCount, 1);
    ReleaseValue(&r);
    EXPECT_EQ(g_texts, (std::vector<std::string>{"ab"}));
}

TEST_P(DupTest, DupAndSwapOfVariables)
{
    // P, Q, R (top first) become Q, R, P; then the top two are duplicated.
    h.Run(h.Code(R"(
        push.d 3
        conv.d.v
        push.d 2
        conv.d.v
        push.d 1
        conv.d.v
        dup.v 0x9001
        dup.v 1
        call.i probe, 5
        ret.v
    )"));
    // The pushes leave 1, 2, 3 from the top. The swap makes that 2, 3, 1, and dup.v 1 copies the
    // top two, giving 2, 3, 2, 3, 1.
    EXPECT_EQ(g_reals, (std::vector<double>{2, 3, 2, 3, 1}));
}

TEST_P(DupTest, DupOfOneInt32MatchesTheInlineCase)
{
    RValue r = h.Run(h.Code("push.i 6\ndup.i 0\nadd.i.i\nconv.i.v\nret.v\n"));
    EXPECT_EQ(r.real, 12.0);
}

INSTANTIATE_TEST_SUITE_P(Loops, DupTest,
                         ::testing::Values(VMLoopKind::Threaded, VMLoopKind::Switch, VMLoopKind::Decode),
                         vmtest::LoopName);

}  // namespace
