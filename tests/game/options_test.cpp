// The OPTN reader: both layouts, "-inawindow", the special constants and a
// chunk of an unknown layout version.
#include "core/timing.h"
#include "data_file_support.h"
#include "game/game_loop_state.h"
#include "game/language_table.h"
#include "game/options.h"
#include "game_chunks_writer.h"

namespace {

class OptionsTest : public DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        savedMargin_ = SleepMargin;
        Options_Reset();
    }
    void TearDown() override
    {
        Options_Reset();
        Language_Reset();
        SleepMargin = savedMargin_;
        DataFileTest::TearDown();
    }
    // Writes a file with the options chunk, loads and walks it.
    bool Walk(const kvtool::OptionsSpec& spec, std::string* log = nullptr)
    {
        kvtool::DataFileWriter w;
        kvtool::SetOptionsChunk(w, spec);
        kvtool::SetLanguageChunk(w, {"k"}, {{"English", "en", {"t"}}});
        Load(Build(w));
        Options_Reset();
        std::string out, err;
        const bool ok = ScanAndWalk(&out, &err);
        if (log) *log = out + err;
        return ok;
    }
    static std::vector<std::pair<std::string, std::string>> ConstantsRead()
    {
        std::vector<std::pair<std::string, std::string>> list;
        for (int32_t i = 0; i < Options_ConstantCount(); ++i)
            list.emplace_back(Options_Constants()[i].name, Options_Constants()[i].value);
        return list;
    }

private:
    int32_t savedMargin_ = 0;
};

kvtool::OptionsSpec EveryOptionChanged(bool newLayout)
{
    kvtool::OptionsSpec s;
    s.newLayout = newLayout;
    s.fullScreen = true;
    s.loadAudioGroups = true;
    s.showCursor = false;
    s.changeDisplayMode = true;
    s.allowFullScreenSwitch = false;
    s.pauseWhenUnfocused = true;
    s.errorsAlwaysFatal = true;
    s.unsetVariablesReadAsValue = true;
    s.windowColour = 0x123456;
    s.colourDepthCode = 2;
    s.resolutionCode = 5;
    s.frequencyCode = 3;
    s.constants = {{"VersionMajor", "3"}, {"VersionMinor", "14"}};
    return s;
}

// Guards the old layout's word positions against the new layout's flag bits:
// the same options written either way read back the same.
TEST_F(OptionsTest, BothLayoutsSetTheSameOptions)
{
    for (bool newLayout : {true, false}) {
        SCOPED_TRACE(newLayout ? "new layout" : "old layout");
        ASSERT_TRUE(Walk(EveryOptionChanged(newLayout)));
        EXPECT_TRUE(g_Options.fullScreen);
        EXPECT_TRUE(g_Options.loadAudioGroups);
        EXPECT_FALSE(g_Options.showCursor);
        EXPECT_TRUE(g_Options.changeDisplayMode);
        EXPECT_FALSE(g_Options.allowFullScreenSwitch);
        EXPECT_TRUE(g_Options.pauseWhenUnfocused);
        EXPECT_TRUE(g_Options.errorsAlwaysFatal);
        EXPECT_TRUE(AllErrorsFatal);  // what the error reporter reads
        EXPECT_TRUE(g_Options.unsetVariablesReadAsValue);
        EXPECT_FALSE(g_Options.noFileSandbox);
        EXPECT_EQ(g_Options.windowColour, 0x123456u);
        EXPECT_EQ(g_Options.colourDepthCode, 2);
        EXPECT_EQ(g_Options.resolutionCode, 5);
        EXPECT_EQ(g_Options.frequencyCode, 3);
        EXPECT_EQ(g_Options.versionMajor, 3);
        EXPECT_EQ(g_Options.versionMinor, 14);
        EXPECT_EQ(ConstantsRead().size(), 2u);
    }
}

TEST_F(OptionsTest, DefaultsAreTheResetValues)
{
    kvtool::OptionsSpec defaults;
    for (bool newLayout : {true, false}) {
        defaults.newLayout = newLayout;
        ASSERT_TRUE(Walk(defaults));
        EXPECT_FALSE(g_Options.fullScreen);
        EXPECT_TRUE(g_Options.showCursor);
        EXPECT_TRUE(g_Options.allowFullScreenSwitch);
        EXPECT_EQ(g_Options.windowColour, 0xFFFFFFu);
        EXPECT_EQ(g_Options.defaultDrawColour, 0xFFFFFFFFu);
        EXPECT_EQ(Options_ConstantCount(), 0);
        EXPECT_EQ(Options_Constants(), nullptr);
    }
}

// The file sandbox option exists only in the new layout's flag word; bits
// that are not read never reach the stored word.
TEST_F(OptionsTest, NewLayoutFlagWordKeepsOnlyTheBitsRead)
{
    kvtool::OptionsSpec s;
    s.noFileSandbox = true;
    s.otherFlags = (1u << 1) | (1u << 19) | (1u << 23) | (1u << 31);
    ASSERT_TRUE(Walk(s));
    EXPECT_TRUE(g_Options.noFileSandbox);
    EXPECT_EQ(g_Options.flagWord, (1u << 28) | (1u << 1) | (1u << 23) | (1u << 4) | (1u << 9));
}

TEST_F(OptionsTest, InAWindowKeepsFullScreenOff)
{
    for (bool newLayout : {true, false}) {
        SCOPED_TRACE(newLayout ? "new layout" : "old layout");
        ParseCommandLine("korvelt -inawindow");
        ASSERT_TRUE(Walk(EveryOptionChanged(newLayout)));
        EXPECT_FALSE(g_Options.fullScreen);
        EXPECT_TRUE(g_Options.loadAudioGroups);
    }
}

// "@@SleepMargin" is read as a decimal integer (reading stops at the first
// other character), "@@DrawColour" with C base prefixes; both leave the list.
TEST_F(OptionsTest, SpecialConstantsTakeEffectAndLeaveTheList)
{
    struct Case {
        const char* name;
        const char* value;
        int32_t sleepMargin;
        uint32_t drawColour;
    };
    const Case cases[] = {
        {"@@SleepMargin", "25", 25, 0xFFFFFFFF},
        {"@@SleepMargin", "012", 12, 0xFFFFFFFF},
        {"@@SleepMargin", "0x14", 0, 0xFFFFFFFF},
        {"@@DrawColour", "0xFF00FF", 7, 0xFF00FF},
        {"@@DrawColour", "0777", 7, 0777},
        {"@@DrawColour", "16711935", 7, 16711935},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        SleepMargin = 7;
        kvtool::OptionsSpec s;
        s.constants = {{"before", "1"}, {c.name, c.value}, {"after", "two"}};
        ASSERT_TRUE(Walk(s));
        EXPECT_EQ(SleepMargin, c.sleepMargin);
        EXPECT_EQ(g_Options.defaultDrawColour, c.drawColour);
        EXPECT_EQ(ConstantsRead(), (std::vector<std::pair<std::string, std::string>>{{"before", "1"}, {"after", "two"}}));
    }
}

// The chunk is read last: its margin replaces what "-sleepmargin" set.
TEST_F(OptionsTest, SleepMarginConstantWinsOverTheCommandLine)
{
    ParseCommandLine("korvelt -sleepmargin 3");
    ASSERT_EQ(SleepMargin, 3);
    kvtool::OptionsSpec s;
    s.newLayout = false;
    s.constants = {{"@@SleepMargin", "4"}};
    ASSERT_TRUE(Walk(s));
    EXPECT_EQ(SleepMargin, 4);
    EXPECT_EQ(Options_ConstantCount(), 0);
}

// Another layout version is ignored: every option keeps its default and the
// walk goes on to the next chunk.
TEST_F(OptionsTest, UnknownNewLayoutVersionKeepsTheDefaults)
{
    kvtool::OptionsSpec s = EveryOptionChanged(true);
    s.layoutVersion = 3;
    s.constants.push_back({"@@SleepMargin", "1"});
    SleepMargin = 9;
    ASSERT_TRUE(Walk(s));
    EXPECT_TRUE(g_Options.showCursor);
    EXPECT_FALSE(g_Options.loadAudioGroups);
    EXPECT_EQ(g_Options.versionMajor, 0);
    EXPECT_EQ(Options_ConstantCount(), 0);
    EXPECT_EQ(SleepMargin, 9);
    EXPECT_EQ(Language_Table().languageCount, 1);
}

// Malformed chunks stop the load with an error naming the chunk, and apply
// nothing (no half-read options).
TEST_F(OptionsTest, MalformedChunksAreRefused)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
    };
    auto words = [](std::vector<uint32_t> w) {
        std::vector<uint8_t> b(w.size() * 4);
        std::memcpy(b.data(), w.data(), b.size());
        return b;
    };
    std::vector<uint32_t> newLayout(16, 0);
    newLayout[0] = 0xFFFFFFFF;
    newLayout[1] = 2;
    newLayout[2] = 1u << 2;
    newLayout[15] = 1;  // one constant, but no room for it
    std::vector<uint32_t> badName = newLayout;
    badName[15] = 1;
    badName.push_back(0x7FFFFFF0);  // name outside the file
    badName.push_back(0);
    const Case cases[] = {
        {"layout word missing", {1, 2}},
        {"chunk too short for its layout", words(std::vector<uint32_t>(30, 0))},
        {"constant count exceeds the chunk", words(newLayout)},
        {"constant name outside the file", words(badName)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kvtool::DataFileWriter w;
        w.SetOptions(c.body);
        Load(Build(w));
        Options_Reset();
        std::string out, err;
        EXPECT_FALSE(ScanAndWalk(&out, &err));
        EXPECT_NE((out + err).find("OPTN"), std::string::npos) << out << err;
        EXPECT_NE((out + err).find(c.what), std::string::npos) << out << err;
        EXPECT_FALSE(g_Options.loadAudioGroups);
    }
}

}  // namespace
