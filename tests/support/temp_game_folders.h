// A throw-away game folder and save area under a fresh folder in the test
// temp folder:
//   game/        the game folder (holds "data.win"), also the current folder
//   save/        the save area, given through KORVELT_SAVE_DIR
//   outside/     a folder games may not reach
// Enter makes them and points the sandbox at them; Leave restores the
// current folder, the environment and the sandbox and deletes everything.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "core/file_system.h"
#include "data/file_sandbox.h"

namespace testsupport {

class TempGameFolders {
public:
    // Call through ASSERT_NO_FATAL_FAILURE.
    void Enter(const char* prefix)
    {
        static int counter = 0;
        root = ::testing::TempDir() + prefix + std::to_string(getpid()) + "_" + std::to_string(++counter);
        game = root + "/game";
        save = root + "/save";
        outside = root + "/outside";
        ASSERT_TRUE(Directory_Create(game.c_str()));
        ASSERT_TRUE(Directory_Create(save.c_str()));
        ASSERT_TRUE(Directory_Create(outside.c_str()));
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        oldCwd_ = cwd;
        ASSERT_EQ(chdir(game.c_str()), 0);
        setenv("KORVELT_SAVE_DIR", save.c_str(), 1);
        FileSandbox_Reset();
        FileSandbox_SetDataFile((game + "/data.win").c_str());
    }
    void Leave()
    {
        FileSandbox_Reset();
        unsetenv("KORVELT_SAVE_DIR");
        if (!oldCwd_.empty()) {
            EXPECT_EQ(chdir(oldCwd_.c_str()), 0);
        }
        if (!root.empty()) Directory_Delete(root.c_str());
    }

    std::string root, game, save, outside;

private:
    std::string oldCwd_;
};

}  // namespace testsupport
