// The TAGS reader and the tag manager's operations.
#include <algorithm>

#include "data_file_support.h"
#include "game/asset_tags.h"
#include "game_chunks_writer.h"

namespace {

// Drives the tag tables two ways: by walking a data file whose TAGS chunk the tests write, and by
// calling the tag manager's add, remove and clear operations directly. The results are then read
// back by asset through Tags or by tag name through Ids. The tables outlive a single test, so the
// fixture resets them on both sides of each one. An asset is known by its index and kind together,
// so sprite 3 and sound 3 carry separate tags.
constexpr int32_t kObject = 0;
constexpr int32_t kSprite = 1;
constexpr int32_t kSound = 2;

class AssetTagsTest : public DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        TagManager_Reset();
    }
    void TearDown() override
    {
        // Tag names read from a chunk point into the loaded image, so the tables are emptied
        // before the base fixture's teardown runs.
        TagManager_Reset();
        DataFileTest::TearDown();
    }
    // Returns the walk's own verdict. The log joins both output streams, so a test can search for
    // a message without knowing which stream carried it.
    bool Walk(kvtool::DataFileWriter& w, std::string* log = nullptr)
    {
        Load(Build(w));
        std::string out, err;
        const bool ok = ScanAndWalk(&out, &err);
        if (log) *log = out + err;
        return ok;
    }
    // Sprite 3 {enemy, flying}, sprite 4 {enemy}, sound 3 {loud}.
    bool WalkSample(uint32_t version = 1, std::string* log = nullptr)
    {
        kvtool::DataFileWriter w;
        kvtool::SetTagsChunk(w, {"enemy", "flying", "loud"},
                             {{AssetTag_Key(3, kSprite), {"enemy", "flying"}},
                              {AssetTag_Key(4, kSprite), {"enemy"}},
                              {AssetTag_Key(3, kSound), {"loud"}}},
                             version);
        return Walk(w, log);
    }
    // Keeps the list's own order, which the removal test depends on. A missing list and an emptied
    // one both come back as an empty vector; tests that must tell them apart call
    // TagManager_GetTags themselves.
    static std::vector<std::string> Tags(int32_t index, int32_t kind)
    {
        std::vector<std::string> tags;
        const AssetTagList* list = TagManager_GetTags(index, kind);
        if (list)
            for (int32_t i = 0; i < list->count; ++i) tags.emplace_back(list->tags[i]);
        return tags;
    }
    // Sorted because the tests don't rely on the order of the answer; duplicates stay. A kind of
    // -1 asks across all kinds.
    static std::vector<int32_t> Ids(std::vector<const char*> names, int32_t kind)
    {
        std::vector<int32_t> ids = TagManager_GetAssetIds(names.data(), kind, int32_t(names.size()));
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST(AssetTagKeyTest, KindInTheTopByteIndexInTheLow24Bits)
{
    EXPECT_EQ(AssetTag_Key(5, 1), 0x01000005u);
    // The index is wider than 24 bits: 0x1234567 loses its top digit and becomes 0x234567, so it
    // can't spill into the kind byte, where 12 gives 0x0C.
    EXPECT_EQ(AssetTag_Key(0x1234567, 12), 0x0C234567u);
    EXPECT_EQ(AssetTag_Key(100000, 6), 0x060186A0u);
}

TEST_F(AssetTagsTest, ChunkFillsBothTablesWithTheFileTexts)
{
    ASSERT_TRUE(WalkSample());
    EXPECT_EQ(Tags(3, kSprite), (std::vector<std::string>{"enemy", "flying"}));
    EXPECT_EQ(Tags(3, kSound), (std::vector<std::string>{"loud"}));
    EXPECT_EQ(TagManager_GetTags(3, kObject), nullptr);
    // Names are interned once and stay inside the image.
    const AssetTagList* a = TagManager_GetTags(3, kSprite);
    const AssetTagList* b = TagManager_GetTags(4, kSprite);
    // Compares pointers, not texts: both sprites must share the one stored "enemy".
    EXPECT_EQ(a->tags[0], b->tags[0]);
    EXPECT_GE(reinterpret_cast<const uint8_t*>(a->tags[0]), g_GameData.image);
    EXPECT_LT(reinterpret_cast<const uint8_t*>(a->tags[0]), g_GameData.image + g_GameData.size);
    EXPECT_EQ(a->capacity, 2);
    EXPECT_EQ(Ids({"enemy"}, kSprite), (std::vector<int32_t>{3, 4}));
}

TEST_F(AssetTagsTest, OtherVersionIsReportedAndLeavesNoTags)
{
    std::string log;
    // An unknown version is only reported and the walk still succeeds, unlike a malformed chunk,
    // which fails it.
    EXPECT_TRUE(WalkSample(2, &log));
    EXPECT_NE(log.find("unknown TAGS_VERSION:2 expected:1\n"), std::string::npos) << log;
    EXPECT_EQ(TagManager_GetTags(3, kSprite), nullptr);
    std::vector<const char*> enemy = {"enemy"};
    EXPECT_TRUE(TagManager_GetAssetIds(enemy.data(), -1, 1).empty());
}

// The tag tests' truth table, including names no asset has ever carried.
TEST_F(AssetTagsTest, HasTagsTruthTable)
{
    ASSERT_TRUE(WalkSample());
    struct Case {
        int32_t index;
        std::vector<const char*> names;
        bool all;
        bool expected;
    };
    // An asset without a list gives false. Otherwise unknown names are dropped first; if none
    // remain the answer is `all`, else the rest are tested for all or any. So {"enemy", "never"}
    // on sprite 4 shrinks to "enemy" and holds, while {"flying", "never"} keeps "flying", a known
    // tag that sprite 4 lacks, and fails.
    const Case cases[] = {
        {3, {"never", "seen"}, true, true},     // only unknown names: the value of all
        {3, {"never", "seen"}, false, false},
        {3, {}, true, true},
        {7, {"never"}, true, false},            // no list: false whatever all says
        {7, {"enemy"}, false, false},
        {3, {"enemy", "flying"}, true, true},
        {4, {"enemy", "flying"}, true, false},
        {4, {"enemy", "flying"}, false, true},
        {4, {"flying", "never"}, false, false},
        {4, {"enemy", "never"}, true, true},    // unknown names are ignored
        {4, {"loud"}, false, false},
    };
    for (const Case& c : cases) {
        // The call gets a copy, so the failure message below still reads its name from the
        // untouched table entry.
        std::vector<const char*> names = c.names;
        EXPECT_EQ(TagManager_HasTags(c.index, kSprite, names.data(), int32_t(names.size()), c.all), c.expected)
            << "index " << c.index << " all " << c.all << " first " << (names.empty() ? "-" : c.names[0]);
    }
}

TEST_F(AssetTagsTest, OnlyUnknownNamesListNoAssets)
{
    ASSERT_TRUE(WalkSample());
    EXPECT_TRUE(Ids({"never", "seen"}, -1).empty());
    std::vector<const char*> names = {"never"};
    // Gives every asset a name, so an empty result can only come from the tags and not from
    // skipped unnamed assets.
    auto nameOf = [](int32_t, int32_t) -> const char* { return "x"; };
    EXPECT_TRUE(TagManager_GetAssetNames(names.data(), 1, nameOf).empty());
    std::vector<const char*> none = {"never"};
    EXPECT_FALSE(TagManager_RemoveTags(3, kSprite, none.data(), 1));
    EXPECT_EQ(Tags(3, kSprite).size(), 2u);
}

// Adding an existing tag is no change; the empty name is never interned.
TEST_F(AssetTagsTest, AddingReportsOnlyNewTags)
{
    std::vector<const char*> jump = {"jump"};
    EXPECT_TRUE(TagManager_AddTags(2, kObject, jump.data(), 1));
    // Filled again before reuse, so the second call asks for "jump" whatever the first one left in
    // the array.
    jump = {"jump"};
    EXPECT_FALSE(TagManager_AddTags(2, kObject, jump.data(), 1));
    EXPECT_EQ(Tags(2, kObject), (std::vector<std::string>{"jump"}));

    std::vector<const char*> empty = {""};
    EXPECT_FALSE(TagManager_AddTags(2, kObject, empty.data(), 1));
    EXPECT_EQ(Tags(2, kObject), (std::vector<std::string>{"jump"}));
    std::vector<const char*> askEmpty = {""};
    EXPECT_TRUE(Ids(askEmpty, -1).empty());

    std::vector<const char*> twice = {"run", "run", "jump"};
    // The first "run" is new, the second is already there by then, and "jump" was there before.
    // One new tag is enough for true, and it goes to the end of the list.
    EXPECT_TRUE(TagManager_AddTags(2, kObject, twice.data(), 3));
    EXPECT_EQ(Tags(2, kObject), (std::vector<std::string>{"jump", "run"}));

    std::vector<const char*> neg = {"x"};
    EXPECT_FALSE(TagManager_AddTags(-1, kObject, neg.data(), 1));
}

// Guards the lazily made tables: a game without a TAGS chunk can tag assets,
// and the copied name outlives the caller's text.
TEST_F(AssetTagsTest, TagsAddedWithoutAChunkAreCopies)
{
    std::string text = "shiny";
    std::vector<const char*> names = {text.c_str()};
    ASSERT_TRUE(TagManager_AddTags(9, kSprite, names.data(), 1));
    // Both texts have five characters, so this overwrites the buffer that names[0] points to; a
    // table that had kept the pointer would now read "dull!".
    text = "dull!";
    EXPECT_EQ(Tags(9, kSprite), (std::vector<std::string>{"shiny"}));
    std::vector<const char*> ask = {"shiny"};
    EXPECT_EQ(Ids(ask, kSprite), (std::vector<int32_t>{9}));
}

TEST_F(AssetTagsTest, RemovingMovesTheLastTagIntoThePlace)
{
    std::vector<const char*> three = {"a", "b", "c"};
    ASSERT_TRUE(TagManager_AddTags(1, kSprite, three.data(), 3));
    std::vector<const char*> a = {"a"};
    EXPECT_TRUE(TagManager_RemoveTags(1, kSprite, a.data(), 1));
    // With "a" gone from slot 0, "c" moves there from slot 2 and the count drops to 2. Callers
    // can't count on tags keeping the order they were added in.
    EXPECT_EQ(Tags(1, kSprite), (std::vector<std::string>{"c", "b"}));
    a = {"a"};
    // False covers each way of changing nothing: the tag is already gone, the asset has no list,
    // or the index is negative.
    EXPECT_FALSE(TagManager_RemoveTags(1, kSprite, a.data(), 1));
    EXPECT_FALSE(TagManager_RemoveTags(2, kSprite, a.data(), 1));
    EXPECT_FALSE(TagManager_RemoveTags(-1, kSprite, a.data(), 1));
}

TEST_F(AssetTagsTest, ClearingKeepsAnEmptyListAndDropsTheAssetFromQueries)
{
    ASSERT_TRUE(WalkSample());
    EXPECT_TRUE(TagManager_ClearTags(3, kSprite));
    const AssetTagList* list = TagManager_GetTags(3, kSprite);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count, 0);
    // Clearing resets only the count; the room for two tags stays with the list.
    EXPECT_EQ(list->capacity, 2);
    EXPECT_EQ(Ids({"enemy"}, kSprite), (std::vector<int32_t>{4}));
    EXPECT_FALSE(TagManager_ClearTags(5, kSprite));
    EXPECT_FALSE(TagManager_ClearTags(-3, kSprite));
    // An emptied list still counts as a list: unknown names give `all`.
    std::vector<const char*> unknown = {"never"};
    EXPECT_TRUE(TagManager_HasTags(3, kSprite, unknown.data(), 1, true));
}

TEST_F(AssetTagsTest, NamesAreCaseSensitive)
{
    std::vector<const char*> both = {"Boss", "boss"};
    ASSERT_TRUE(TagManager_AddTags(0, kSprite, both.data(), 2));
    EXPECT_EQ(Tags(0, kSprite).size(), 2u);
    std::vector<const char*> upper = {"BOSS"};
    EXPECT_TRUE(Ids(upper, -1).empty());
}

TEST_F(AssetTagsTest, AssetQueriesFilterByKindAndSkipUnnamedAssets)
{
    ASSERT_TRUE(WalkSample());
    // "enemy" gives sprites 3 and 4, "loud" gives sound 3. The ids don't carry the kind, so 3
    // appears twice when all kinds are asked for.
    EXPECT_EQ(Ids({"enemy", "loud"}, -1), (std::vector<int32_t>{3, 3, 4}));
    EXPECT_EQ(Ids({"enemy", "loud"}, kSound), (std::vector<int32_t>{3}));
    EXPECT_TRUE(Ids({"enemy"}, kObject).empty());

    std::vector<const char*> names = {"enemy", "loud"};
    // Three assets match, but sprite 4 gets no name here and is left out, which leaves two names.
    auto nameOf = [](int32_t index, int32_t kind) -> const char* {
        if (kind == kSound) return "snd_boom";
        return index == 3 ? "spr_bat" : nullptr;
    };
    std::vector<const char*> found = TagManager_GetAssetNames(names.data(), 2, nameOf);
    std::vector<std::string> sorted(found.begin(), found.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"snd_boom", "spr_bat"}));
}

// Names of an asset record that the name list lacks are interned too, so
// identity holds for every tag read.
TEST_F(AssetTagsTest, RecordNamesOutsideTheNameListAreInterned)
{
    kvtool::DataFileWriter w;
    // The name list is empty and only the record mentions "solo". The query below would treat it
    // as an unknown name if reading the record hadn't interned it.
    kvtool::SetTagsChunk(w, {}, {{AssetTag_Key(1, kSprite), {"solo"}}});
    ASSERT_TRUE(Walk(w));
    std::vector<const char*> ask = {"solo"};
    EXPECT_EQ(Ids(ask, kSprite), (std::vector<int32_t>{1}));
}

TEST_F(AssetTagsTest, MalformedChunksAreRefused)
{
    struct Case {
        const char* what;
        std::vector<uint32_t> words;
    };
    // The words run: version, name count, name offsets, asset count, asset records. {1, 5, 0}
    // claims five names with one word left; {1, 0, 3, 0} has no names and claims three assets with
    // one word left. Each `what` is also the text the log must contain.
    const Case cases[] = {
        {"version missing", {}},
        {"name count exceeds the chunk", {1, 5, 0}},
        {"tag name outside the file", {1, 1, 0x7FFFFFF0, 0}},
        {"asset count exceeds the chunk", {1, 0, 3, 0}},
        {"asset record outside the file", {1, 0, 1, 0x7FFFFFF0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> body(c.words.size() * 4);
        if (!body.empty()) std::memcpy(body.data(), c.words.data(), body.size());
        if (body.empty()) body = {1, 0};  // too short for the version word
        kvtool::DataFileWriter w;
        // Written as raw bytes, since the counts and offsets must disagree with the chunk's real
        // content.
        w.AddRawChunk("TAGS", body);
        std::string log;
        EXPECT_FALSE(Walk(w, &log));
        EXPECT_NE(log.find("TAGS chunk"), std::string::npos) << log;
        EXPECT_NE(log.find(c.what), std::string::npos) << log;
    }
}

}  // namespace
