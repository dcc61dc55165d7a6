// What this layer gives the script layer once start-up has installed it: the
// extension packages' functions in the function name space and the platform
// constants at the end of the constant table.
#include <gtest/gtest.h>

#include <memory>

#include "core/header_flags.h"
#include "game/runtime_services.h"
#include "net/extension_packages.h"
#include "net/script_services.h"
#include "vm/builtin_registry.h"
#include "vm/constants.h"
#include "vm/script_table.h"

namespace {

void NetServicesNoOp(RValue&, CInstance*, CInstance*, int32_t, RValue*) {}

class NetScriptServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Runtime_InstallServices();
        Reset();
    }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        ClearBuiltinFunctions();
        Script_InstallNames({});
        Extension_FreeAll();
        FreeConstants();
        GameVersion2Flag = false;
        SteamFlag = false;
    }
    // One package whose functions have the ids 0, 1, ... in order.
    struct Fn {
        const char* name;
        int32_t argumentCount;
    };
    static void AddExtensionFunctions(std::initializer_list<Fn> functions)
    {
        auto package = std::make_unique<CExtensionPackage>();
        package->SetFileCount(1);
        package->files[0]->SetFunctionCount(functions.size());
        int32_t id = 0;
        for (const Fn& fn : functions) {
            CExtensionFunction& f = *package->files[0]->functions[size_t(id)];
            f.name = fn.name;
            f.id = id++;
            f.argumentCount = fn.argumentCount;
        }
        Extension_AddPackage(std::move(package));
    }
    // The function index of the name, -1 when none.
    static int32_t Find(const char* name)
    {
        int32_t index = -1;
        FindFunctionByName(name, &index);
        return index;
    }
};

TEST_F(NetScriptServicesTest, InstallingAgainKeepsTheSameServices)
{
    const ExtensionFunctionServices functions = g_ExtensionFunctionServices;
    const ConstantServices constants = g_ConstantServices;
    Net_InstallScriptServices();
    EXPECT_NE(functions.find, nullptr);
    EXPECT_NE(functions.argumentCount, nullptr);
    EXPECT_NE(constants.addPlatformConstants, nullptr);
    EXPECT_EQ(g_ExtensionFunctionServices.find, functions.find);
    EXPECT_EQ(g_ExtensionFunctionServices.argumentCount, functions.argumentCount);
    EXPECT_EQ(g_ConstantServices.addPlatformConstants, constants.addPlatformConstants);
}

TEST_F(NetScriptServicesTest, PackagedFunctionsSitBetweenScriptsAndBuiltins)
{
    RegisterBuiltinFunction("alpha", NetServicesNoOp, 0, 0);
    RegisterBuiltinFunction("beta", NetServicesNoOp, 0, 0);
    RegisterBuiltinFunction("gamma", NetServicesNoOp, 0, 0);
    Script_InstallNames({"other", "alpha"});
    AddExtensionFunctions({{"ext0", 1}, {"beta", 3}, {"alpha", 2}});

    EXPECT_EQ(Find("alpha"), 100000 + 1);  // script hides extension and built-in
    EXPECT_EQ(Find("ext0"), 500000 + 0);
    EXPECT_EQ(Find("beta"), 500000 + 1);  // extension hides built-in
    EXPECT_EQ(Find("gamma"), 2);
    EXPECT_EQ(Find("missing"), -1);
    struct Case {
        int32_t index;
        int32_t expected;
    };
    for (const Case& c : {Case{500000, 1}, Case{500001, 3}, Case{500002, 2}, Case{500003, -100}})
        EXPECT_EQ(GetFunctionArgCount(c.index), c.expected) << c.index;
}

// The platform services add 115 rows after the table: 23 kbv_ rows only for
// version-2 games, os_psp only for the others.
TEST_F(NetScriptServicesTest, PlatformConstantsFollowTheBuiltinRows)
{
    constexpr int32_t kOsRows = 115;
    constexpr int32_t kOsVersion2Rows = 23;
    struct Case {
        bool version2;
        bool steam;
        int32_t count;
    };
    const Case cases[] = {
        {false, false, 558 - 35 + kOsRows - kOsVersion2Rows},
        {true, false, 558 - 1 + kOsRows - 1},
        {false, true, 558 - 35 - 2 + kOsRows - kOsVersion2Rows},
    };
    for (const Case& c : cases) {
        FreeConstants();
        GameVersion2Flag = c.version2;
        SteamFlag = c.steam;
        InitBuiltinConstants();
        EXPECT_EQ(ConstantCount(), c.count) << c.version2 << c.steam;
        const RValue* psp = FindConstant("os_psp");
        EXPECT_EQ(psp != nullptr, !c.version2) << c.version2 << c.steam;
    }
}

}  // namespace
