// A fixture for the data-structure built-in tests: the family registered,
// calls by name with their results kept, and the console lines captured.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/console.h"
#include "data/builtins_ds.h"
#include "data/ds_grid.h"
#include "data/ds_pools.h"
#include "data/ds_test_values.h"
#include "vm/value_compare.h"
#include "support/builtin_call_support.h"
#include "support/raised_message.h"
#include "support/recording_console.h"
#include "vm/builtin_registry.h"

class DsBuiltinFixture : public HeldBuiltinCallTest {
protected:
    void SetUp() override
    {
        Ds_FreeAll();
        ClearBuiltinFunctions();
        InitDsFunctions();
    }
    void TearDown() override
    {
        for (RValue& v : held_) ReleaseValue(&v);
        held_.clear();
        Ds_FreeAll();
        ClearBuiltinFunctions();
        DsGridCheckedMode = true;
        DsSetPrecision(kDefaultDsPrecision);
    }
    static RValue R(double d) { return DsReal(d); }
    double Real(const char* name, std::vector<RValue> args) { return Call(name, std::move(args)).real; }
    std::string Raised(const char* name, std::vector<RValue> args)
    {
        return testsupport::RaisedMessage([&] { Call(name, std::move(args)); });
    }
    // The text the call printed on the output console.
    std::string Printed(const char* name, std::vector<RValue> args)
    {
        testsupport::RecordingConsole console;
        testsupport::ConsoleCapture capture(OutputConsole, console);
        Call(name, std::move(args));
        return console.text;
    }
};
