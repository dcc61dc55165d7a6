#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/number_text.h"
#include "core/string_record.h"
#include "core/value.h"
#include "objmodel/primitive_conversions.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"
#include "support/value_builders.h"

namespace {

using testvals::Real;
using testvals::OfKind;

// A string value that releases its record when the test is done with it.
struct OwnedString {
    explicit OwnedString(const char* s)
    {
        value.kind = VALUE_UNDEFINED;
        CreateStringValue(&value, s);
    }
    ~OwnedString() { ReleaseValue(&value); }
    RValue value{};
};

RValue NumberOfText(const char* s, bool keepInt64 = false)
{
    OwnedString text(s);
    RValue out{};
    EXPECT_EQ(JS_ToNumber(&out, text.value, keepInt64), kConvertOk);
    return out;
}

TEST(JsToNumber, TextGrammar)
{
    struct Case {
        const char* text;
        double expected;  // NaN means NaN
    };
    const Case cases[] = {
        {" 0x1F ", 31},      {"0x", NAN},          {"1X5", NAN},         {"-Infinity", -INFINITY},
        {"Infinity", INFINITY}, {"+Infinity", INFINITY}, {"Infinityx", NAN}, {"\t\n", 0},
        {"", 0},             {"12abc", NAN},        {"  12.5  ", 12.5},   {"-12", -12},
        {".5", 0.5},         {".", NAN},            {"-", NAN},           {"abc", NAN},
        {"1e3", 1000},       {"\u2029" "7" "\u3000", 7}, {"0x7FFFFFFF", 2147483647.0},
    };
    for (const Case& c : cases) {
        RValue out = NumberOfText(c.text);
        ASSERT_EQ(out.Kind(), VALUE_REAL) << c.text;
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(out.real)) << c.text;
        } else {
            EXPECT_EQ(out.real, c.expected) << c.text;
        }
    }
}

TEST(JsToNumber, HexOutsideInt32IsInt64)
{
    RValue big = NumberOfText("0x80000000");
    EXPECT_EQ(big.Kind(), VALUE_INT64);
    EXPECT_EQ(big.i64, 2147483648LL);
    RValue kept = NumberOfText("0x10", true);  // keep-int64: always the int64 kind
    EXPECT_EQ(kept.Kind(), VALUE_INT64);
    EXPECT_EQ(kept.i64, 16);
    RValue wrapped = NumberOfText("0xFFFFFFFFFFFFFFFF");  // -1 as signed: back in range
    EXPECT_EQ(wrapped.Kind(), VALUE_REAL);
    EXPECT_EQ(wrapped.real, -1);
}

TEST(JsToNumber, OtherKinds)
{
    RValue out{};
    JS_ToNumber(&out, OfKind(VALUE_UNDEFINED), false);
    EXPECT_EQ(static_cast<uint64_t>(out.i64), kUndefinedNaNBits);
    JS_ToNumber(&out, OfKind(VALUE_NULL), false);
    EXPECT_EQ(out.real, 0);
    RValue i32 = OfKind(VALUE_INT32);
    i32.i32 = -7;
    JS_ToNumber(&out, i32, false);
    EXPECT_EQ(out.Kind(), VALUE_REAL);
    EXPECT_EQ(out.real, -7);
    JS_ToNumber(&out, OfKind(VALUE_VEC3), false);
    EXPECT_EQ(out.real, 0);
}

TEST(NumberText, ShortestRoundTripAndLayout)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {1e21, "1e+21"},
        {1e20, "100000000000000000000"},
        {1.2e21, "1200000000000000000000"},
        {1.5e-7, "1.5e-7"},
        {1e-7, "1e-7"},
        {1e-6, "0.000001"},
        {0.001, "0.001"},
        {-0.0, "0"},
        {123.45, "123.45"},
        {1200, "1200"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {-2.5, "-2.5"},
        {1e300, "1e+300"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {NAN, "NaN"},
        {INFINITY, "Infinity"},
        {-INFINITY, "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberText_ToString(c.value), c.text) << c.text;
}

TEST(ToStringValueTest, PrimitiveKinds)
{
    RValue i32 = OfKind(VALUE_INT32);
    i32.i32 = 42;
    RValue boolTrue = OfKind(VALUE_BOOL);
    boolTrue.real = 1;
    struct Case {
        RValue value;
        const char* text;
    };
    const Case cases[] = {
        {i32, "42"},
        {Real(1e21), "1e+21"},
        {OfKind(VALUE_UNDEFINED), "undefined"},
        {OfKind(VALUE_NULL), "null"},
        {OfKind(VALUE_BOOL), "false"},
        {boolTrue, "true"},
        {OfKind(VALUE_ARRAY), "[[unknown]]"},
    };
    for (const Case& c : cases) {
        RValue out;
        ASSERT_EQ(ToStringValue(&out, c.value), kConvertOk);
        ASSERT_EQ(out.Kind(), VALUE_STRING);
        EXPECT_STREQ(out.str->text, c.text);
        ReleaseValue(&out);
    }
}

TEST(ToStringValueTest, StringSharesItsRecord)
{
    OwnedString text("shared");
    RValue out;
    ASSERT_EQ(ToStringValue(&out, text.value), kConvertOk);
    EXPECT_EQ(out.str, text.value.str);
    EXPECT_EQ(text.value.str->refCount, 2);
    ReleaseValue(&out);
}

TEST(JsIntegers, ToInt32ToUint32AndIntegerReal)
{
    struct Case {
        double in;
        double int32;
        double uint32;
    };
    const Case cases[] = {
        {2147483648.0, -2147483648.0, 2147483648.0},
        {4294967295.0, -1, 4294967295.0},
        {-1.9, -1, 4294967295.0},
        {-1, -1, 4294967295.0},
        {NAN, 0, 0},
        {INFINITY, 0, 0},
        {1e30, 0, 0},  // beyond 2^63: no undefined conversion
        {4294967296.0 + 5, 5, 5},
    };
    for (const Case& c : cases) {
        RValue out{};
        ASSERT_EQ(JS_ToInt32(&out, Real(c.in)), kConvertOk);
        EXPECT_EQ(out.real, c.int32) << c.in;
        ASSERT_EQ(JS_ToUint32(&out, Real(c.in)), kConvertOk);
        EXPECT_EQ(out.real, c.uint32) << c.in;
    }
    EXPECT_EQ(JS_ToIntegerReal(Real(-2.7)), -2);
    EXPECT_EQ(JS_ToIntegerReal(Real(NAN)), 0);
    EXPECT_EQ(JS_ToIntegerReal(Real(-INFINITY)), -INFINITY);
    EXPECT_EQ(JS_ToIntegerReal(OfKind(VALUE_UNDEFINED)), 0);
}

TEST(JsToBooleanTest, KindsAndUnhandledKindRaises)
{
    OwnedString empty("");
    OwnedString some("x");
    RValue boolZero = OfKind(VALUE_BOOL);
    EXPECT_FALSE(JS_ToBoolean(Real(0)));
    EXPECT_FALSE(JS_ToBoolean(Real(NAN)));
    EXPECT_TRUE(JS_ToBoolean(Real(-3)));
    EXPECT_FALSE(JS_ToBoolean(empty.value));
    EXPECT_TRUE(JS_ToBoolean(some.value));
    EXPECT_FALSE(JS_ToBoolean(OfKind(VALUE_UNDEFINED)));
    EXPECT_FALSE(JS_ToBoolean(OfKind(VALUE_NULL)));
    EXPECT_TRUE(JS_ToBoolean(OfKind(VALUE_OBJECT)));
    EXPECT_FALSE(JS_ToBoolean(boolZero));
    try {
        JS_ToBoolean(OfKind(VALUE_ARRAY));
        FAIL() << "expected a runtime error";
    } catch (const QvZSLException& e) {
        EXPECT_STREQ(e.Message(), "unhandled type (2) for JS_ToBoolean");
    }
}

TEST(WhiteSpace, FixedSetAndCategories)
{
    for (int32_t cp : {0x20, 0x09, 0x0A, 0x0D, 0x0B, 0x0C, 0xA0, 0x2028, 0x2029, 0x3000, 0xFEFF, 0x0903}) {
        EXPECT_TRUE(IsWhiteSpace(cp)) << cp;
    }
    for (int32_t cp : {0x85, 0x41, 0x1F, 0x00, 0x4E00, 0x110000}) EXPECT_FALSE(IsWhiteSpace(cp)) << cp;
}

}  // namespace
