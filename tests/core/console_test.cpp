/*
 * Checks where console text goes: standard output, the log files named in the settings, or nowhere
 * while the startup console is off. The consoles read shared global settings and a game version
 * flag, which the tests set before they call Output and the fixture restores afterwards. Text is
 * formatted once, cut for the log file, and has its line ends folded for version 2 games.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "core/console.h"
#include "game/header_flags.h"

namespace {

std::string TempPath(const char* name)
{
    // The process id keeps test runs that go on at the same time out of each other's files.
    return ::testing::TempDir() + name + std::to_string(getpid());
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ConsoleTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Settings left behind would send the next test's text to a file or fold its line ends.
        g_ConsoleSettings = ConsoleSettings{};
        GameVersion2Flag = false;
        Console_Reset();
    }
};

TEST_F(ConsoleTest, LongMessageReachesLogFileCutTo4095)
{
    std::string path = TempPath("out_log");
    // The console appends to its files, so a leftover from an earlier run would add to the size.
    std::remove(path.c_str());
    g_ConsoleSettings.outputFile = path;
    g_ConsoleSettings.hasOutputFile = true;
    std::string text(5000, 'x');
    ::testing::internal::CaptureStdout();
    OutputConsole->Output("%s", text.c_str());
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(ReadFile(path).size(), 4095u);
    EXPECT_EQ(out.size(), 5000u);  // an older game still sees it all on standard output
    std::remove(path.c_str());
}

TEST_F(ConsoleTest, FilesAreAppendedAndPercentSignsKept)
{
    std::string path = TempPath("dbg_log");
    std::remove(path.c_str());
    g_ConsoleSettings.debugOutputFile = path;
    g_ConsoleSettings.hasDebugOutputFile = true;
    ::testing::internal::CaptureStdout();
    // The text comes in as an argument, so its percent signs must reach the file as they are;
    // formatting it a second time would turn "%%" into "%".
    DebugConsole->Output("%s\n", "100%% sure %d");
    DebugConsole->Output("second\n");
    OutputConsole->Output("not for the debug file\n");
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(ReadFile(path), "100%% sure %d\nsecond\n");
    std::remove(path.c_str());
}

TEST_F(ConsoleTest, StartupConsoleSilentUntilDebugOutput)
{
    ::testing::internal::CaptureStdout();
    StartupConsole->Output("Create Error Form\n");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");

    Console_EnableStartupOutput();
    ::testing::internal::CaptureStdout();
    StartupConsole->Output("Run_Start\n");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Run_Start\n");
}

TEST_F(ConsoleTest, Version2GamesFoldLineEndPairs)
{
    GameVersion2Flag = true;
    ::testing::internal::CaptureStdout();
    // Both orders of the pair become a single line feed.
    OutputConsole->Output("a\r\nb\n\rc");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "a\nb\nc");
}

TEST(ConsoleFold, PairsTakenLeftToRight)
{
    // In "\r\n\r" the first two characters form a pair and the last stays alone. Two equal
    // characters are never a pair, so "\r\r" is kept.
    struct Case { std::string in, out; } cases[] = {
        {"\r\n\r", "\n\r"}, {"\n\r\n", "\n\n"}, {"\r\r", "\r\r"}, {"x\n", "x\n"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Console_FoldLineEnds(c.in.data(), c.in.size()), c.out) << c.in;
}

TEST_F(ConsoleTest, NullFormatDoesNothing)
{
    ::testing::internal::CaptureStdout();
    OutputConsole->Output(nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

}  // namespace
