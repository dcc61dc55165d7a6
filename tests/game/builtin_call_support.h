// A fixture base for tests that call registered built-ins by name as the
// interpreter does (naming the running built-in). Results and made strings
// are kept in held_, so tests may pass them on freely; the derived fixture
// releases held_ in its TearDown, before it destroys the objects.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/value.h"
#include "vm/builtin_registry.h"
#include "vm/string_values.h"

class HeldBuiltinCallTest : public ::testing::Test {
protected:
    RValue Call(const char* name, std::vector<RValue> args, CInstance* self = nullptr)
    {
        int32_t index = -1;
        EXPECT_TRUE(FindFunctionByName(name, &index)) << name;
        const BuiltinFunction* record = BuiltinFunctionAt(index);
        held_.push_back(RValue{});
        RValue& result = held_.back();
        result.kind = VALUE_UNDEFINED;
        if (record == nullptr) return result;
        RunningBuiltinName = record->name;
        record->handler(result, self, nullptr, int32_t(args.size()), args.data());
        RunningBuiltinName = nullptr;
        return result;
    }
    RValue Str(const char* text)
    {
        held_.push_back(RValue{});
        NewStringRecord(&held_.back(), text);
        return held_.back();
    }

    std::vector<RValue> held_;
};
