// Line splitting and measuring with a data-file font whose letters advance
// 10 pixels ('W' advances 40) and whose line height is 14.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/console.h"
#include "core/header_flags.h"
#include "font_support.h"
#include "sprite/text_layout.h"
#include "support/recording_console.h"

namespace {

// Copies a zero-terminated 32-bit line into a std::string so that lines can be compared with
// literals. Code points of 128 and up become '?', so two different ones would compare equal here.
std::string Narrow(const uint32_t* line)
{
    std::string out;
    for (; *line != 0; ++line) out += char(*line < 128 ? *line : '?');
    return out;
}

class TextLayoutTest : public FontFileTest {
protected:
    void SetUp() override
    {
        FontFileTest::SetUp();
        kvtool::FontSpec font = NamedFont("fnt_ten");
        // The glyphs of the named font are replaced, so the widths below depend only on the
        // advances set in the loop.
        font.glyphs.clear();
        uint16_t x = 0;
        for (char c : std::string(" #W\\abcdefgh")) {  // in character order
            // Each letter is 8 wide but advances 10, and the tests count advances: "abc" measures
            // 30. 'W' advances 40, which is wider than the width of 30 used in the message test.
            font.glyphs.push_back(GlyphSpec(uint16_t(c), x, 8, 14, c == 'W' ? 40 : 10));
            x += 10;
        }
        ASSERT_TRUE(LoadFonts({font}));
        Text_SetFont(0);
        ASSERT_EQ(Text_GetFont(), 0);
        GameVersion2Flag = true;
    }
    void TearDown() override
    {
        // Font, alignments and the version flag are global, so they are put back before the base
        // class tears down, or they would reach the next test.
        Text_ResetState();
        GameVersion2Flag = false;
        FontFileTest::TearDown();
    }
    // Splits a copy, because Text_SplitLines takes a mutable char pointer. It also walks the
    // linked list to its end and checks that the stored count agrees with the number of nodes.
    static std::vector<std::string> Split(const std::string& text, int32_t width)
    {
        std::string copy = text;
        TextLines lines;
        Text_SplitLines(copy.data(), width, &lines);
        std::vector<std::string> out;
        for (TextLine* line = lines.head; line != nullptr; line = line->next) out.push_back(Narrow(line->text));
        EXPECT_EQ(int32_t(out.size()), lines.count);
        return out;
    }
    static int32_t Width(std::string text, int32_t width = -1) { return Text_StringWidth(text.data(), width); }
    static int32_t Height(std::string text, int32_t separation = -1, int32_t width = -1)
    {
        return Text_StringHeight(text.data(), separation, width);
    }
};

using Lines = std::vector<std::string>;

TEST_F(TextLayoutTest, LineBreakPairsCountOnceAndAFinalBreakAddsNoLine)
{
    const struct {
        const char* text;
        Lines lines;
    } cases[] = {
        {"a\r\nb", {"a", "b"}},     {"a\n\rb", {"a", "b"}},       {"a\n\nb", {"a", "", "b"}},
        {"a\n", {"a"}},             {"", {}},                      {"a\r\n\r\nb", {"a", "", "b"}},
        {"\nb", {"", "b"}},         {"a\r\rb", {"a", "", "b"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Split(c.text, -1), c.lines) << c.text;
        // A width of 1000 is too large to wrap these texts, so the wrapping path has to give the
        // same lines as the path without a width.
        EXPECT_EQ(Split(c.text, 1000), c.lines) << c.text << " (with a width)";
    }
}

TEST_F(TextLayoutTest, NumberSignsBreakLinesOnlyInVersionOneGames)
{
    GameVersion2Flag = false;
    EXPECT_EQ(Split("a#b", -1), (Lines{"a", "b"}));
    EXPECT_EQ(Split("a\\#b", -1), (Lines{"a#b"}));
    GameVersion2Flag = true;
    EXPECT_EQ(Split("a#b", -1), (Lines{"a#b"}));
    EXPECT_EQ(Split("a\\#b", -1), (Lines{"a\\#b"}));
}

TEST_F(TextLayoutTest, WrappingBreaksAtSpacesAndLetsLongWordsOverflow)
{
    const struct {
        const char* text;
        int32_t width;
        Lines lines;
    } cases[] = {
        {"abc def", 30, {"abc", "def"}},
        {"abcdef", 30, {"abcdef"}},
        {"ab cdef gh", 30, {"ab", "cdef", "gh"}},
        {"ab   ", 100, {"ab"}},           // a wrapped line keeps no trailing spaces
        {"ab   ", -1, {"ab   "}},         // an unwrapped one keeps them
        {"  abc def", 30, {"  abc", "def"}},  // leading spaces are kept but not measured
        {"ab\ncd", 30, {"ab", "cd"}},
        {"abcd e", 25, {"abcd", "e"}},
    };
    // A line may fill the width exactly: "abc" is 30 and fits in 30, while the space and "def"
    // would pass it. In "abcd e" at 25 the word of 40 has no space to break at and stays whole.
    for (const auto& c : cases) EXPECT_EQ(Split(c.text, c.width), c.lines) << c.text << " / " << c.width;
}

TEST_F(TextLayoutTest, AFirstGlyphWiderThanTheWidthStopsWithTheMessage)
{
    testsupport::RecordingConsole console;
    testsupport::ConsoleCapture capture(OutputConsole, console);
    // The line finished before the glyph that does not fit is kept. The "%s" must come out
    // unchanged in the message, which shows that the text is not used as a format string.
    EXPECT_EQ(Split("ab W%s", 30), (Lines{"ab"}));
    EXPECT_EQ(console.text.rfind("string \"ab W%s\" with width 30 - unable to fit\ncallstack - ", 0), 0u)
        << console.text;
    console.text.clear();
    EXPECT_EQ(Split("W", 0), Lines{});
    EXPECT_NE(console.text.find("with width 0 - unable to fit"), std::string::npos);
}

TEST_F(TextLayoutTest, SpacesAreTheListedCharactersOnly)
{
    for (uint32_t ch : {0u, 9u, 10u, 11u, 12u, 13u, 32u, 133u, 5760u, 6158u, 8192u, 8198u, 8200u, 8205u, 8232u,
                        8233u, 8287u, 12288u})
        EXPECT_TRUE(Text_IsSpace(ch)) << ch;
    // 160, 8199 and 8239 are the no-break spaces of Unicode. 8199 lies between two accepted
    // neighbours, 8198 and 8200, so the list cannot be one plain range.
    for (uint32_t ch : {8u, 14u, 31u, 33u, 160u, 8199u, 8206u, 8239u, 65u, 12289u})
        EXPECT_FALSE(Text_IsSpace(ch)) << ch;
    const uint32_t text[] = {'a', 'b', 'c', 0};
    EXPECT_EQ(StrLen32(text), 3u);
    EXPECT_EQ(StrLen32(text + 3), 0u);
    EXPECT_EQ(StrLen32(nullptr), 0u);
}

TEST_F(TextLayoutTest, ExtentsOfLinesAndOfEmptyText)
{
    EXPECT_EQ(Width(""), 0);
    EXPECT_EQ(Width("abc\nde"), 30);
    EXPECT_EQ(Width("abc def", 30), 30);
    // The separation counts between lines and the last line adds its own height: 20 + 14 = 34.
    // With the default of -1 the step is the line height, 14 + 14 = 28.
    EXPECT_EQ(Height("ab\ncd", 20), 34);
    EXPECT_EQ(Height("ab\ncd"), 28);
    EXPECT_EQ(Height(""), 0);
    EXPECT_EQ(Height("", 20, 30), 0);
    EXPECT_EQ(Height("abc def", -1, 30), 28);
}

TEST_F(TextLayoutTest, AlignmentsStoreOnlyKnownValues)
{
    const struct {
        // A value outside 0..2 stores 0 and does not keep the previous one: 5 follows 2 in the
        // list and still reads back as 0.
        int32_t set, stored;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {5, 0}, {-1, 0}, {3, 0}};
    for (const auto& c : cases) {
        Text_SetHAlign(c.set);
        EXPECT_EQ(Text_GetHAlign(), c.stored) << c.set;
        Text_SetVAlign(c.set);
        EXPECT_EQ(Text_GetVAlign(), c.stored) << c.set;
    }
    Text_ResetState();
    EXPECT_EQ(Text_GetHAlign(), 0);
    EXPECT_EQ(Text_GetVAlign(), 0);
    EXPECT_EQ(Text_GetFont(), -1);
}

TEST_F(TextLayoutTest, InvalidUtf8AndANullTextSplitSafely)
{
    // The bytes 0xFF and 0xFE never occur in valid UTF-8. Only the number of lines is checked, not
    // what the bytes decode to.
    EXPECT_EQ(Split("a\xff\xfe", -1).size(), 1u);
    TextLines lines;
    Text_SplitLines(nullptr, 30, &lines);
    EXPECT_EQ(lines.count, 0);
    EXPECT_EQ(lines.head, nullptr);
}

}  // namespace
