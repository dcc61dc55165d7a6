// The rows of the script engine's own state: the running call's arguments,
// the value constants and the last runtime error.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/string_record.h"
#include "support/value_builders.h"
#include "vm/builtin_vars_support.h"
#include "vm/error_report.h"
#include "vm/interpreter.h"

using namespace bvartest;

namespace {

class ScriptVarsTest : public BuiltinVarsTest {
protected:
    void SetUp() override
    {
        BuiltinVarsTest::SetUp();
        // An error shown by an earlier test (in any order) leaves its text.
        ReleaseError();
    }
    void TearDown() override
    {
        ReleaseError();
        if (VMCurrentContext == &call_) VMCurrentContext = nullptr;
        BuiltinVarsTest::TearDown();
    }
    // The argument rows read the running call's arguments: a context that
    // runs no code but holds these.
    void RunningCallWith(RValue* args, int32_t count)
    {
        call_.args = args;
        call_.argCount = count;
        VMCurrentContext = &call_;
    }
    VMExecContext call_;
    static void ReleaseError()
    {
        if (LastErrorText) ReleaseStringRecord(LastErrorText);
        LastErrorText = nullptr;
        LastErrorOccurred = false;
    }
};

TEST_F(ScriptVarsTest, ValueConstants)
{
    RValue nan = Get("NaN");
    EXPECT_EQ(nan.Kind(), static_cast<uint32_t>(VALUE_REAL));
    EXPECT_EQ(static_cast<uint64_t>(nan.i64), 0xFFF8000000000000ull);
    EXPECT_NE(nan.real, nan.real);
    EXPECT_EQ(GetReal("infinity"), INFINITY);
    RValue null = Get("pointer_null");
    EXPECT_EQ(null.Kind(), static_cast<uint32_t>(VALUE_PTR));
    EXPECT_EQ(null.ptr, nullptr);
    RValue invalid = Get("pointer_invalid");
    EXPECT_EQ(invalid.Kind(), static_cast<uint32_t>(VALUE_PTR));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(invalid.ptr), ~uintptr_t(0));  // all 64 bits, not 32
    EXPECT_EQ(Get("undefined").Kind(), static_cast<uint32_t>(VALUE_UNDEFINED));
}

TEST_F(ScriptVarsTest, ErrorOccurredTestsAtLeastHalf)
{
    const struct {
        double written;
        double read;
    } cases[] = {{0.5, 1}, {0.4, 0}, {1, 1}, {-3, 0}};
    for (const auto& c : cases) {
        SetReal("error_occurred", c.written);
        EXPECT_EQ(GetReal("error_occurred"), c.read) << c.written;
    }
}

TEST_F(ScriptVarsTest, ArgumentsOfTheRunningCall)
{
    RValue args[2] = {testvals::Real(5), Text("two")};
    RunningCallWith(args, 2);
    EXPECT_EQ(GetReal("argument_count"), 2);
    EXPECT_EQ(GetReal("argument0"), 5);
    EXPECT_EQ(GetText("argument1"), "two");
    EXPECT_EQ(Get("argument2").Kind(), static_cast<uint32_t>(VALUE_UNDEFINED));
    EXPECT_EQ(GetText("argument", 1), "two");

    // argument[i] outside the call, and index-less, raises.
    for (int32_t index : {2, -1, kBuiltinNoIndex}) {
        EXPECT_TRUE(RaisesSuppressed([&] {
            RValue out{};
            EXPECT_FALSE(Row("argument").getter(nullptr, index, &out));
        })) << index;
    }

    // Writes: argumentN stores into slot N; argument[i] clamps i to 0..15.
    SetReal("argument1", 8);
    EXPECT_EQ(args[1].real, 8);
    SetReal("argument", 9, 20);  // clamped to slot 0
    EXPECT_EQ(args[0].real, 9);
    // Beyond the call's slots the write is ignored, not stored past the array.
    EXPECT_TRUE(SetReal("argument5", 1));
    EXPECT_TRUE(SetReal("argument", 1, 3));
    EXPECT_EQ(args[0].real, 9);
    EXPECT_EQ(args[1].real, 8);
    for (RValue& a : args) ReleaseValue(&a);
}

TEST_F(ScriptVarsTest, ArgumentElementReadAndWrite)
{
    RValue arg = testvals::Real(0);
    RunningCallWith(&arg, 1);
    SetReal("argument0", 4, 1);  // element write makes an array
    ASSERT_EQ(arg.Kind(), static_cast<uint32_t>(VALUE_ARRAY));
    EXPECT_EQ(GetReal("argument0", 1), 4);
    RValue whole = Get("argument0");
    EXPECT_EQ(whole.Kind(), static_cast<uint32_t>(VALUE_ARRAY));
    ReleaseValue(&whole);
    ReleaseValue(&arg);
}

TEST_F(ScriptVarsTest, ErrorLastSharesTheRecordAndReleasesThePrevious)
{
    EXPECT_EQ(GetText("error_last"), "");  // no error yet
    ExpectSharedTextRow("error_last");
}

}  // namespace
