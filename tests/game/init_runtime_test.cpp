/*
 * Initialises the runtime twice in one process and checks that the second start gives the same
 * table sizes, the same constant pi, the same index for the variable x and the same program result
 * as the first. Snapshot copies these figures out as plain numbers, so the first run's values
 * outlive the shutdown between the two. Two further tests look at start-up state without
 * initialising anything themselves: the default high-score name and the breakpoint table.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "assembler.h"
#include "core/memory_manager.h"
#include "core/value.h"
#include "game/high_score.h"
#include "game/run_state.h"
#include "game/startup.h"
#include "vm/breakpoints.h"
#include "vm/builtin_registry.h"
#include "vm/builtin_variables.h"
#include "vm/code.h"
#include "vm/constants.h"
#include "vm/interpreter.h"
#include "vm/script_table.h"
#include "vm/vm_buffer.h"

namespace {

// What one run of the runtime initialisation leaves in the script engine's
// tables.
struct Tables {
    int32_t constants;
    int32_t functions;
    int32_t variables;
    int32_t scripts;
    double pi;
    int32_t xVariable;
};

Tables Snapshot()
{
    // A missing constant is recorded as -1.0, so a failed lookup shows up as a wrong value of pi
    // instead of a null dereference.
    const RValue* pi = FindConstant("pi");
    return Tables{ConstantCount(),      BuiltinFunctionCount(), BuiltinVariableCount, Script_Count(),
                  pi ? pi->real : -1.0, BuiltinVar_Find("x")};
}

// A small program, assembled and run through the interpreter.
double RunSmallProgram()
{
    asmtool::Assembly a = asmtool::Assemble("push.i 40\npush.i 2\nadd.i.i\nconv.i.v\nret.v\n");
    EXPECT_TRUE(a.ok) << a.error;
    CCode code(0x7FFFFFFF, 0);
    code.name = "small";
    code.codeBuffer = std::make_unique<VMBuffer>();
    // The block is four bytes longer than the code, while size below counts only the code itself.
    auto* bytes = static_cast<uint8_t*>(KV_ALLOC(a.code.size() + 4, true));
    std::memcpy(bytes, a.code.data(), a.code.size());
    code.codeBuffer->code = bytes;
    code.codeBuffer->ownsCode = true;
    code.codeBuffer->size = static_cast<int32_t>(a.code.size());
    // The result starts out undefined and any kind but a real is reported as -1.0, so a run that
    // returns nothing cannot pass for 40 + 2 = 42.
    RValue result{};
    result.kind = VALUE_UNDEFINED;
    VMExec(&code, nullptr, nullptr, &result, nullptr, 0, nullptr, 0, nullptr);
    return result.kind == VALUE_REAL ? result.real : -1.0;
}

// Fault guarded: a restarted game ("-exit") finding the first game's
// constants, built-in variables, functions or scripts still in its tables
// (doubled names, stale rows), or running code differently.
TEST(InitRuntime, SecondRunInOneProcessStartsFromEmptyTables)
{
    ASSERT_TRUE(InitRuntime());
    const Tables first = Snapshot();
    const double firstResult = RunSmallProgram();
    EXPECT_GT(first.constants, 0);
    EXPECT_GT(first.variables, 0);
    EXPECT_EQ(first.scripts, 0);
    EXPECT_NEAR(first.pi, 3.14159265, 1e-6);
    EXPECT_EQ(firstResult, 42.0);

    // Both calls must come before the counts are read: the second start is only meaningful once
    // all four tables are empty.
    ShutdownGame();
    RunState_Free();
    EXPECT_EQ(ConstantCount(), 0);
    EXPECT_EQ(BuiltinFunctionCount(), 0);
    EXPECT_EQ(BuiltinVariableCount, 0);
    EXPECT_EQ(Script_Count(), 0);

    ASSERT_TRUE(InitRuntime());
    const Tables second = Snapshot();
    // Equal counts rule out rows added twice, and the equal index of x below shows that the
    // variables were registered at the same places.
    EXPECT_EQ(second.constants, first.constants);
    EXPECT_EQ(second.functions, first.functions);
    EXPECT_EQ(second.variables, first.variables);
    EXPECT_EQ(second.scripts, 0);
    EXPECT_EQ(second.pi, first.pi);
    EXPECT_EQ(second.xVariable, first.xVariable);
    EXPECT_EQ(RunSmallProgram(), firstResult);

    ShutdownGame();
    RunState_Free();
}

TEST(StaticStartState, DefaultHighScoreNameIsNobody)
{
    const StringRecord* name = HighScore_DefaultName();
    ASSERT_NE(name, nullptr);
    ASSERT_NE(name->text, nullptr);
    EXPECT_STREQ(name->text, "<nobody>");
    EXPECT_EQ(name->refCount, 1);
    // The length counts the eight characters of the text without its terminator.
    EXPECT_EQ(name->length, 8);
    EXPECT_EQ(HighScore_DefaultName(), name);  // one record for the process
}

TEST(StaticStartState, BreakpointTableStartsFree)
{
    for (int32_t i = 0; i < kBreakpointCount; ++i) {
        EXPECT_EQ(Breakpoint_At(i).address, kBreakpointFree);
        EXPECT_EQ(Breakpoint_At(i).savedWord, 0u);
        EXPECT_EQ(Breakpoint_At(i).conditionSize, 0);
    }
}

}  // namespace
