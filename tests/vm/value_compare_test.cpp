// RValue_DeepEquals as a table of kind pairs, the precision, and the two
// mended orders (exact integer comparison, NaN never equal).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/object_base.h"
#include "vm/value_compare.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"
#include "support/value_builders.h"

namespace {

using testvals::Real;
// The braces zero the value first, so whatever the 32-bit payload and the kind do not cover is
// zero instead of stack contents.
RValue I32(int32_t i) { RValue v{}; v.i32 = i; v.kind = VALUE_INT32; return v; }
RValue I64(int64_t i) { RValue v{}; v.i64 = i; v.kind = VALUE_INT64; return v; }
using testvals::Bool;
RValue Undef() { RValue v{}; v.kind = VALUE_UNDEFINED; return v; }
RValue Unset() { RValue v{}; v.kind = VALUE_UNSET; return v; }
// Ptr, Obj and Arr store the bare address. The tests pass addresses of plain ints, so this works
// only while the comparison looks at the address and never follows it, and these values must never
// be released.
RValue Ptr(void* p) { RValue v{}; v.ptr = p; v.kind = VALUE_PTR; return v; }
RValue Obj(void* p) { RValue v{}; v.ptr = p; v.kind = VALUE_OBJECT; return v; }
RValue Arr(void* p) { RValue v{}; v.ptr = p; v.kind = VALUE_ARRAY; return v; }
// The kind is stored raw, including high bits, so a row can add marks such as 0xC0000000 to
// VALUE_REAL. The payload stays zero, which makes Kind(VALUE_REAL) the number 0.
RValue Kind(uint32_t k) { RValue v{}; v.kind = k; return v; }

// Owns the string values a test makes.
struct Strings {
    std::vector<RValue> held;
    // The returned reference points into held and dies as soon as a later push_back reallocates.
    // Tests therefore reserve room for all their strings before the first call.
    const RValue& Make(const char* text) {
        RValue v{};
        v.kind = VALUE_UNDEFINED;
        NewStringRecord(&v, text);
        held.push_back(v);
        return held.back();
    }
    // Releases each record exactly once, so a value copied out of held must not be released by the
    // test or used after this object is gone.
    ~Strings() { for (RValue& v : held) ReleaseValue(&v); }
};

class ValueCompareTest : public ::testing::Test {
protected:
    // Precision and the error flags are globals. A precision of 0 left behind here would break the
    // next test that counts on the default.
    void TearDown() override {
        DsSetPrecision(kDefaultDsPrecision);
        ErrorsSuppressed = false;
        SuppressedErrorRaised = false;
    }
    // Reads DsPrecision at the moment of the call, so a DsSetPrecision takes effect from the next
    // comparison.
    static int32_t Cmp(const RValue& a, const RValue& b) { return RValue_DeepEquals(a, b, DsPrecision); }
};

TEST_F(ValueCompareTest, KindPairTable) {
    Strings s;
    // The table below makes 21 strings, so 32 places are enough to keep held from moving.
    s.held.reserve(32);
    int x = 0, y = 0;
    // The order of two locals on the stack is not fixed, so the lower address is picked at run
    // time. With &x and &y used directly, the ordered pointer rows would depend on the compiler.
    void* lo = &x < &y ? static_cast<void*>(&x) : static_cast<void*>(&y);
    void* hi = &x < &y ? static_cast<void*>(&y) : static_cast<void*>(&x);
    RValue nullText{};
    nullText.kind = VALUE_STRING;  // a string value without a record: no text

    // For numbers and texts, expected is -1, 0 or 1 for less, equal or greater. 1 also stands for
    // "different, with no order", and -2 for a number against undefined. Pointers and objects run
    // the other way: the lower address against the higher gives 1.
    struct Case { const char* what; RValue a; RValue b; int32_t expected; };
    // With the default precision of 1e-8, 0.1 + 0.2 misses 0.3 by about 5.6e-17 and is equal,
    // while 1.00000002 is 2e-8 away and is not. 16777217 is 2^24 + 1, which single precision
    // rounds to 16777216, so it equals that int32. A real against a string ignores the precision:
    // 10.000000001 is only 1e-9 from 10 and still gives 1.
    const Case cases[] = {
        {"real/real within precision", Real(0.1 + 0.2), Real(0.3), 0},
        {"real/real beyond precision", Real(1.0), Real(1.00000002), -1},
        {"bool/real", Bool(true), Real(1.0), 0},
        {"real/int32 in single precision", Real(16777217.0), I32(16777216), 0},
        {"int32/real", I32(3), Real(2.5), 1},
        {"real/int64", Real(5.0), I64(6), -1},
        {"int64/real", I64(6), Real(6.0), 0},
        {"string/real converts", s.Make("10"), Real(10), 0},
        {"real/string exact", Real(10.000000001), s.Make("10"), 1},
        {"string/real not a number", s.Make("abc"), Real(10), 1},
        {"real/string not a number", Real(10), s.Make("abc"), 1},
        {"string/string prefix", s.Make("apple"), s.Make("apples"), -1},
        {"string/string byte order", s.Make("B"), s.Make("a"), -1},
        {"string/string equal", s.Make("x"), s.Make("x"), 0},
        {"no text/empty text", nullText, s.Make(""), 0},
        {"no text/text", nullText, s.Make("a"), 1},
        {"text/no text", s.Make("a"), nullText, 1},
        {"string/int32", s.Make("7"), I32(9), -1},
        {"int32/string", I32(9), s.Make("7"), 1},
        {"string/int64", s.Make("42"), I64(42), 0},
        {"string/bool", s.Make("true"), Bool(true), 0},
        {"bool/string", Bool(false), s.Make("true"), -1},
        {"int32/int32", I32(2), I32(5), -1},
        {"int32/int64", I32(-1), I64(-1), 0},
        {"int32/bool", I32(1), Bool(true), 0},
        {"bool/int64", Bool(true), I64(0), 1},
        {"array/array same", Arr(&x), Arr(&x), 0},
        {"array/array other", Arr(&x), Arr(&y), 1},
        {"array/array both null", Arr(nullptr), Arr(nullptr), 1},
        {"array/undefined", Arr(&x), Undef(), 1},
        {"undefined/null array", Undef(), Arr(nullptr), 0},
        {"undefined/undefined", Undef(), Undef(), 0},
        {"pointer/pointer same", Ptr(&x), Ptr(&x), 0},
        {"pointer lower/higher", Ptr(lo), Ptr(hi), 1},
        {"object higher/lower", Obj(hi), Obj(lo), -1},
        {"array/real", Arr(&x), Real(1), 1},
        {"real/array", Real(1), Arr(&x), 1},
        {"undefined/real", Undef(), Real(0), -2},
        {"real/undefined", Real(0), Undef(), -2},
        {"int32/undefined", I32(0), Undef(), -2},
        {"string/undefined", s.Make("a"), Undef(), 1},
        {"pointer/real", Ptr(&x), Real(1), 1},
        {"real/pointer", Real(1), Ptr(&x), -1},
        {"real/vec3", Real(1), Kind(VALUE_VEC3), -1},
        {"null/null", Kind(VALUE_NULL), Kind(VALUE_NULL), 1},
        {"unset/string", Unset(), s.Make("a"), 1},
        {"string/unset", s.Make("a"), Unset(), 1},
        {"accessor/accessor", Kind(VALUE_ACCESSOR), Kind(VALUE_ACCESSOR), 1},
        {"nesting marks ignored", Kind(VALUE_REAL | 0xC0000000u), Real(0), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Cmp(c.a, c.b), c.expected) << c.what;
}

// Both operand orders are tried, since each side could be tested separately. Strings are left out
// because the table above expects a plain 1 for them, not an error.
TEST_F(ValueCompareTest, UnsetAgainstNumbersArraysAndObjectsRaises) {
    int x = 0;
    const RValue others[] = {Real(0), Arr(&x), Obj(&x), I32(0), I64(0), Bool(false), Unset()};
    for (const RValue& other : others) {
        EXPECT_THROW(Cmp(Unset(), other), QvZSLException) << other.kind;
        EXPECT_THROW(Cmp(other, Unset()), QvZSLException) << other.kind;
    }
    try {
        Cmp(Unset(), Real(1));
    } catch (const QvZSLException& e) {
        EXPECT_STREQ(e.Message(), "Cannot compare unset variables");
    }
    // With errors suppressed the raise returns and the comparison answers 0, the same as "equal".
    // Only SuppressedErrorRaised tells the two apart.
    ErrorsSuppressed = true;
    EXPECT_EQ(Cmp(Unset(), Real(1)), 0);
    EXPECT_TRUE(SuppressedErrorRaised);
}

TEST_F(ValueCompareTest, PrecisionIsStoredWithoutItsSign) {
    EXPECT_EQ(DsPrecision, 0.00000001);
    DsSetPrecision(-0.5);
    EXPECT_EQ(DsPrecision, 0.5);
    // The stored 0.5 covers the difference of 0.4 here but not the 0.6 in the next line. A
    // precision kept as -0.5 would make neither pair equal.
    EXPECT_EQ(Cmp(Real(1.0), Real(1.4)), 0);
    EXPECT_EQ(Cmp(Real(1.0), Real(1.6)), -1);
}

TEST_F(ValueCompareTest, InfinitiesAndNaN) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Infinity minus infinity is NaN, which lies within no precision, so this pair cannot be
    // judged by its difference alone.
    EXPECT_EQ(Cmp(Real(inf), Real(inf)), 0);
    EXPECT_EQ(Cmp(Real(-inf), Real(inf)), -1);
    EXPECT_EQ(Cmp(Real(nan), Real(5)), 1);
    EXPECT_EQ(Cmp(Real(5), Real(nan)), 1);
    // Fault guarded: with a zero precision a NaN difference must not read as equal.
    DsSetPrecision(0);
    EXPECT_EQ(Cmp(Real(nan), Real(5)), 1);
    // A difference of exactly zero must still count as equal when the precision itself is zero.
    EXPECT_EQ(Cmp(Real(5), Real(5)), 0);
}

// Fault guarded: a wrapping subtraction orders INT32_MIN above 1 and a parsed
// 2^32 equal to 0.
TEST_F(ValueCompareTest, IntegerPairsCompareExactValues) {
    Strings s;
    s.held.reserve(2);
    // In 32 bits, -2147483648 - 1 wraps to 2147483647, a positive difference. The next line is the
    // mirror case, where 2147483647 + 1 wraps to a negative one.
    EXPECT_EQ(Cmp(I32(INT32_MIN), I32(1)), -1);
    EXPECT_EQ(Cmp(I32(INT32_MAX), I32(-1)), 1);
    EXPECT_EQ(Cmp(I64(INT64_MIN), I64(1)), -1);
    // 4294967296 has 32 zero low bits, so cutting the parsed number to int32 would leave 0.
    EXPECT_EQ(Cmp(s.Make("4294967296"), I32(0)), 1);
    EXPECT_EQ(Cmp(I32(INT32_MIN), Bool(true)), -1);
}

TEST_F(ValueCompareTest, StringHelpers) {
    Strings s;
    s.held.reserve(1);
    const RValue& t = s.Make("abc");
    EXPECT_STREQ(RValue_GetStringPtr(t), "abc");
    // RValue_GetStringPtr answers null both for another kind and for a string without a record.
    // RValue_GetStringOrEmpty turns both into "", so its result can be used as text unchecked.
    EXPECT_EQ(RValue_GetStringPtr(Real(1)), nullptr);
    EXPECT_STREQ(RValue_GetStringOrEmpty(Real(1)), "");
    RValue noText{};
    noText.kind = VALUE_STRING;
    EXPECT_EQ(RValue_GetStringPtr(noText), nullptr);
    EXPECT_STREQ(RValue_GetStringOrEmpty(noText), "");
}

}  // namespace
