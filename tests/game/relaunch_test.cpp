// A game loaded, shut down and loaded again in one process, as the "-exit"
// relaunch does: nothing the first run cached may outlive its shutdown, and
// the shutdown returns every block the run took from the memory manager.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/memory_manager.h"
#include "data/file_sandbox.h"
#include "data_file_writer.h"
#include "game/command_line.h"
#include "game/gen8.h"
#include "game/global_object.h"
#include "game/instance.h"
#include "game/run_state.h"
#include "game/startup.h"
#include "objmodel/exceptions.h"
#include "objmodel/function_objects.h"
#include "objmodel/object_conversions.h"
#include "objmodel/property_access.h"
#include "objmodel/std_array.h"
#include "objmodel/std_boolean_error.h"
#include "objmodel/std_date.h"
#include "objmodel/std_global.h"
#include "objmodel/std_number.h"
#include "objmodel/std_object.h"
#include "objmodel/std_regexp.h"
#include "objmodel/std_string.h"
#include "vm/global_scope.h"

namespace {

// The object model's cached objects, by name.
struct CachedRoot {
    const char* name;
    QvObjectBase* const* pointer;
};

std::vector<CachedRoot> CachedRoots()
{
    std::vector<CachedRoot> roots = {
        {"g_FunctionPrototype", &g_FunctionPrototype}, {"g_ObjectPrototype", &g_ObjectPrototype},
        {"g_ArrayPrototype", &g_ArrayPrototype},       {"g_StringPrototype", &g_StringPrototype},
        {"g_BooleanPrototype", &g_BooleanPrototype},   {"g_NumberPrototype", &g_NumberPrototype},
        {"g_DatePrototype", &g_DatePrototype},         {"g_RegExpPrototype", &g_RegExpPrototype},
        {"g_BuiltinObject", &g_BuiltinObject},         {"GlobalObject", &GlobalObject},
        {"g_ObjectConstructorValue", &g_ObjectConstructorValue.obj},
    };
    for (QvObjectBase*& p : g_ErrorPrototypes) roots.push_back({"g_ErrorPrototypes[]", &p});
    return roots;
}

class RelaunchTest : public testing::Test {
protected:
    void SetUp() override
    {
        CommandLine_Reset();
        // The audio device's thread allocates its mixing blocks on its first
        // block, whenever that comes: the block count would move under the
        // test. The device stays open across runs by design anyway.
        g_CommandLine.audioOn = false;
        // The GL library's shader compiler keeps caches of its own, taken
        // through the process's operator new: with no shader cache on disk
        // each run would add blocks. The dummy video driver makes no device.
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        savedDriver_ = driver ? driver : "";
        hadDriver_ = driver != nullptr;
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        dir_ = std::filesystem::temp_directory_path() / ("kv_relaunch_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        path_ = WriteGame();
    }
    void TearDown() override
    {
        Console_Reset();
        CommandLine_Reset();
        FileSandbox_Reset();
        std::filesystem::remove_all(dir_);
        if (hadDriver_) setenv("SDL_VIDEODRIVER", savedDriver_.c_str(), 1);
        else unsetenv("SDL_VIDEODRIVER");
    }

    // A game with the object model on and a global initialiser that makes
    // a struct.
    std::string WriteGame()
    {
        kvtool::DataFileWriter w;
        w.header.infoFlags |= kInfoObjectModel;
        w.header.roomOrder = {};
        std::string error;
        const int32_t code = w.AddCode({"zsl_Script_init", "push.i 5\npop.v.i global.lives\n", 0, 0, {}}, &error);
        EXPECT_GE(code, 0) << error;
        w.AddScript("init", code);
        w.AddGlobalInit(code);
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(w.Build(&bytes, &error)) << error;
        const std::string path = (dir_ / "game.win").string();
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    }

    // One run of the program's start-up and shutdown, as the entry makes
    // it; the live-block count while the game is loaded.
    int64_t LoadAndShutDown()
    {
        EXPECT_TRUE(InitRuntime());
        RunState_SetGameFilePath(path_.c_str());
        StartUp();
        EXPECT_NE(GlobalObject, nullptr);
        EXPECT_NE(g_FunctionPrototype, nullptr);
        // The global object's scope link is this run's "kv" object.
        EXPECT_EQ(GlobalScope_Next(GlobalObject), g_BuiltinObject);
        const int64_t loaded = MemoryManager::GetLiveBlockCount();
        ShutdownGame();
        RunState_Free();
        return loaded;
    }

    std::filesystem::path dir_;
    std::string path_;
    std::string savedDriver_;
    bool hadDriver_ = false;
};

// Guards the relaunch building on collected objects: the first shutdown
// left the cached prototypes naming objects its last collection freed, and
// the next start-up made its objects with those as their prototypes.
TEST_F(RelaunchTest, ShutdownClearsEveryCachedObjectModelRoot)
{
    LoadAndShutDown();
    for (const CachedRoot& root : CachedRoots()) EXPECT_EQ(*root.pointer, nullptr) << root.name;
    EXPECT_EQ(Instance_Prototype(), nullptr);

    // The second run links its objects to its own prototypes.
    ASSERT_TRUE(InitRuntime());
    RunState_SetGameFilePath(path_.c_str());
    StartUp();
    ASSERT_NE(GlobalObject, nullptr);
    ASSERT_NE(g_ObjectPrototype, nullptr);
    RValue object{};
    GetPropertyValue(GlobalObject, &object, "Object");
    ASSERT_EQ(object.Kind(), VALUE_OBJECT);
    EXPECT_EQ(object.obj->prototype, g_FunctionPrototype);
    EXPECT_EQ(g_ArrayPrototype->prototype, g_ObjectPrototype);
    ReleaseValue(&object);
    ShutdownGame();
    RunState_Free();
    for (const CachedRoot& root : CachedRoots()) EXPECT_EQ(*root.pointer, nullptr) << root.name;
}

// The memory manager's count of live blocks is where it was before the
// load once the shutdown is over (a first cycle makes what the process
// keeps for good: interned names, pool pages, tables sized once).
// Ten cycles also pass the eight scope links a run that never cleared its
// "kv" link would have used up.
TEST_F(RelaunchTest, LoadAndShutdownReturnEveryBlock)
{
    LoadAndShutDown();
    const int64_t before = MemoryManager::GetLiveBlockCount();
    for (int cycle = 0; cycle < 10; ++cycle) {
        EXPECT_GT(LoadAndShutDown(), before) << "cycle " << cycle;  // the count sees the game
        EXPECT_EQ(MemoryManager::GetLiveBlockCount(), before) << "cycle " << cycle;
    }
}

}  // namespace
