/*
 * Checks how the arguments of a built-in are turned into C++ numbers, booleans, strings and
 * pointers, and what happens when an argument has the wrong kind. Most tests pass a value or an
 * argument array with a zero-based position to a getter, then compare the result or the exact
 * error text caught by RaisedMessage. The getters depend on global state: the running built-in's
 * name, the error suppression flags, the scratch strings and the bounds of the running call. The
 * fixture sets the name and puts the name, flags and scratch strings back, while the bounds follow
 * the lifetime of RunningArgumentsScope objects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "core/string_record.h"
#include "core/test_instance.h"
#include "vm/instance_lookup.h"
#include "objmodel/primitive_conversions.h"
#include "core/value.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"
#include "vm/value_conversions.h"
#include "support/value_builders.h"
#include "support/raised_message.h"

namespace {

using testvals::Real;
using testvals::Bool;
using testvals::Int32;
using testvals::Int64;
using testvals::OfKind;

using testvals::Ptr;

// Owns one string value for the length of a scope, so a test that stops early at a failed
// assertion or an exception still releases it.
struct HeldText {
    explicit HeldText(const char* s)
    {
        value.kind = VALUE_UNDEFINED;
        CreateStringValue(&value, s);
    }
    ~HeldText() { ReleaseValue(&value); }
    RValue value{};
};

class ArgGettersTest : public ::testing::Test {
protected:
    // The error texts begin with this name, so the expected messages in the tests depend on it.
    void SetUp() override { RunningBuiltinName = "test_builtin"; }
    void TearDown() override
    {
        // These globals outlive the test. ErrorsSuppressed left on would make later tests get
        // fallback values where they expect a raised error.
        RunningBuiltinName = nullptr;
        ErrorsSuppressed = false;
        SuppressedErrorRaised = false;
        ResetScratchStrings();
    }
};

using testsupport::RaisedMessage;

TEST_F(ArgGettersTest, Int32FromRealsTakesLow32BitsOfTheTruncation)
{
    struct Case {
        double in;
        int32_t out;
    };
    // 4294967295.0 is 0xFFFFFFFF as an integer, and those low 32 bits read as signed give -1; 2^32
    // + 7 keeps only the 7. The fraction is cut towards zero, so -1.9 gives -1. NaN and values
    // outside the int64 range, about 9.22e18 either way, give 0.
    const Case cases[] = {
        {4294967295.0, -1}, {-1.9, -1}, {2.9, 2}, {NAN, 0}, {9.3e18, 0}, {-9.3e18, 0}, {4294967296.0 + 7, 7},
    };
    for (const Case& c : cases) {
        RValue v = Real(c.in);
        EXPECT_EQ(GetArgInt32(&v, 0), c.out) << c.in;
    }
    RValue v = Real(4294967295.0);
    EXPECT_EQ(ValueToInt32(v), INT32_MIN);  // the loose conversion saturates to 0x80000000
}

TEST_F(ArgGettersTest, StringArgumentsForNumbers)
{
    // "-12" is good for GetArgFloat but refused by GetArgInt32 and GetArgReal as a wrong kind.
    // "1x" gets further: it is refused only when the conversion fails, so its message quotes the
    // text instead of naming the kind.
    HeldText twelve("12"), minus("-12"), bad("1x"), hex("0x10");
    EXPECT_EQ(GetArgInt32(&twelve.value, 0), 12);
    EXPECT_EQ(GetArgInt32(&hex.value, 0), 16);
    EXPECT_EQ(GetArgFloat(&minus.value, 0), -12.0f);
    EXPECT_EQ(GetArgReal(&twelve.value, 0), 12.0);
    EXPECT_EQ(GetArgInt64(&twelve.value, 0), 12);
    EXPECT_EQ(GetArgUInt32(&twelve.value, 0), 12u);

    EXPECT_EQ(RaisedMessage([&] { GetArgInt32(&minus.value, 0); }),
              "test_builtin argument 1 incorrect type (string) expecting a Number (QvGI32)");
    EXPECT_EQ(RaisedMessage([&] { GetArgReal(&minus.value, 0); }),
              "test_builtin argument 1 incorrect type (string) expecting a Number (QvGR)");
    EXPECT_EQ(RaisedMessage([&] { GetArgInt32(&bad.value, 0); }),
              "test_builtin argument 1 unable to convert to integer from provided string (1x), result is nan");
}

TEST_F(ArgGettersTest, WrongKindMessagesNameBuiltinPositionAndKind)
{
    RValue args[3] = {Real(1), Bool(true), OfKind(VALUE_UNDEFINED)};
    HeldText s("abc");
    // s keeps ownership and releases the string at the end of the test; nothing releases args, so
    // the calls have to run while s is alive.
    args[0] = s.value;
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    // The position in a message counts from 1, so index 2 is reported as argument 3. The suffix in
    // brackets tells the getters apart; the int64 and the two pointer messages carry none.
    const Case cases[] = {
        {[&] { GetArgBool(args, 0); }, "test_builtin argument 1 incorrect type (string) expecting a Boolean (QvGB)"},
        {[&] { GetArgReal(args, 2); }, "test_builtin argument 3 incorrect type (undefined) expecting a Number (QvGR)"},
        {[&] { GetArgFloat(args, 2); }, "test_builtin argument 3 incorrect type (undefined) expecting a Number (QvGF)"},
        {[&] { GetArgUInt32(args, 0); }, "test_builtin argument 1 incorrect type (string) expecting a Number (QvGU32)"},
        {[&] { GetArgInt64(args, 2); }, "test_builtin argument 3 incorrect type (undefined) expecting a Number"},
        {[&] { GetArgNumberOrPtr(args, 1); }, "test_builtin argument 2 incorrect type (bool) expecting a Number or Pointer"},
        {[&] { GetArgPtr(args, 1); }, "test_builtin argument 2 incorrect type (bool) expecting a Pointer"},
        {[&] { GetArgString(args, 2); }, "test_builtin argument 3 incorrect type (undefined) expecting a String (QvGS)"},
    };
    for (const Case& c : cases) EXPECT_EQ(RaisedMessage(c.call), c.message);
}

TEST_F(ArgGettersTest, SuppressedErrorsGiveFallbacks)
{
    // With suppression on, a refused argument sets SuppressedErrorRaised and the getter returns a
    // fallback: false, 0, -1, a null pointer or an empty string. Note that GetArgNumberOrPtr gives
    // -1, not 0.
    ErrorsSuppressed = true;
    RValue undef = OfKind(VALUE_UNDEFINED);
    RValue b = Bool(true);
    EXPECT_FALSE(GetArgBool(&b, 0) == false);  // accepted kind: no error
    // This has to come before the first refused call, because nothing in the test clears the flag
    // once it is set.
    EXPECT_FALSE(SuppressedErrorRaised);
    RValue arr = OfKind(VALUE_ARRAY);
    EXPECT_FALSE(GetArgBool(&arr, 0));
    EXPECT_TRUE(SuppressedErrorRaised);
    EXPECT_EQ(GetArgReal(&undef, 0), 0);
    EXPECT_EQ(GetArgNumberOrPtr(&undef, 0), -1);
    EXPECT_EQ(GetArgPtr(&undef, 0), nullptr);
    EXPECT_STREQ(GetArgString(&undef, 0), "");
}

TEST_F(ArgGettersTest, BoolAcceptedKinds)
{
    struct Case {
        RValue value;
        bool expected;
    };
    RValue nanBool = Bool(true);
    // Only the payload becomes NaN; the kind stays boolean. The row expects true, although NaN >
    // 0.5 is false.
    nanBool.real = NAN;
    // Reals have to be above 0.5, so 0.6 is true and 0.5 itself is false. A negative integer is
    // false even though it is not zero. Undefined and object values give false without an error,
    // unlike the array in the suppression test.
    const Case cases[] = {
        {Real(0.6), true}, {Real(0.5), false}, {Bool(false), false}, {nanBool, true},
        {Int32(1), true}, {Int32(-1), false}, {Int64(2), true}, {OfKind(VALUE_UNDEFINED), false},
        {OfKind(VALUE_OBJECT), false},
    };
    for (const Case& c : cases) {
        RValue v = c.value;
        EXPECT_EQ(GetArgBool(&v, 0), c.expected);
    }
}

TEST_F(ArgGettersTest, UInt32Int64NumberOrPtrAndPtr)
{
    // -1 wraps to all bits set, while -3e9, which is below the int32 range, ends as the bits of
    // INT32_MIN. 3e9 is above INT32_MAX but fits in a uint32, so it is kept.
    RValue minusOne = Real(-1.0), veryNegative = Real(-3e9), big = Real(3e9);
    EXPECT_EQ(GetArgUInt32(&minusOne, 0), 0xFFFFFFFFu);
    EXPECT_EQ(GetArgUInt32(&veryNegative, 0), 0x80000000u);
    EXPECT_EQ(GetArgUInt32(&big, 0), 3000000000u);

    // 1e19 is past the largest int64, about 9.22e18, and shares the INT64_MIN result with NaN.
    RValue huge = Real(1e19), nan = Real(NAN), i32 = Int32(-5);
    EXPECT_EQ(GetArgInt64(&huge, 0), INT64_MIN);
    EXPECT_EQ(GetArgInt64(&nan, 0), INT64_MIN);
    EXPECT_EQ(GetArgInt64(&i32, 0), -5);
    // The text has 40 one bits, so a conversion that passed through 32 bits would lose the top
    // eight.
    HeldText bigHex("0xFFFFFFFFFF");
    EXPECT_EQ(GetArgInt64(&bigHex.value, 0), 0xFFFFFFFFFFLL);

    // A real outside the int32 range becomes INT32_MIN and does not wrap, which would give
    // 705032704 for 5e9. An int64 does keep its low 32 bits, so 0x100000007 gives 7.
    RValue outOfRange = Real(5e9), i64 = Int64(0x100000007LL);
    EXPECT_EQ(GetArgNumberOrPtr(&outOfRange, 0), INT32_MIN);
    EXPECT_EQ(GetArgNumberOrPtr(&i64, 0), 7);

    int target = 0;
    RValue p = Ptr(&target);
    EXPECT_EQ(GetArgPtr(&p, 0), &target);
}

TEST_F(ArgGettersTest, StringTextOfNumbersAndBools)
{
    struct Case {
        RValue value;
        const char* text;
    };
    // Whole reals print without decimals and others with two, so 3.14159 gives 3.14. Negative zero
    // loses its sign.
    const Case cases[] = {
        {Real(3), "3"}, {Real(3.14159), "3.14"}, {Bool(true), "1"}, {Bool(false), "0"},
        {Int32(-4), "-4"}, {Int64(1LL << 40), "1099511627776"}, {Real(-0.0), "0"},
    };
    for (const Case& c : cases) {
        RValue v = c.value;
        EXPECT_STREQ(GetArgString(&v, 0), c.text);
    }
    HeldText s("own");
    // This compares addresses, not characters. The pointer belongs to the string record and is
    // good only while that record lives.
    EXPECT_EQ(GetArgString(&s.value, 0), s.value.str->text);  // no copy for strings
    RValue nullRecord = OfKind(VALUE_STRING);
    EXPECT_STREQ(GetArgString(&nullRecord, 0), "");
    RValue arr = OfKind(VALUE_ARRAY);
    EXPECT_NE(RaisedMessage([&] { GetArgString(&arr, 0); }), "");
}

// Guards scratch text moving under a handler that reads several arguments.
TEST_F(ArgGettersTest, EarlierScratchTextSurvivesLaterGrowth)
{
    // Each value is exact in a double, being below 2^53, and needs 16 digits, so 200 of them take
    // up enough scratch text to make the storage grow.
    RValue args[200];
    for (int i = 0; i < 200; ++i) args[i] = Real(1e15 + i);
    const char* texts[200];
    for (int i = 0; i < 200; ++i) texts[i] = GetArgString(args, i);
    // The comparison waits until all 200 texts exist; checking each one as it is made would miss a
    // move caused by a later one.
    for (int i = 0; i < 200; ++i) EXPECT_EQ(std::string(texts[i]), std::to_string(1000000000000000LL + i));
    // The pointers in texts must not be read after this reset.
    ResetScratchStrings();
    const char* again = GetArgString(args, 0);
    EXPECT_STREQ(again, "1000000000000000");
}

}  // namespace

// ---- instances where numbers are wanted --------------------------------------

namespace {

// Built-ins handed self or other get the instance value; they act on its id.
TEST(InstanceAsNumber, ConversionsAndArgumentGettersGiveTheInstanceId)
{
    // The id is found through this hook. The test does not use the fixture, so it has to clear the
    // hook itself at the end.
    g_InstanceLookupServices.instanceId = TestInstance_Id;
    auto* instance = new TestInstance();
    instance->id = 100042;
    RValue v{};
    v.obj = instance;
    v.kind = VALUE_OBJECT;
    const std::pair<const char*, std::function<double()>> cases[] = {
        {"JS_ToNumber", [&] { RValue n{}; EXPECT_EQ(JS_ToNumber(&n, v, false), kConvertOk); return n.real; }},
        {"GetArgReal", [&] { return GetArgReal(&v, 0); }},
        {"GetArgInt32", [&] { return double(GetArgInt32(&v, 0)); }},
        {"ValueToInt32", [&] { return double(ValueToInt32(v)); }},
        {"ValueToReal", [&] { return ValueToReal(v); }},
    };
    for (const auto& [name, convert] : cases) {
        // Catching here reports the failing conversion by name, lets the other rows run and still
        // reaches the cleanup below.
        try {
            EXPECT_EQ(convert(), 100042.0) << name;
        } catch (const QvZSLException& e) {
            ADD_FAILURE() << name << " raised " << e.Message();
        }
    }
    g_InstanceLookupServices.instanceId = nullptr;
    instance->FreeNow(false);
}

// Positions at or past the running call's count read as undefined, through
// the first argument or a pointer further into them; other arrays and a
// pointer below the arguments are read as they are. A nested call's bound
// gives way to the caller's again.
TEST_F(ArgGettersTest, PositionsPastTheRunningCallReadAsUndefined)
{
    RValue block[4] = {Real(1), Real(2), Real(3), Real(4)};  // a call of two: 3 and 4 lie past it
    // args[0] and args[1] hold 2 and 3. args[2] is the 4 just past the call's count, and block[0]
    // is the 1 just below it.
    RValue* args = block + 1;
    RunningArgumentsScope given(args, 2);
    EXPECT_EQ(GetArgReal(args, 1), 3);
    EXPECT_EQ(RaisedMessage([&] { GetArgReal(args, 2); }),
              "test_builtin argument 3 incorrect type (undefined) expecting a Number (QvGR)");
    // Position -1 is the same cell as block[0], yet it reads as undefined here and as 1 through
    // block below. The pointer that is passed in decides whether the bounds apply, not the cell
    // that is reached.
    EXPECT_EQ(RaisedMessage([&] { GetArgInt32(args, -1); }),
              "test_builtin argument 0 incorrect type (undefined) expecting a Number (QvGI32)");
    EXPECT_FALSE(GetArgBool(args, 5));
    // args + 1 lies inside the arguments, so positions are counted on from there: 0 is the call's
    // second argument, and 1 falls past the count of two.
    EXPECT_EQ(GetArgReal(args + 1, 0), 3);
    EXPECT_EQ(ArgValue(args + 1, 1).Kind(), uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(ArgValue(args + 2, 0).Kind(), uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(GetArgReal(block, 0), 1);  // not the call's arguments
    RValue other[3] = {Real(7), Real(8), Real(9)};
    EXPECT_EQ(GetArgReal(other, 2), 9);
    {
        // Only the innermost scope's bounds apply. Inside it args is just another array, so
        // args[2] reads 4; after the closing brace the outer bound is back and other[1] reads 8
        // again.
        RunningArgumentsScope nested(other, 1);
        EXPECT_EQ(ArgValue(other, 1).Kind(), uint32_t(VALUE_UNDEFINED));
        EXPECT_EQ(GetArgReal(args, 2), 4);  // the outer call's bound is not in force
    }
    EXPECT_EQ(ArgValue(args, 2).Kind(), uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(GetArgReal(other, 1), 8);
    // A call without arguments may have no array at all, so the bound must be tested before the
    // pointer is read.
    RunningArgumentsScope none(nullptr, 0);
    EXPECT_EQ(ArgValue(nullptr, 0).Kind(), uint32_t(VALUE_UNDEFINED));
}

}  // namespace
