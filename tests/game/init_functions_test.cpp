// The registration of every family of built-ins at game start: the labels on
// the start-up console, the reserve, and the script layer's own families at
// their places in the order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/console.h"
#include "core/header_flags.h"
#include "game/init_functions.h"
#include "support/recording_console.h"
#include "vm/builtin_registry.h"
#include "vm/script_layer_functions.h"
#include "vm/script_table.h"

namespace {

using testsupport::RecordingConsole;

class InitFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        ClearBuiltinFunctions();
        Script_InstallNames({});
    }
    static void RegisterAllQuietly()
    {
        RecordingConsole console;
        testsupport::ConsoleCapture swap(StartupConsole, console);
        InitFunctions();
    }
};

TEST_F(InitFunctionsTest, InitFunctionsWritesFamilyLabelsInOrder)
{
    RecordingConsole console;
    {
        testsupport::ConsoleCapture swap(StartupConsole, console);
        InitFunctions();
    }
    EXPECT_EQ(console.text,
              "HighScore..Game..Math..Graphic..Action..File..Resource..Interaction..3D..Particle..Misc..DS..Sound.."
              "Physics..Gamepad..Buffers..Networking..Shaders..InitPushFunctions...Pellix..Fini\n");
}

// The reserve made before the families register must hold all of them, or
// start-up grows the table step by step again.
TEST_F(InitFunctionsTest, InitFunctionsRegistersWithinItsReserve)
{
    const bool layerMode = GameVersion2Flag;
    for (bool version2 : {false, true}) {
        GameVersion2Flag = version2;
        RegisterAllQuietly();
        EXPECT_GT(BuiltinFunctionCount(), kBuiltinFunctionsReserved * 3 / 4) << version2;
        EXPECT_LE(BuiltinFunctionCount(), kBuiltinFunctionsReserved) << version2;
        Reset();
    }
    GameVersion2Flag = layerMode;
}

// What the script layer registers alone, the game registers too, in the same
// relative order and with the same handlers and argument counts.
TEST_F(InitFunctionsTest, ScriptLayerFamiliesKeepTheirOrderInTheFullRegistration)
{
    struct Row {
        std::string name;
        BuiltinFunctionHandler handler;
        int32_t argumentCount;
    };
    std::vector<Row> own;
    InitScriptLayerFunctions();
    for (int32_t i = 0; i < BuiltinFunctionCount(); ++i) {
        const BuiltinFunction* f = BuiltinFunctionAt(i);
        own.push_back({f->name, f->handler, f->argumentCount});
    }
    ASSERT_GT(own.size(), 100u);
    Reset();

    RegisterAllQuietly();
    int32_t at = 0;
    for (const Row& row : own) {
        while (at < BuiltinFunctionCount() && row.name != BuiltinFunctionAt(at)->name) ++at;
        ASSERT_LT(at, BuiltinFunctionCount()) << row.name << " missing or out of order";
        EXPECT_EQ(BuiltinFunctionAt(at)->handler, row.handler) << row.name;
        EXPECT_EQ(BuiltinFunctionAt(at)->argumentCount, row.argumentCount) << row.name;
        ++at;
    }
}

}  // namespace
