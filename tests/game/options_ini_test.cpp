/*
 * Loads short options.ini texts through LoadOptionsIni and checks what they leave in the
 * process-wide option variables, along with the line printed for the debugger address. These
 * variables outlive a test, so the fixture resets them before and after each one. Where a command
 * line takes part, it is parsed before the ini text is loaded, and its switches win over the
 * [Windows] keys.
 */
#include "game/options_ini.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/console.h"
#include "core/timing.h"
#include "data/ini_file.h"
#include "debug/debug_event_log.h"
#include "game/command_line.h"
#include "game/run_state.h"

namespace {

class OptionsIniTest : public testing::Test {
protected:
    void SetUp() override { Restore(); }
    void TearDown() override { Restore(); }
    // Also called in the middle of a test that loads twice, so that values from the first load
    // can't pass for results of the second.
    static void Restore()
    {
        CommandLine_Reset();
        OptionsIni_Reset();
        SleepMargin = 10;
        TraceEnabled = false;
    }
    // Loads the text as "options.ini" and gives what DebugConsole printed.
    static std::string Load(const char* text)
    {
        IniFile ini;
        IniFile_OpenFromText(&ini, text);
        // Capture begins after the text is opened, so the result holds only what LoadOptionsIni
        // prints.
        testing::internal::CaptureStdout();
        LoadOptionsIni(&ini);
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(OptionsIniTest, DebugIpWithPortSetsHostPortAndServer)
{
    std::string out = Load("[DEFAULT]\ndebugIP=192.168.1.5:6510\n");
    EXPECT_EQ(g_IniOptions.debuggerHost, "192.168.1.5");
    EXPECT_EQ(g_IniOptions.debuggerPort, 6510);
    EXPECT_TRUE(g_IniOptions.debugServer);
    EXPECT_EQ(out, "debugIP=192.168.1.5 Port=6510\n");
    EXPECT_STREQ(DebugServer_BindAddress(), "192.168.1.5");
}

TEST_F(OptionsIniTest, DebugIpWithoutPortKeepsPortAndServerFlag)
{
    // A port set beforehand shows that a host without ":port" leaves it alone; the printed line
    // then reports this kept 7000.
    g_IniOptions.debuggerPort = 7000;
    std::string out = Load("[DEFAULT]\ndebugIP=myhost\n");
    EXPECT_EQ(g_IniOptions.debuggerHost, "myhost");
    EXPECT_EQ(g_IniOptions.debuggerPort, 7000);
    EXPECT_FALSE(g_IniOptions.debugServer);
    EXPECT_EQ(out, "debugIP=myhost Port=7000\n");
}

// The debugger link must not listen on every interface by default.
TEST_F(OptionsIniTest, DebugServerListensOnLoopbackWithoutDebugIp)
{
    Load("[DEFAULT]\nNewDebugger=1\n");
    EXPECT_TRUE(g_IniOptions.debugServer);
    EXPECT_STREQ(DebugServer_BindAddress(), "127.0.0.1");
    EXPECT_EQ(g_IniOptions.debuggerPort, kDefaultDebuggerPort);
}

TEST_F(OptionsIniTest, DefaultSectionKeys)
{
    Load("[DEFAULT]\nOrientLandscape=False\nOrientPortrait=True\nOrientPortraitFlipped=0\nDebug=1\nTrace=1\n");
    EXPECT_EQ(g_IniOptions.orientation[0], 0);
    EXPECT_EQ(g_IniOptions.orientation[1], 1);  // absent: unchanged
    EXPECT_EQ(g_IniOptions.orientation[2], 1);
    EXPECT_EQ(g_IniOptions.orientation[3], 0);
    EXPECT_TRUE(g_CommandLine.debugMode);
    EXPECT_EQ(DebugOverlayFlags, 2);
    EXPECT_TRUE(TraceEnabled);
}

TEST_F(OptionsIniTest, DebugZeroTurnsDebugModeOff)
{
    // Starts from true, so the false expected below can only come from the Debug=0 key.
    g_CommandLine.debugMode = true;
    Load("[DEFAULT]\nDebug=0\n");
    EXPECT_FALSE(g_CommandLine.debugMode);
}

TEST_F(OptionsIniTest, FlagTexts)
{
    struct Case {
        const char* text;
        // Words match by exact case, so "True" gives 1 but "true" gives 0. A non-zero number is
        // reduced to 1, as "5" shows, and null counts as off.
        int32_t value;
    } cases[] = {{"True", 1}, {"False", 0}, {"5", 1}, {"0", 0}, {"true", 0}, {nullptr, 0}};
    for (const Case& c : cases) EXPECT_EQ(OptionsIni_Flag(c.text), c.value) << (c.text ? c.text : "null");
}

TEST_F(OptionsIniTest, WindowsSectionHonoursCommandLineOverrides)
{
    const char* text = "[Windows]\nVertexBufferMethod=2\nAlternateSyncMethod=1\nSleepMargin=15\n";
    Load(text);
    EXPECT_EQ(g_IniOptions.vertexBufferMethod, 2);
    EXPECT_EQ(g_IniOptions.alternateSyncMethod, 1);
    EXPECT_EQ(SleepMargin, 15);

    Restore();
    // The same text now loses to the switches: SleepMargin stays 4 instead of 15, and the two
    // methods end at 0 instead of 2 and 1.
    ParseCommandLine("k -sleepmargin 4 -novb -manualvsync");
    Load(text);
    EXPECT_EQ(SleepMargin, 4);
    EXPECT_EQ(g_IniOptions.vertexBufferMethod, 0);
    EXPECT_EQ(g_IniOptions.alternateSyncMethod, 0);
}

TEST_F(OptionsIniTest, SleepMarginBelowOneBecomesZero)
{
    // The result is neither -5 nor the 10 that Restore had set.
    Load("[Windows]\nSleepMargin=-5\n");
    EXPECT_EQ(SleepMargin, 0);
}

}  // namespace
