// The gamepad mapping database: parsing, the text form, lookups by GUID and
// the database text with its comments, line ends and bad lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/console.h"
#include "input/gamepad_mapping.h"
#include "support/recording_console.h"

namespace {

// Parses mapping text into the global list g_GamepadMappings, then checks the list through GUID
// lookups and through the text printed back from its records. A newly parsed line goes to the head
// of the list, so the head is the last line read and its next is the one before; several tests
// rely on this. GamepadMapping_Parse instead hands back a single record that stays out of the
// list. Since the list outlives a test, the fixture empties it before and after each one.
class GamepadMappingTest : public testing::Test {
protected:
    void SetUp() override { GamepadMapping_FreeDatabase(); }
    void TearDown() override { GamepadMapping_FreeDatabase(); }
    static void Guid(const char* hex, uint8_t out[16])
    {
        // Each pair of hex digits becomes one byte, so "0d" gives 13. The text must hold at least
        // 32 characters, as nothing here checks its length. strtoul takes either letter case.
        for (int i = 0; i < 16; ++i) out[i] = static_cast<uint8_t>(std::strtoul(std::string(hex + 2 * i, 2).c_str(), nullptr, 16));
    }
    static GamepadMapping* Find(const char* hex)
    {
        uint8_t guid[16];
        Guid(hex, guid);
        return GamepadMapping_Find(guid);
    }
    static void FillBuiltin()
    {
        GamepadMapping_ParseDatabase(kGamepadBuiltinMappings, std::strlen(kGamepadBuiltinMappings));
    }
};

TEST_F(GamepadMappingTest, BuiltinTextHas47Lines)
{
    testsupport::RecordingConsole debug;
    testsupport::ConsoleCapture capture(DebugConsole, debug);
    // The call returns the number of mappings it took in; comment lines are not counted.
    EXPECT_EQ(GamepadMapping_ParseDatabase(kGamepadBuiltinMappings, std::strlen(kGamepadBuiltinMappings)), 47);
    // Lines that fail to parse are reported on the debug console, so empty output means none did.
    EXPECT_EQ(debug.text, "");
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(std::string(kGamepadBuiltinMappings).rfind("# Windows - DINPUT\n", 0), 0u);
    for (GamepadMapping* m = g_GamepadMappings; m; m = m->next) {
        EXPECT_EQ(m->platform, kGamepadPlatformWindows) << m->name;
        EXPECT_EQ(m->inDatabase, 1) << m->name;
        // 16 GUID bytes at two hex digits each.
        EXPECT_EQ(m->guidText.size(), 32u) << m->name;
    }
}

TEST_F(GamepadMappingTest, HoripadPrintsBackInElementOrder)
{
    FillBuiltin();
    GamepadMapping* hori = Find("0d0f6e00000000000000504944564944");
    ASSERT_NE(hori, nullptr);
    // Elements are printed in a fixed order with back after the sticks, a comma follows the last
    // one too, and elements without a binding are left out.
    EXPECT_EQ(GamepadMapping_ToText(*hori),
              "0d0f6e00000000000000504944564944,HORIPAD 4,platform:Windows,a:b1,b:b2,x:b0,y:b3,leftshoulder:b4,"
              "rightshoulder:b5,lefttrigger:b6,righttrigger:b7,guide:b12,start:b9,leftstick:b10,rightstick:b11,"
              "dpup:h0.1,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,leftx:a0,lefty:a1,rightx:a2,righty:a3,back:b8,");
    GamepadMapping* acme = Find("8f0e1200000000000000504944564944");
    ASSERT_NE(acme, nullptr);
    // 70 characters reach just past the third element: 33 for the GUID, 5 for the name, 17 for the
    // platform and 3 times 5 for the elements, commas included.
    EXPECT_EQ(GamepadMapping_ToText(*acme).substr(0, 70),
              "8f0e1200000000000000504944564944,Acme,platform:Windows,a:b0,b:b1,x:b2,");
}

// Later lines shadow earlier ones with the same GUID.
TEST_F(GamepadMappingTest, LaterLineOfAGuidIsFound)
{
    FillBuiltin();
    struct Case {
        const char* guid;
        const char* name;
    };
    // The last case repeats the first in capitals: the lookup compares bytes, so the letter case
    // of the GUID text does not matter.
    for (const Case& c : {Case{"ff113133000000000000504944564944", "Gembird JPD-DualForce"},
                          Case{"79000600000000000000504944564944", "NGS Phantom"},
                          Case{"FF113133000000000000504944564944", "Gembird JPD-DualForce"}}) {
        GamepadMapping* m = Find(c.guid);
        ASSERT_NE(m, nullptr) << c.guid;
        EXPECT_EQ(m->name, c.name);
    }
    // This GUID shares its last six bytes with the others, which is not enough for a match.
    EXPECT_EQ(Find("00000000000000000000504944564944"), nullptr);
}

TEST_F(GamepadMappingTest, OtherPlatformsAreNeverFound)
{
    const char text[] = "11110000000000000000504944564944,Tux Pad,platform:Linux,a:b0\n"
                        "22220000000000000000504944564944,Odd Pad,platform:Amiga,a:b0\n";
    // Lines for other platforms are still stored and counted; it is the lookup that passes over
    // them.
    EXPECT_EQ(GamepadMapping_ParseDatabase(text, sizeof text - 1), 2);
    // The first line is the second record, because the later line was put in front of it.
    EXPECT_EQ(g_GamepadMappings->next->platform, kGamepadPlatformLinux);
    EXPECT_EQ(Find("11110000000000000000504944564944"), nullptr);
    // A platform name that is not recognised does not hide the mapping, unlike a known foreign
    // one.
    ASSERT_NE(Find("22220000000000000000504944564944"), nullptr);
    // The platform is printed from the stored value, so "Linux" comes back as "linux".
    EXPECT_EQ(GamepadMapping_ToText(*g_GamepadMappings->next), "11110000000000000000504944564944,Tux Pad,platform:linux,a:b0,");
}

// What one value such as "h0.1" should parse to. Kinds are 0 none, 1 axis, 2 button and 3 hat;
// hatMask is -1 for anything but a hat.
struct ValueCase {
    const char* value;
    int32_t kind, index, hatMask, flags;
};
class GamepadValueTest : public GamepadMappingTest, public testing::WithParamInterface<ValueCase> {};

TEST_P(GamepadValueTest, OneElementValue)
{
    GamepadElement e;
    GamepadMapping_ParseValue(&e, GetParam().value);
    EXPECT_EQ(e.kind, GetParam().kind);
    EXPECT_EQ(e.index, GetParam().index);
    EXPECT_EQ(e.hatMask, GetParam().hatMask);
    EXPECT_EQ(e.flags, GetParam().flags);
}
// The flags add up: a leading + is 1, a leading - is 2 and a trailing ~ is 4, so "-a3~" gives 2 +
// 4 = 6. Digits are read up to the first other character, none at all count as 0, and a number too
// large stops at INT32_MAX. A hat without a dot gets mask 0, while an unknown letter leaves index
// and mask at -1.
INSTANTIATE_TEST_SUITE_P(Values, GamepadValueTest,
                         testing::Values(ValueCase{"+a2", 1, 2, -1, 1}, ValueCase{"-a3~", 1, 3, -1, 6},
                                         ValueCase{"a1~", 1, 1, -1, 4}, ValueCase{"b14", 2, 14, -1, 0},
                                         ValueCase{"h0.1", 3, 0, 1, 0}, ValueCase{"h12.4", 3, 12, 4, 0},
                                         ValueCase{"b", 2, 0, -1, 0}, ValueCase{"b7x", 2, 7, -1, 0},
                                         ValueCase{"b99999999999", 2, INT32_MAX, -1, 0},
                                         ValueCase{"h3", 3, 3, 0, 0}, ValueCase{"x5", 0, -1, -1, 0},
                                         ValueCase{"+", 0, -1, -1, 0}));

TEST_F(GamepadMappingTest, BadValueIsReportedAndLeavesTheElementEmpty)
{
    testsupport::RecordingConsole output;
    testsupport::ConsoleCapture capture(OutputConsole, output);
    std::unique_ptr<GamepadMapping> m = GamepadMapping_Parse("00,Pad,a:x5,b:b1");
    ASSERT_NE(m, nullptr);
    // This message carries no line feed, unlike the one for a bad database line.
    EXPECT_EQ(output.text, "Unable to parse gamepad mapping value - x5");
    EXPECT_EQ(m->elements[0].kind, kGamepadElementNone);
    // One bad value does not end the parse: b after it is still bound.
    EXPECT_EQ(m->elements[1].kind, kGamepadElementButton);
    // The record belongs to the unique_ptr and was not linked into the database.
    EXPECT_EQ(m->inDatabase, 0);
}

// Fields end at the first one without a colon; unknown keys and empty
// values are passed over; fewer than two commas is no mapping.
TEST_F(GamepadMappingTest, FieldGrammar)
{
    // "A" matches the key a whatever its case, "nothing" is no known key, and "y:" has no value.
    // "stop" has no colon and ends the parse, so b:b5 is not read. The GUID text is kept as
    // written, with no check of its length or digits.
    std::unique_ptr<GamepadMapping> m = GamepadMapping_Parse("AbCd,My Pad,A:b3,nothing:b1,y:,x:b2,stop,b:b5,");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->guidText, "AbCd");
    EXPECT_EQ(m->name, "My Pad");
    EXPECT_EQ(m->elements[0].index, 3);
    EXPECT_EQ(m->elements[2].index, 2);
    EXPECT_EQ(m->elements[3].kind, kGamepadElementNone);
    EXPECT_EQ(m->elements[1].kind, kGamepadElementNone);
    // Without a platform field the mapping counts as a Windows one.
    EXPECT_EQ(GamepadMapping_ToText(*m), "AbCd,My Pad,platform:Windows,a:b3,x:b2,");
    EXPECT_EQ(GamepadMapping_Parse("guid,name"), nullptr);
    EXPECT_EQ(GamepadMapping_Parse(""), nullptr);
    EXPECT_EQ(GamepadMapping_Parse(nullptr), nullptr);
    // Two commas are enough: the GUID and the name may both be empty.
    ASSERT_NE(GamepadMapping_Parse(",,"), nullptr);
}

TEST_F(GamepadMappingTest, LineEndsParseTheSame)
{
    const std::string lf = "# comment\n01,One,a:b0\n02,Two,a:b1\n";
    // Blank lines at the start and between entries must add nothing to the count, and the last
    // line has to parse without a line end.
    const std::string crlf = "\r\n# comment\r\n01,One,a:b0\r\n\r\n\r\n02,Two,a:b1";
    for (const std::string& text : {lf, crlf}) {
        // Each text starts from an empty list, so the second round cannot pass on records left by
        // the first.
        GamepadMapping_FreeDatabase();
        EXPECT_EQ(GamepadMapping_ParseDatabase(text.data(), text.size()), 2);
        ASSERT_NE(g_GamepadMappings, nullptr);
        EXPECT_EQ(GamepadMapping_ToText(*g_GamepadMappings), "02,Two,platform:Windows,a:b1,");
        EXPECT_EQ(GamepadMapping_ToText(*g_GamepadMappings->next), "01,One,platform:Windows,a:b0,");
    }
}

TEST_F(GamepadMappingTest, LineWithoutTwoCommasIsReported)
{
    testsupport::RecordingConsole debug;
    testsupport::ConsoleCapture capture(DebugConsole, debug);
    // The explicit length keeps the zero byte and what follows it, where a plain literal would
    // stop. The expected count of 2 comes from "01,One" and "x,y,z", so a zero byte must not end
    // the text.
    const std::string text = std::string("no commas here\n01,One,a:b0\nhalf,\n") + std::string("\0x,y,z", 6);
    EXPECT_EQ(GamepadMapping_ParseDatabase(text.data(), text.size()), 2);
    // Failed lines are quoted without their line end, and parsing goes on with the next line.
    EXPECT_EQ(debug.text, "Unable to parse mapping string - no commas here\nUnable to parse mapping string - half,\n");
}

TEST_F(GamepadMappingTest, StartUpFillingTakesTheEnvironmentLast)
{
    // The variable has to be set before the fill, which reads it, and is removed right after so
    // that later tests do not see it. The built-in text has a line for this same GUID, so finding
    // "From Env" shows that the variable's line was added later and shadows it.
    setenv("SDL_GAMECONTROLLERCONFIG", "ff113133000000000000504944564944,From Env,a:b9", 1);
    GamepadMapping_FillDatabase();
    unsetenv("SDL_GAMECONTROLLERCONFIG");
    GamepadMapping* m = Find("ff113133000000000000504944564944");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name, "From Env");
    EXPECT_EQ(m->inDatabase, 1);
    // A file that cannot be opened adds nothing and gives 0.
    EXPECT_EQ(GamepadMapping_LoadFile("no_such_gamecontrollerdb.txt"), 0);
}

}  // namespace
