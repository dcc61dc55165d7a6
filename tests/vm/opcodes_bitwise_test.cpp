// and, or, xor, not, shl and shr: typed tables, bool logic, shift distances,
// the unsigned shift bit, operand errors and the object-model forms.
#include <gtest/gtest.h>

#include "core/header_flags.h"
#include "objmodel/property_access.h"
#include "typed_stack.h"
#include "vm/opcode_handlers.h"

using namespace optest;
namespace ob = vm::opbyte;

namespace {

constexpr uint16_t kUnsigned = 0x8000;  // shr: bit 15 selects the logical shift

// One row is a single instruction with its operands and the outcome as item size in bytes, kind
// and value. The immediate defaults to 0, so just the rows for the logical shift have to set it.
struct BitwiseCase {
    const char* name;
    VMHandler handler;
    uint8_t op;
    Item left, right;
    Expect expect;
    uint16_t imm = 0;
};

// Integers and reals work on whole bits: 12 & 10 is 1100 & 1010 = 8, and -1.5 truncates to -1,
// whose bits are all set, so & 255 gives 255. Bool pairs go by truth, hence 2 & 1 is 1. Beside a
// real variable a bool 2 counts as 0, so 4 | 2 stays 4, yet a raw double sees its number: 7 & 2 is
// 2.
TEST(Bitwise, TypedResults)
{
    // Shift distances depend on the width. An int32 pair uses count & 31, so 33 shifts by 1. The
    // int64 forms look at the low byte: 64 shifts everything out, while 256 becomes 0 and changes
    // nothing. A logical shr of int32 -8 by 1 is 4294967288 / 2 = 2147483644, and on doubles the
    // same shift works on 64 bits. An int32 shifted by a double stays 32 bits wide for the logical
    // shr, so -1 by 28 gives 15.
    const BitwiseCase cases[] = {
        {"and int32", DoAnd, ob::kAnd, I(12), I(10), {4, VALUE_INT32, 8}},
        {"or int32", DoOr, ob::kOr, I(12), I(10), {4, VALUE_INT32, 14}},
        {"xor int32", DoXor, ob::kXor, I(12), I(10), {4, VALUE_INT32, 6}},
        {"and doubles truncate", DoAnd, ob::kAnd, D(5.7), D(3.2), {8, VALUE_REAL, 1}},
        {"and negative double", DoAnd, ob::kAnd, D(-1.5), I(255), {8, VALUE_REAL, 255}},
        {"or int32 with int64", DoOr, ob::kOr, I(1), L(6), {8, VALUE_INT64, 7}},
        {"xor bools", DoXor, ob::kXor, B(1), B(1), {4, VALUE_BOOL, 0}},
        {"and bools by truth", DoAnd, ob::kAnd, B(2), B(1), {4, VALUE_BOOL, 1}},
        {"or double variable with bool 1", DoOr, ob::kOr, VReal(4), B(1), {16, VALUE_REAL, 5}},
        {"or double variable with bool 2", DoOr, ob::kOr, VReal(4), B(2), {16, VALUE_REAL, 4}},
        {"and raw double with raw bool", DoAnd, ob::kAnd, D(7), B(2), {8, VALUE_REAL, 2}},
        {"xor string read as number", DoXor, ob::kXor, S("3"), I(1), {8, VALUE_REAL, 2}},
        {"and int32 variables", DoAnd, ob::kAnd, VInt(6), VInt(3), {16, VALUE_INT32, 2}},
        {"shl int32 uses count & 31", DoShl, ob::kShl, I(1), I(33), {4, VALUE_INT32, 2}},
        {"shl int64 by 64 clears", DoShl, ob::kShl, L(1), I(64), {8, VALUE_INT64, 0}},
        {"shl int64 by 256 is 0 distance", DoShl, ob::kShl, L(1), I(256), {8, VALUE_INT64, 1}},
        {"shl doubles", DoShl, ob::kShl, D(1), D(3), {8, VALUE_REAL, 8}},
        {"shl int32 by double is a real", DoShl, ob::kShl, I(-1), D(31), {8, VALUE_REAL, -2147483648.0}},
        {"shl int64 variable", DoShl, ob::kShl, VLong(3), I(2), {16, VALUE_INT64, 12}},
        {"shr int32 arithmetic", DoShr, ob::kShr, I(-8), I(1), {4, VALUE_INT32, -4}},
        {"shr int32 logical", DoShr, ob::kShr, I(-8), I(1), {4, VALUE_INT32, 2147483644}, kUnsigned},
        {"shr doubles arithmetic", DoShr, ob::kShr, D(-8), D(1), {8, VALUE_REAL, -4}},
        {"shr doubles logical", DoShr, ob::kShr, D(-8), D(1), {8, VALUE_REAL, 9223372036854775804.0}, kUnsigned},
        {"shr int32 by double logical", DoShr, ob::kShr, I(-1), D(28), {8, VALUE_REAL, 15}, kUnsigned},
        {"shr int64 by 64 keeps the sign", DoShr, ob::kShr, L(-5), I(64), {8, VALUE_INT64, -1}},
        {"shr int64 by 64 logical", DoShr, ob::kShr, L(-5), I(64), {8, VALUE_INT64, 0}, kUnsigned},
        {"shr int32 with int64 count", DoShr, ob::kShr, I(-16), L(2), {8, VALUE_INT64, -4}},
    };
    for (const BitwiseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The 0 before the immediate picks the typed forms; the object-model test below passes 1
        // in the same place.
        CheckBinary(c.handler, c.op, c.left, c.right, c.expect, 0, c.imm);
    }
}

// The digit in a message tells the operand: 1 is the right one and 2 the left, while texts with an
// empty field name neither. Pairs outside a handler's type table end in "Execution Error", and the
// tables differ: a double with a bool is accepted by DoAnd above but refused by DoXor here.
TEST(Bitwise, TypedErrors)
{
    const struct {
        VMHandler handler;
        uint8_t op;
        Item left, right;
        const char* text;
    } cases[] = {
        {DoXor, ob::kXor, D(1), B(1), "DoXor :: Execution Error"},
        {DoAnd, ob::kAnd, F(1), I(1), "DoAnd :: Execution Error"},
        {DoOr, ob::kOr, I(1), V(VALUE_ARRAY), "DoOr :1: illegal array use"},
        {DoAnd, ob::kAnd, V(VALUE_UNDEFINED), I(1), "DoAnd :2: undefined value"},
        {DoShl, ob::kShl, I(1), V(VALUE_PTR), "DoShl :: illegal pointer use"},
        {DoShl, ob::kShl, V(VALUE_VEC3), I(1), "DoShl :2: Malformed variable"},
        {DoShl, ob::kShl, B(1), B(1), "DoShl :: Execution Error"},
        {DoShr, ob::kShr, I(1), V(VALUE_NULL), "DoShr :1: Malformed variable"},
        {DoShr, ob::kShr, D(1), S("no"), "unable to convert string \"no\" to float"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CheckBinaryError(c.handler, c.op, c.left, c.right, c.text);
    }
}

// Bitwise not of x is -x - 1, so 5 gives -6, and the float 2.5 truncates to 2 and gives -3. Raw
// bool items are negated by truth instead, 7 becoming 0, but a bool inside a variable takes the
// bitwise route and true gives -2. Strings come back as 16-byte real variables.
TEST(Bitwise, NotTypedForms)
{
    const struct {
        Item operand;
        Expect expect;
    } cases[] = {
        {D(5), {8, VALUE_REAL, -6}},
        {B(0), {4, VALUE_BOOL, 1}},
        {B(7), {4, VALUE_BOOL, 0}},
        {I(0), {4, VALUE_INT32, -1}},
        {L(-1), {8, VALUE_INT64, 0}},
        {F(2.5f), {4, VALUE_REAL, -3}},
        {VBool(true), {16, VALUE_BOOL, -2}},
        {VReal(5), {16, VALUE_REAL, -6}},
        {VInt(5), {16, VALUE_INT32, -6}},
        {VStr("5"), {16, VALUE_REAL, -6}},
        {S("5"), {16, VALUE_REAL, -6}},
    };
    for (const auto& c : cases) {
        TypedStack s;
        s.Push(c.operand);
        // The operand's own type goes into the instruction word, since that selects the form. The
        // second type is 0 because not takes a single operand.
        s.Run(DoNot, Word(ob::kNot, c.operand.type, 0));
        s.CheckResult(c.expect);
    }
    for (const auto& [item, text] : {std::pair{V(VALUE_ARRAY), "DoNot :: illegal array use"},
                                     std::pair{V(VALUE_PTR), "DoNot :: Malformed variable"},
                                     std::pair{V(VALUE_UNDEFINED), "DoNot :: Malformed variable"}}) {
        TypedStack s;
        s.Push(item);
        try {
            s.Run(DoNot, Word(ob::kNot, vm::kTypeVariable, 0));
            // A missing error is recorded without leaving the test, so the remaining kinds are
            // still tried. FAIL would return at once.
            ADD_FAILURE() << text;
        } catch (const QvZSLException& e) {
            EXPECT_EQ(vmtest::ErrorText(e), text);
        }
    }
}

// With the last argument 1 the operands are variables converted to numbers and shifts follow
// 32-bit rules. The count is masked with 31: 1 << 32 stays 1, and -8 >> 33 shifts by 1 to -4. A
// logical shift by 0 still reinterprets the value as unsigned, which turns -8 into 4294967288.
TEST(Bitwise, ObjectModelForms)
{
    CheckBinary(DoAnd, ob::kAnd, VStr("12"), VReal(10), {16, VALUE_REAL, 8}, 1);
    CheckBinary(DoXor, ob::kXor, VReal(-1), I(1), {16, VALUE_REAL, -2}, 1);
    CheckBinary(DoShl, ob::kShl, VReal(1), VReal(32), {16, VALUE_REAL, 1}, 1);
    CheckBinary(DoShr, ob::kShr, VReal(-8), VReal(0), {16, VALUE_REAL, 4294967288.0}, 1, kUnsigned);
    CheckBinary(DoShr, ob::kShr, VReal(-8), VReal(33), {16, VALUE_REAL, -4}, 1);

    {
        TypedStack s;  // logical not: a 4-byte bool item
        s.Push(VStr(""));
        s.Run(DoNot, Word(ob::kNot, vm::kTypeVariable, 0, 1));
        s.CheckResult({4, VALUE_BOOL, 1});
    }
    {
        TypedStack s;  // bitwise not
        s.Push(VReal(5.9));
        // The last argument 2 selects the bitwise form, and 1 the logical one above. 5.9 truncates
        // to 5 and ~5 is -6, kept as a 16-byte real variable instead of a bool item.
        s.Run(DoNot, Word(ob::kNot, vm::kTypeVariable, 0, 2));
        s.CheckResult({16, VALUE_REAL, -6});
    }
}

// The left operand is a valid number, so the error has to come from the right one, and the text
// says "after" to match.
TEST(Bitwise, ObjectModelUnsetOperands)
{
    TypedStack s;
    s.Push(VReal(1));
    s.Push(V(VALUE_UNSET));
    try {
        s.Run(DoXor, Word(ob::kXor, vm::kTypeVariable, vm::kTypeVariable, 1));
        FAIL();
    } catch (const QvZSLException& e) {
        EXPECT_EQ(ThrownMessage(e), "could not find variable after '^'");
    }
}

// An object without toString or valueOf has no primitive value: with the
// object-model flag clear the TypeError is a runtime error with its text.
TEST(Bitwise, ObjectWithoutPrimitiveRaisesTheTypeErrorText)
{
    // The flag decides in which form the TypeError is raised. The assertion stops the test early
    // if an earlier test left it set, since the text checks below hold for the clear state.
    ASSERT_FALSE(InfoFlag15);
    Item object = V(VALUE_OBJECT);
    object.value.obj = NewPlainObject();
    TypedStack s;
    s.Push(object);
    try {
        s.Run(DoNot, Word(ob::kNot, vm::kTypeVariable, 0, 2));
        FAIL();
    } catch (const QvZSLException& e) {
        EXPECT_EQ(vmtest::ErrorText(e), "Unary ~ could not convert expr to a number");
    }
    // The raise abandoned the first stack partway through an instruction, so the second case
    // starts on a new one. It uses add, with the object on the left, to show that binary operators
    // name the side they could not convert.
    TypedStack t;
    t.Push(object);
    t.Push(VReal(1));
    try {
        t.Run(DoAdd, Word(ob::kAdd, vm::kTypeVariable, vm::kTypeVariable, 1));
        FAIL();
    } catch (const QvZSLException& e) {
        EXPECT_EQ(vmtest::ErrorText(e), "Could not convert left-hand-side of add operator to a primitive");
    }
}

// The tests above call handlers directly. Through this fixture the same operators run as assembled
// bytecode, once for each loop kind listed at the end of the file.
class BitwiseProgram : public vmtest::LoopTest {};

TEST_P(BitwiseProgram, ShiftsAndMasks)
{
    CCode* code = h.Code(R"(
        push.i 1
        push.i 33
        shl.i.i
        push.i 12
        or.i.i
        push.i 10
        xor.i.i
        conv.i.v
        ret.v
    )");
    // The steps are 33 & 31 = 1, so 1 << 1 = 2, then 2 | 12 = 14 and 14 ^ 10 = 4. The int is
    // converted to a variable before the return because ret.v takes one.
    EXPECT_EQ(h.Run(code).real, 4.0);  // ((1 << 1) | 12) ^ 10
}

INSTANTIATE_TEST_SUITE_P(Loops, BitwiseProgram,
                         ::testing::Values(VMLoopKind::Threaded, VMLoopKind::Switch, VMLoopKind::Decode),
                         vmtest::LoopName);

}  // namespace
