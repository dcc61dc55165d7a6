// div, rem and mod: quotients and remainders by type pair, divisor checks,
// MIN / -1, string operands, and the object-model forms.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "support/value_builders.h"
#include "typed_stack.h"
#include "vm/opcode_handlers.h"

using namespace optest;
namespace ob = vm::opbyte;

namespace {

// The left item is pushed first. An expectation lists the result's size in stack bytes, its kind
// and its value, the value being written as a double even for integer kinds.
struct DivCase {
    const char* name;
    VMHandler handler;
    uint8_t op;
    Item left, right;
    Expect expect;
};

using testvals::kInf;

TEST(Division, TypedResults)
{
    // Here rem yields the whole quotient and mod the remainder: -9 rem 2 is -4, and -7 mod 3 is
    // -1. In the row with the 32-bit quotient the divisor 2.7 is cut to 2 first, so 9 gives 4,
    // where dividing by 2.7 itself would give 3. A variable on the left makes the result a 16-byte
    // variable. The divisor 1e-10 is still accepted by mod, while 1e-11 is refused in the error
    // table further down.
    const DivCase cases[] = {
        {"div int32 truncates", DoDiv, ob::kDiv, I(7), I(2), {4, VALUE_INT32, 3}},
        {"div negative truncates toward zero", DoDiv, ob::kDiv, I(-7), I(2), {4, VALUE_INT32, -3}},
        {"div doubles by zero is inf", DoDiv, ob::kDiv, D(1), D(0), {8, VALUE_REAL, kInf}},
        {"div int32 by double", DoDiv, ob::kDiv, I(1), D(4), {8, VALUE_REAL, 0.25}},
        {"div int64", DoDiv, ob::kDiv, L(-9), I(2), {8, VALUE_INT64, -4}},
        {"div real variables", DoDiv, ob::kDiv, VReal(3), VReal(4), {16, VALUE_REAL, 0.75}},
        {"div int32 variables", DoDiv, ob::kDiv, VInt(9), I(2), {16, VALUE_INT32, 4}},
        {"div string sized as a double", DoDiv, ob::kDiv, I(9), S("2"), {8, VALUE_REAL, 4.5}},
        {"rem doubles", DoRem, ob::kRem, D(7.5), D(2), {8, VALUE_REAL, 3}},
        {"rem double by int64 is int64", DoRem, ob::kRem, D(7.9), L(2), {8, VALUE_INT64, 3}},
        {"rem int64 by int32 variable", DoRem, ob::kRem, VLong(9), VInt(2), {16, VALUE_INT64, 4}},
        {"rem int32", DoRem, ob::kRem, I(-9), I(2), {4, VALUE_INT32, -4}},
        {"rem int32 by double (32-bit quotient)", DoRem, ob::kRem, I(9), D(2.7), {8, VALUE_REAL, 4}},
        {"rem NaN divisor passes", DoRem, ob::kRem, D(8), D(NAN), {8, VALUE_REAL, 0}},
        {"mod doubles", DoMod, ob::kMod, D(5.5), D(2), {8, VALUE_REAL, 1.5}},
        {"mod keeps the sign of the left", DoMod, ob::kMod, D(-5.5), D(2), {8, VALUE_REAL, -1.5}},
        {"mod int32", DoMod, ob::kMod, I(-7), I(3), {4, VALUE_INT32, -1}},
        {"mod exactly 1e-10 passes", DoMod, ob::kMod, D(1), D(1e-10), {8, VALUE_REAL, std::fmod(1.0, 1e-10)}},
        {"mod by infinity gives the left", DoMod, ob::kMod, D(3), D(kInf), {8, VALUE_REAL, 3}},
        {"mod int64", DoMod, ob::kMod, L(-7), L(4), {8, VALUE_INT64, -3}},
        {"mod variable", DoMod, ob::kMod, VReal(7), I(4), {16, VALUE_REAL, 3}},
    };
    for (const DivCase& c : cases) {
        SCOPED_TRACE(c.name);
        CheckBinary(c.handler, c.op, c.left, c.right, c.expect);
    }
}

// The real rows of mod give the library remainder to the bit: whole numbers
// (answered by an integer remainder), the sign of a zero remainder, fractions,
// operands at and past 2^53, NaN and infinities.
TEST(Division, RealModMatchesTheLibraryRemainderToTheBit)
{
    // From here on a double no longer holds every whole number, which makes it the interesting
    // edge for a shortcut through integers.
    const double two53 = 9007199254740992.0;
    // The sign rows matter most: -1280 % 1280 is -0.0 in the library, while an integer remainder
    // gives a 0 without a sign.
    const double pairs[][2] = {
        {-1280, 1280}, {1281, 1280}, {1280, 1280}, {-1, 3},       {5, -3},          {-5, -3},
        {0, 5},        {-0.0, 5},    {-2560, -1280}, {5.5, 2},    {7, 2.5},         {two53 - 1, 3},
        {-(two53 - 1), 7}, {two53, 3}, {two53 * 4 + 8, 3}, {1e300, 7}, {7, 1e300}, {kInf, 3},
        {3, kInf},     {NAN, 3},     {3, NAN},     {-7, two53 - 1}, {123456789, 1e-10},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(testing::Message() << p[0] << " % " << p[1]);
        const double want = std::fmod(p[0], p[1]);
        for (int row = 0; row < 3; ++row) {
            TypedStack s;
            // Double by double, int32 by double and double by int32 where the
            // operand is a whole int32.
            const bool leftInt = row == 1 && std::fabs(p[0]) < 2e9 && p[0] == static_cast<int32_t>(p[0]);
            // The range test comes before the cast, because converting a double outside int32 is
            // undefined; NaN fails it too. A zero divisor is kept out, since an int32 zero raises
            // an error.
            const bool rightInt = row == 2 && std::fabs(p[1]) < 2e9 && p[1] == static_cast<int32_t>(p[1]) && p[1] != 0;
            // Without an int32 operand, rows 1 and 2 would only repeat row 0. For 5.5 % 2, row 1
            // is skipped and row 2 pushes the 2 as an int32.
            if (row > 0 && !leftInt && !rightInt) continue;
            if (leftInt && std::signbit(p[0]) && p[0] == 0) continue;  // an int32 has no -0
            const Item left = leftInt ? I(static_cast<int32_t>(p[0])) : D(p[0]);
            const Item right = rightInt ? I(static_cast<int32_t>(p[1])) : D(p[1]);
            s.Push(left);
            s.Push(right);
            // The opcode word takes the right operand's type before the left's, the reverse of the
            // push order.
            s.Run(DoMod, Word(ob::kMod, right.type, left.type));
            // Both operands are gone and one double remains, whichever of them was an int32.
            ASSERT_EQ(s.Height(), 8);
            const double got = VM_Load<double>(s.sp);
            // NaN has many bit patterns, so only its being NaN is checked. Other results are
            // compared as bits because 0.0 == -0.0 would hide a lost sign.
            if (std::isnan(want))
                EXPECT_TRUE(std::isnan(got)) << "row " << row;
            else
                EXPECT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(want)) << "row " << row << ": " << got;
        }
    }
}

// Mend: MIN / -1 is defined in every integer row: the quotient wraps to MIN,
// the remainder is 0.
TEST(Division, MinByMinusOneWrapsInsteadOfTrapping)
{
    const int32_t min32 = std::numeric_limits<int32_t>::min();
    const int64_t min64 = std::numeric_limits<int64_t>::min();
    // The true quotient of the 32-bit case is 2147483648, one more than an int32 can hold, so it
    // wraps back to the minimum. Both minimums are powers of two and therefore exact as doubles.
    // In the row by real, the divisor is a double but the quotient is still an int32 one, so it
    // wraps as well before it is stored as a real.
    const DivCase cases[] = {
        {"div 32", DoDiv, ob::kDiv, I(min32), I(-1), {4, VALUE_INT32, static_cast<double>(min32)}},
        {"div 64", DoDiv, ob::kDiv, L(min64), L(-1), {8, VALUE_INT64, static_cast<double>(min64)}},
        {"div 64 by int32", DoDiv, ob::kDiv, L(min64), I(-1), {8, VALUE_INT64, static_cast<double>(min64)}},
        {"rem 32", DoRem, ob::kRem, I(min32), I(-1), {4, VALUE_INT32, static_cast<double>(min32)}},
        {"rem 32 by real", DoRem, ob::kRem, I(min32), D(-1), {8, VALUE_REAL, static_cast<double>(min32)}},
        {"rem 64", DoRem, ob::kRem, L(min64), L(-1), {8, VALUE_INT64, static_cast<double>(min64)}},
        {"mod 32", DoMod, ob::kMod, I(min32), I(-1), {4, VALUE_INT32, 0}},
        {"mod 64", DoMod, ob::kMod, L(min64), I(-1), {8, VALUE_INT64, 0}},
    };
    for (const DivCase& c : cases) {
        SCOPED_TRACE(c.name);
        CheckBinary(c.handler, c.op, c.left, c.right, c.expect);
    }
}

TEST(Division, ZeroDivisorsAndOperandErrors)
{
    // The number in a message names the operand: 1 is the right one, on top of the stack, and 2
    // the left. 5 rem 0.5 counts as a division by zero because the divisor is cut to 0. A string
    // that cannot be read gives the conversion's own message, without the handler's name.
    const struct {
        VMHandler handler;
        uint8_t op;
        Item left, right;
        const char* text;
    } cases[] = {
        {DoDiv, ob::kDiv, I(7), I(0), "DoDiv :: Divide by zero"},
        {DoDiv, ob::kDiv, L(7), L(0), "DoDiv :: Divide by zero"},
        {DoDiv, ob::kDiv, VInt(7), VInt(0), "DoDiv :: Divide by zero"},
        {DoRem, ob::kRem, D(5), D(0.5), "DoRem :: Divide by zero"},
        {DoRem, ob::kRem, I(5), I(0), "DoRem :: Divide by zero"},
        {DoMod, ob::kMod, D(1), D(1e-11), "DoMod :: Divide by zero"},
        {DoMod, ob::kMod, I(7), I(0), "DoMod :: Divide by zero"},
        {DoMod, ob::kMod, D(7), I(0), "DoMod :: Divide by zero"},
        {DoDiv, ob::kDiv, B(1), D(1), "DoDiv :: Execution Error"},
        {DoRem, ob::kRem, F(1), D(1), "DoRem :: Execution Error"},
        {DoMod, ob::kMod, D(1), B(1), "DoMod :: Execution Error"},
        {DoDiv, ob::kDiv, D(1), V(VALUE_ARRAY), "DoDiv :1: illegal array use"},
        {DoRem, ob::kRem, V(VALUE_PTR), D(1), "DoRem :2: illegal pointer use"},
        {DoMod, ob::kMod, D(1), V(VALUE_UNDEFINED), "DoMod :1: undefined value"},
        {DoMod, ob::kMod, VStr("x"), D(1), "unable to convert string \"x\" to float"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CheckBinaryError(c.handler, c.op, c.left, c.right, c.text);
    }
}

TEST(Division, SuppressedZeroDivisorGivesZeroOfTheRowKind)
{
    TypedStack s;
    ErrorsSuppressed = true;
    s.Push(VInt(7));
    s.Push(I(0));
    // Suppressed, the handler returns and asks for the end of the run. The left operand is a
    // variable, so the result must be a 16-byte int32 variable and not a bare 4-byte zero;
    // otherwise the stack height would be wrong for what follows.
    s.Run(DoDiv, Word(ob::kDiv, vm::kTypeInt32, vm::kTypeVariable));
    EXPECT_TRUE(s.ctx.endRequested);
    s.CheckResult({16, VALUE_INT32, 0});
}

TEST(Division, ObjectModelForms)
{
    // The last argument 1 selects the object-model form, in which a zero divisor is no error: "1"
    // / 0 is infinity and 5 mod 0 is NaN. The remainder keeps the sign of the left operand, so -7
    // mod 3 is -1.
    CheckBinary(DoDiv, ob::kDiv, VStr("1"), I(0), {16, VALUE_REAL, kInf}, 1);
    CheckBinary(DoMod, ob::kMod, VReal(5), VReal(0), {16, VALUE_REAL, NAN}, 1);
    CheckBinary(DoMod, ob::kMod, VReal(-0.0), VReal(5), {16, VALUE_REAL, 0}, 1);
    CheckBinary(DoMod, ob::kMod, VReal(5), D(kInf), {16, VALUE_REAL, 5}, 1);
    CheckBinary(DoMod, ob::kMod, VReal(-7), VReal(3), {16, VALUE_REAL, -1}, 1);
    CheckBinary(DoRem, ob::kRem, I(7), I(2), {4, VALUE_INT32, 3}, 1);  // rem has only typed forms

    TypedStack s;  // -0 keeps its sign
    s.Push(VReal(-0.0));
    s.Push(VReal(5));
    s.Run(DoMod, Word(ob::kMod, vm::kTypeVariable, vm::kTypeVariable, 1));
    // 0 and -0 compare equal, so the sign is read straight from the slot, where the payload comes
    // first.
    EXPECT_TRUE(std::signbit(VM_Load<double>(s.sp)));
    s.CheckResult({16, VALUE_REAL, 0});
}

// Adds nothing to the loop fixture; the separate name gives these tests their own suite to
// instantiate.
class DivisionProgram : public vmtest::LoopTest {};

TEST_P(DivisionProgram, IntegerDivisionByZeroStopsTheRun)
{
    // The working program comes first, to show that the same instructions run through when the
    // divisor is not zero. 7 / 2 is cut to 3, and conv.i.v returns it as a real.
    CCode* ok = h.Code("push.i 7\npush.i 2\ndiv.i.i\nconv.i.v\nret.v\n");
    EXPECT_EQ(h.Run(ok).real, 3.0);
    CCode* bad = h.Code("push.i 7\npush.i 0\ndiv.i.i\nconv.i.v\nret.v\n");
    try {
        h.Run(bad);
        // Reached only if the run returned normally, which would mean the zero divisor went
        // unnoticed.
        FAIL();
    } catch (const QvZSLException& e) {
        EXPECT_EQ(vmtest::ErrorText(e), "DoDiv :: Divide by zero");
    }
}

// The handler tests above call the functions directly, so only this suite shows that each loop
// passes the error out to the caller.
INSTANTIATE_TEST_SUITE_P(Loops, DivisionProgram,
                         ::testing::Values(VMLoopKind::Threaded, VMLoopKind::Switch, VMLoopKind::Decode),
                         vmtest::LoopName);

}  // namespace
