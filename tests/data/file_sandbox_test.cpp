#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>
#include <unistd.h>

#include "core/file_system.h"
#include "core/memory_manager.h"
#include "data/file_sandbox.h"
#include "data/file_whole.h"
#include "file_test_env.h"

namespace {

using namespace file_test;

class FileSandboxTest : public FileTestEnv {
protected:
    static std::string Bundle(const std::string& path)
    {
        std::string out;
        File_ResolveBundle(path.c_str(), &out);
        return out;
    }
    static std::string Save(const std::string& path)
    {
        std::string out;
        File_ResolveSave(path.c_str(), &out);
        return out;
    }
};

TEST_F(FileSandboxTest, RelativeNameReadsFromGameFolderAndWritesToSaveArea)
{
    EXPECT_EQ(Bundle("data.txt"), game_ + "/data.txt");
    EXPECT_EQ(Save("data.txt"), save_ + "/data.txt");
    EXPECT_EQ(Bundle("sub\\deeper\\x.png"), game_ + "/sub/deeper/x.png");
    EXPECT_EQ(Save("./sub/../y.ini"), save_ + "/y.ini");
    EXPECT_EQ(Save(game_ + "/a.sav"), save_ + "/a.sav");
    EXPECT_EQ(TakeConsole(), "");
}

// Guards the escape from the game folder through "..".
TEST_F(FileSandboxTest, ParentEscapeIsRefusedWithTheErrorMessage)
{
    const std::string name = "../../etc/passwd";
    EXPECT_EQ(Save(name), "");
    EXPECT_EQ(TakeConsole(), "Error! not allowing file operation with filename '" + File_FullPath(name.c_str()) + "'.\n");
    EXPECT_EQ(Bundle(name), "");
    EXPECT_EQ(TakeConsole(), "");  // reading refuses silently

    char out[kFilePathAreaSmall] = "x";
    EXPECT_EQ(File_ResolveSavePath(out, sizeof out, name.c_str()), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(File_ResolveBundlePath(out, sizeof out, "/etc/passwd"), 0);
    EXPECT_STREQ(out, "");
}

// The game option "sandbox disabled" must not open the whole disk.
TEST_F(FileSandboxTest, SandboxDisabledOptionWidensNothing)
{
    FileSandbox_SetSandboxDisabled(true);
    EXPECT_TRUE(FileSandbox_SandboxDisabled());
    EXPECT_EQ(Save(outside_ + "/x.txt"), "");
    EXPECT_EQ(Bundle(outside_ + "/x.txt"), "");
}

TEST_F(FileSandboxTest, NullAndEmptyPaths)
{
    char out[64] = "x";
    EXPECT_EQ(File_ResolveBundlePath(out, sizeof out, nullptr), -1);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(File_ResolveSavePath(out, sizeof out, nullptr), -1);
    EXPECT_EQ(File_ResolveSavePath(out, sizeof out, ""), -1);
    EXPECT_EQ(File_ResolveBundlePath(out, sizeof out, ""), 0);
    EXPECT_STREQ(out, "");
}

TEST_F(FileSandboxTest, ResultThatDoesNotFitTheAreaIsRefused)
{
    const std::string longName(kFilePathAreaSmall, 'n');
    char out[kFilePathAreaSmall];
    EXPECT_EQ(File_ResolveSavePath(out, sizeof out, longName.c_str()), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(File_ResolveBundlePath(out, sizeof out, "short.txt"), 0);
    EXPECT_EQ(std::string(out), game_ + "/short.txt");
}

TEST_F(FileSandboxTest, WhitelistedFolderInsideGameFolderStillLandsInSaveArea)
{
    File_WhitelistAdd(g_FileWriteWhitelist, (game_ + "/levels").c_str(), true);
    EXPECT_EQ(Save(game_ + "/levels/one.lvl"), save_ + "/levels/one.lvl");
    EXPECT_EQ(TakeConsole(), "Warning! Save location - redirected to: '" + save_ + "/levels/one.lvl'\n");
}

TEST_F(FileSandboxTest, WhitelistedPathsOutsideAreUsedInPlace)
{
    File_WhitelistAdd(g_FileWriteWhitelist, outside_.c_str(), true);
    File_WhitelistAdd(g_FileReadWhitelist, (outside_ + "/Chosen.TXT").c_str(), false);
    EXPECT_EQ(Save(outside_ + "/w.txt"), outside_ + "/w.txt");
    EXPECT_EQ(Bundle(outside_ + "/chosen.txt"), outside_ + "/chosen.txt");
    EXPECT_EQ(Bundle(outside_ + "/other.txt"), "");
    EXPECT_EQ(TakeConsole(), "");
}

TEST_F(FileSandboxTest, WhitelistMatchRules)
{
    FileWhitelist list;
    File_WhitelistAdd(list, "/X/Saves/A.SAV", false);
    File_WhitelistAdd(list, "/X/Saves", true);
    struct Case {
        const char* path;
        bool match;
        bool covered;
    } cases[] = {
        {"/x/saves/a.sav", true, false},   // file entry: ASCII case ignored
        {"/X/Saves/x", true, true},        // folder entry: prefix, case kept
        {"/x/saves/x", false, false},
        {"/X/SavesEvil/x", false, false},  // guards a prefix that is not a folder boundary
        {"/X/Saves", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(File_WhitelistMatch(list, c.path), c.match) << c.path;
        EXPECT_EQ(File_WhitelistCoversDirectory(list, c.path), c.covered) << c.path;
    }
    while (FileWhitelistEntry* e = list.head) {
        list.head = e->next;
        delete e;
    }
}

TEST_F(FileSandboxTest, SaveAreaPathIsItselfForWritingAndRefusedForReading)
{
    EXPECT_EQ(Save(save_ + "/slot1.sav"), save_ + "/slot1.sav");
    EXPECT_EQ(Bundle(save_ + "/slot1.sav"), "");
}

// Guards a save area below the current folder being moved into itself.
TEST_F(FileSandboxTest, SaveAreaBelowCurrentFolderKeepsItsPaths)
{
    ASSERT_EQ(chdir(root_.c_str()), 0);
    EXPECT_EQ(Save(save_ + "/slot1.sav"), save_ + "/slot1.sav");
    EXPECT_EQ(Save("notes.txt"), save_ + "/notes.txt");
}

// Guards escapes through symbolic links inside allowed folders.
TEST_F(FileSandboxTest, SymbolicLinksLeavingTheFolderAreRefused)
{
    WriteFile(outside_ + "/secret.txt", "secret");
    ASSERT_EQ(symlink(outside_.c_str(), (save_ + "/out").c_str()), 0);
    ASSERT_EQ(symlink(outside_.c_str(), (game_ + "/out").c_str()), 0);
    ASSERT_EQ(symlink((outside_ + "/made_by_link").c_str(), (save_ + "/dangling").c_str()), 0);
    ASSERT_EQ(symlink((save_ + "/inner").c_str(), (save_ + "/alias").c_str()), 0);
    ASSERT_TRUE(Directory_Create((save_ + "/inner").c_str()));

    EXPECT_EQ(Save("out/secret.txt"), "");
    EXPECT_NE(TakeConsole().find("Error! not allowing file operation"), std::string::npos);
    EXPECT_EQ(Bundle("out/secret.txt"), "");
    EXPECT_EQ(Save("dangling"), "");
    EXPECT_FALSE(File_SaveToSaveArea("dangling", "x", 1));
    EXPECT_EQ(ReadFile(outside_ + "/made_by_link"), "<missing>");
    // A link that stays inside is fine.
    EXPECT_EQ(Save("alias/f.txt"), save_ + "/alias/f.txt");
}

// The local save area lies under the XDG data folder, the roaming one (the
// header's roaming bit) under the XDG config folder; each falls back to its
// standard place in the home folder.
TEST_F(FileSandboxTest, SaveAreaComesFromOverrideOrTheXdgFolderOfItsKind)
{
    EXPECT_EQ(FileSandbox_SaveArea(), save_ + "/");
    EXPECT_EQ(FileSandbox_GameFolder(), game_ + "/");
    unsetenv("KORVELT_SAVE_DIR");
    struct Kept {
        const char* name;
        bool had;
        std::string value;
    };
    std::vector<Kept> kept;
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "HOME"}) {
        const char* v = std::getenv(name);
        kept.push_back({name, v != nullptr, v ? v : ""});
    }
    struct Case {
        bool roaming;
        bool xdgSet;
        std::string expected;
    };
    const Case cases[] = {
        {false, true, root_ + "/data/My_Game/"},
        {true, true, root_ + "/config/My_Game/"},
        {false, false, root_ + "/home/.local/share/My_Game/"},
        {true, false, root_ + "/home/.config/My_Game/"},
    };
    setenv("HOME", (root_ + "/home").c_str(), 1);
    for (const Case& c : cases) {
        if (c.xdgSet) {
            setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
            setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
            unsetenv("XDG_CONFIG_HOME");
        }
        FileSandbox_SetSaveName("My/Game", c.roaming);
        EXPECT_EQ(FileSandbox_SaveArea(), c.expected) << "roaming " << c.roaming << ", XDG set " << c.xdgSet;
    }
    for (const Kept& k : kept) {
        if (k.had) setenv(k.name, k.value.c_str(), 1);
        else unsetenv(k.name);
    }
}

TEST_F(FileSandboxTest, WholeFileSaveLoadExistsDelete)
{
    EXPECT_TRUE(File_SaveToSaveArea("deep\\dir\\f.bin", "abc", 3));
    EXPECT_EQ(ReadFile(save_ + "/deep/dir/f.bin"), "abc");
    EXPECT_TRUE(File_ExistsInSaveArea("deep/dir/f.bin"));
    EXPECT_FALSE(File_ExistsInBundle("deep/dir/f.bin"));

    size_t size = 99;
    char* data = File_LoadFromSaveArea("deep/dir/f.bin", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 3u);
    EXPECT_STREQ(data, "abc");
    MemoryManager::Free(data);

    EXPECT_TRUE(File_DeleteFromSaveArea("deep/dir/f.bin"));
    EXPECT_FALSE(File_ExistsInSaveArea("deep/dir/f.bin"));
    EXPECT_FALSE(File_DeleteFromSaveArea("deep/dir/f.bin"));
    EXPECT_FALSE(File_SaveToSaveArea("../../escape.bin", "x", 1));

    WriteFile(game_ + "/shipped.txt", "ship");
    EXPECT_TRUE(File_ExistsInBundle("shipped.txt"));
    EXPECT_FALSE(File_ExistsInSaveArea("shipped.txt"));
    data = File_LoadFromBundle("shipped.txt", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(data, size), "ship");
    MemoryManager::Free(data);
    EXPECT_FALSE(File_DeleteFromSaveArea("shipped.txt"));  // game files are never deleted
    EXPECT_EQ(ReadFile(game_ + "/shipped.txt"), "ship");
}

TEST_F(FileSandboxTest, LoadWholeOfEmptyFileGivesOneZeroByte)
{
    WriteFile(game_ + "/empty.bin", "");
    size_t size = 7;
    char* data = File_LoadWhole((game_ + "/empty.bin").c_str(), &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(data[0], 0);
    MemoryManager::Free(data);
    EXPECT_EQ(File_LoadWhole((game_ + "/none.bin").c_str(), &size), nullptr);
}

TEST_F(FileSandboxTest, OpenUtf8AndPathDirUseThePathAsGiven)
{
    FilePathDir((outside_ + "\\a\\b\\file.txt").c_str());
    EXPECT_TRUE(Directory_Exists((outside_ + "/a/b").c_str()));
    FILE* f = File_OpenUtf8((outside_ + "\\a\\b\\file.txt").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("log", f);
    std::fclose(f);
    EXPECT_TRUE(File_ExistsUtf8((outside_ + "/a/b/file.txt").c_str()));
    EXPECT_FALSE(File_ExistsUtf8((outside_ + "/a/b").c_str()));
}

// CStream::LoadFromFile and load_csv reach files through this entry.
TEST_F(FileSandboxTest, LoadSaveAreaThenBundleGoesThroughTheSandbox)
{
    WriteFile(game_ + "/both.txt", "game");
    WriteFile(save_ + "/both.txt", "save");
    WriteFile(outside_ + "/o.txt", "out");
    size_t size = 0;
    char* data = File_LoadSaveAreaThenBundle("both.txt", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(data, size), "save");
    MemoryManager::Free(data);
    EXPECT_EQ(File_LoadSaveAreaThenBundle((outside_ + "/o.txt").c_str(), &size), nullptr);

    // Before start-up names the game, names are the runtime's own.
    FileSandbox_Reset();
    EXPECT_FALSE(FileSandbox_IsConfigured());
    data = File_LoadSaveAreaThenBundle((outside_ + "/o.txt").c_str(), &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(data, size), "out");
    MemoryManager::Free(data);
}

}  // namespace
