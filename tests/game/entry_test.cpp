#include "game/entry.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "game/command_line.h"
#include "game/run_state.h"
#include "platform/crash_handler.h"

namespace fs = std::filesystem;

namespace {

class EntryFilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The game folder sits one level inside a folder of our own, so a
        // name escaping it would land where the test can see it.
        root_ = fs::temp_directory_path() / ("kv_entry_" + std::to_string(::getpid()));
        dir_ = root_ / "game";
        fs::remove_all(root_);
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root_);
    }
    void Touch(const std::string& name)
    {
        std::ofstream(dir_ / name) << name;
    }
    fs::path root_;
    fs::path dir_;
};

TEST_F(EntryFilesTest, AtSignNamesMoveIntoSubFolders)
{
    Touch("a@b@c.txt");
    Touch("x@y.dat");
    Touch(".hidden@z.txt");
    Touch("plain.txt");
    EXPECT_EQ(MoveAtSignFiles(dir_.c_str()), 2);
    EXPECT_TRUE(fs::is_regular_file(dir_ / "a" / "b" / "c.txt"));
    EXPECT_TRUE(fs::is_regular_file(dir_ / "x" / "y.dat"));
    EXPECT_FALSE(fs::exists(dir_ / "a@b@c.txt"));
    EXPECT_TRUE(fs::exists(dir_ / ".hidden@z.txt"));  // hidden: untouched
    EXPECT_TRUE(fs::exists(dir_ / "plain.txt"));
}

TEST_F(EntryFilesTest, ReadOnlyFilesAndFoldersStay)
{
    Touch("ro@f.txt");
    fs::permissions(dir_ / "ro@f.txt", fs::perms::owner_read);
    fs::create_directory(dir_ / "d@e");
    EXPECT_EQ(MoveAtSignFiles(dir_.c_str()), 0);
    EXPECT_TRUE(fs::exists(dir_ / "ro@f.txt"));
    EXPECT_TRUE(fs::is_directory(dir_ / "d@e"));
}

// A name must never move a file out of the working folder.
TEST_F(EntryFilesTest, NamesThatWouldLeaveTheFolderAreSkipped)
{
    const char* names[] = {"@..@x", "a@..@..@y", "@abs", "a@@b", "a@.@c", "tail@"};
    for (const char* name : names) Touch(name);
    EXPECT_EQ(MoveAtSignFiles(dir_.c_str()), 0);
    for (const char* name : names) EXPECT_TRUE(fs::exists(dir_ / name)) << name;
    EXPECT_FALSE(fs::exists(dir_.parent_path() / "x"));
}

TEST_F(EntryFilesTest, SymbolicLinkFoldersAreNotFollowed)
{
    fs::path outside = dir_ / "outside";
    fs::create_directories(dir_ / "work");
    fs::create_directories(outside);
    fs::create_directory_symlink(outside, dir_ / "work" / "lnk");
    std::ofstream(dir_ / "work" / "lnk@f.txt") << "x";
    EXPECT_EQ(MoveAtSignFiles((dir_ / "work").c_str()), 0);
    EXPECT_FALSE(fs::exists(outside / "f.txt"));
}

TEST(Relaunch, ExitFileBecomesTheNextCommandLine)
{
    CommandLine_Reset();
    Entry_SetCommandLine("korvelt -game a.win -exit \"/games/b b.win\"");
    ParseCommandLine(Entry_CommandLine());
    RelaunchGame();
    EXPECT_TRUE(Entry_RestartRequested());
    EXPECT_STREQ(Entry_CommandLine(), "-game \"/games/b b.win\"");
    EXPECT_FALSE(g_CommandLine.hasExitGame);

    ParseCommandLine(Entry_CommandLine());
    EXPECT_STREQ(GameFilePath, "/games/b b.win");
    RelaunchGame();  // no "-exit" on the new line: the process would end
    EXPECT_FALSE(Entry_RestartRequested() && g_CommandLine.hasExitGame);
    RunState_SetGameFilePath(nullptr);
    CommandLine_Reset();
}

TEST(CrashReport, PathGetsOneSeparator)
{
    struct Case {
        const char* folder;
        const char* path;
    } cases[] = {{"/tmp/dumps", "/tmp/dumps/ID.txt"}, {"/tmp/dumps/", "/tmp/dumps/ID.txt"}, {"C:\\d\\", "C:\\d\\ID.txt"}};
    for (const Case& c : cases) EXPECT_EQ(CrashReport_Path(c.folder, "ID"), c.path);
}

TEST(CrashReport, IdsAreRandomVersionFour)
{
    std::string a = CrashReport_NewId(), b = CrashReport_NewId();
    ASSERT_EQ(a.size(), 36u);
    EXPECT_NE(a, b);
    EXPECT_EQ(a[14], '4');
    EXPECT_EQ(a[8], '-');
}

TEST_F(EntryFilesTest, ExceptionFilterPrintsTheTextsAndWritesAReport)
{
    CommandLine_Reset();
    g_CommandLine.headless = true;
    g_CommandLine.minidumpDir = (dir_ / "dumps").string();
    g_CommandLine.hasMinidumpDir = true;
    testing::internal::CaptureStdout();
    HeadlessExceptionFilter(11, reinterpret_cast<void*>(0x10));
    std::string out = testing::internal::GetCapturedStdout();
    CommandLine_Reset();

    EXPECT_EQ(out.rfind("\nException detected during headless!\nZSL stack frame is!\nCreateMiniDump called...\n", 0), 0u) << out;
    EXPECT_NE(out.find("Minidump created.\n"), std::string::npos);
    EXPECT_NE(out.find("Exception happened code=0000000b address=0x10"), std::string::npos);
    size_t at = out.find("Minidump filepath is ");
    ASSERT_NE(at, std::string::npos);
    std::string path = out.substr(at + 21, out.find(".\n", at + 21 + 36) - at - 21);
    std::ifstream report(path);
    ASSERT_TRUE(report.good()) << path;
    std::string first;
    std::getline(report, first);
    EXPECT_EQ(first, "Exception happened code=0000000b address=0x10");
}

TEST_F(EntryFilesTest, UnwritableReportFolderIsLogged)
{
    CommandLine_Reset();
    g_CommandLine.minidumpDir = "/proc/kv_no_such_folder";
    g_CommandLine.hasMinidumpDir = true;
    testing::internal::CaptureStdout();
    std::string path = CreateMiniDump(6, nullptr);
    std::string out = testing::internal::GetCapturedStdout();
    CommandLine_Reset();
    EXPECT_TRUE(path.empty());
    EXPECT_NE(out.find("CreateFile /proc/kv_no_such_folder/"), std::string::npos);
    EXPECT_NE(out.find("failed. Error: "), std::string::npos);
}

void CrashNow()
{
    CommandLine_Reset();
    g_CommandLine.minidumpDir = "/proc/kv_no_such_folder";  // no report file left behind
    g_CommandLine.hasMinidumpDir = true;
    CrashHandler_Install(HeadlessExceptionFilter);
    std::raise(SIGSEGV);
}

TEST(CrashHandlerDeathTest, FatalSignalEndsWithExitCodeOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CrashNow(), testing::ExitedWithCode(1), "");
}

}  // namespace
