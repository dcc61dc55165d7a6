// Reads and writes of built-in variables by name, straight through their
// rows' getters and setters, for the family tests (those on an instance:
// game/builtin_vars_support.h).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/string_record.h"
#include "core/value.h"
#include "vm/builtin_variables.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"

namespace bvartest {

inline const BuiltinVariable& Row(const char* name)
{
    const int32_t row = BuiltinVar_Find(name);
    EXPECT_GE(row, 0) << name;
    return BuiltinVariables[row < 0 ? 0 : row];
}

// The value read (the caller releases it).
inline RValue Get(const char* name, int32_t index = kBuiltinNoIndex, CInstance* self = nullptr)
{
    RValue out{};
    out.kind = VALUE_REAL;
    EXPECT_TRUE(Row(name).getter(self, index, &out)) << name;
    return out;
}

inline double GetReal(const char* name, int32_t index = kBuiltinNoIndex, CInstance* self = nullptr)
{
    RValue out = Get(name, index, self);
    EXPECT_EQ(out.Kind(), static_cast<uint32_t>(VALUE_REAL)) << name;
    const double real = out.real;
    ReleaseValue(&out);
    return real;
}

inline std::string GetText(const char* name, int32_t index = kBuiltinNoIndex, CInstance* self = nullptr)
{
    RValue out = Get(name, index, self);
    EXPECT_EQ(out.Kind(), static_cast<uint32_t>(VALUE_STRING)) << name;
    std::string text = out.Kind() == VALUE_STRING && out.str->text ? out.str->text : "";
    ReleaseValue(&out);
    return text;
}

inline bool Set(const char* name, RValue value, int32_t index = kBuiltinNoIndex, CInstance* self = nullptr)
{
    const BuiltinVariable& row = Row(name);
    EXPECT_NE(row.setter, nullptr) << name;
    return row.setter != nullptr && row.setter(self, index, &value);
}

inline bool SetReal(const char* name, double real, int32_t index = kBuiltinNoIndex, CInstance* self = nullptr)
{
    RValue value{};
    value.real = real;
    value.kind = VALUE_REAL;
    return Set(name, value, index, self);
}

// A string value holding one count of a new record; the caller releases it.
inline RValue Text(const char* text)
{
    RValue value{};
    value.kind = VALUE_UNDEFINED;
    CreateStringValue(&value, text);
    return value;
}

// A text row that shares the written string's record (captions, error_last):
// shared, not copied; the previous text released; a non-string ignored.
inline void ExpectSharedTextRow(const char* name)
{
    RValue first = Text("first");
    RValue second = Text("second");
    ASSERT_TRUE(Set(name, first));
    EXPECT_EQ(first.str->refCount, 2) << name;
    ASSERT_TRUE(Set(name, second));
    EXPECT_EQ(first.str->refCount, 1) << name;
    EXPECT_EQ(GetText(name), "second");
    // The text is kept (fault: freed text or a lost caption).
    ASSERT_TRUE(SetReal(name, 12));
    EXPECT_EQ(GetText(name), "second");
    EXPECT_EQ(second.str->refCount, 2) << name;
    ReleaseValue(&first);
    ReleaseValue(&second);
}

// Runs the call with errors suppressed; true when it raised one.
template <class F>
bool RaisesSuppressed(F call)
{
    ErrorsSuppressed = true;
    SuppressedErrorRaised = false;
    call();
    const bool raised = SuppressedErrorRaised;
    ErrorsSuppressed = false;
    SuppressedErrorRaised = false;
    return raised;
}

class BuiltinVarsTest : public ::testing::Test {
protected:
    void SetUp() override { BuiltinVar_Init(); }
    void TearDown() override { BuiltinVar_Free(); }
};

}  // namespace bvartest
