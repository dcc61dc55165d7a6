// The LANG reader: where each language's texts are read from, empty tables
// and malformed chunks.
#include "data_file_support.h"
#include "game/language_table.h"
#include "game_chunks_writer.h"

namespace {

class LanguageTableTest : public DataFileTest {
protected:
    void TearDown() override
    {
        Language_Reset();
        DataFileTest::TearDown();
    }
    // The data offset of the first chunk with the tag, 0 when absent.
    static size_t ChunkData(const char* tag)
    {
        ChunkWalker walker(g_GameData.image, g_GameData.size);
        ChunkRef c;
        std::string error;
        while (walker.Next(&c, &error))
            if (std::memcmp(c.tag, tag, 4) == 0) return c.data;
        return 0;
    }
    static const char* TextOfWord(size_t chunk, size_t word)
    {
        return reinterpret_cast<const char*>(g_GameData.image + ReadLE32(g_GameData.image + chunk + 4 * word));
    }
};

// Guards the record stride: language l's texts start after the keys, the
// l earlier records of N + 2 words, and its own name and region.
TEST_F(LanguageTableTest, SecondLanguageTextsFollowItsNameAndRegion)
{
    kvtool::DataFileWriter w;
    kvtool::SetLanguageChunk(w, {"hello", "bye", "yes"},
                             {{"English", "en-GB", {"Hello", "Goodbye", "Yes"}},
                              {"Deutsch", "de-DE", {"Hallo", "Tschuess", "Ja"}}});
    Load(Build(w));
    std::string out, err;
    ASSERT_TRUE(ScanAndWalk(&out, &err)) << err;

    const LanguageTable& t = Language_Table();
    ASSERT_EQ(t.languageCount, 2);
    ASSERT_EQ(t.entryCount, 3);
    EXPECT_EQ(t.currentLanguage, 0);
    EXPECT_STREQ(t.keys[1], "bye");
    EXPECT_STREQ(t.languages[0].name, "English");
    EXPECT_STREQ(t.languages[0].texts[2], "Yes");
    EXPECT_STREQ(t.languages[1].name, "Deutsch");
    EXPECT_STREQ(t.languages[1].region, "de-DE");

    const size_t chunk = ChunkData("LANG");
    const size_t first = 3 + 3 + (3 + 2) + 2;
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(t.languages[1].texts[i], TextOfWord(chunk, first + i));
    EXPECT_STREQ(t.languages[1].texts[0], "Hallo");
    EXPECT_STREQ(t.languages[1].texts[2], "Ja");
    // Texts stay where they lie in the image.
    EXPECT_EQ(t.languages[1].name, TextOfWord(chunk, first - 2));
}

TEST_F(LanguageTableTest, MissingTextsAreNull)
{
    kvtool::DataFileWriter w;
    kvtool::SetLanguageChunk(w, {"a", "b"}, {{"English", "en", {"A"}}});
    Load(Build(w));
    std::string out, err;
    ASSERT_TRUE(ScanAndWalk(&out, &err)) << err;
    EXPECT_STREQ(Language_Table().languages[0].texts[0], "A");
    EXPECT_EQ(Language_Table().languages[0].texts[1], nullptr);
}

TEST_F(LanguageTableTest, NoLanguagesOrNoEntriesLeaveTheTableEmpty)
{
    struct Case {
        const char* what;
        std::vector<std::string> keys;
        std::vector<kvtool::LanguageSpec> languages;
    };
    const Case cases[] = {
        {"languages but no entries", {}, {{"English", "en", {}}, {"Deutsch", "de", {}}}},
        {"entries but no languages", {"a", "b"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kvtool::DataFileWriter w;
        kvtool::SetLanguageChunk(w, c.keys, c.languages);
        Load(Build(w));
        std::string out, err;
        ASSERT_TRUE(ScanAndWalk(&out, &err)) << err;
        EXPECT_EQ(Language_Table().languageCount, 0);
        EXPECT_EQ(Language_Table().entryCount, 0);
        EXPECT_EQ(Language_Table().currentLanguage, -1);
    }
}

// Counts that promise more words than the chunk holds, or offsets outside
// the file, are refused with an error naming the chunk.
TEST_F(LanguageTableTest, MalformedChunksAreRefused)
{
    struct Case {
        const char* what;
        std::vector<uint32_t> words;
    };
    const Case cases[] = {
        {"counts missing", {0, 1}},
        {"language and entry counts exceed the chunk", {0, 2, 0x40000000, 0, 0, 0}},
        {"entry key outside the file", {0, 1, 1, 0x7FFFFFF0, 0, 0, 0}},
        {"language name outside the file", {0, 1, 1, 0, 0x7FFFFFF0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> body(c.words.size() * 4);
        std::memcpy(body.data(), c.words.data(), body.size());
        kvtool::DataFileWriter w;
        w.AddRawChunk("LANG", body);
        Load(Build(w));
        std::string out, err;
        EXPECT_FALSE(ScanAndWalk(&out, &err));
        EXPECT_NE((out + err).find(std::string("LANG chunk")), std::string::npos) << out << err;
        EXPECT_NE((out + err).find(c.what), std::string::npos) << out << err;
        EXPECT_EQ(Language_Table().currentLanguage, -1);
    }
}

}  // namespace
