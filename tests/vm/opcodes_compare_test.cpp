// The comparison opcode's typed kinds: differences against the math epsilon,
// the NaN and infinity rules, strings by bytes, the mixed pairs, undefined,
// arrays and malformed variables; and that every popped string is released.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/array_ref.h"
#include "core/gc_generations.h"
#include "core/object_table.h"
#include "core/test_instance.h"
#include "vm/array_access.h"
#include "vm/builtins_math.h"
#include "support/vm_harness.h"
#include "support/raised_message.h"

using vmtest::ErrorText;

namespace {

// One array serves every mk_array call, so comparing two results compares an array with itself.
// The fixture creates it anew for each test.
RValue g_array{};

// The payload is written as a full 64-bit integer, so no part of the value is left unset. The
// pointer builtin needs this width for an address above 32 bits.
RValue Make(uint32_t kind, int64_t payload = 0)
{
    RValue v{};
    v.i64 = payload;
    v.kind = kind;
    return v;
}

// Make has already zeroed the payload and set the kind, so just the real has to be written over
// it.
RValue MakeReal(double d)
{
    RValue v = Make(VALUE_REAL);
    v.real = d;
    return v;
}

void MakeUndefined(RValue& r, CInstance*, CInstance*, int32_t, RValue*) { r = Make(VALUE_UNDEFINED); }
void MakeNaN(RValue& r, CInstance*, CInstance*, int32_t, RValue*) { r = MakeReal(std::nan("")); }
void MakeInfinity(RValue& r, CInstance*, CInstance*, int32_t, RValue*)
{
    r = MakeReal(std::numeric_limits<double>::infinity());
}
void MakeNull(RValue& r, CInstance*, CInstance*, int32_t, RValue*) { r = Make(VALUE_NULL); }
// The kind says string but the payload is zero, so there is no text behind it. The comparison has
// to cope with this without reading through the pointer.
void MakeNullString(RValue& r, CInstance*, CInstance*, int32_t, RValue*) { r = Make(VALUE_STRING); }
// CopyValue gives the result a count of its own. The comparison must release it after popping,
// which the reference count check in the array test confirms.
void MakeArray(RValue& r, CInstance*, CInstance*, int32_t, RValue*) { CopyValue(&r, &g_array); }
// The low 32 bits are 1 and the high part is 7. A comparison that looked at the low half alone
// would call this pointer equal to the int 1.
void MakePointer(RValue& r, CInstance*, CInstance*, int32_t, RValue*) { r = Make(VALUE_PTR, 0x700000001); }
// A bool variable keeps its truth as a real payload, 1.0 here, and just the kind marks it as a
// bool.
void MakeBool(RValue& r, CInstance*, CInstance*, int32_t, RValue*)
{
    r = MakeReal(1.0);
    r.kind = VALUE_BOOL;
}

class CompareTest : public vmtest::LoopTest {
protected:
    void SetUp() override
    {
        vmtest::LoopTest::SetUp();
        ObjectTable_Reset();
        GC_ResetBarrierState();
        RegisterBuiltinFunction("mk_undef", MakeUndefined, 0, 0);
        RegisterBuiltinFunction("mk_nan", MakeNaN, 0, 0);
        RegisterBuiltinFunction("mk_inf", MakeInfinity, 0, 0);
        RegisterBuiltinFunction("mk_null", MakeNull, 0, 0);
        RegisterBuiltinFunction("mk_nullstr", MakeNullString, 0, 0);
        RegisterBuiltinFunction("mk_array", MakeArray, 0, 0);
        RegisterBuiltinFunction("mk_ptr", MakePointer, 0, 0);
        RegisterBuiltinFunction("mk_bool", MakeBool, 0, 0);
        g_array = Make(VALUE_ARRAY);
        // The array is created after the object table reset, so that it belongs to the state this
        // test runs with and not to the one being discarded.
        g_array.arr = NewArrayObject();
        liveHandles_ = StringHandle_LiveCount();
        // MathEpsilon is a global that one test overwrites, and TearDown puts this value back so
        // that the other tests keep their tolerance.
        savedEpsilon_ = MathEpsilon;
    }
    void TearDown() override
    {
        // Counted before anything is destroyed, since the cleanup itself could release strings and
        // make the numbers agree by accident.
        EXPECT_EQ(StringHandle_LiveCount(), liveHandles_);  // every popped string item was released
        MathEpsilon = savedEpsilon_;
        ReleaseValue(&g_array);
        // Releasing gave up the fixture's count, and the global is set to undefined so that it
        // holds no pointer to a destroyed array between tests.
        g_array = Make(VALUE_UNDEFINED);
        DestroyAllRegisteredObjects();
        QvObjectBase::PurgeFreePools();
        ObjectTable_Reset();
        GC_ResetBarrierState();
        vmtest::LoopTest::TearDown();
    }

    // Pushes left, then right, compares with `set.<right>.<left> kind` and
    // returns the bool item as 0 or 1.
    int Compare(const std::string& left, const std::string& right, const std::string& types, const std::string& kind)
    {
        RValue r = h.Run(h.Code(left + "\n" + right + "\nset." + types + " " + kind + "\nconv.b.v\nret.v\n"));
        EXPECT_EQ(r.Kind(), VALUE_BOOL);
        return r.real != 0 ? 1 : 0;
    }

    // Compare's result is ignored, as just the raised text matters. When nothing is raised the
    // caller gets "<no error>", which cannot be mistaken for a message.
    std::string CompareError(const std::string& left, const std::string& right, const std::string& types,
                             const std::string& kind)
    {
        return testsupport::RaisedMessage([&] { Compare(left, right, types, kind); }, "<no error>");
    }

    int32_t liveHandles_ = 0;
    double savedEpsilon_ = 0;
};

// The kind is text because it goes straight into the assembler line, where it may be a name such
// as "eq" or a number such as "7".
struct CompareOpCase {
    const char* left;
    const char* right;
    const char* types;  // right type, then left type
    const char* kind;
    int expected;
};

// The left operand minus the right decides each kind, and a difference within the epsilon counts
// as 0. 1.000005 against 1 differs by 0.000005 and is equal; 1.00002 differs by 0.00002 and is
// not. Within that distance lt and gt fail while le and ge hold.
TEST_P(CompareTest, TypedKindsFollowTheDifferenceRules)
{
    // With a bool item the tolerance widens to anything below 1, so 1.5 equals true and 0 is not
    // less than 0.9. Integers with int64 must keep exact order at the limits: 9223372036854775807
    // minus -1 does not fit in 64 bits, yet gt must hold. Pairs without a common rule, such as a
    // bool with an int64, give eq 0 and ne 1 instead of an error.
    const CompareOpCase cases[] = {
        // Reals within the epsilon are equal.
        {"push.d 0.30000000000000004", "push.d 0.3", "d.d", "eq", 1},
        {"push.d 1.000005", "push.d 1", "d.d", "eq", 1},
        {"push.d 1.00002", "push.d 1", "d.d", "eq", 0},
        {"push.d 1", "push.d 1.000005", "d.d", "lt", 0},
        {"push.d 1", "push.d 1.00002", "d.d", "lt", 1},
        {"push.d 1", "push.d 1.000005", "d.d", "le", 1},
        {"push.d 2", "push.d 1", "d.d", "ge", 1},
        {"push.d 2", "push.d 1", "d.d", "gt", 1},
        {"push.d 2", "push.d 1", "d.d", "ne", 1},
        // NaN: two NaNs are unequal and compare as greater; one NaN fails every kind.
        {"push.d nan", "push.d nan", "d.d", "eq", 0},
        {"push.d nan", "push.d nan", "d.d", "ne", 1},
        {"push.d nan", "push.d nan", "d.d", "gt", 1},
        {"push.d nan", "push.d 1", "d.d", "ne", 0},
        {"push.d 1", "push.d nan", "d.d", "lt", 0},
        {"call.i mk_nan, 0", "push.i 1", "i.v", "ne", 0},
        {"push.d inf", "call.i mk_inf, 0", "v.d", "eq", 1},
        {"push.d -inf", "push.d inf", "d.d", "lt", 1},
        // int32 and variables on the short path.
        {"push.i 3", "push.i 4", "i.i", "lt", 1},
        {"push.i 4", "push.i 4", "i.i", "eq", 1},
        {"push.i 5", "push.d 5.000001", "d.i", "eq", 1},
        {"push.i 1\nconv.i.v", "push.i 2", "i.v", "lt", 1},
        {"push.i 2\nconv.i.v", "push.i 2", "i.v", "le", 1},
        // A real variable against an int32 (the usual `x < 2`): every kind, the
        // epsilon, infinities and NaN; bool, int32 and string variables too.
        {"push.d 2.000005\nconv.d.v", "push.i 2", "i.v", "eq", 1},
        {"push.d 2.00002\nconv.d.v", "push.i 2", "i.v", "eq", 0},
        {"push.d 1.999995\nconv.d.v", "push.i 2", "i.v", "lt", 0},
        {"push.d 1.99998\nconv.d.v", "push.i 2", "i.v", "lt", 1},
        {"push.d 2.000005\nconv.d.v", "push.i 2", "i.v", "le", 1},
        {"push.d 3\nconv.d.v", "push.i 2", "i.v", "ne", 1},
        {"push.d 1.999995\nconv.d.v", "push.i 2", "i.v", "ge", 1},
        {"push.d 2.000005\nconv.d.v", "push.i 2", "i.v", "gt", 0},
        {"push.d -3\nconv.d.v", "push.i -4", "i.v", "gt", 1},
        {"call.i mk_inf, 0", "push.i 2147483647", "i.v", "gt", 1},
        {"call.i mk_nan, 0", "push.i 1", "i.v", "eq", 0},
        {"call.i mk_nan, 0", "push.i 1", "i.v", "lt", 0},
        {"call.i mk_bool, 0", "push.i 1", "i.v", "eq", 1},
        {"push.s \"3\"\nconv.s.v", "push.i 3", "i.v", "eq", 1},
        {"push.d 2.5\nconv.d.v", "push.d 2.5\nconv.d.v", "v.v", "eq", 1},
        {"push.i 3", "push.d 2\nconv.d.v", "v.i", "gt", 1},
        {"push.d 3\nconv.d.v", "push.d 2", "d.v", "ge", 1},
        {"push.d 3\nconv.d.v", "call.i mk_nan, 0", "v.v", "ne", 0},
        // Bool items: differences of less than 1 count as 0.
        {"push.d 0.4", "push.b 0", "b.d", "eq", 1},
        {"push.d 1.5", "push.b 1", "b.d", "eq", 1},
        {"push.b 0", "push.d 0.9", "d.b", "lt", 0},
        {"push.b 1", "push.i 1", "i.b", "eq", 1},
        {"call.i mk_bool, 0", "push.d 1", "d.v", "eq", 1},  // a bool variable is a real
        // int64 against integers, exactly.
        {"push.l 4294967296", "push.i 0", "i.l", "gt", 1},
        {"push.l 9223372036854775807", "push.i -1", "i.l", "gt", 1},
        {"push.l -9223372036854775807", "push.l 9223372036854775807", "l.l", "lt", 1},
        {"push.l 3", "push.d 3", "d.l", "eq", 1},
        {"push.b 1", "push.l 1", "l.b", "eq", 0},  // bool with int64 is unequal
        {"push.b 1", "push.l 1", "l.b", "ne", 1},
        // Floats compare only with strings.
        {"push.f 1", "push.d 1", "d.f", "eq", 0},
        {"push.f 1.5", "push.s \"1.5\"", "s.f", "eq", 1},
    };
    for (const CompareOpCase& k : cases) {
        SCOPED_TRACE(std::string(k.left) + " | " + k.right + " | set." + k.types + " " + k.kind);
        // The same rows run in each loop kind, so a short path in one loop that disagrees with the
        // general comparison fails here.
        EXPECT_EQ(Compare(k.left, k.right, k.types, k.kind), k.expected);
    }
}

// A number and a string are compared by reading the string as a number. If it cannot be read, eq
// gives 0 and ne gives 1, because unequal is a sound answer; an order has no answer, so the
// ordering kinds raise, as the checks after the loop show.
TEST_P(CompareTest, StringsCompareByBytesAndAgainstNumbersByReading)
{
    // The two-byte UTF-8 row starts with 0xC3, which is 195 as an unsigned byte and so sorts after
    // "z" at 122. Read as signed chars it would be -61 and the result would flip. A prefix sorts
    // before the longer text, so "ab" is less than "abc".
    const CompareOpCase cases[] = {
        {"push.i 5", "push.s \"5\"", "s.i", "eq", 1},
        {"push.s \"5\"", "push.i 5", "i.s", "eq", 1},
        {"push.i 5", "push.s \"abc\"", "s.i", "eq", 0},
        {"push.i 5", "push.s \"abc\"", "s.i", "ne", 1},
        {"push.d 12", "push.s \"12\"", "s.d", "eq", 1},
        {"push.s \"12\"", "push.d 11", "d.s", "gt", 1},
        {"push.s \"inf\"", "push.d inf", "d.s", "eq", 1},
        {"push.l 7", "push.s \"7\"", "s.l", "eq", 1},
        {"push.b 1", "push.s \"true\"", "s.b", "eq", 1},
        {"push.s \"abc\"", "push.s \"abd\"", "s.s", "lt", 1},
        {"push.s \"abd\"", "push.s \"abc\"", "s.s", "gt", 1},
        {"push.s \"ab\"", "push.s \"abc\"", "s.s", "lt", 1},
        {"push.s \"abc\"", "push.s \"abc\"", "s.s", "eq", 1},
        {"push.s \"\xC3\xA9\"", "push.s \"z\"", "s.s", "gt", 1},  // unsigned bytes
        {"push.s \"abc\"", "push.s \"abc\"\nconv.s.v", "v.s", "eq", 1},
        {"push.s \"12\"\nconv.s.v", "push.d 12", "d.v", "eq", 1},
        // A missing text reads as the empty text, on either side: the order
        // stays one order (never both a > b and b > a).
        {"call.i mk_nullstr, 0", "push.s \"\"", "s.v", "eq", 1},
        {"call.i mk_nullstr, 0\nconv.v.s", "push.s \"\"", "s.s", "eq", 1},
        {"call.i mk_nullstr, 0", "push.s \"a\"", "s.v", "lt", 1},
        {"call.i mk_nullstr, 0", "push.s \"a\"", "s.v", "gt", 0},
        {"push.s \"a\"", "call.i mk_nullstr, 0", "v.s", "gt", 1},
        {"push.s \"a\"", "call.i mk_nullstr, 0", "v.s", "lt", 0},
        {"push.s \"a\"", "call.i mk_ptr, 0", "v.s", "eq", 0},  // a string with a pointer is unequal
    };
    for (const CompareOpCase& k : cases) {
        SCOPED_TRACE(std::string(k.left) + " | " + k.right + " | set." + k.types + " " + k.kind);
        EXPECT_EQ(Compare(k.left, k.right, k.types, k.kind), k.expected);
    }
    // The type in the message follows the number's side: an int32 item asks for int64, a double
    // for float and a bool for bool.
    EXPECT_EQ(CompareError("push.i 5", "push.s \"abc\"", "s.i", "lt"), "unable to convert string \"abc\" to int64");
    EXPECT_EQ(CompareError("push.s \"x\"", "push.d 1", "d.s", "ge"), "unable to convert string \"x\" to float");
    EXPECT_EQ(CompareError("push.b 1", "push.s \"x\"", "s.b", "gt"), "unable to convert string \"x\" to bool");
}

// Undefined equals undefined and nothing else here, and its ordering against other kinds is false
// without an error. Arrays are equal by identity and have no order among themselves. Equality of
// an array with a number is simply false, but ordering the two raises.
TEST_P(CompareTest, UndefinedReferencesAndArrays)
{
    const CompareOpCase cases[] = {
        {"call.i mk_undef, 0", "call.i mk_undef, 0", "v.v", "eq", 1},
        {"call.i mk_undef, 0", "push.d 0", "d.v", "eq", 0},
        {"call.i mk_undef, 0", "push.d 0", "d.v", "ne", 1},
        {"call.i mk_undef, 0", "push.s \"\"", "s.v", "lt", 0},
        {"call.i mk_array, 0", "call.i mk_array, 0", "v.v", "eq", 1},
        {"call.i mk_array, 0", "call.i mk_array, 0", "v.v", "lt", 0},
        {"call.i mk_array, 0", "call.i mk_undef, 0", "v.v", "lt", 0},
        {"call.i mk_array, 0", "push.d 1", "d.v", "ne", 1},
        {"call.i mk_ptr, 0", "call.i mk_ptr, 0", "v.v", "eq", 1},
        // Identity is the whole address, not its low half.
        {"call.i mk_ptr, 0", "push.i 1", "i.v", "eq", 0},
    };
    // Read before the rows so that the final check covers them together with the refused
    // comparisons, where the array has to be released on the error path as well.
    const int32_t arrayCount = Array_GetRefCount(g_array.arr);
    for (const CompareOpCase& k : cases) {
        SCOPED_TRACE(std::string(k.left) + " | " + k.right + " | set." + k.types + " " + k.kind);
        EXPECT_EQ(Compare(k.left, k.right, k.types, k.kind), k.expected);
    }
    EXPECT_EQ(CompareError("call.i mk_array, 0", "push.d 1", "d.v", "lt"), "illegal array use");
    // A null variable is refused even for eq. The digit in the text tells the side: 2 is the left
    // operand, pushed first, and 1 is the right one.
    EXPECT_EQ(CompareError("call.i mk_null, 0", "push.d 1", "d.v", "eq"), "DoSet :2: Malformed variable");
    EXPECT_EQ(CompareError("push.d 1", "call.i mk_null, 0", "v.d", "eq"), "DoSet :1: Malformed variable");
    EXPECT_EQ(Array_GetRefCount(g_array.arr), arrayCount);  // compared and refused arrays were released
}

// A compare followed by bt or bf is taken together with the branch; the
// branch's own entry still serves code that jumps to it directly, and a
// variable that is not a real takes the general compare before the branch.
TEST_P(CompareTest, CompareThenBranchGoesTheSameWayAsEach)
{
    // A row adds the branch instruction to a comparison. The same comparison with bt and bf must
    // give opposite results, which the first four rows check for 1 < 2 and 2 < 2.
    struct BranchCase {
        const char* left;
        const char* right;
        const char* types;
        const char* kind;
        const char* branch;
        int expected;  // 1: the branch was taken
    };
    // The rows cover each way into the branch: a real variable with an int32, two int32 items, and
    // int32 or string variables that need the general comparison. A NaN with ne yields false, so
    // bt is not taken even there.
    const BranchCase cases[] = {
        {"push.d 1\nconv.d.v", "push.i 2", "i.v", "lt", "bf", 0},
        {"push.d 1\nconv.d.v", "push.i 2", "i.v", "lt", "bt", 1},
        {"push.d 2\nconv.d.v", "push.i 2", "i.v", "lt", "bf", 1},
        {"push.d 2\nconv.d.v", "push.i 2", "i.v", "lt", "bt", 0},
        {"push.d 2.000005\nconv.d.v", "push.i 2", "i.v", "eq", "bt", 1},
        {"call.i mk_nan, 0", "push.i 2", "i.v", "ne", "bt", 0},
        {"push.i 1\nconv.i.v", "push.i 2", "i.v", "lt", "bt", 1},
        {"push.s \"3\"\nconv.s.v", "push.i 3", "i.v", "eq", "bf", 0},
        {"push.i 3", "push.i 4", "i.i", "lt", "bt", 1},
        {"push.i 3", "push.i 4", "i.i", "ge", "bt", 0},
        {"push.i 4", "push.i 4", "i.i", "eq", "bf", 0},
        {"push.i -5", "push.i 4", "i.i", "gt", "bf", 1},
    };
    for (const BranchCase& k : cases) {
        SCOPED_TRACE(std::string(k.left) + " | " + k.right + " | set." + k.types + " " + k.kind + " | " + k.branch);
        // Falling through returns 0 and reaching the label returns 1, so the result tells which
        // way the branch went and not just what the comparison gave.
        RValue r = h.Run(h.Code(std::string(k.left) + "\n" + k.right + "\nset." + k.types + " " + k.kind + "\n" +
                                k.branch + " taken\npush.d 0\nconv.d.v\nret.v\ntaken:\npush.d 1\nconv.d.v\nret.v\n"));
        EXPECT_EQ(r.real, k.expected);
    }
    // The bf after a compare, also reached by a jump with its own bool.
    const std::string shared = R"(
        push.i ARG
        push.i 0
        set.i.i eq
        bt direct
        push.d 1.5
        conv.d.v
        push.i 2
        set.i.v lt
    check:
        bf taken
        push.d 0
        conv.d.v
        ret.v
    taken:
        push.d 1
        conv.d.v
        ret.v
    direct:
        push.i 0
        b check
    )";
    // With 0 the first test holds, so the code jumps to direct, pushes its own 0 and enters at
    // check: the bf is taken and 1 comes back. With 1 it falls through to 1.5 < 2, which is true,
    // so the bf is not taken and 0 comes back. Treating compare and branch as one must leave the
    // branch usable on its own.
    for (const auto& [arg, expected] : {std::pair{"0", 1.0}, std::pair{"1", 0.0}}) {
        EXPECT_EQ(vmtest::RunWithArg(h, shared, arg).real, expected) << "push.i " << arg;
    }
}

TEST_P(CompareTest, EpsilonChangesTakeEffectAtOnce)
{
    // 1.05 and 1 differ by 0.05, and 5 and 4 by 1, so neither pair is equal under the usual
    // epsilon. Both differences lie below the 1.5 set next, which turns the pairs equal and makes
    // 5 > 4 false.
    EXPECT_EQ(Compare("push.d 1.05", "push.d 1", "d.d", "eq"), 0);
    EXPECT_EQ(Compare("push.i 5", "push.i 4", "i.i", "eq"), 0);
    MathEpsilon = 1.5;
    EXPECT_EQ(Compare("push.d 1.05", "push.d 1", "d.d", "eq"), 1);
    EXPECT_EQ(Compare("push.i 5", "push.i 4", "i.i", "eq"), 1);  // the inline int32 case too
    EXPECT_EQ(Compare("push.i 5", "push.i 4", "i.i", "gt"), 0);
}

// The object-model kinds compare (opcodes_compare_objmodel_test covers them).
TEST_P(CompareTest, ObjectModelKindsCompare)
{
    // This SetUp does not install the object-model services, so the row shows that kind 7 orders
    // two plain numbers, 1 < 2, under the typed fixture as well.
    EXPECT_EQ(Compare("push.d 1", "push.d 2", "d.d", "7"), 1);
}

// Each TEST_P above runs once for every listed loop. A loop kind missing here would leave its
// comparison and branch paths untested by this fixture.
INSTANTIATE_TEST_SUITE_P(Loops, CompareTest,
                         ::testing::Values(VMLoopKind::Threaded, VMLoopKind::Switch, VMLoopKind::Decode),
                         vmtest::LoopName);

}  // namespace
