// add, sub, mul and neg: result slots by declared byte, computations by
// working byte, string operands, operand errors, ownership, and the
// object-model forms; a few programs run under every loop.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>

#include "objmodel/primitive_conversions.h"
#include "typed_stack.h"
#include "vm/opcode_handlers.h"
#include "vm/operand_typing.h"

using namespace optest;
namespace ob = vm::opbyte;

namespace {

// One row of the table: left is pushed first, so right ends up on top of the stack. Expect gives
// the result's size in bytes, its kind, its number and, for strings, its text.
struct BinaryCase {
    const char* name;
    VMHandler handler;
    uint8_t op;
    Item left, right;
    Expect expect;
};

// The slot size follows the declared types. One variable operand is enough for a 16-byte result;
// raw pairs give 4 bytes for an int32 or a string and 8 for a double or an int64. Code after the
// instruction relies on these sizes to find the next item.
TEST(ArithTyped, SlotsAndResultsByTypePair)
{
    // Add and sub read strings differently. Adding "2.7" to 1.5 takes the text as the integer 2
    // and gives 3.5, while sub parses a real: " 12" minus "1e3xyz" is 12 - 1000 = -988, with
    // leading space and trailing letters tolerated. In the int32 mul row, 65536 * 65537 is 2^32 +
    // 65536, so the low 32 bits are 65536.
    const BinaryCase cases[] = {
        {"int32 add wraps", DoAdd, ob::kAdd, I(2147483647), I(1), {4, VALUE_INT32, -2147483648.0}},
        {"double + int32 in 8 bytes", DoAdd, ob::kAdd, D(1.5), I(2), {8, VALUE_REAL, 3.5}},
        {"int32 + double in 8 bytes", DoAdd, ob::kAdd, I(2), D(0.25), {8, VALUE_REAL, 2.25}},
        {"double + int64", DoAdd, ob::kAdd, D(0.5), L(4), {8, VALUE_REAL, 4.5}},
        {"int32 + int64 is int64", DoAdd, ob::kAdd, I(-1), L(10), {8, VALUE_INT64, 9}},
        {"int64 + int32", DoAdd, ob::kAdd, L(5), I(6), {8, VALUE_INT64, 11}},
        {"real variables", DoAdd, ob::kAdd, VReal(1.25), VReal(2), {16, VALUE_REAL, 3.25}},
        {"bool variable reads as real", DoAdd, ob::kAdd, VBool(true), I(2), {16, VALUE_REAL, 3}},
        {"int32 variables stay int32", DoAdd, ob::kAdd, VInt(7), I(5), {16, VALUE_INT32, 12}},
        {"int64 variable", DoAdd, ob::kAdd, VLong(1) , VLong(2), {16, VALUE_INT64, 3}},
        {"string read as int32 then added", DoAdd, ob::kAdd, D(1.5), S("2.7"), {8, VALUE_REAL, 3.5}},
        {"int32 + string prefix", DoAdd, ob::kAdd, I(5), S("12abc"), {4, VALUE_INT32, 17}},
        {"int64 + string", DoAdd, ob::kAdd, L(5), S("7"), {8, VALUE_INT64, 12}},
        {"raw strings concatenate", DoAdd, ob::kAdd, S("ab"), S("cd"), {4, VALUE_STRING, 0, "abcd"}},
        {"string variables concatenate", DoAdd, ob::kAdd, VStr("x"), VStr("yz"), {16, VALUE_STRING, 0, "xyz"}},
        {"raw string + string variable", DoAdd, ob::kAdd, S(""), VStr("q"), {16, VALUE_STRING, 0, "q"}},
        {"sub int32 wraps", DoSub, ob::kSub, I(-2147483647 - 1), I(1), {4, VALUE_INT32, 2147483647}},
        {"sub raw string on top sized as double", DoSub, ob::kSub, D(20), S("12"), {8, VALUE_REAL, 8}},
        {"sub raw strings", DoSub, ob::kSub, S(" 12"), S("1e3xyz"), {8, VALUE_REAL, -988}},
        {"sub string variable", DoSub, ob::kSub, D(20), VStr("12"), {16, VALUE_REAL, 8}},
        {"sub string left of variable", DoSub, ob::kSub, S("5"), VInt(2), {16, VALUE_REAL, 3}},
        {"sub int64", DoSub, ob::kSub, L(-3), L(4), {8, VALUE_INT64, -7}},
        {"sub hex text", DoSub, ob::kSub, D(0), S("0x10"), {8, VALUE_REAL, -16}},
        {"mul int32 low 32 bits", DoMul, ob::kMul, I(65536), I(65537), {4, VALUE_INT32, 65536}},
        {"mul doubles", DoMul, ob::kMul, D(1.5), D(-2), {8, VALUE_REAL, -3}},
        {"mul int64", DoMul, ob::kMul, L(3), I(-4), {8, VALUE_INT64, -12}},
        {"mul repeats a string variable", DoMul, ob::kMul, VInt(3), VStr("ab"), {16, VALUE_STRING, 0, "ababab"}},
        {"mul by -1 gives empty", DoMul, ob::kMul, VInt(-1), VStr("ab"), {16, VALUE_STRING, 0, ""}},
        {"mul by a real count truncates", DoMul, ob::kMul, VReal(2.9), VStr("xy"), {16, VALUE_STRING, 0, "xyxy"}},
        {"mul raw int32 by raw string", DoMul, ob::kMul, I(2), S("ok"), {4, VALUE_STRING, 0, "okok"}},
    };
    for (const BinaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        CheckBinary(c.handler, c.op, c.left, c.right, c.expect);
    }
}

// An operand pair that must raise, with the error text it must raise; left is again the lower
// item.
struct ErrorCase {
    VMHandler handler;
    uint8_t op;
    Item left, right;
    const char* text;
};

// Where a text carries a side number, 1 is the right operand, on top of the stack, and 2 is the
// left one below it.
TEST(ArithTyped, OperandErrorsNameTheHandlerAndTheSide)
{
    // The order of the operands matters. A raw string left of an int32 is refused as a type pair,
    // whereas on the right it is parsed, so "zz" there fails as a conversion instead. Mul also
    // words its errors by side: an array on the right is an illegal array use, on the left a
    // malformed variable.
    const ErrorCase cases[] = {
        {DoAdd, ob::kAdd, S("a"), I(1), "DoAdd :: Execution Error"},
        {DoAdd, ob::kAdd, S("a"), D(1), "DoAdd :: Execution Error"},
        {DoAdd, ob::kAdd, F(1), F(2), "DoAdd :: Execution Error"},
        {DoAdd, ob::kAdd, I(1), V(VALUE_ARRAY), "DoAdd :1: illegal array use"},
        {DoAdd, ob::kAdd, V(VALUE_PTR), I(1), "DoAdd :2: illegal pointer use"},
        {DoSub, ob::kSub, D(1), V(VALUE_UNDEFINED), "DoSub :1: undefined value"},
        {DoSub, ob::kSub, V(VALUE_UNDEFINED), D(1), "DoSub :2: undefined value"},
        {DoSub, ob::kSub, D(1), V(0x01000000u), "DoSub :1: Malformed variable"},  // a flag bit in the top byte
        {DoSub, ob::kSub, V(VALUE_VEC3), D(1), "DoSub :2: Malformed variable"},
        {DoSub, ob::kSub, S("1"), B(1), "DoSub:: Execution Error"},
        {DoSub, ob::kSub, B(1), B(1), "DoSub:: Execution Error"},
        {DoSub, ob::kSub, D(1), S("abc"), "unable to convert string \"abc\" to float"},
        {DoSub, ob::kSub, D(1), VStr("abc"), "unable to convert string \"abc\" to float"},
        {DoAdd, ob::kAdd, I(1), S("zz"), "unable to convert string \"zz\" to int64"},
        {DoMul, ob::kMul, I(1), V(VALUE_ARRAY), "illegal array use"},
        {DoMul, ob::kMul, V(VALUE_ARRAY), I(1), "Variable is malformed"},
        {DoMul, ob::kMul, I(1), V(VALUE_VEC3), "Variable is malformed"},
        {DoMul, ob::kMul, V(VALUE_UNDEFINED), I(1), "undefined value"},
        {DoMul, ob::kMul, VStr("ab"), VStr("cd"), "DoMul :: Execution Error"},
        {DoMul, ob::kMul, L(2), S("cd"), "DoMul :: Execution Error"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        CheckBinaryError(c.handler, c.op, c.left, c.right, c.text);
    }
}

// Signed overflow is undefined in C++, so wrapping to 64 bits has to be an explicit property of
// the handlers.
TEST(ArithTyped, Int64ResultsWrap)
{
    TypedStack s;
    s.Push(L(INT64_MIN));
    s.Push(L(1));
    s.Run(DoSub, Word(ob::kSub, vm::kTypeInt64, vm::kTypeInt64));
    // Two 8-byte items were taken and one was left, so the difference now serves as the left
    // operand of the multiplication below.
    ASSERT_EQ(s.Height(), 8);
    EXPECT_EQ(VM_Load<int64_t>(s.sp), INT64_MAX);
    s.Push(L(3));
    s.Run(DoMul, Word(ob::kMul, vm::kTypeInt64, vm::kTypeInt64));
    // The expected value is computed unsigned to avoid overflow in the test itself. (2^63 - 1) * 3
    // modulo 2^64 is 2^63 - 3, which is INT64_MAX - 2.
    EXPECT_EQ(VM_Load<int64_t>(s.sp), static_cast<int64_t>(static_cast<uint64_t>(INT64_MAX) * 3));
}

// The operands are pushed by hand because the test needs the record pointers to inspect their
// counts afterwards.
TEST(ArithTyped, ConcatenationReleasesBothOperandRecords)
{
    TypedStack s;
    StringRecord* left = NewStringRecordFromText("ab");
    StringRecord* right = NewStringRecordFromText("cd");
    // The extra reference keeps each record alive after the handler has consumed its handle;
    // without it, reading refCount below would touch a freed record.
    StringRecord_AddRef(left);
    StringRecord_AddRef(right);
    // The stack grows downwards, so sp moves before the store. A raw string item is a 4-byte
    // handle, not a pointer.
    s.sp -= 4;
    VM_Store<uint32_t>(s.sp, StringHandle_New(left));
    s.sp -= 4;
    VM_Store<uint32_t>(s.sp, StringHandle_New(right));
    s.Run(DoAdd, Word(ob::kAdd, vm::kTypeString, vm::kTypeString));
    // A count of 1 is the test's own reference. A 2 would mean the handler leaked the operand's
    // reference.
    EXPECT_EQ(left->refCount, 1);
    EXPECT_EQ(right->refCount, 1);
    s.CheckResult({4, VALUE_STRING, 0, "abcd"});
    // Gives back the references taken above, now that the counts have been read.
    ReleaseStringRecord(left);
    ReleaseStringRecord(right);
}

// Mend: the repetition size is counted in 64 bits; a product past what a
// record can hold is an error instead of a short buffer.
TEST(ArithTyped, HugeRepetitionIsAnErrorNotAnOverflow)
{
    // The sizes are chosen to break 32-bit arithmetic: 0x40000000 * 4 is 2^32, which truncates to
    // 0, and 2147483647 * 2 is 4294967294, which reads as -2 in an int32. The two lines cover the
    // variable and the raw string paths.
    CheckBinaryError(DoMul, ob::kMul, VInt(0x40000000), VStr("abcd"), "DoMul :: string repetition too large");
    CheckBinaryError(DoMul, ob::kMul, I(2147483647), S("ab"), "DoMul :: string repetition too large");
}

// With suppression on, a failed operand does not throw. The handler returns normally, so the
// failure shows only in the flags and in the slot it leaves.
TEST(ArithTyped, SuppressedErrorsLeaveAnEmptySlotAndEndTheRun)
{
    TypedStack s;
    ErrorsSuppressed = true;
    SuppressedErrorRaised = false;
    s.Push(D(1));
    s.Push(VStr("abc"));
    // Word takes the types top first: the string variable is on top and the double lies below it.
    s.Run(DoSub, Word(ob::kSub, vm::kTypeVariable, vm::kTypeDouble));
    EXPECT_TRUE(SuppressedErrorRaised);
    EXPECT_TRUE(s.ctx.endRequested);
    // The slot keeps the 16 bytes that a variable operand calls for, so the stack height is the
    // same as after a successful sub.
    s.CheckResult({16, VALUE_UNDEFINED, 0});
}

// Neg mostly keeps the operand's kind and size. The exceptions are a raw bool, which becomes an
// int32, and strings, which become 16-byte reals. A bool variable stays a bool yet holds -1, and
// the lowest int32 wraps back to itself.
TEST(ArithNeg, TypedForms)
{
    struct Case {
        Item operand;
        Expect expect;
    } cases[] = {
        {D(2.5), {8, VALUE_REAL, -2.5}},
        {I(-2147483647 - 1), {4, VALUE_INT32, -2147483648.0}},
        {B(1), {4, VALUE_INT32, -1}},
        {L(7), {8, VALUE_INT64, -7}},
        {F(1.5f), {4, VALUE_REAL, -1.5}},
        {VReal(3), {16, VALUE_REAL, -3}},
        {VBool(true), {16, VALUE_BOOL, -1.0}},
        {VInt(4), {16, VALUE_INT32, -4}},
        {VLong(-9), {16, VALUE_INT64, 9}},
        {VStr("2.5"), {16, VALUE_REAL, -2.5}},
        {S("5"), {16, VALUE_REAL, -5}},  // 4-byte item becomes a 16-byte real
    };
    for (const Case& c : cases) {
        TypedStack s;
        s.Push(c.operand);
        s.Run(DoNeg, Word(ob::kNeg, c.operand.type, 0));
        s.CheckResult(c.expect);
    }
}

// Negation must flip the sign bit and nothing else: 0x7FF8000000000123 becomes 0xFFF8000000000123.
// The bits are compared because a NaN never equals itself.
TEST(ArithNeg, NaNKeepsItsPayload)
{
    TypedStack s;
    const uint64_t bits = 0x7FF8000000000123ull;
    s.Push(D(std::bit_cast<double>(bits)));
    s.Run(DoNeg, Word(ob::kNeg, vm::kTypeDouble, 0));
    EXPECT_EQ(VM_Load<uint64_t>(s.sp), bits | 0x8000000000000000ull);
}

// Neg has a single operand, so variable errors carry side number 1. A null has no message of its
// own and counts as malformed.
TEST(ArithNeg, OperandErrors)
{
    const std::pair<Item, const char*> cases[] = {
        {V(VALUE_PTR), "DoNeg :1: illegal pointer use"},
        {V(VALUE_UNDEFINED), "DoNeg :1: undefined value"},
        {V(VALUE_ARRAY), "DoNeg :1: illegal array use"},
        {V(VALUE_NULL), "DoNeg :1: Malformed variable"},
        {S("x"), "unable to convert string \"x\" to float"},
    };
    for (const auto& [item, text] : cases) {
        TypedStack s;
        s.Push(item);
        try {
            s.Run(DoNeg, Word(ob::kNeg, item.type, 0));
            // ADD_FAILURE records the miss and lets the loop go on to the remaining rows.
            ADD_FAILURE() << text;
        } catch (const QvZSLException& e) {
            EXPECT_EQ(vmtest::ErrorText(e), text);
        }
        // Checked while the stack object still exists, so a string operand's handle must already
        // have been released on the error path, as for "x".
        EXPECT_EQ(StringHandle_LiveCount(), 0);
    }
}

// ---- object-model forms ------------------------------------------------------

TEST(ArithObjectModel, AddConcatenatesWhenEitherIsAString)
{
    // The last argument picks the instruction's form, 1 here. The real 1 is turned into text
    // first, so the result is "12" and not 3.
    CheckBinary(DoAdd, ob::kAdd, VReal(1), VStr("2"), {16, VALUE_STRING, 0, "12"}, 1);
    CheckBinary(DoAdd, ob::kAdd, VReal(1), VBool(true), {16, VALUE_REAL, 2}, 1);
    CheckBinary(DoAdd, ob::kAdd, I(3), D(0.5), {16, VALUE_REAL, 3.5}, 1);  // raw items become reals
    // Form 2 reads both strings as numbers, 4 + 5 = 9, where form 1 would join them.
    CheckBinary(DoAdd, ob::kAdd, VStr("4"), VStr("5"), {16, VALUE_REAL, 9}, 2);  // numeric form
}

// In these forms strings are operands for arithmetic: mul gives 3 * 4 = 12 instead of repeating
// the text.
TEST(ArithObjectModel, SubMulAndUnaryForms)
{
    CheckBinary(DoSub, ob::kSub, VStr("10"), VReal(4), {16, VALUE_REAL, 6}, 1);
    CheckBinary(DoMul, ob::kMul, VStr("3"), I(4), {16, VALUE_REAL, 12}, 1);
    {
        TypedStack s;
        s.Push(V(VALUE_UNDEFINED));
        s.Run(DoNeg, Word(ob::kNeg, vm::kTypeVariable, 0, 1));
        ASSERT_EQ(s.Height(), 16);
        // Undefined becomes one particular NaN, so its exact bits are checked before the general
        // NaN comparison.
        EXPECT_EQ(VM_Load<uint64_t>(s.sp), kUndefinedNaNBits);
        s.CheckResult({16, VALUE_REAL, NAN});
    }
    {
        TypedStack s;
        s.Push(VStr("12"));
        // Form 2 of neg converts to a number without changing the sign: "12" gives 12, not -12.
        s.Run(DoNeg, Word(ob::kNeg, vm::kTypeVariable, 0, 2));
        s.CheckResult({16, VALUE_REAL, 12});
    }
    {
        TypedStack s;  // a 4-byte operand grows into a 16-byte result
        s.Push(I(3));
        s.Run(DoNeg, Word(ob::kNeg, vm::kTypeInt32, 0, 1));
        s.CheckResult({16, VALUE_REAL, -3});
    }
}

// The message tells which operand was unset, and for add its wording also depends on the form.
TEST(ArithObjectModel, UnsetOperandsRaiseReferenceErrors)
{
    const struct {
        VMHandler handler;
        uint8_t op, form;
        bool leftUnset;
        const char* text;
    } cases[] = {
        {DoAdd, ob::kAdd, 1, true, "could not find variable before '+' operator"},
        {DoAdd, ob::kAdd, 1, false, "could not find variable after '+' operator"},
        {DoAdd, ob::kAdd, 2, true, "could not find variable before '+'"},
        {DoSub, ob::kSub, 1, false, "could not find variable after '-'"},
        {DoMul, ob::kMul, 1, true, "could not find lhs variable on multiply"},
    };
    for (const auto& c : cases) {
        TypedStack s;
        // The operand that is set is a string variable, so each row also shows that its handle is
        // released when the other side raises.
        s.Push(c.leftUnset ? V(VALUE_UNSET) : VStr("a"));
        s.Push(c.leftUnset ? VStr("b") : V(VALUE_UNSET));
        try {
            s.Run(c.handler, Word(c.op, vm::kTypeVariable, vm::kTypeVariable, c.form));
            ADD_FAILURE() << c.text;
        } catch (const QvZSLException& e) {
            EXPECT_EQ(ThrownMessage(e), c.text);
        }
        EXPECT_EQ(StringHandle_LiveCount(), 0);
    }
}

// ---- programs under every loop ---------------------------------------------------

class ArithProgram : public vmtest::LoopTest {};

TEST_P(ArithProgram, IntArithmeticLeavesA4ByteSlot)
{
    // conv.i.v reads exactly 4 bytes: a wrong slot size would misread the result.
    CCode* code = h.Code("push.i 2\npush.i 3\nadd.i.i\npush.i 4\nmul.i.i\nconv.i.v\nret.v\n");
    // (2 + 3) * 4 = 20. conv.i.v turns the int32 item into a value of real kind, hence the check
    // for VALUE_REAL.
    RValue r = h.Run(code);
    EXPECT_EQ(r.Kind(), VALUE_REAL);
    EXPECT_EQ(r.real, 20.0);
}

TEST_P(ArithProgram, MixedDoubleAndStringArithmetic)
{
    CCode* code = h.Code(R"(
        push.d 1.5
        push.s "2.7"
        add.s.d
        push.s "0.5"
        sub.s.d
        push.i 2
        mul.i.d
        conv.d.v
        ret.v
    )");
    // add.s.d takes "2.7" as 2, but sub.s.d reads "0.5" as a real. Had add kept the fraction, the
    // result would be 7.4.
    RValue r = h.Run(code);
    EXPECT_EQ(r.real, 6.0);  // (1.5 + 2 - 0.5) * 2
    EXPECT_EQ(StringHandle_LiveCount(), 0);
}

TEST_P(ArithProgram, ConcatenationAndErrorsReleaseTheirStrings)
{
    CCode* code = h.Code("push.s \"ab\"\npush.s \"cd\"\nadd.s.s\nconv.s.v\nret.v\n");
    RValue r = h.Run(code);
    ASSERT_EQ(r.Kind(), VALUE_STRING);
    EXPECT_STREQ(r.str->text, "abcd");
    // The returned string belongs to the caller, so it is released here, after its text has been
    // read.
    ReleaseValue(&r);
    // The types are written top first: the int32 is on top and the string below, the order that
    // add refuses.
    CCode* bad = h.Code("push.s \"ab\"\npush.i 1\nadd.i.s\nret.v\n");
    try {
        h.Run(bad);
        FAIL();
    } catch (const QvZSLException& e) {
        EXPECT_EQ(vmtest::ErrorText(e), "DoAdd :: Execution Error");
    }
    // Covers both runs; in the failing one "ab" was still on the stack when the error was raised.
    EXPECT_EQ(StringHandle_LiveCount(), 0);
}

// Every typed pair the loops compute in place (two reals: typed doubles and
// int32 items, or real values), for add, sub and mul: the same result and
// kind as the handler's.
TEST_P(ArithProgram, RealPairsOfEveryTypeCombination)
{
    struct Case {
        const char* pushes;  // the left operand, then the right
        const char* types;   // the instruction's types, top first
        double left, right;
        bool valueResult;    // the result is a value (else a double item)
    };
    // An int32 pair is left out because its result is an int32 item, which the conv.d.v ending
    // below could not read.
    const Case cases[] = {
        {"push.d 7.5\npush.d 2\n", "d.d", 7.5, 2, false},
        {"push.d 7.5\npush.i 2\n", "i.d", 7.5, 2, false},
        {"push.i 7\npush.d 2.5\n", "d.i", 7, 2.5, false},
        {"push.d 7.5\nconv.d.v\npush.d 2\nconv.d.v\n", "v.v", 7.5, 2, true},
        {"push.d 7.5\nconv.d.v\npush.i 2\n", "i.v", 7.5, 2, true},
        {"push.i 7\npush.d 2.5\nconv.d.v\n", "v.i", 7, 2.5, true},
        {"push.d 7.5\nconv.d.v\npush.d 2\n", "d.v", 7.5, 2, true},
        {"push.d 7.5\npush.d 2\nconv.d.v\n", "v.d", 7.5, 2, true},
    };
    struct Op {
        const char* name;
        double (*apply)(double, double);
    };
    // Sub is the operation that exposes swapped operands: 7.5 - 2 is 5.5, the reverse -5.5.
    const Op ops[] = {{"add", [](double l, double r) { return l + r; }},
                      {"sub", [](double l, double r) { return l - r; }},
                      {"mul", [](double l, double r) { return l * r; }}};
    for (const Case& k : cases) {
        for (const Op& op : ops) {
            std::string source = std::string(k.pushes) + op.name + "." + k.types + "\n";
            // ret.v needs a 16-byte value, so a double item is converted first, while a value
            // result is returned as it is.
            source += k.valueResult ? "ret.v\n" : "conv.d.v\nret.v\n";
            const RValue r = h.Run(h.Code(source));
            EXPECT_EQ(r.Kind(), VALUE_REAL) << source;
            // Exact comparison works because these operands and results are all representable in
            // binary without rounding.
            EXPECT_EQ(r.real, op.apply(k.left, k.right)) << source;
        }
    }
}

// A constant pushed right before the arithmetic of it and the value below is
// taken together with it in the pre-decoded loops: every value below gives
// what the two steps give one by one (the decoding loop's result), and the
// arithmetic's own entry still serves code that jumps to it.
TEST_P(ArithProgram, ConstantThenArithmeticGivesWhatTheStepsGive)
{
    // Real, int32 and bool sources sit beside a string and an undefined, so values that are not
    // plain reals are tried as the lower operand too.
    const char* values[] = {"push.d 7.5\nconv.d.v", "push.i 7\nconv.i.v", "push.b 1\nconv.b.v",
                            "push.s \"3\"\nconv.s.v", "call.i mk_undefined, 0"};
    RegisterBuiltinFunction("mk_undefined", [](RValue& result, CInstance*, CInstance*, int32_t, RValue*) {
        result = RValue{};
        result.kind = VALUE_UNDEFINED;
    }, 0, 0);
    // Runs the source under the given loop and sums up the outcome as text: the kind, plus the
    // number if it is real, or "raised" for a thrown error. Error messages and the contents of
    // other kinds are not compared.
    const auto outcome = [&](const std::string& source, VMLoopKind loop) {
        // VMLoop is global, so it is put back after the run. The catch below sits before the
        // restore, so a script error does not skip it.
        const VMLoopKind saved = VMLoop;
        VMLoop = loop;
        std::string text;
        try {
            const RValue r = h.Run(h.Code(source));
            text = std::to_string(r.Kind()) + ":" + (r.Kind() == VALUE_REAL ? std::to_string(r.real) : "");
        } catch (const QvZSLException&) {
            text = "raised";
        }
        VMLoop = saved;
        return text;
    };
    for (const char* value : values) {
        for (const char* op : {"add", "sub", "mul"}) {
            const std::string source = std::string(value) + "\npush.i 2\n" + op + ".i.v\nret.v\n";
            EXPECT_EQ(outcome(source, GetParam()), outcome(source, VMLoopKind::Decode)) << source;
        }
    }
    // The sub reached both after its constant and by a jump with one of its own.
    const std::string shared = R"(
        push.i ARG
        push.i 0
        set.i.i eq
        bt direct
        push.d 10
        conv.d.v
        push.i 2
    apply:
        sub.i.v
        ret.v
    direct:
        push.d 100
        conv.d.v
        push.i 30
        b apply
    )";
    // Argument 0 makes the eq test true and jumps: 100 - 30 = 70. Argument 1 falls through: 10 - 2
    // = 8. If the jump landed on a combined step holding the constant 2, the first result would be
    // 98.
    for (const auto& [arg, expected] : {std::pair{"0", 70.0}, std::pair{"1", 8.0}}) {
        EXPECT_EQ(vmtest::RunWithArg(h, shared, arg).real, expected) << "push.i " << arg;
    }
}

// Runs each ArithProgram test once per loop; fixed expected values therefore also hold the three
// loops to the same results.
INSTANTIATE_TEST_SUITE_P(Loops, ArithProgram,
                         ::testing::Values(VMLoopKind::Threaded, VMLoopKind::Switch, VMLoopKind::Decode),
                         vmtest::LoopName);

}  // namespace
