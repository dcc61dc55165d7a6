// The high-score table and hiscore.dat: insertion order, the file's bytes as
// written, loading back, refused and damaged files, and the built-ins.
#include <gtest/gtest.h>

#include <string>

#include "input/builtins_highscore.h"
#include "input/high_score_table.h"
#include "support/builtin_call_support.h"
#include "support/file_bytes.h"
#include "support/temp_game_folders.h"
#include "vm/builtin_registry.h"

namespace {

// Four bytes, lowest first, as the file stores its numbers: 168 becomes A8 00 00 00. The unsigned
// copy keeps the byte pattern of negative values, so -8 becomes F8 FF FF FF.
std::string Int32(int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    return std::string{static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                       static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
}

// An empty entry takes 16 bytes: length, eight name bytes and score. Eight is a multiple of four,
// so there is no padding.
std::string Nobody() { return Int32(8) + "<nobody>" + Int32(0); }

// A whole file with the header's length patched to its size.
std::string File(const std::string& records)
{
    // The length field at offset 4 counts the whole file, header included, so it is written as 0
    // first and replaced once the size is known.
    std::string out = "HISC" + Int32(0) + records;
    const std::string total = Int32(static_cast<int32_t>(out.size()));
    out.replace(4, 4, total);
    return out;
}

std::string ScoreRecord(const std::string& name, int32_t score)
{
    // The length word holds the unpadded name size. "abcde" is stored as 5, then its five bytes
    // and three F0 bytes, so that the score starts on a multiple of four.
    std::string out = Int32(static_cast<int32_t>(name.size())) + name;
    while ((out.size() - 4) % 4) out += '\xF0';
    return out + Int32(score);
}

class HighScoreTest : public ::testing::Test, protected HeldBuiltinCalls {
protected:
    void SetUp() override
    {
        // Stops the set-up if the temporary folders cannot be entered, before path_ is built from
        // them.
        ASSERT_NO_FATAL_FAILURE(folders_.Enter("hiscore_"));
        path_ = folders_.save + "/hiscore.dat";
        HighScore_Reset();
        HighScore_LoadFromBytes(nullptr, 0);  // clears the changed flag
        ClearBuiltinFunctions();
        RegisterHighScoreBuiltins();
    }
    void TearDown() override
    {
        ReleaseHeld();
        ClearBuiltinFunctions();
        HighScore_Reset();
        HighScore_LoadFromBytes(nullptr, 0);
        folders_.Leave();
    }
    // The table as one string of "name=score " parts from rank 1 down, so that a whole order can
    // be compared at once.
    std::string Scores()
    {
        std::string out;
        for (int i = 1; i <= kHighScoreEntries; ++i)
            out += std::string(HighScore_GetName(i)) + "=" + std::to_string(HighScore_GetValue(i)) + " ";
        return out;
    }
    testsupport::TempGameFolders folders_;
    std::string path_;
};

TEST_F(HighScoreTest, FreshTableTakesTenRejectsZero)
{
    // Empty entries have score 0 and an equal score goes below the older one, so 0 finds no place
    // and the changed flag stays down.
    HighScore_Add("zero", 0);
    EXPECT_FALSE(HighScore_Changed());
    HighScore_Add("abcde", 10);
    EXPECT_TRUE(HighScore_Changed());
    EXPECT_STREQ(HighScore_GetName(1), "abcde");
    EXPECT_EQ(HighScore_GetValue(1), 10);
    EXPECT_STREQ(HighScore_GetName(2), "<nobody>");
}

TEST_F(HighScoreTest, DescendingOrderEqualScoresKeepOlderAbove)
{
    HighScore_Add("a", 50);
    HighScore_Add("b", 70);
    HighScore_Add("c", 60);
    HighScore_Add("d", 60);
    // Four entries of five characters make 20; the last two show that the fifth place is still an
    // empty entry.
    EXPECT_EQ(Scores().substr(0, 22), "b=70 c=60 d=60 a=50 <n");
    // Scores 100 to 119 push out all four earlier entries and then each other, which leaves 119
    // down to 110.
    for (int i = 0; i < 20; ++i) HighScore_Add("x", 100 + i);
    EXPECT_STREQ(HighScore_GetName(1), "x");
    EXPECT_EQ(HighScore_GetValue(1), 119);
    EXPECT_EQ(HighScore_GetValue(10), 110);
}

TEST_F(HighScoreTest, SavedFileIsByteForByte)
{
    HighScore_Add("abcde", 10);
    HighScore_Save();
    EXPECT_FALSE(HighScore_Changed());
    // 168 is the 8-byte header, 16 bytes for "abcde" (4 + 8 + 4) and nine empty entries of 16
    // bytes, 144 together.
    std::string expected = "HISC" + Int32(168) + Int32(5) + "abcde\xF0\xF0\xF0" + Int32(10);
    for (int i = 0; i < 9; ++i) expected += Nobody();
    const std::string written = testsupport::ReadFileBytes(path_);
    EXPECT_EQ(written.size(), 168u);
    EXPECT_EQ(written, expected);
}

TEST_F(HighScoreTest, FourByteNameHasNoPaddingAndUnnamedIsTwoZeroWords)
{
    HighScore_LoadFromBytes(nullptr, 0);
    // The middle record has name length 0 and score 0, so it is just two zero words. It loads as
    // an empty name, which is distinct from "<nobody>".
    std::string file = File(ScoreRecord("abcd", 7) + Int32(0) + Int32(0) + ScoreRecord("<nobody>", 0));
    HighScore_LoadFromBytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    EXPECT_STREQ(HighScore_GetName(1), "abcd");
    EXPECT_STREQ(HighScore_GetName(2), "");
    const std::vector<uint8_t> bytes = HighScore_Serialize();
    const std::string got(bytes.begin(), bytes.end());
    // Records begin at offset 8, after the header. The first takes 12 bytes (4 + 4 + 4), so the
    // second begins at 20.
    EXPECT_EQ(got.substr(8, 12), Int32(4) + "abcd" + Int32(7));
    EXPECT_EQ(got.substr(20, 8), Int32(0) + Int32(0));
}

TEST_F(HighScoreTest, SaveAndLoadRoundTrip)
{
    // Three characters but five bytes in UTF-8. Lengths and padding count bytes, so this name gets
    // three padding bytes.
    HighScore_Add("\xC3\xA9t\xC3\xA9", 300);
    HighScore_Add("bob", 200);
    HighScore_Save();
    const std::string before = Scores();
    // Empties the table in memory, so the scores compared below can only come from the file.
    HighScore_Reset();
    HighScore_Load();
    EXPECT_EQ(Scores(), before);
    EXPECT_FALSE(HighScore_Changed());
}

TEST_F(HighScoreTest, ClearAloneLeavesTheFile)
{
    testsupport::WriteFileBytes(path_, File(ScoreRecord("keep", 5)));
    HighScore_Load();
    Call("highscore_clear", {});
    EXPECT_STREQ(HighScore_GetName(1), "<nobody>");
    // A clear does not count as a change to be written, so this save leaves the stored record as
    // it was.
    HighScore_Save();
    EXPECT_EQ(testsupport::ReadFileBytes(path_), File(ScoreRecord("keep", 5)));
}

TEST_F(HighScoreTest, LongNameIsCutAtCharacterBoundarySoItLoadsBack)
{
    // 255 ASCII bytes then a two-byte character: 257 bytes, cut to 255.
    const std::string name = std::string(255, 'n') + "\xC3\xA9";
    HighScore_Add(name.c_str(), 9);
    // An entry below the long name shows that the reader finds the next record: a stored length or
    // padding that did not match the cut name would spoil this one.
    HighScore_Add("below", 8);
    HighScore_Save();
    HighScore_Reset();
    HighScore_Load();
    EXPECT_EQ(std::string(HighScore_GetName(1)), std::string(255, 'n'));
    EXPECT_STREQ(HighScore_GetName(2), "below");
    EXPECT_EQ(HighScore_GetValue(2), 8);
}

struct DamagedCase {
    const char* what;
    std::string bytes;
    int keptEntries;  // entries loaded before the reader stopped
};

TEST_F(HighScoreTest, DamagedFilesKeepTheTable)
{
    const std::string good = File(ScoreRecord("one", 1) + ScoreRecord("two", 2) + ScoreRecord("three", 3));
    // Claims one byte more than the data has, the smallest excess.
    std::string tooLong = good;
    tooLong.replace(4, 4, Int32(static_cast<int32_t>(good.size() + 1)));
    std::string negativeTotal = good;
    negativeTotal.replace(4, 4, Int32(-8));
    std::string foreign = good;
    foreign[0] = 'X';
    // Each case breaks one rule. The name of length 257 is followed by 260 bytes, its full padded
    // size, so it is the length limit that refuses it and not a lack of data. Records before the
    // damage still count, which is why several cases keep one entry.
    const DamagedCase cases[] = {
        {"empty", "", 0},
        {"header only", "HISC", 0},
        {"foreign magic", foreign, 0},
        {"total above size", tooLong, 0},
        {"negative total", negativeTotal, 0},
        {"name over 256", File(ScoreRecord("one", 1) + Int32(257) + std::string(260, 'q')), 1},
        {"negative name length", File(ScoreRecord("one", 1) + Int32(-1) + Int32(0)), 1},
        {"record past end", File(ScoreRecord("one", 1) + Int32(200) + "ab"), 1},
        {"score cut off", File(ScoreRecord("one", 1) + Int32(2) + "ab\xF0\xF0" + "\x01"), 1},
        {"huge length", File(Int32(0x7FFFFFFF) + "x"), 0},
        {"good, three records", good, 3},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.what);
        HighScore_Reset();
        // The add raises the changed flag and the reset empties the table again. The load that
        // follows must lower the flag even when it refuses the bytes.
        HighScore_Add("dirty", 1);
        HighScore_Reset();
        HighScore_LoadFromBytes(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
        EXPECT_FALSE(HighScore_Changed());
        for (int i = 1; i <= kHighScoreEntries; ++i) {
            if (i <= c.keptEntries) {
                EXPECT_STRNE(HighScore_GetName(i), "<nobody>") << i;
            } else {
                // Entries the reader did not reach stay as the reset left them, with no half-read
                // name or score.
                EXPECT_STREQ(HighScore_GetName(i), "<nobody>") << i;
                EXPECT_EQ(HighScore_GetValue(i), 0) << i;
            }
        }
    }
}

TEST_F(HighScoreTest, MissingFileKeepsResetTable)
{
    // No test file has been written in this folder, so the load finds nothing and leaves the reset
    // table in place.
    HighScore_Load();
    EXPECT_STREQ(HighScore_GetName(1), "<nobody>");
    EXPECT_EQ(HighScore_GetValue(10), 0);
}

TEST_F(HighScoreTest, BuiltinsAddAndReadWithIndexOutsideTableEmpty)
{
    Call("highscore_add", {Str("ann"), Num(42)});
    EXPECT_STREQ(Call("highscore_name", {Num(1)}).str->text, "ann");
    EXPECT_DOUBLE_EQ(Call("highscore_value", {Num(1)}).real, 42);
    // Ranks run from 1 to 10, so these are just below, just above and well below the range. They
    // give an empty name and 0, not the "<nobody>" of an empty entry.
    for (double bad : {0.0, 11.0, -3.0}) {
        EXPECT_STREQ(Call("highscore_name", {Num(bad)}).str->text, "") << bad;
        EXPECT_DOUBLE_EQ(Call("highscore_value", {Num(bad)}).real, 0) << bad;
    }
}

}  // namespace
