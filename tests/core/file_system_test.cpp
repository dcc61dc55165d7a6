/*
 * Checks the file and folder functions on real files, then the splitting of file names and the
 * environment lookups. Each FileSystemTest works in a root folder of its own, which SetUp creates
 * with Directory_Create and TearDown removes with shell commands, so the cleanup does not rest on
 * Directory_Delete. Texts returned by the name and environment functions are tracked memory that
 * the caller must free, which the Take helper does.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "core/file_system.h"
#include "core/memory_manager.h"

namespace {

// Takes a tracked text and gives it as a string ("<null>" for null).
std::string Take(char* text)
{
    // The text has to be copied before it is freed. Showing null as "<null>" lets a test tell it
    // from an empty text.
    std::string out = text ? text : "<null>";
    MemoryManager::Free(text);
    return out;
}

void WriteFile(const std::string& path, const char* content)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_NE(f, nullptr) << path;
    std::fputs(content, f);
    std::fclose(f);
}

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name keep the roots of different tests and runs apart.
        root_ = ::testing::TempDir() + "kv_fs_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_TRUE(Directory_Create(root_.c_str()));
    }
    void TearDown() override
    {
        // Permissions are restored first, because a failed test may leave a read-only folder whose
        // entries rm could not remove. The assertion sees only the status of rm, the last command.
        // The quotes hold as long as the path has no single quote in it.
        std::string command = "chmod -R u+rwx '" + root_ + "' 2>/dev/null; rm -rf '" + root_ + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    std::string root_;
};

TEST_F(FileSystemTest, ExistenceTestsTellFilesFromFolders)
{
    std::string file = root_ + "/f.txt";
    WriteFile(file, "x");
    EXPECT_TRUE(File_Exists(file.c_str()));
    EXPECT_FALSE(Directory_Exists(file.c_str()));
    EXPECT_TRUE(Directory_Exists(root_.c_str()));
    EXPECT_FALSE(File_Exists(root_.c_str()));
    EXPECT_FALSE(File_Exists((root_ + "/missing").c_str()));
    EXPECT_FALSE(File_Exists(nullptr));
    EXPECT_FALSE(Directory_Exists(""));
    // Game paths may use backslashes.
    EXPECT_TRUE(File_Exists((root_ + "\\f.txt").c_str()));
}

TEST_F(FileSystemTest, CreateMakesBothLevelsAndIsIdempotent)
{
    // Neither level exists yet, and the trailing separator must not ask for another, nameless
    // level.
    std::string deep = root_ + "/a/b/";
    EXPECT_TRUE(Directory_Create(deep.c_str()));
    EXPECT_TRUE(Directory_Exists((root_ + "/a").c_str()));
    EXPECT_TRUE(Directory_Exists((root_ + "/a/b").c_str()));
    // A folder that is already there counts as success.
    EXPECT_TRUE(Directory_Create(deep.c_str()));

    std::string mixed = root_ + "\\c\\d\\";
    EXPECT_TRUE(Directory_Create(mixed.c_str()));
    EXPECT_TRUE(Directory_Exists((root_ + "/c/d").c_str()));

    EXPECT_FALSE(Directory_Create(nullptr));
    EXPECT_FALSE(Directory_Create(""));
    // A file in the way cannot become a folder.
    WriteFile(root_ + "/file", "x");
    EXPECT_FALSE(Directory_Create((root_ + "/file/sub").c_str()));
}

// A relative name without a separator is created in the current folder.
TEST_F(FileSystemTest, CreateOfRelativeSingleNameUsesCurrentFolder)
{
    // The current folder belongs to the whole process, so it is saved here and put back before the
    // results are judged. The existence test has to run before the way back, since the name is
    // relative.
    char* saved = Platform_GetCurrentDirectory();
    ASSERT_EQ(chdir(root_.c_str()), 0);
    bool made = Directory_Create("single");
    bool exists = Directory_Exists("single");
    ASSERT_EQ(chdir(saved), 0);
    MemoryManager::Free(saved);
    EXPECT_TRUE(made);
    EXPECT_TRUE(exists);
}

TEST_F(FileSystemTest, DeleteRemovesTreeWithHiddenAndReadOnlyEntries)
{
    std::string tree = root_ + "/tree";
    ASSERT_TRUE(Directory_Create((tree + "/sub/deeper").c_str()));
    WriteFile(tree + "/.first", "hidden");
    WriteFile(tree + "/sub/file", "x");
    WriteFile(tree + "/sub/deeper/ro", "x");
    chmod((tree + "/sub/deeper/ro").c_str(), 0444);
    // This comes after the files are written, since a folder without write permission would refuse
    // them too.
    chmod((tree + "/sub/deeper").c_str(), 0555);  // entries cannot go until made writable
    EXPECT_TRUE(Directory_Delete((tree + "/").c_str()));
    EXPECT_FALSE(Directory_Exists(tree.c_str()));
}

// Guards deleting through a link into a folder outside the tree.
TEST_F(FileSystemTest, DeleteNeverFollowsSymbolicLinks)
{
    std::string outside = root_ + "/outside";
    ASSERT_TRUE(Directory_Create(outside.c_str()));
    WriteFile(outside + "/keep", "precious");
    std::string tree = root_ + "/tree";
    ASSERT_TRUE(Directory_Create(tree.c_str()));
    ASSERT_EQ(symlink(outside.c_str(), (tree + "/link").c_str()), 0);

    // Inside a tree, a link is removed as an entry of its own and what it points to stays. This
    // differs from a link given as the path itself, which is refused below.
    EXPECT_TRUE(Directory_Delete(tree.c_str()));
    EXPECT_FALSE(Directory_Exists(tree.c_str()));
    EXPECT_TRUE(File_Exists((outside + "/keep").c_str()));

    // A path that is itself a link is refused, and its target kept.
    std::string link = root_ + "/toplink";
    ASSERT_EQ(symlink(outside.c_str(), link.c_str()), 0);
    EXPECT_FALSE(Directory_Delete(link.c_str()));
    EXPECT_TRUE(File_Exists((outside + "/keep").c_str()));
    EXPECT_FALSE(Directory_Delete(nullptr));
    EXPECT_FALSE(Directory_Delete((root_ + "/missing").c_str()));
}

TEST_F(FileSystemTest, RenameGivesZeroOnSuccess)
{
    WriteFile(root_ + "/old", "x");
    EXPECT_EQ(File_Rename((root_ + "/old").c_str(), (root_ + "\\new").c_str()), 0);
    EXPECT_TRUE(File_Exists((root_ + "/new").c_str()));
    // The first rename moved the file away, so the same source is now missing and the result is
    // not 0.
    EXPECT_NE(File_Rename((root_ + "/old").c_str(), (root_ + "/other").c_str()), 0);
}

TEST(FilenameTest, NameExtAndDriveParts)
{
    // The name is what follows the last slash or backslash, empty if the path ends in one. The
    // extension is searched for in the whole path, not in the name, so a dot in a folder's name
    // can give an extension with a separator in it.
    struct Case { const char* path; const char* name; const char* ext; };
    const Case cases[] = {
        {"a.b.c", "a.b.c", ".c"},
        {"noext", "noext", ""},
        {"dir.d/file", "file", ".d/file"},  // the last dot anywhere counts
        {"C:\\games\\save.ini", "save.ini", ".ini"},
        {"/x/y/", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Take(Filename_Name(c.path)), c.name) << c.path;
        EXPECT_EQ(Take(Filename_Ext(c.path)), c.ext) << c.path;
    }
    // Even a path with a drive letter has no drive part here; the result is an empty text, not
    // null.
    EXPECT_EQ(Take(Filename_Drive("C:\\x")), "");
}

TEST(PlatformEnvTest, EnvironmentTempAndCurrentFolder)
{
    EXPECT_EQ(Take(Platform_GetEnvironmentVariable("KORVELT_SURELY_UNSET_VARIABLE")), "<null>");
    setenv("KORVELT_TEST_VARIABLE", "v\xC3\xA4lue", 1);
    EXPECT_EQ(Take(Platform_GetEnvironmentVariable("KORVELT_TEST_VARIABLE")), "v\xC3\xA4lue");
    unsetenv("KORVELT_TEST_VARIABLE");

    const char* saved = std::getenv("TMPDIR");
    // The value is copied because the setenv call below may invalidate the pointer from getenv.
    std::string savedValue = saved ? saved : "";
    setenv("TMPDIR", "/var/kv-tmp", 1);
    EXPECT_STREQ(Platform_InitTempDirectory(), "/var/kv-tmp");
    EXPECT_EQ(Take(Platform_GetTempDirectory()), "/var/kv-tmp");
    unsetenv("TMPDIR");
    // The folder is worked out by the init call, so every change of TMPDIR is followed by another
    // one. Without the variable it falls back to /tmp.
    Platform_InitTempDirectory();
    EXPECT_EQ(Take(Platform_GetTempDirectory()), "/tmp");
    // The old pointer is only tested for null here, as its text may be gone; the copy supplies the
    // value. The init call after it brings the stored folder back in line with the environment for
    // later tests.
    if (saved) setenv("TMPDIR", savedValue.c_str(), 1);
    Platform_InitTempDirectory();

    char buffer[4096];
    ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
    EXPECT_EQ(Take(Platform_GetCurrentDirectory()), buffer);
    Support_FileShutdown();
}

}  // namespace
