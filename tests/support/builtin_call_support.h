// Calling registered built-ins by name as the interpreter does (naming the
// running built-in for the argument getters' messages), and a fixture base
// that keeps what the calls return.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/value.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/string_values.h"

namespace testsupport {

// Runs the built-in registered as `name` on `args` into `result` (a test
// failure, result untouched, when there is none). The running name is
// cleared again however the call ends.
inline void CallBuiltin(const char* name, RValue& result, std::vector<RValue>& args, CInstance* self = nullptr)
{
    int32_t index = -1;
    EXPECT_TRUE(FindFunctionByName(name, &index)) << name;
    const BuiltinFunction* record = BuiltinFunctionAt(index);
    if (record == nullptr) return;
    struct ClearRunningName {
        ~ClearRunningName() { RunningBuiltinName = nullptr; }
    } clear;
    RunningBuiltinName = record->name;
    RunningArgumentsScope given(args.data(), static_cast<int32_t>(args.size()));
    record->handler(result, self, nullptr, static_cast<int32_t>(args.size()), args.data());
}

// Standard output and error of `run`, captured together.
template <class Run>
std::string CapturedOutput(Run run)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    run();
    return testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
}

}  // namespace testsupport

// Calls of built-ins by name whose results and made strings are kept in
// held_, so tests may pass them on freely; the owner releases held_ (its
// TearDown, before it destroys the objects). A mix-in for fixtures that have
// another base.
class HeldBuiltinCalls {
protected:
    RValue Call(const char* name, std::vector<RValue> args, CInstance* self = nullptr)
    {
        held_.push_back(RValue{});
        RValue& result = held_.back();
        result.kind = VALUE_UNDEFINED;
        testsupport::CallBuiltin(name, result, args, self);
        return result;
    }
    RValue Str(const char* text)
    {
        held_.push_back(RValue{});
        NewStringRecord(&held_.back(), text);
        return held_.back();
    }
    static RValue Num(double d)
    {
        RValue v{};
        v.kind = VALUE_REAL;
        v.real = d;
        return v;
    }
    void ReleaseHeld()
    {
        for (RValue& v : held_) ReleaseValue(&v);
        held_.clear();
    }

    std::vector<RValue> held_;
};

// A fixture base for the tests that call built-ins by name.
class HeldBuiltinCallTest : public ::testing::Test, protected HeldBuiltinCalls {};
