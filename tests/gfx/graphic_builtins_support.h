// Shared by the drawing group's built-in tests: calls by name with the raised
// text or the real result, and the file tests' save area for GL tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/file_test_env.h"
#include "support/builtin_call_support.h"
#include "support/raised_message.h"
#include "support/value_builders.h"

namespace graphictest {

using testvals::Real;

// Built-ins called by name; derived fixtures release held_ in TearDown.
class BuiltinCalls : public HeldBuiltinCallTest {
protected:
    std::string Raised(const char* name, std::vector<RValue> args = {})
    {
        return testsupport::RaisedMessage([&] { Call(name, std::move(args)); });
    }
    double Number(const char* name, std::vector<RValue> args = {})
    {
        const RValue r = Call(name, std::move(args));
        EXPECT_EQ(r.Kind(), VALUE_REAL) << name;
        return r.real;
    }
};

// The file tests' game folder and save area (the current folder and
// KORVELT_SAVE_DIR), run from inside another fixture.
class SaveArea : public file_test::FileTestEnv {
public:
    void TestBody() override {}
    void Begin() { SetUp(); }
    void End() { TearDown(); }
    using FileTestEnv::Call;
    using FileTestEnv::ReadFile;
    using FileTestEnv::TakeConsole;
    const std::string& Folder() const { return save_; }
    const std::string& Root() const { return root_; }
};

}  // namespace graphictest
