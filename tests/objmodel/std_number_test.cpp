/*
 * Checks the Number object: the text functions of its prototype, its constructor and the shape
 * that set-up gives it. The natives are called directly, usually with an object from
 * NewNumberObject as self, and most results are compared as exact text. Catch makes the same kind
 * of call but returns the name and message of the raised script error. Several expected texts
 * follow C's printf rather than standard script, such as 1.23450e+02 from toExponential without
 * digits.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/global_object.h"
#include "objmodel/number_format.h"
#include "objmodel/object_conversions.h"
#include "objmodel/objmodel_test_support.h"
#include "objmodel/standard_setup.h"
#include "objmodel/std_number.h"
#include "objmodel/std_test_support.h"
#include "support/value_builders.h"

using namespace omtest;

namespace {

using testvals::kInf;
using testvals::kNaN;

using RaisedError = stdtest::ThrownError;

class NumberObjectTest : public stdtest::SomeStandardObjectsTest {
protected:
    NumberObjectTest() : SomeStandardObjectsTest({InitNumberObject}, &g_NumberPrototype) {}

    RValue Call(ObjectNativeFunction f, QvObjectBase* self, std::vector<RValue> args)
    {
        return CallNative(f, self, std::move(args));
    }

    std::string Text(ObjectNativeFunction f, double x, std::vector<RValue> args)
    {
        // The qualifier is needed: inside the fixture a plain Text finds this member, which hides
        // the helper of the same name.
        return omtest::Text(Call(f, NewNumberObject(x), std::move(args)));
    }

    // The error a call raised (its "name" and "message"), or thrown = false.
    RaisedError Catch(ObjectNativeFunction f, QvObjectBase* self, std::vector<RValue> args)
    {
        // The arguments are moved out inside the lambda, so it is good for a single run.
        return stdtest::CatchThrown([&] { Call(f, self, std::move(args)); });
    }

    QvObjectBase* NumberConstructor()
    {
        const RValue* v = GlobalObject->FindMember("Number");
        return v != nullptr && v->Kind() == VALUE_OBJECT ? v->obj : nullptr;
    }
};

// ---- toString with a radix ----------------------------------------------------------

TEST_F(NumberObjectTest, RadixTexts)
{
    // 71 is 1 * 36 + 35, so radix 36 gives 1z; 0.75 is 1/2 + 1/4, so radix 2 gives 0.11; 0.5 is
    // 3/6, so radix 6 gives 0.3. A minus sign goes ahead of the digits, negative zero loses it,
    // and NaN and the infinities give words instead of digits.
    struct Case {
        double x;
        double radix;
        const char* text;
    } cases[] = {
        {255, 16, "ff"},        {-255, 2, "-11111111"}, {0.5, 2, "0.1"},       {-0.75, 2, "-0.11"},
        {0, 36, "0"},           {35, 36, "z"},          {71, 36, "1z"},        {0.5, 6, "0.3"},
        {kNaN, 2, "NaN"},       {kInf, 16, "Infinity"}, {-kInf, 8, "-Infinity"}, {255, 10, "255"},
        {1.5, 10, "1.5"},       {-0.0, 2, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(NumberToString, c.x, {Real(c.radix)}), c.text) << c.x << " " << c.radix;
}

// The expansion of 0.5 in radix 3 never ends: the digits stop once they carry
// a double's precision instead of running past the text buffer.
TEST_F(NumberObjectTest, FractionThatNeverEndsStopsAtTheDigitCap)
{
    const std::string text = Text(NumberToString, 0.5, {Real(3)});
    // 1/2 in radix 3 is 0.111..., because 1/3 + 1/9 + 1/27 and so on add up to 1/2. The 53 bits of
    // a double are worth about 53 / 1.585 = 33 such digits, which lies within the accepted 30 to
    // 40 characters, "0." included.
    ASSERT_GE(text.size(), 30u);
    EXPECT_LE(text.size(), 40u);
    EXPECT_EQ(text.substr(0, 2), "0.");
    // The search starts behind "0.", and finding nothing means that the fraction consists of the
    // digit 1 alone.
    EXPECT_EQ(text.find_first_not_of('1', 2), std::string::npos) << text;

    // Leading zeros do not use up the budget: the significant digits follow.
    const std::string small = Text(NumberToString, 1e-10, {Real(3)});
    // 1e-10 lies just above 3^-21, so 20 zeros come before the first significant digit. More than
    // 30 characters therefore means that digits follow the zeros.
    EXPECT_LT(small.size(), static_cast<size_t>(kNumberFormatCapacity));
    EXPECT_GT(small.size(), 30u);
}

// Power-of-two radices end exactly: the smallest subnormal has 1,074 binary
// fraction digits and still fits.
TEST_F(NumberObjectTest, SmallestSubnormalInRadixTwoIsExact)
{
    // Bit pattern 1 is the double 2^-1074: after "0." come 1073 zeros and a single 1.
    const std::string text = Text(NumberToString, std::bit_cast<double>(uint64_t{1}), {Real(2)});
    EXPECT_EQ(text.size(), 2u + 1074u);
    EXPECT_EQ(text.back(), '1');
    const std::string largest = Text(NumberToString, std::numeric_limits<double>::max(), {Real(2)});
    // The largest double lies just below 2^1024, so it takes 1024 binary digits and no fraction.
    EXPECT_EQ(largest.size(), 1024u);
}

TEST_F(NumberObjectTest, RadixArgumentRules)
{
    EXPECT_EQ(Text(NumberToString, 255, {Real(16), Real(16)}), "255");  // two arguments: decimal
    EXPECT_EQ(Text(NumberToString, 255, {Undefined()}), "255");
    EXPECT_EQ(Text(NumberToString, 255, {}), "255");
    EXPECT_EQ(Text(NumberToString, 255, {Real(16.9)}), "ff");  // truncated toward zero
    // 1 and 37 are the nearest whole numbers outside the range, -16 shows that the sign is not
    // dropped, and infinity has to be refused rather than cut to some integer.
    for (double radix : {1.0, 37.0, -16.0, kInf}) {
        const RaisedError r = Catch(NumberToString, NewNumberObject(5), {Real(radix)});
        EXPECT_EQ(r.name, "RangeError") << radix;
        EXPECT_EQ(r.message, "Number.prototype.toString radix must be between 2 and 36 inclusive.");
    }
    // toString names its complaint about a wrong self, whereas the members tested further down
    // report just NoMessage.
    const RaisedError r = Catch(NumberToString, NewPlainObject(), {});
    EXPECT_EQ(r.name, "TypeError");
    EXPECT_EQ(r.message, "Cannot use Number.prototype.toString on an object which is not of type Number.");
}

// ---- printf-style members --------------------------------------------------------------

TEST_F(NumberObjectTest, FixedExponentialAndPrecisionTexts)
{
    // 1.005 is stored slightly below its decimal value, so two digits give 1.00, and 2.5 without
    // digits is a tie that goes to the even 2. The toPrecision rows fit one rule: characters
    // missing from the %g text are made up in decimals. "123" has 3 of 5, so two follow: 123.00;
    // "-5" counts its sign, 2 of 3, so one follows; "0.5" already has 3.
    struct Case {
        ObjectNativeFunction f;
        double x;
        std::vector<RValue> args;
        const char* text;
    } cases[] = {
        {NumberToFixed, 1.005, {Real(2)}, "1.00"},
        {NumberToFixed, 1.4, {}, "1"},
        {NumberToFixed, 1e21, {Real(2)}, "1e+21"},
        {NumberToFixed, -kInf, {Real(2)}, "-inf"},
        {NumberToFixed, kNaN, {Real(2)}, "NaN"},
        {NumberToFixed, 2.5, {Undefined()}, "2"},
        {NumberToExponential, 123.45, {}, "1.23450e+02"},
        {NumberToExponential, 123.45, {Undefined()}, "1.23450e+02"},
        {NumberToExponential, 123.45, {Real(2)}, "1.23e+02"},
        {NumberToExponential, 0, {Real(0)}, "0e+00"},
        {NumberToExponential, kNaN, {}, "NaN"},
        {NumberToPrecision, 123, {Real(5)}, "123.00"},
        {NumberToPrecision, 0.5, {Real(3)}, "0.5"},
        {NumberToPrecision, -5, {Real(3)}, "-5.0"},
        {NumberToPrecision, 123456, {Real(2)}, "1.2e+05"},
        {NumberToPrecision, 123.45, {}, "123.45"},
        {NumberToPrecision, kNaN, {Real(3)}, "NaN"},
    };
    for (Case& c : cases) EXPECT_EQ(Text(c.f, c.x, c.args), c.text) << c.x;
}

TEST_F(NumberObjectTest, DigitRangesRaiseTheirRangeErrors)
{
    // 21 is the first count past the upper end. The lower end is not shared: toFixed refuses -1
    // but takes 0, as toExponential does in the table above, while toPrecision refuses 0.
    struct Case {
        ObjectNativeFunction f;
        double digits;
        const char* message;
    } cases[] = {
        {NumberToFixed, 21, "Number.prototype.toFixed fraction digits should be >= 1 and <= 20"},
        {NumberToFixed, -1, "Number.prototype.toFixed fraction digits should be >= 1 and <= 20"},
        {NumberToExponential, 21, "Number.prototype.toExponential fraction digits should be >= 1 and <= 20"},
        {NumberToPrecision, 0, "Number.prototype.toPrecision fraction digits should be > 1 and <= 20"},
        {NumberToPrecision, 21, "Number.prototype.toPrecision fraction digits should be > 1 and <= 20"},
    };
    for (const Case& c : cases) {
        const RaisedError r = Catch(c.f, NewNumberObject(1), {Real(c.digits)});
        EXPECT_EQ(r.name, "RangeError") << c.message;
        EXPECT_EQ(r.message, c.message);
    }
    EXPECT_EQ(Text(NumberToFixed, 1, {Real(0)}), "1");  // the message says 1, 0 is accepted
}

// The printf text of a huge magnitude is longer than the 256 bytes such a
// conversion usually gets: it comes out whole instead of overflowing.
TEST_F(NumberObjectTest, HugeMagnitudesFormatWhole)
{
    const std::string fixed = Text(NumberToFixed, -1e300, {Real(20)});
    // One sign, 301 integer digits, the point and 20 decimals make 323 characters.
    EXPECT_EQ(fixed.size(), 1u + 301u + 1u + 20u);
    EXPECT_EQ(fixed.substr(fixed.size() - 21), ".00000000000000000000");
    const std::string precision = Text(NumberToPrecision, 1e300, {Real(7)});  // "%.7g" is 1e+300
    // "1e+300" has 6 characters, one short of the 7 asked for, so one decimal is written: 301
    // digits, a point and a zero.
    EXPECT_EQ(precision.size(), 301u + 2u);
    EXPECT_EQ(precision.substr(precision.size() - 2), ".0");
}

TEST_F(NumberObjectTest, MembersWithoutAPrimitiveValueRaiseTypeErrors)
{
    // These functions take their number from the "[[PrimitiveValue]]" member, which a plain object
    // lacks. Adding it by hand below yields an object that has the value but not the class, which
    // separates the two checks.
    for (ObjectNativeFunction f : {NumberToFixed, NumberToExponential, NumberToPrecision, NumberValueOf,
                                   NumberToLocaleString}) {
        const RaisedError r = Catch(f, NewPlainObject(), {});
        EXPECT_EQ(r.name, "TypeError");
        EXPECT_EQ(r.message, "NoMessage");
    }
    // valueOf insists on the class; toFixed only needs the value.
    QvObjectBase* other = NewPlainObject();
    other->AddRealMember("[[PrimitiveValue]]", 2.5, 0);
    EXPECT_EQ(Catch(NumberValueOf, other, {}).message, "NoMessage");
    EXPECT_EQ(omtest::Text(Call(NumberToFixed, other, {Real(1)})), "2.5");
}

// ---- constructor ----------------------------------------------------------------------

TEST_F(NumberObjectTest, CallAndConstruct)
{
    // Without an argument the result is 0, not NaN.
    EXPECT_EQ(Call(NumberCall, nullptr, {}).real, 0);
    RValue fromText = Call(NumberCall, nullptr, {Str("12.5")});
    ASSERT_EQ(fromText.Kind(), VALUE_REAL);
    EXPECT_EQ(fromText.real, 12.5);

    // The constructor gets no self; it makes the object and writes it to made. The test owns arg
    // and releases it before the checks, so the object must hold the number 42 and not depend on
    // the text.
    RValue made = Undefined();
    RValue arg = Str("42");
    NumberConstruct(made, nullptr, nullptr, 1, &arg);
    ReleaseValue(&arg);
    ASSERT_EQ(made.Kind(), VALUE_OBJECT);
    EXPECT_STREQ(made.obj->className, "Number");
    EXPECT_EQ(made.obj->prototype, g_NumberPrototype);
    EXPECT_EQ(Call(NumberValueOf, made.obj, {}).real, 42);
    EXPECT_EQ(omtest::Text(Call(NumberToLocaleString, made.obj, {})), "42");

    RValue empty = Undefined();
    // The argument pointer is null when the count is 0, so the count must be looked at before any
    // argument is read.
    NumberConstruct(empty, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(Call(NumberValueOf, empty.obj, {}).real, 0);

    // A value without a number form (a plain object with no methods).
    QvObjectBase* bare = NewPlainObject();
    bare->prototype = nullptr;  // no toString or valueOf anywhere
    const RaisedError r = Catch(NumberCall, nullptr, {Obj(bare)});
    EXPECT_EQ(r.name, "TypeError");
    EXPECT_EQ(r.message, "Could not convert to a number");
}

TEST_F(NumberObjectTest, SetUpShape)
{
    QvObjectBase* ctor = NumberConstructor();
    ASSERT_NE(ctor, nullptr);
    EXPECT_EQ(GlobalObject->FindMember("Number")->flags, 0u);
    EXPECT_EQ(ctor->prototype, g_ObjectPrototype);  // not the Function prototype
    // The method call belongs to the Function prototype, so a constructor linked straight to
    // g_ObjectPrototype does not inherit it. Either of the two empty kinds passes.
    RValue call;
    GetPropertyThroughPrototypes(ctor, &call, "call");
    EXPECT_TRUE(call.Kind() == VALUE_UNSET || call.Kind() == VALUE_UNDEFINED);

    // Bits are compared because NaN equals nothing, itself included, and this way its exact
    // pattern is fixed too. MIN_VALUE is pattern 1, the smallest subnormal, not the smallest
    // normal number.
    struct Constant {
        const char* name;
        uint64_t bits;
    } constants[] = {
        {"MAX_VALUE", 0x7FEFFFFFFFFFFFFF},         {"MIN_VALUE", 1},
        {"NaN", 0x7FFFFFFFFFFFFFFF},               {"NEGATIVE_INFINITY", 0xFFF0000000000000},
        {"POSITIVE_INFINITY", 0x7FF0000000000000},
    };
    for (const Constant& c : constants) {
        const RValue* v = ctor->FindMember(c.name);
        ASSERT_NE(v, nullptr) << c.name;
        EXPECT_EQ(std::bit_cast<uint64_t>(v->real), c.bits) << c.name;
        EXPECT_EQ(v->flags, 0u) << c.name;
    }

    // The three functions that take a digit count have length 1; toString has 0 although it reads
    // a radix.
    struct Method {
        const char* name;
        double length;
    } methods[] = {{"toString", 0}, {"toLocaleString", 0}, {"valueOf", 0},
                   {"toFixed", 1},  {"toExponential", 1},  {"toPrecision", 1}};
    for (const Method& m : methods) {
        const RValue* v = g_NumberPrototype->FindMember(m.name);
        ASSERT_TRUE(v != nullptr && v->Kind() == VALUE_OBJECT) << m.name;
        EXPECT_EQ(v->flags, 6u);
        EXPECT_EQ(v->obj->FindMember("length")->real, m.length) << m.name;
    }
    const RValue* constructor = g_NumberPrototype->FindMember("constructor");
    ASSERT_NE(constructor, nullptr);
    EXPECT_EQ(constructor->obj, ctor);
    EXPECT_EQ(constructor->flags, 0u);
    // The prototype carries a number of its own, 0, in the same member that toFixed reads.
    EXPECT_EQ(g_NumberPrototype->FindMember("[[PrimitiveValue]]")->real, 0);
}

TEST_F(NumberObjectTest, NumbersTakeTheNumberObjectForm)
{
    RValue object;
    // The 0 is the status of the conversion, not a number from it. The object then holds 7, which
    // is 4 + 2 + 1 and so 111 in radix 2.
    ASSERT_EQ(F_JS_ToObject(&object, Real(7)), 0);
    ASSERT_EQ(object.Kind(), VALUE_OBJECT);
    EXPECT_EQ(object.obj->prototype, g_NumberPrototype);
    EXPECT_EQ(omtest::Text(Call(NumberToString, object.obj, {Real(2)})), "111");
}

}  // namespace
