// Reads and writes of built-in variables by name, straight through their
// rows' getters and setters, for the family tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/object_table.h"
#include "core/string_record.h"
#include "game/game_loop_state.h"
#include "game/instance.h"
#include "game/instance_access.h"
#include "game/instance_tree.h"
#include "game/run_state.h"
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

// One real instance (not linked into object lists) and no current room.
class InstanceVarsTest : public BuiltinVarsTest {
protected:
    void SetUp() override
    {
        BuiltinVarsTest::SetUp();
        ObjectTable_Reset();
        g_InstanceTreeStats = InstanceTreeStats{};
        self = new CInstance(10.0f, 20.0f, 100001, -1, false);
    }
    void TearDown() override
    {
        delete self;
        InstanceQueue_Free(&DepthResortQueue);
        SetCurrentRoom(nullptr);
        ObjectTable_Reset();
        BuiltinVarsTest::TearDown();
    }
    double Read(const char* name, int32_t index = kBuiltinNoIndex) { return GetReal(name, index, self); }
    bool Write(const char* name, double v, int32_t index = kBuiltinNoIndex) { return SetReal(name, v, index, self); }
    CInstance* self = nullptr;
};

}  // namespace bvartest
