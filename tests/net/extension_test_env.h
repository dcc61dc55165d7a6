// A throw-away game for the external-call tests: a game folder holding copies
// of the test extension library (tests/net/fixture/), a save area and a
// folder outside both. The consoles are captured; every library is unloaded
// and the table emptied afterwards.
//
//   game/     the game folder ("data.win" would sit here), the current folder
//   save/     the save area (KORVELT_SAVE_DIR)
//   outside/  a folder games may not reach
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/console.h"
#include "data/file_sandbox.h"
#include "game/command_line.h"
#include "net/external_functions.h"
#include "support/recording_console.h"

namespace exttest {

using testsupport::RecordingConsole;

class ExtensionFolders {
public:
    void Make()
    {
        static int counter = 0;
        root = ::testing::TempDir() + "korvelt_ext_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
        game = root + "/game";
        save = root + "/save";
        outside = root + "/outside";
        for (const std::string& folder : {game, save, outside}) std::filesystem::create_directories(folder);
        oldCwd_ = std::filesystem::current_path().string();
        std::filesystem::current_path(game);
        UseSaveArea(save);
        oldOutput_ = OutputConsole;
        oldDebug_ = DebugConsole;
        OutputConsole = &output;
        DebugConsole = &debug;
    }

    void Remove()
    {
        DLL_FreeAll();
        g_CommandLine.extensionsOff = false;
        FileSandbox_Reset();
        unsetenv("KORVELT_SAVE_DIR");
        OutputConsole = oldOutput_;
        DebugConsole = oldDebug_;
        std::filesystem::current_path(oldCwd_);
        std::error_code error;
        std::filesystem::remove_all(root, error);
    }

    // Points the sandbox at the game folder and the given save area.
    void UseSaveArea(const std::string& area)
    {
        std::filesystem::create_directories(area);
        setenv("KORVELT_SAVE_DIR", area.c_str(), 1);
        FileSandbox_Reset();
        FileSandbox_SetDataFile((game + "/data.win").c_str());
    }

    // A copy of the test library at the path.
    static void CopyLibrary(const std::string& path)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::filesystem::copy_file(KORVELT_TEST_EXTENSION, path, std::filesystem::copy_options::overwrite_existing);
    }

    std::string root, game, save, outside;
    RecordingConsole output, debug;

private:
    std::string oldCwd_;
    tagIConsole* oldOutput_ = nullptr;
    tagIConsole* oldDebug_ = nullptr;
};

}  // namespace exttest
