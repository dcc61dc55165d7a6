/*
 * Exercises file handles at two levels: the LoadSaveFile functions on buffers in memory, and the
 * file_bin_ and file_text_ functions called by name through Call. Call returns the value together
 * with any error text, so a raised error can be compared like a result. Opened files get small
 * numbers starting at 1, with one table for binary files and another for text files, so most tests
 * can simply use handle 1. What a test writes is checked after closing by reading the directories
 * save_ and game_: output belongs in save_, and files in game_ must stay as they were.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/file_handles.h"
#include "data/file_slots.h"
#include "file_test_env.h"

namespace {

using namespace file_test;

class FileHandlesTest : public FileTestEnv {};

TEST_F(FileHandlesTest, GrowBufferWritesReadsAndSeeks)
{
    // Starting from no bytes, the buffer grows with each write that needs more room.
    LoadSaveFile* f = LoadSaveFile_FromBytes("", 0);
    EXPECT_EQ(LoadSaveFile_Write("abcdef", 1, 6, f), 6);
    EXPECT_EQ(f->Size(), 6);
    EXPECT_EQ(f->UsedSize(), 6);
    // Origin 2 counts back from the end, 6 - 2 = 4. Origin 1 is relative to the position, and 4 -
    // 10 is held at 0 instead of going negative.
    EXPECT_EQ(LoadSaveFile_Seek(f, 2, 2), 4);
    EXPECT_EQ(LoadSaveFile_Seek(f, -10, 1), 0);
    EXPECT_EQ(LoadSaveFile_Seek(f, 3, 7), 0);  // unknown origin keeps the position
    char buffer[8] = {};
    // Eight bytes are asked for and six exist, so the count returned is 6. The zeroed array
    // supplies the terminator that the string comparison needs.
    EXPECT_EQ(LoadSaveFile_Read(buffer, 1, 8, f), 6);
    EXPECT_STREQ(buffer, "abcdef");
    EXPECT_EQ(LoadSaveFile_Read(buffer, 1, 1, f), 0);
    // Reading past the end gives 255 and moves on; the end stays reached.
    EXPECT_EQ(LoadSaveFile_GetChar(f), 255);
    EXPECT_EQ(LoadSaveFile_Tell(f), 7);
    EXPECT_TRUE(LoadSaveFile_AtEnd(f));
    // A write past the end grows the buffer to exactly its end.
    LoadSaveFile_Seek(f, 10, 0);
    EXPECT_EQ(LoadSaveFile_Write("z", 1, 1, f), 1);
    EXPECT_EQ(f->Size(), 11);
    // The seek went to 10 in a buffer of 6 bytes, and the write made the size 11. The gap in
    // between must be filled with zeros.
    EXPECT_EQ(f->Data()[8], 0);
    LoadSaveFile_Close(f);
}

TEST_F(FileHandlesTest, ReadRealSkipsWhiteSpaceAndStopsAtText)
{
    LoadSaveFile* f = LoadSaveFile_FromBytes(" \t\r\n12.5e1x 0x10", 16);
    double value = 0;
    // The result counts the converted characters, "12.5e1", without the four white space
    // characters before them. The position ends at 4 + 6 = 10.
    EXPECT_EQ(LoadSaveFile_ReadReal(f, &value), 6);
    EXPECT_EQ(value, 125.0);
    EXPECT_EQ(LoadSaveFile_ReadReal(f, &value), 0);  // "x" does not convert
    EXPECT_EQ(value, 0.0);
    // A failed conversion sets the value to 0 and leaves the position on the "x", so a caller that
    // only repeats the read makes no progress.
    EXPECT_EQ(LoadSaveFile_Tell(f), 10);
    // Steps over the "x". The next read skips the space and takes "0x10" as hexadecimal, four
    // characters giving 16.
    LoadSaveFile_GetChar(f);
    EXPECT_EQ(LoadSaveFile_ReadReal(f, &value), 4);
    EXPECT_EQ(value, 16.0);
    // Past the end nothing is read (guards reading beyond the buffer).
    LoadSaveFile_GetChar(f);
    LoadSaveFile_GetChar(f);
    EXPECT_EQ(LoadSaveFile_ReadReal(f, &value), 0);
    LoadSaveFile_Close(f);
}

TEST_F(FileHandlesTest, WriteTextAddsCarriageReturnsOnlyWhereMissing)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"plain", "plain"}, {"a\nb", "a\r\nb"}, {"\n", "\r\n"}, {"a\r\nb\n", "a\r\nb\r\n"}, {"", ""},
    };
    // A line feed gets a carriage return only if none stands before it, so "a\r\nb\n" gains one
    // character, not two. Each case uses a fresh buffer, because the whole content is compared.
    for (const Case& c : cases) {
        LoadSaveFile* f = LoadSaveFile_FromBytes("", 0);
        LoadSaveFile_WriteText(f, c.in);
        // The string is built with an explicit size, so the comparison does not depend on a
        // terminator in the buffer.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(f->Data()), static_cast<size_t>(f->Size())), c.out) << c.in;
        LoadSaveFile_Close(f);
    }
}

TEST_F(FileHandlesTest, ThirtySecondOpenFailsForBothTables)
{
    // The 31 binary files are still open when the text round begins, yet its handles start at 1
    // again. Each table therefore has its own limit of 31.
    for (const char* kind : {"bin", "text"}) {
        std::vector<double> handles;
        for (int i = 1; i <= 31; ++i) {
            std::string name = std::string(kind) + std::to_string(i);
            CallResult r = std::string(kind) == "bin" ? Call("file_bin_open", {Arg(name), Arg(1.0)})
                                                      : Call("file_text_open_write", {Arg(name)});
            EXPECT_EQ(r.Real(), i);
            EXPECT_EQ(r.error, "");
        }
        CallResult full = std::string(kind) == "bin" ? Call("file_bin_open", {Arg("more"), Arg(1.0)})
                                                     : Call("file_text_open_write", {Arg("more")});
        EXPECT_EQ(full.error, "Cannot open another file (maximum exceeded).") << kind;
    }
    // With errors suppressed, an open on the full table gives -1 instead of an error. Both flags
    // are put back by hand, so nothing after this runs with suppression on.
    ErrorsSuppressed = true;
    EXPECT_EQ(Call("file_text_open_read", {Arg("more")}).Real(), -1);
    ErrorsSuppressed = false;
    SuppressedErrorRaised = false;
}

TEST_F(FileHandlesTest, TextLineEndsAreWrittenAsCrLfAndReadBack)
{
    CallResult w = Call("file_text_open_write", {Arg("lines.txt")});
    ASSERT_EQ(w.Real(), 1);
    Call("file_text_write_string", {Arg(1.0), Arg("first\nsecond")});
    Call("file_text_writeln", {Arg(1.0)});
    Call("file_text_write_real", {Arg(1.0), Arg(1.5)});
    Call("file_text_close", {Arg(1.0)});
    // The line feed inside the string and the writeln both end up as CR LF, and the real is
    // followed by a space.
    EXPECT_EQ(ReadFile(save_ + "/lines.txt"), "first\r\nsecond\r\n1.5 ");
    EXPECT_EQ(ReadFile(game_ + "/lines.txt"), "<missing>");

    ASSERT_EQ(Call("file_text_open_read", {Arg("lines.txt")}).Real(), 1);
    EXPECT_EQ(Call("file_text_read_string", {Arg(1.0)}).Text(), "first");
    EXPECT_EQ(Call("file_text_eoln", {Arg(1.0)}).Real(), 1);
    // Reading a string stops in front of the line end and does not consume it, so a second read
    // gives an empty string. Only readln moves to the next line, returning what is left of this
    // one with its line end.
    EXPECT_EQ(Call("file_text_read_string", {Arg(1.0)}).Text(), "");
    EXPECT_EQ(Call("file_text_eoln", {Arg(1.0)}).Real(), 1);
    EXPECT_EQ(Call("file_text_readln", {Arg(1.0)}).Text(), "\r\n");
    EXPECT_EQ(Call("file_text_readln", {Arg(1.0)}).Text(), "second\r\n");
    EXPECT_EQ(Call("file_text_read_real", {Arg(1.0)}).Real(), 1.5);
    // The space written after 1.5 is still unread, so this is not the end yet. The next readln
    // returns that space, and further calls give empty strings.
    EXPECT_EQ(Call("file_text_eof", {Arg(1.0)}).Real(), 0);
    EXPECT_EQ(Call("file_text_readln", {Arg(1.0)}).Text(), " ");
    EXPECT_EQ(Call("file_text_eof", {Arg(1.0)}).Real(), 1);
    EXPECT_EQ(Call("file_text_readln", {Arg(1.0)}).Text(), "");
    EXPECT_EQ(Call("file_text_eof", {Arg(1.0)}).Real(), 1);
    EXPECT_EQ(Call("file_text_close", {Arg(1.0)}).error, "");
    EXPECT_EQ(Call("file_text_close", {Arg(1.0)}).error, "");  // twice: nothing
}

TEST_F(FileHandlesTest, ByteOrderMarkIsSkippedInTextModeOnly)
{
    // The file is three mark bytes and two letters. The last escape ends at the "h", which is not
    // a hexadecimal digit.
    WriteFile(game_ + "/bom.txt", "\xEF\xBB\xBFhi");
    ASSERT_EQ(Call("file_text_open_read", {Arg("bom.txt")}).Real(), 1);
    EXPECT_EQ(Call("file_text_readln", {Arg(1.0)}).Text(), "hi");
    ASSERT_EQ(Call("file_bin_open", {Arg("bom.txt"), Arg(0.0)}).Real(), 1);
    // Binary mode sees the first mark byte and counts all five bytes in the size.
    EXPECT_EQ(Call("file_bin_read_byte", {Arg(1.0)}).Real(), 0xEF);
    EXPECT_EQ(Call("file_bin_size", {Arg(1.0)}).Real(), 5);
}

TEST_F(FileHandlesTest, AppendCopiesTheGameFileIntoTheSaveArea)
{
    WriteFile(game_ + "/log.txt", "old\r\n");
    ASSERT_EQ(Call("file_text_open_append", {Arg("log.txt")}).Real(), 1);
    Call("file_text_write_string", {Arg(1.0), Arg("new")});
    Call("file_text_close", {Arg(1.0)});
    EXPECT_EQ(ReadFile(save_ + "/log.txt"), "old\r\nnew");
    EXPECT_EQ(ReadFile(game_ + "/log.txt"), "old\r\n");
    // A second append starts from the save area's copy.
    ASSERT_EQ(Call("file_text_open_append", {Arg("log.txt")}).Real(), 1);
    // If this append had started from the game file again, "new" would be missing from the result.
    Call("file_text_writeln", {Arg(1.0)});
    Call("file_text_close", {Arg(1.0)});
    EXPECT_EQ(ReadFile(save_ + "/log.txt"), "old\r\nnew\r\n");
}

TEST_F(FileHandlesTest, ReadWriteOpenIsSavedUpToTheFurthestByteWritten)
{
    WriteFile(save_ + "/hundred.bin", std::string(100, 'a'));
    ASSERT_EQ(Call("file_bin_open", {Arg("hundred.bin"), Arg(2.0)}).Real(), 1);
    EXPECT_EQ(Call("file_bin_size", {Arg(1.0)}).Real(), 100);
    // Only the low byte of the number is stored: 256 + 48 is 304, which is written as 48, the
    // character 0.
    for (int i = 0; i < 10; ++i) Call("file_bin_write_byte", {Arg(1.0), Arg(256.0 + '0' + i)});
    EXPECT_EQ(Call("file_bin_position", {Arg(1.0)}).Real(), 10);
    Call("file_bin_close", {Arg(1.0)});
    // The ten written bytes are all that remains. The other 90 were never reached by a write, so
    // saving drops them.
    EXPECT_EQ(ReadFile(save_ + "/hundred.bin"), "0123456789");
}

// Guards opening for reading and writing, only reading, and losing the file.
TEST_F(FileHandlesTest, ReadWriteOpenWithoutWritesLeavesTheFile)
{
    WriteFile(save_ + "/keep.bin", "keep me");
    ASSERT_EQ(Call("file_bin_open", {Arg("keep.bin"), Arg(2.0)}).Real(), 1);
    // A read moves the position but counts as no write. Cutting the file at the furthest byte
    // written would leave it empty here.
    EXPECT_EQ(Call("file_bin_read_byte", {Arg(1.0)}).Real(), 'k');
    Call("file_bin_close", {Arg(1.0)});
    EXPECT_EQ(ReadFile(save_ + "/keep.bin"), "keep me");
}

TEST_F(FileHandlesTest, SizeOfUnwrittenWriteHandleIsZeroAndPositionKept)
{
    ASSERT_EQ(Call("file_bin_open", {Arg("new.bin"), Arg(1.0)}).Real(), 1);
    EXPECT_EQ(Call("file_bin_size", {Arg(1.0)}).Real(), 0);
    Call("file_bin_write_byte", {Arg(1.0), Arg(7.0)});
    Call("file_bin_write_byte", {Arg(1.0), Arg(8.0)});
    Call("file_bin_seek", {Arg(1.0), Arg(1.0)});
    // Asking for the size must not disturb the position, which stays at 1 where the seek put it.
    EXPECT_EQ(Call("file_bin_size", {Arg(1.0)}).Real(), 2);
    EXPECT_EQ(Call("file_bin_position", {Arg(1.0)}).Real(), 1);
    EXPECT_EQ(Call("file_bin_read_byte", {Arg(1.0)}).error, "Error reading byte.");  // mode 1 cannot read
    // Rewriting discards the two bytes and starts again at the beginning, so the file ends up with
    // the single byte 65.
    Call("file_bin_rewrite", {Arg(1.0)});
    Call("file_bin_write_byte", {Arg(1.0), Arg(65.0)});
    Call("file_bin_close", {Arg(1.0)});
    EXPECT_EQ(ReadFile(save_ + "/new.bin"), "A");
}

TEST_F(FileHandlesTest, HandleErrorsCarryTheirTexts)
{
    struct Case {
        const char* name;
        std::vector<Arg> args;
        const char* error;
    };
    // Nothing is open while these run. Handles 0, 32 and -1 lie outside the range 1 to 31, while 1
    // and 3 lie inside it but are unused. The two text close cases use only numbers outside the
    // range, since closing an unused one inside it raises nothing.
    const std::vector<Case> cases = {
        {"file_bin_position", {Arg(3.0)}, "File is not opened."},
        {"file_bin_size", {Arg(0.0)}, "File is not opened."},
        {"file_bin_seek", {Arg(32.0), Arg(0.0)}, "File is not opened."},
        {"file_bin_read_byte", {Arg(1.0)}, "File is not opened."},
        {"file_bin_write_byte", {Arg(1.0), Arg(1.0)}, "File is not opened."},
        {"file_bin_close", {Arg(1.0)}, "Trying to close unopened file."},
        {"file_bin_rewrite", {Arg(1.0)}, "Trying to rewrite unopened file."},
        {"file_text_close", {Arg(0.0)}, "Trying to close text file that has not been opened."},
        {"file_text_close", {Arg(32.0)}, "Trying to close text file that has not been opened."},
        {"file_text_readln", {Arg(1.0)}, "File is not opened for reading."},
        {"file_text_eof", {Arg(-1.0)}, "File is not opened for reading."},
        {"file_text_write_string", {Arg(1.0), Arg("x")}, "File not opened for writing."},
        {"file_text_writeln", {Arg(1.0)}, "File not opened for writing."},
    };
    for (const Case& c : cases) EXPECT_EQ(Call(c.name, c.args).error, c.error) << c.name;

    // A reader is not a writer and the other way round.
    ASSERT_EQ(Call("file_text_open_from_string", {Arg("abc")}).Real(), 1);
    EXPECT_EQ(Call("file_text_writeln", {Arg(1.0)}).error, "File not opened for writing.");
    // The string reader still holds 1, so the writer gets 2: readers and writers share the text
    // table.
    ASSERT_EQ(Call("file_text_open_write", {Arg("w.txt")}).Real(), 2);
    EXPECT_EQ(Call("file_text_eof", {Arg(2.0)}).error, "File is not opened for reading.");
    // Reading a binary file that was closed.
    ASSERT_EQ(Call("file_bin_open", {Arg("b.bin"), Arg(2.0)}).Real(), 1);
    Call("file_bin_close", {Arg(1.0)});
    EXPECT_EQ(Call("file_bin_read_byte", {Arg(1.0)}).error, "File is not opened.");
}

TEST_F(FileHandlesTest, FailedOpensPrintAndGiveMinusOne)
{
    // A file that cannot be opened raises no error. The caller gets -1 and the reason goes to the
    // console, worded differently for text and binary files.
    EXPECT_EQ(Call("file_text_open_read", {Arg("missing.txt")}).Real(), -1);
    EXPECT_EQ(TakeConsole(), "ERROR!!! :: Failed to open file: missing.txt\n");
    EXPECT_EQ(Call("file_bin_open", {Arg("missing.bin"), Arg(0.0)}).Real(), -1);
    EXPECT_EQ(TakeConsole(), "Error opening binary file missing.bin\n");
    // A real is passed where the text is expected. The message speaks of a filename although this
    // function takes the content itself.
    EXPECT_EQ(Call("file_text_open_from_string", {Arg(5.0)}).Real(), -1);
    EXPECT_EQ(TakeConsole(), "ERROR!!! :: wrong type for filename\n");
}

// Guards a write handle to a refused name that reports success and saves nothing.
TEST_F(FileHandlesTest, RefusedNamesDoNotOpenForWriting)
{
    // The refusal message contains the expanded path, so the expected text is built with the same
    // function and not spelled out.
    const std::string full = File_FullPath("../../etc/passwd");
    EXPECT_EQ(Call("file_text_open_write", {Arg("../../etc/passwd")}).Real(), -1);
    EXPECT_EQ(TakeConsole(), "Error! not allowing file operation with filename '" + full +
                                 "'.\nERROR!!! :: Failed to open file: ../../etc/passwd\n");
    EXPECT_EQ(Call("file_bin_open", {Arg("../../etc/passwd"), Arg(1.0)}).Real(), -1);
    // Only the last message is looked for, because the refusal is printed before it.
    EXPECT_NE(TakeConsole().find("Error opening binary file ../../etc/passwd\n"), std::string::npos);
    // An absolute path outside the allowed directories is refused in the same way as one that
    // climbs out with "..".
    EXPECT_EQ(Call("file_text_open_append", {Arg(outside_ + "/x.txt")}).Real(), -1);
}

TEST_F(FileHandlesTest, ReadingFromAStringHandle)
{
    ASSERT_EQ(Call("file_text_open_from_string", {Arg("a b\r\n42\n")}).Real(), 1);
    EXPECT_EQ(Call("file_text_read_string", {Arg(1.0)}).Text(), "a b");
    EXPECT_EQ(Call("file_text_readln", {Arg(1.0)}).Text(), "\r\n");
    // Reading the number leaves the line feed behind, so the end is not reached until readln has
    // taken it.
    EXPECT_EQ(Call("file_text_read_real", {Arg(1.0)}).Real(), 42);
    EXPECT_EQ(Call("file_text_eof", {Arg(1.0)}).Real(), 0);
    // A lone line feed comes back unchanged. Carriage returns are added when writing, not when
    // reading.
    EXPECT_EQ(Call("file_text_readln", {Arg(1.0)}).Text(), "\n");
    EXPECT_EQ(Call("file_text_eof", {Arg(1.0)}).Real(), 1);
}

TEST_F(FileHandlesTest, GameFileOpenedForWritingIsSavedInTheSaveArea)
{
    WriteFile(game_ + "/shipped.bin", "XY");
    ASSERT_EQ(Call("file_bin_open", {Arg("shipped.bin"), Arg(2.0)}).Real(), 1);
    // Position 2 is the end of "XY", so the next byte extends the content. The furthest byte
    // written is then the third, and the two shipped bytes are saved along with it.
    Call("file_bin_seek", {Arg(1.0), Arg(2.0)});
    Call("file_bin_write_byte", {Arg(1.0), Arg(90.0)});
    Call("file_bin_close", {Arg(1.0)});
    EXPECT_EQ(ReadFile(game_ + "/shipped.bin"), "XY");
    EXPECT_EQ(ReadFile(save_ + "/shipped.bin"), "XYZ");
}

// Guards files still open at shutdown losing what was written to them.
TEST_F(FileHandlesTest, CloseAllSavesOpenFiles)
{
    ASSERT_EQ(Call("file_bin_open", {Arg("b.bin"), Arg(1.0)}).Real(), 1);
    Call("file_bin_write_byte", {Arg(1.0), Arg(66.0)});
    // The binary file already holds handle 1, and the text file gets 1 as well, so closing has to
    // go through both tables.
    ASSERT_EQ(Call("file_text_open_write", {Arg("t.txt")}).Real(), 1);
    Call("file_text_write_string", {Arg(1.0), Arg("T")});
    FileHandles_CloseAll();
    EXPECT_EQ(ReadFile(save_ + "/b.bin"), "B");
    EXPECT_EQ(ReadFile(save_ + "/t.txt"), "T");
    // The slots are free again afterwards, and an old handle is reported like one that was never
    // opened.
    EXPECT_EQ(Call("file_bin_position", {Arg(1.0)}).error, "File is not opened.");
}

}  // namespace
