/*
 * Checks the command line parser from raw text to its effects: a line goes through
 * ParseCommandLine, and the tests then read the token list, g_CommandLine and the separate globals
 * that options switch. All of that state is global and part of it outlives a parse, so the fixture
 * restores it before and after each test, and some table tests also do so before each case. Other
 * tests parse twice on purpose to see what the second parse resets. The usage text, number reading
 * and the joining of an argument array are covered as well.
 */
#include "game/command_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/gc_settings.h"
#include "core/header_flags.h"
#include "core/timing.h"
#include "debug/debug_event_log.h"
#include "game/run_state.h"
#include "vm/code.h"
#include "vm/error_report.h"

namespace {

class CommandLineTest : public testing::Test {
protected:
    void SetUp() override { Restore(); }
    void TearDown() override { Restore(); }
    // Static and callable from inside a test, so a table can start each case afresh. SleepMargin
    // starts at 10, which lets the tests tell a parsed 4 or 0 from an untouched value.
    static void Restore()
    {
        CommandLine_Reset();
        RunState_SetGameFilePath(nullptr);
        g_ConsoleSettings = ConsoleSettings{};
        Console_Reset();
        SleepMargin = 10;
        CodeExecutionEnabled = true;
        HeadlessMode = false;
        AutoCollect = true;
        ErrorBoxesEnabled = true;
        TraceEnabled = false;
        SteamFlag = false;
    }
    // Copies each token into a string, so a list is compared by content and does not depend on the
    // parser's storage.
    static std::vector<std::string> Tokens()
    {
        std::vector<std::string> tokens;
        for (int32_t i = 0; i < CommandLine_TokenCount(); ++i) tokens.push_back(CommandLine_Token(i));
        return tokens;
    }
};

// Blanks and tabs separate tokens except inside quotes. Quotes are dropped and do not end a token,
// so ab"c d"ef becomes the single token abc def, and an empty pair still yields an empty token.
TEST_F(CommandLineTest, TokenizerCases)
{
    struct Case {
        const char* line;
        std::vector<std::string> tokens;
    } cases[] = {
        {"korvelt", {"korvelt"}},
        {"  korvelt   -a\t-b  ", {"korvelt", "-a", "-b"}},
        {"k -game \"My Games/a b.win\"", {"k", "-game", "My Games/a b.win"}},
        {"k ab\"c d\"ef", {"k", "abc def"}},
        {"k \"\"", {"k", ""}},
        {"k caf\xc3\xa9.win", {"k", "caf\xc3\xa9.win"}},  // UTF-8 bytes never split a token
        {"", {}},
        {"   ", {}},
    };
    // Nothing is restored between cases. The two blank lines come after a line with two tokens, so
    // they also show that a parse empties the old list.
    for (const Case& c : cases) {
        ParseCommandLine(c.line);
        EXPECT_EQ(Tokens(), c.tokens) << c.line;
    }
}

TEST_F(CommandLineTest, NextTokenAtEndLeavesPositionAndBufferEmpty)
{
    ParseCommandLine("x");
    const char* line = "ab";
    // Position 2 is the end of "ab": the position comes back unchanged and the buffer is emptied.
    // A null line likewise returns the position it was given.
    EXPECT_EQ(CommandLine_NextToken(2, line), 2u);
    EXPECT_STREQ(CommandLine_TokenBuffer(), "");
    EXPECT_EQ(CommandLine_NextToken(0, nullptr), 0u);
}

// Limits: at most 100 tokens listed, tokens cut at 4,095 bytes; options past
// the hundredth token still take effect.
TEST_F(CommandLineTest, LimitsCutTheListNotTheParse)
{
    // The line holds 123 tokens: k, t0 to t119, -trace as the 122nd, and the long run of z. The
    // option therefore lies well past the end of the list.
    std::string line = "k";
    for (int i = 0; i < 120; ++i) line += " t" + std::to_string(i);
    line += " -trace " + std::string(5000, 'z');
    ParseCommandLine(line.c_str());
    EXPECT_EQ(CommandLine_TokenCount(), kMaxTokens);
    EXPECT_TRUE(TraceEnabled);
    // The buffer still holds the last token read, the 5,000 z characters after their cut.
    EXPECT_EQ(std::string(CommandLine_TokenBuffer()).size(), static_cast<size_t>(kMaxTokenBytes));
}

TEST_F(CommandLineTest, OptionTable)
{
    // Each predicate runs after its line is parsed and reads the globals, including side effects
    // outside g_CommandLine such as SteamFlag or ErrorBoxesEnabled.
    struct Case {
        const char* line;
        std::function<bool()> holds;
    } cases[] = {
        {"k -debug", [] { return g_CommandLine.debugMode && DebugOverlayFlags == 2 && g_CommandLine.routeRigidBodyAsserts; }},
        {"k -trace", [] { return TraceEnabled; }},
        {"k -vmtrace", [] { return g_CommandLine.vmTrace; }},
        {"k -ext", [] { return g_CommandLine.extensionsOff; }},
        {"k -noerrors", [] { return g_CommandLine.noErrors && !ErrorBoxesEnabled; }},
        {"k -oldexec", [] { return !g_CommandLine.newInterpreter && !CodeExecutionEnabled; }},
        {"k -noaudio", [] { return !g_CommandLine.audioOn; }},
        {"k -inawindow", [] { return g_CommandLine.inAWindow; }},
        {"k -minidump", [] { return g_CommandLine.minidump; }},
        {"k -fullminidump", [] { return g_CommandLine.fullMinidump; }},
        {"k -outputdebugstring", [] { return g_ConsoleSettings.debugOutputFlag; }},
        {"k -minidumpdir /tmp/d", [] { return g_CommandLine.hasMinidumpDir && g_CommandLine.minidumpDir == "/tmp/d"; }},
        {"k -game a.win", [] { return GameFilePath && std::string(GameFilePath) == "a.win"; }},
        {"k -exit b.win", [] { return g_CommandLine.hasExitGame && g_CommandLine.exitGame == "b.win"; }},
        {"k -dir d", [] { return g_CommandLine.hasDir && g_CommandLine.dir == "d"; }},
        {"k -qvdebugpath q", [] { return g_CommandLine.hasQvDebugPath && g_CommandLine.qvDebugPath == "q"; }},
        {"k -record r.rec", [] { return g_CommandLine.recordInput && g_CommandLine.inputFile == "r.rec"; }},
        {"k -steam", [] { return g_CommandLine.steam && SteamFlag; }},
        {"k -software", [] { return g_CommandLine.software; }},
        {"k -intel", [] { return g_CommandLine.intel; }},
        {"k -audiodebug", [] { return DebugOverlayFlags == 0x10; }},
        {"k -networkdebug", [] { return g_CommandLine.networkDebug; }},
        {"k -vanillaGFX", [] { return g_CommandLine.vanillaGfx; }},
        {"k -playback p.rec", [] { return g_CommandLine.playbackInput && g_CommandLine.inputFile == "p.rec"; }},
        {"k -output o.txt", [] { return g_ConsoleSettings.hasOutputFile && g_ConsoleSettings.outputFile == "o.txt"; }},
        {"k -debugoutput d.txt",
         [] { return g_ConsoleSettings.hasDebugOutputFile && g_ConsoleSettings.debugOutputFile == "d.txt" &&
                     StartupConsole != nullptr; }},
        {"k -headless", [] { return g_CommandLine.headless && HeadlessMode && !AutoCollect && !ErrorBoxesEnabled; }},
        {"k -profiledump prof.txt 30",
         [] { return g_CommandLine.hasProfileDump && g_CommandLine.profileDumpFile == "prof.txt" &&
                     g_CommandLine.profileDumpSeconds == 30; }},
        {"k -sleepmargin 4", [] { return SleepMargin == 4 && g_CommandLine.sleepMarginGiven; }},
        {"k -multivb", [] { return g_CommandLine.multiVb; }},
        {"k -novb", [] { return g_CommandLine.multiVb; }},
        {"k -compresstextures", [] { return g_CommandLine.compressTextures; }},
        {"k -manualvsync", [] { return g_CommandLine.manualVsync; }},
        {"k -nodirectinput", [] { return g_CommandLine.noDirectInput; }},
        {"k -runTest", [] { return g_CommandLine.runTest; }},
    };
    // Guards against a row being dropped. The usage test lists 37 names, these 35 plus --help and
    // --version.
    EXPECT_EQ(std::size(cases), 35u);
    for (const Case& c : cases) {
        // Needed because some flags survive a parse. For instance, -multivb and -novb set the same
        // flag, so a leftover from the first could make the second pass.
        Restore();
        ParseCommandLine(c.line);
        EXPECT_TRUE(c.holds()) << c.line;
    }
}

// The usage text lists the options in the order they are compared, one line
// each, within 80 columns; the names here are written apart from the table.
TEST_F(CommandLineTest, UsageListsEveryOptionOnALineOfItsOwn)
{
    // "--help," keeps its comma because a name is taken up to the first blank.
    const std::vector<std::string> options = {
        "-debug", "-trace", "-vmtrace", "-ext", "-noerrors", "-oldexec", "-noaudio", "-inawindow", "-minidump",
        "-fullminidump", "-outputdebugstring", "-minidumpdir", "-game", "-exit", "-dir", "-qvdebugpath", "-record",
        "-steam", "-software", "-intel", "-audiodebug", "-networkdebug", "-vanillaGFX", "-playback", "-output",
        "-debugoutput", "-headless", "-profiledump", "-sleepmargin", "-multivb", "-novb", "-compresstextures",
        "-manualvsync", "-nodirectinput", "-runTest", "--help,", "--version"};
    const std::string usage = CommandLine_Usage();
    std::vector<std::string> listed;
    std::istringstream lines(usage);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 80u) << line;
        // rfind with position 0 is a prefix test. Lines that do not start with two blanks and a
        // hyphen, such as the heading, are checked for width only.
        if (line.rfind("  -", 0) != 0) continue;
        const std::string name = line.substr(2, line.find(' ', 2) - 2);
        listed.push_back(name);
        // Every line names what the option does.
        EXPECT_NE(line.find_first_not_of(' ', line.find("  ", 2)), std::string::npos) << line;
    }
    // Comparing whole lists catches a missing, extra, repeated or misplaced option.
    EXPECT_EQ(listed, options);
    EXPECT_EQ(usage.rfind("Usage: korvelt [-game <file>] [option ...]\n", 0), 0u);
    EXPECT_NE(usage.find("  -profiledump <file> <seconds>  "), std::string::npos);
    EXPECT_NE(usage.find("  -game <file>  "), std::string::npos);
}

TEST_F(CommandLineTest, OptionsAreCaseSensitiveAndWhole)
{
    // Three near misses: wrong case, an extra letter and an extra digit. None may match by prefix,
    // so both settings keep their defaults.
    ParseCommandLine("k -TRACE -traces -noaudio2");
    EXPECT_FALSE(TraceEnabled);
    EXPECT_TRUE(g_CommandLine.audioOn);
}

TEST_F(CommandLineTest, DebugHonouredOnlyWhileNoGameFileIsKnown)
{
    // Options act from left to right, so a -game before -debug makes the path known and -debug is
    // ignored, while the reverse order leaves debug mode on.
    struct Case {
        const char* besideProgram;  // "data.win" found before the parse
        const char* line;
        bool debug;
    } cases[] = {
        {nullptr, "k -debug", true},
        {"/x/data.win", "k -debug", false},
        {nullptr, "k -game a.win -debug", false},
        {nullptr, "k -debug -game a.win", true},
    };
    for (const Case& c : cases) {
        Restore();
        // Must follow Restore, which clears the path.
        RunState_SetGameFilePath(c.besideProgram);
        ParseCommandLine(c.line);
        EXPECT_EQ(g_CommandLine.debugMode, c.debug) << c.line;
    }
}

TEST_F(CommandLineTest, PlaybackWinsOverRecordAndLastFileIsUsed)
{
    // The later -record does not turn recording on, yet its argument still replaces the file name,
    // so playback would use r.rec.
    ParseCommandLine("k -playback p.rec -record r.rec");
    EXPECT_TRUE(g_CommandLine.playbackInput);
    EXPECT_FALSE(g_CommandLine.recordInput);
    EXPECT_EQ(g_CommandLine.inputFile, "r.rec");
}

TEST_F(CommandLineTest, ArgumentAtEndOfLineIsEmpty)
{
    // A missing argument reads as an empty string, which as a number is 0, so the margin drops
    // from 10 to 0. With -exit the option still counts as given, with an empty name.
    ParseCommandLine("k -sleepmargin");
    EXPECT_EQ(SleepMargin, 0);
    ParseCommandLine("k -exit");
    EXPECT_TRUE(g_CommandLine.hasExitGame);
    EXPECT_EQ(g_CommandLine.exitGame, "");
}

TEST_F(CommandLineTest, ParseResetsTheRunFlagsOnly)
{
    // Every option here changes a setting from its default, so the second, bare parse shows which
    // ones return and which stay.
    ParseCommandLine("k -noaudio -oldexec -headless -audiodebug");
    ParseCommandLine("k");
    EXPECT_TRUE(g_CommandLine.audioOn);
    EXPECT_TRUE(CodeExecutionEnabled);
    EXPECT_EQ(DebugOverlayFlags, 0);
    EXPECT_TRUE(g_CommandLine.headless);  // kept from the previous run
}

TEST_F(CommandLineTest, NullLineResetsAndKeepsTokens)
{
    ParseCommandLine("k -noaudio");
    // A null line still resets the run flags, so audio is on again, but the list keeps k and
    // -noaudio from the parse before.
    ParseCommandLine(nullptr);
    EXPECT_TRUE(g_CommandLine.audioOn);
    EXPECT_EQ(CommandLine_TokenCount(), 2);
}

TEST_F(CommandLineTest, Numbers)
{
    // Leading blanks are skipped and reading stops at the first character that is not a digit.
    // Text without digits gives 0, and a value too large for 32 bits is held at INT32_MAX.
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {{"12", 12}, {"  7x", 7}, {"abc", 0}, {"", 0}, {"-3", -3}, {"99999999999", INT32_MAX}};
    for (const Case& c : cases) EXPECT_EQ(CommandLine_Number(c.text), c.value) << c.text;
}

TEST_F(CommandLineTest, JoinQuotesArgumentsWithBlanks)
{
    // One argument of each kind: plain, with blanks, empty, and with a quote inside. Blanks and
    // emptiness call for surrounding quotes; an inner quote is dropped, so x"y comes out as xy.
    const char* argv[] = {"/bin/korvelt", "-game", "My Games/a b.win", "", "x\"y"};
    std::string line = CommandLine_Join(5, argv);
    EXPECT_EQ(line, "/bin/korvelt -game \"My Games/a b.win\" \"\" xy");
    ParseCommandLine(line.c_str());
    EXPECT_STREQ(GameFilePath, "My Games/a b.win");
    // Five arguments give five tokens again only because the empty one was written as a pair of
    // quotes; left bare it would vanish among the blanks.
    EXPECT_EQ(CommandLine_TokenCount(), 5);
}

}  // namespace
