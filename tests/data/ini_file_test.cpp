/*
 * Exercises INI documents in two ways: straight through the IniFile_ functions on text in memory,
 * and through the ini_ script built-ins called by name on files. The direct tests parse a text,
 * query or change the document, and compare what IniFile_Serialize gives back. The built-in tests
 * share one open document between calls, so their order matters: a change stays in memory until a
 * close, a flush command or the opening of another document writes it to the save directory.
 * Serialising puts the latest section and key first, so expected texts run in the reverse order of
 * the input.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/memory_manager.h"
#include "data/ini_file.h"
#include "file_test_env.h"

namespace {

using namespace file_test;

class IniFileTest : public FileTestEnv {
protected:
    // Runs the parser and the writer together, so a case shows what was kept and how it was laid
    // out. A text that yields no section gives an empty string.
    static std::string RoundTrip(const char* text)
    {
        IniFile doc;
        IniFile_OpenFromText(&doc, text);
        return IniFile_Serialize(&doc);
    }
};

// Mixes a bare value, a quoted value followed by a comment, and a key with nothing after its
// equals sign. The key w after z shows that parsing goes on past the empty one.
const char kSixLines[] = "[a]\r\nx=1\r\ny = 'two' ; c\r\n[b]\r\nz=\r\nw=3\r\n";

TEST_F(IniFileTest, SixLineExampleParsesAndWritesBackReversed)
{
    IniFile doc;
    IniFile_OpenFromText(&doc, kSixLines);
    EXPECT_STREQ(IniFile_ReadString(&doc, "a", "x", "?"), "1");
    EXPECT_STREQ(IniFile_ReadString(&doc, "a", "y", "?"), "two");
    EXPECT_STREQ(IniFile_ReadString(&doc, "b", "w", "?"), "3");
    EXPECT_EQ(IniFile_FindKey(&doc, "b", "z"), nullptr);  // no value on its line
    // Sections and keys come out last first: b before a, and y before x. Values are put in double
    // quotes whatever quoting they had, and the spaces round the equals sign are gone.
    EXPECT_EQ(IniFile_Serialize(&doc), "[b]\r\nw=\"3\"\r\n[a]\r\ny=\"two\"\r\nx=\"1\"\r\n");
}

TEST_F(IniFileTest, ParserCases)
{
    struct Case {
        const char* text;
        const char* written;
    } cases[] = {
        // A comment ending in a bare LF does not eat the next line's first byte.
        {"[s]\n; note\nkey=v\n", "[s]\r\nkey=\"v\"\r\n"},
        {"# c1\n[s]\r\n#c2\r\nk=v # trailing\r\n", "[s]\r\nk=\"v\"\r\n"},
        {"\xEF\xBB\xBF[s]\nk=1\n", "[s]\r\nk=\"1\"\r\n"},
        {"lost=1\n[s]\nk=1", "[s]\r\nk=\"1\"\r\n"},                 // keys before a section are ignored
        {"[s]\nk=\"a;b#c\" tail\n", "[s]\r\nk=\"a;b#c\"\r\n"},      // quoted values keep ; and #
        {"[s]\nk=  spaced out \t \n", "[s]\r\nk=\"spaced out\"\r\n"},
        {"[s]\nk=;comment\nm=2\n", "[s]\r\nm=\"2\"\r\n"},           // a value that is a comment drops its key
        {"[s]\nno equals\nk=1\n", "[s]\r\nno equals\nk=\"1\"\r\n"},  // joins the next key
        {"[s]\n=v\n", "[s]\r\n=\"v\"\r\n"},
        {"[s]\nk=v\nrest without equals", "[s]\r\nk=\"v\"\r\n"},
        {"[s]\nk=v\n[broken\nx=1\n", "[s]\r\nk=\"v\"\r\n"},
        {"no sections at all", ""},
        {"", ""},
        {"[a b]]\nk='x\n", "[a b]\r\n]\nk=\"x\"\r\n"},     // stray "]" joins the key
    };
    // A key runs up to the next equals sign even across a line end, so "no equals" and "k" become
    // one key with the LF kept inside it. Text that ends before an equals sign adds no key, and an
    // unclosed "[" adds no section.
    for (const Case& c : cases) EXPECT_EQ(RoundTrip(c.text), c.written) << c.text;
}

TEST_F(IniFileTest, DuplicateSectionsLaterWinsBothWritten)
{
    IniFile doc;
    IniFile_OpenFromText(&doc, "[a]\nk=first\n[a]\nk=second\nK=upper\n");
    EXPECT_STREQ(IniFile_ReadString(&doc, "a", "k", nullptr), "second");
    // Key names differ by case, so K is a second key and leaves k alone. Section names follow the
    // same rule below, where A does not find a.
    EXPECT_STREQ(IniFile_ReadString(&doc, "a", "K", nullptr), "upper");
    EXPECT_EQ(IniFile_FindSection(&doc, "A"), nullptr);
    // The two [a] sections are not merged. Lookups meet the later one, which is why the value
    // "first" can be seen in the written text alone.
    EXPECT_EQ(IniFile_Serialize(&doc), "[a]\r\nK=\"upper\"\r\nk=\"second\"\r\n[a]\r\nk=\"first\"\r\n");
}

TEST_F(IniFileTest, ReadIntAndSetValueAndDeletes)
{
    IniFile doc;
    IniFile_OpenFromText(&doc, "[n]\na= -42xyz\nb=abc\nc=99999999999\nd=+7\n");
    // Reading takes the sign and digits and stops at the first other character, here the x.
    EXPECT_EQ(IniFile_ReadInt(&doc, "n", "a", 5), -42);
    // A key that is present but holds no number gives 0. The default 5 is for a key that is
    // missing.
    EXPECT_EQ(IniFile_ReadInt(&doc, "n", "b", 5), 0);
    EXPECT_EQ(IniFile_ReadInt(&doc, "n", "c", 5), INT32_MAX);  // clamped, not overflowed
    EXPECT_EQ(IniFile_ReadInt(&doc, "n", "d", 5), 7);
    EXPECT_EQ(IniFile_ReadInt(&doc, "n", "missing", 5), 5);
    EXPECT_FALSE(doc.dirty);

    EXPECT_FALSE(IniFile_SetValue(&doc, nullptr, "k", "v"));
    // The call with a null section failed, yet it marked the document as changed, so a set dirty
    // flag does not prove that something was stored.
    EXPECT_TRUE(doc.dirty);
    // Creates the missing section and stores the null value as an empty string, which the read
    // below tells apart from the default "?".
    EXPECT_TRUE(IniFile_SetValue(&doc, "new", "k", nullptr));
    EXPECT_STREQ(IniFile_ReadString(&doc, "new", "k", "?"), "");
    EXPECT_TRUE(IniFile_DeleteKey(&doc, "n", "b"));
    EXPECT_FALSE(IniFile_DeleteKey(&doc, "n", "b"));
    EXPECT_TRUE(IniFile_DeleteSection(&doc, "n"));
    EXPECT_FALSE(IniFile_DeleteSection(&doc, "n"));
    EXPECT_EQ(IniFile_Serialize(&doc), "[new]\r\nk=\"\"\r\n");
    IniFile_Clear(&doc);
    EXPECT_EQ(IniFile_Serialize(&doc), "");
}

TEST_F(IniFileTest, AssignTrimmedDropsControlAndHighBytesAtTheEnds)
{
    char* slot = nullptr;
    // Trimming works on the two ends, so the space inside stays. The escape \x80 ends before the
    // v, which is no hex digit.
    String_AssignTrimmed(&slot, " \t\x80value x\xFF\n");
    EXPECT_STREQ(slot, "value x");
    String_AssignTrimmed(&slot, " \r\n ");
    EXPECT_STREQ(slot, "");
    // A null source leaves a null slot, while blank text leaves an empty string.
    String_AssignTrimmed(&slot, nullptr);
    EXPECT_EQ(slot, nullptr);
}

TEST_F(IniFileTest, OpenWriteCloseGoesToSaveAreaAndReadsBack)
{
    WriteFile(game_ + "/options.ini", "[game]\r\nlevel=3\r\n");
    EXPECT_EQ(Call("ini_open", {Arg("options.ini")}).error, "");
    EXPECT_EQ(Call("ini_read_real", {Arg("game"), Arg("level"), Arg(0.0)}).Real(), 3);
    EXPECT_EQ(Call("ini_section_exists", {Arg("game")}).Real(), 1);
    EXPECT_EQ(Call("ini_key_exists", {Arg("game"), Arg("Level")}).Real(), 0);
    Call("ini_write_real", {Arg("game"), Arg("speed"), Arg(1.5)});
    Call("ini_write_string", {Arg("game"), Arg("name"), Arg("say \"hi\"")});
    CallResult closed = Call("ini_close");
    // The order follows from when the keys arrived: level was parsed, then speed and name were
    // added, so name is first. The real 1.5 is stored as text with six decimals, and the quotes
    // inside the name are written without an escape.
    const std::string expected = "[game]\r\nname=\"say \"hi\"\"\r\nspeed=\"1.500000\"\r\nlevel=\"3\"\r\n";
    EXPECT_EQ(closed.Text(), expected);
    EXPECT_EQ(ReadFile(save_ + "/options.ini"), expected);
    EXPECT_EQ(ReadFile(game_ + "/options.ini"), "[game]\r\nlevel=3\r\n");

    // The save area's copy wins now; a quoted value reads back cut at the quote.
    Call("ini_open", {Arg("options.ini")});
    EXPECT_EQ(Call("ini_read_string", {Arg("game"), Arg("name"), Arg("")}).Text(), "say ");
    EXPECT_EQ(Call("ini_read_real", {Arg("game"), Arg("speed"), Arg(0.0)}).Real(), 1.5);
    EXPECT_EQ(Call("ini_read_real", {Arg("game"), Arg("none"), Arg(-2.25)}).Real(), -2.25);
    // The default is a number here, but this built-in returns text, so 3.0 comes back as "3".
    EXPECT_EQ(Call("ini_read_string", {Arg("game"), Arg("none"), Arg(3.0)}).Text(), "3");
    Call("ini_key_delete", {Arg("game"), Arg("name")});
    Call("ini_section_delete", {Arg("nothing")});
    Call("ini_open_from_string", {Arg("[x]\ny=1\n")});  // writes the deletion, then switches
    // Read back reversed, so written in the file's first order again.
    EXPECT_EQ(ReadFile(save_ + "/options.ini"), "[game]\r\nlevel=\"3\"\r\nspeed=\"1.500000\"\r\n");
    Call("ini_write_string", {Arg("x"), Arg("y"), Arg("2")});
    EXPECT_EQ(Call("ini_close").Text(), "[x]\r\ny=\"2\"\r\n");  // a text document is never written
    EXPECT_EQ(Call("ini_close").Text(), "");
}

TEST_F(IniFileTest, UnchangedDocumentIsNotWritten)
{
    WriteFile(game_ + "/ro.ini", "[a]\nb=c\n");
    Call("ini_open", {Arg("ro.ini")});
    Call("ini_read_string", {Arg("a"), Arg("b"), Arg("")});
    Call("ini_close");
    // The calls above read and changed nothing, so closing had no reason to make a copy in the
    // save directory.
    EXPECT_EQ(ReadFile(save_ + "/ro.ini"), "<missing>");
    // An empty name does nothing (the open document stays).
    Call("ini_open", {Arg("ro.ini")});
    Call("ini_open", {Arg("")});
    EXPECT_EQ(Call("ini_section_exists", {Arg("a")}).Real(), 1);
}

TEST_F(IniFileTest, FlushCommandWritesAtOnceWithoutASection)
{
    Call("ini_open", {Arg("flush.ini")});
    Call("ini_write_string", {Arg("s"), Arg("k"), Arg("v")});
    EXPECT_EQ(ReadFile(save_ + "/flush.ini"), "<missing>");
    // This section, key and value together act as a command: the open document is written at once,
    // and nothing is stored under SYSTEM_COMMAND.
    Call("ini_write_string", {Arg("SYSTEM_COMMAND"), Arg("INI_FILE_FLUSH"), Arg("NOW")});
    EXPECT_EQ(ReadFile(save_ + "/flush.ini"), "[s]\r\nk=\"v\"\r\n");
    EXPECT_EQ(Call("ini_section_exists", {Arg("SYSTEM_COMMAND")}).Real(), 0);
}

TEST_F(IniFileTest, BuiltinsWithoutADocumentRaise)
{
    // The message depends on the kind of call: reads and existence checks share one text, writes
    // have another, and deletes a third.
    struct Case {
        const char* name;
        std::vector<Arg> args;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"ini_read_string", {Arg("s"), Arg("k"), Arg("")}, "Trying to read from undefined INI file"},
        {"ini_read_real", {Arg("s"), Arg("k"), Arg(0.0)}, "Trying to read from undefined INI file"},
        {"ini_key_exists", {Arg("s"), Arg("k")}, "Trying to read from undefined INI file"},
        {"ini_section_exists", {Arg("s")}, "Trying to read from undefined INI file"},
        {"ini_write_string", {Arg("s"), Arg("k"), Arg("v")}, "Trying to write to undefined INI file"},
        {"ini_write_real", {Arg("s"), Arg("k"), Arg(1.0)}, "Trying to write to undefined INI file"},
        {"ini_key_delete", {Arg("s"), Arg("k")}, "Trying to change undefined INI file"},
        {"ini_section_delete", {Arg("s")}, "Trying to change undefined INI file"},
    };
    for (const Case& c : cases) EXPECT_EQ(Call(c.name, c.args).error, c.error) << c.name;
}

TEST_F(IniFileTest, StartUpOptionsDocumentLoadsNow)
{
    WriteFile(game_ + "/options.ini", "[Windows]\nSleepMargin=10\n");
    IniFile* doc = IniFile_Open((game_ + "/options.ini").c_str(), true);
    EXPECT_EQ(IniFile_ReadInt(doc, "Windows", "SleepMargin", 1), 10);
    IniFile_Destroy(doc);
    // A missing file gives an empty document that keeps its name, not a null pointer, so it has to
    // be destroyed like a loaded one.
    IniFile* missing = IniFile_Open("nothing.ini", true);
    EXPECT_TRUE(missing->sections.empty());
    EXPECT_EQ(missing->fileName, "nothing.ini");
    IniFile_Destroy(missing);
}

}  // namespace
