// Loading the game file in debug mode ("-debug" or a non-zero "Debug" key in
// options.ini) installs the physics assertion handler; otherwise failed
// physics checks stay silent.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "data/file_sandbox.h"
#include "game/command_line.h"
#include "game/data_file.h"
#include "game/options_ini.h"
#include "game/run_state.h"
#include "physics/physics_assert.h"

namespace {

// Works in a temporary directory named after the process id, so test processes running at the same
// time don't overwrite each other's files.
class PhysicsDebugModeTest : public testing::Test {
protected:
    void SetUp() override
    {
        CommandLine_Reset();
        OptionsIni_Reset();
        Physics_RemoveAssertHandler();
        dir_ = std::filesystem::temp_directory_path() / ("kv_physdebug_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        // The explicit length of 8 keeps the four zero bytes; without it the string would end at
        // the first zero and only "FORM" would be written.
        game_ = Write("game.win", std::string("FORM\0\0\0\0", 8));  // an empty container
    }
    void TearDown() override
    {
        FreeGameData();
        RunState_Free();
        FileSandbox_Reset();
        Physics_RemoveAssertHandler();
        CommandLine_Reset();
        OptionsIni_Reset();
        std::filesystem::remove_all(dir_);
    }
    std::string Write(const char* name, const std::string& bytes)
    {
        // Mode "wb" empties an existing file first, so a rewritten options.ini holds nothing of
        // the old text.
        const std::string path = (dir_ / name).string();
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    }
    std::filesystem::path dir_;
    std::string game_;
};

TEST_F(PhysicsDebugModeTest, DebugModeInstallsTheHandler)
{
    struct Case {
        bool commandLine;
        const char* ini;  // null: no options.ini
        bool installed;
    };
    // Either source alone is enough to install the handler; with no source, or with Debug=0, it
    // stays out.
    const Case cases[] = {
        {false, nullptr, false},
        {true, nullptr, true},
        {false, "[DEFAULT]\nDebug=1\n", true},
        {false, "[DEFAULT]\nDebug=0\n", false},
    };
    // All cases run in one process, so each first undoes the one before. Otherwise the handler
    // installed by the Debug=1 case would still be there when the Debug=0 case expects none.
    for (const Case& c : cases) {
        FreeGameData();
        Physics_RemoveAssertHandler();
        CommandLine_Reset();
        std::filesystem::remove(dir_ / "options.ini");
        if (c.ini != nullptr) Write("options.ini", c.ini);
        // Set after CommandLine_Reset, which would clear it, and before the load that acts on it.
        g_CommandLine.debugMode = c.commandLine;
        RunState_SetGameFilePath(game_.c_str());
        ASSERT_TRUE(TrovikLoadGame());
        EXPECT_EQ(Physics_AssertHandlerInstalled(), c.installed) << (c.ini ? c.ini : "-debug");
    }
}

}  // namespace
