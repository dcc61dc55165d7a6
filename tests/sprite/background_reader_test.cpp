// BGND records written by the data-file writer and read by the program's own
// walk: fields, the tileset part and its switches, the table's lookups, bad
// records, and a room's legacy background slot asking the table.
#include "game/run_state.h"
#include "room/room.h"
#include "room/room_table.h"
#include "rooms_chunk_writer.h"
#include "sprite/background_support.h"
#include "vm/asset_lookup.h"

// Drives the background reader end to end: each test describes backgrounds as specs, has
// LoadBackgrounds write them into a data file, load it and walk its chunks, then queries the table
// or the error text. The hook patchBackgrounds damages the loaded image before the walk and the
// hook extra adds chunks before the file is built, so both must be set before LoadBackgrounds is
// called. The loaded file is global state, so the tests that load several times release it between
// rounds. The function declared here is called directly by the room test.
bool GV_BackgroundWidth(CInstance*, int32_t index, RValue* out);

namespace {

using kvtool::BackgroundSpec;

TEST_F(BackgroundFileTest, RecordFieldsAndSizeComeFromTheRecordAndItsEntry)
{
    BackgroundSpec b = NamedBackground("bg_sky");
    b.transparent = true;
    b.smooth = true;
    b.preload = false;
    std::string error;
    ASSERT_TRUE(LoadBackgrounds({b}, true, &error)) << error;
    const CBackground* bg = Background_Data(0);
    ASSERT_NE(bg, nullptr);
    // The full (original) size of the entry, not the cropped one.
    EXPECT_EQ(bg->GetWidth(), 48);
    EXPECT_EQ(bg->GetHeight(), 32);
    EXPECT_TRUE(bg->transparent);
    EXPECT_TRUE(bg->smooth);
    EXPECT_FALSE(bg->preload);
    // The record's entry is a pointer to the file's own page entry, not a copy, which is why the
    // background must not count itself as its owner.
    EXPECT_EQ(bg->entry, Page(8));
    EXPECT_FALSE(bg->ownsEntry);
    EXPECT_EQ(bg->textureSlot, -1);
    // With an entry present the 64-bit answer is the entry's address itself. A background without
    // one answers its texture slot through the same call, as the next test shows.
    EXPECT_EQ(bg->GetTPageEntry(), uint64_t(reinterpret_cast<uintptr_t>(Page(8))));
}

TEST_F(BackgroundFileTest, RecordWithoutEntryIsEmptyAndAnswersItsSlot)
{
    std::string error;
    ASSERT_TRUE(LoadBackgrounds({NamedBackground("bg_none", -1)}, true, &error)) << error;
    const CBackground* bg = Background_Data(0);
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->GetWidth(), 0);
    EXPECT_EQ(bg->GetHeight(), 0);
    EXPECT_EQ(bg->entry, nullptr);
    // The slot -1 has to arrive sign-extended to 64 bits. Had it been widened as an unsigned
    // 32-bit number it would read as 4294967295 here.
    EXPECT_EQ(int64_t(bg->GetTPageEntry()), -1);
    // The value -1 must be recognised as "no entry" when turned back into a pointer, or a caller
    // would follow an address of all ones.
    EXPECT_EQ(TPageEntry_FromValue(bg->GetTPageEntry()), nullptr);
}

struct TilesetCase {
    const char* label;
    bool version2;
    uint32_t recordVersion;
    bool tileset;  // the tileset part is read
};

class BackgroundTilesetTest : public BackgroundFileTest, public testing::WithParamInterface<TilesetCase> {};

TEST_P(BackgroundTilesetTest, TheTilesetPartIsReadOnlyWithTheFlagAndVersionTwo)
{
    const TilesetCase& c = GetParam();
    BackgroundSpec t = Tileset("ts_a", 3, 4);
    t.recordVersion = c.recordVersion;
    std::string error;
    ASSERT_TRUE(LoadBackgrounds({t, NamedBackground("bg_after")}, c.version2, &error)) << error;
    const CBackground* bg = Background_Data(0);
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->GetWidth(), 48);
    // The record after it is found where the first one ends.
    ASSERT_TRUE(Background_Exists(1));
    // The second record carries a name of its own, so a reader that lost its place after the first
    // record, with or without the tileset part, would show a wrong name here.
    EXPECT_STREQ(Background_GetName(1), "bg_after");
    const int32_t fields[7] = {bg->tileWidth,  bg->tileHeight,    bg->borderX,  bg->borderY,
                               bg->columns,    bg->framesPerTile, bg->tileCount};
    const int32_t read[7] = {16, 8, 2, 1, 3, 4, 3};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(fields[i], c.tileset ? read[i] : 0) << i;
    // The value needs more than 32 bits and its two halves differ (1 above, 2 below), so a read
    // that drops or swaps a half gives another number: 2 or 0x200000001.
    EXPECT_EQ(bg->frameTime, c.tileset ? 0x100000002LL : 0);
    // The ids are not copied: the pointer leads into the loaded image, 64 bytes past the start of
    // the record. It is therefore valid only as long as the image is.
    if (c.tileset) EXPECT_EQ(bg->tileIds, g_GameData.image + Record(0) + 64);
    else EXPECT_EQ(bg->tileIds, nullptr);
}

// The rows turn one switch at a time: record versions 2 and 3 in a version 2 file have the part
// read, while record version 1, or a version 1 file, leaves every tileset field at zero.
INSTANTIATE_TEST_SUITE_P(Switches, BackgroundTilesetTest,
                         testing::Values(TilesetCase{"Version2Record2", true, 2, true},
                                         TilesetCase{"Version2Record3", true, 3, true},
                                         TilesetCase{"Version2Record1", true, 1, false},
                                         TilesetCase{"Version1Record2", false, 2, false}),
                         [](const testing::TestParamInfo<TilesetCase>& info) { return std::string(info.param.label); });

TEST_F(BackgroundFileTest, TileIdsAreReadInPlaceByFrameAndTile)
{
    std::string error;
    ASSERT_TRUE(LoadBackgrounds({Tileset("ts_anim", 3, 4)}, true, &error)) << error;
    const CBackground* bg = Background_Data(0);
    // Tile 2 at frame 6: word 6 mod 4 + 4 x 2 = 10.
    EXPECT_EQ(CBackground::TileIdWord(2, 6, 4), 10);
    // Word 10 holds 100 + 10, since Tileset numbers its words from 100.
    EXPECT_EQ(bg->TileId(2, 6), 110u);
    EXPECT_EQ(bg->TileId(0, 0), 100u);
    // The C++ remainder of -1 by 4 is -1, so the lookup has to bring it up to 3 before indexing;
    // word 3 holds 103.
    EXPECT_EQ(bg->TileId(0, -1), 103u);  // a negative frame wraps from the end
    EXPECT_EQ(bg->TileId(3, 0), 0u);     // beyond the tile count
    EXPECT_EQ(bg->TileId(-1, 0), 0u);
}

TEST_F(BackgroundFileTest, FindTakesTheFirstFilledSlotAndIsCaseSensitive)
{
    BackgroundSpec gap;
    gap.present = false;
    std::string error;
    // The absent first spec still takes up slot 0, so the three named backgrounds land in slots 1
    // to 3 and Background_Count gives 4.
    ASSERT_TRUE(LoadBackgrounds({gap, NamedBackground("bg_a"), NamedBackground("bg_b"), NamedBackground("bg_a")},
                                true, &error))
        << error;
    EXPECT_EQ(Background_Count(), 4);
    // Slots 1 and 3 share this name, and the search answers the lower one.
    EXPECT_EQ(Background_Find("bg_a"), 1);
    EXPECT_EQ(Background_Find("bg_b"), 2);
    EXPECT_EQ(Background_Find("BG_A"), -1);
    EXPECT_EQ(Background_Find(""), -1);
    EXPECT_EQ(Background_Find(nullptr), -1);
    const struct {
        int32_t index;
        bool exists;
        const char* name;
    } cases[] = {{-1, false, "<undefined>"}, {0, false, "<undefined>"}, {1, true, "bg_a"},
                 {3, true, "bg_a"},          {4, false, "<undefined>"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Background_Exists(c.index), c.exists) << c.index;
        EXPECT_EQ(Background_Data(c.index) != nullptr, c.exists) << c.index;
        EXPECT_STREQ(Background_GetName(c.index), c.name) << c.index;
    }
    Background_Free();
    EXPECT_EQ(Background_Count(), 0);
    EXPECT_EQ(Background_Find("bg_a"), -1);
}

// A damaged record: the patch given the record's offset, the error expected.
struct BadCase {
    const char* label;
    // Byte offset from the start of the record: 0 is the name's offset, 16 the page entry's offset
    // and 20 the record version.
    size_t at;
    uint32_t value;
    const char* message;
};

class BackgroundBadRecordTest : public BackgroundFileTest, public testing::WithParamInterface<BadCase> {};

TEST_P(BackgroundBadRecordTest, StopsTheLoadNamingTheOffsetAndLeavesNoTable)
{
    const BadCase& c = GetParam();
    // The hook runs after the file is loaded and before its chunks are walked, so the writer's own
    // output stays well formed and only the reader meets the bad word.
    patchBackgrounds = [&c](uint8_t* image, size_t bgnd) {
        const uint32_t record = ReadLE32(image + bgnd + 8);  // the second record: the last one
        WriteLE32(image + record + c.at, c.value);
    };
    BackgroundSpec plain = NamedBackground("bg_plain");
    // A version 1 record has no tileset part to read. Raising its version to 2 in the last case
    // makes the reader expect fields that would run past the end of the chunk, which needs this
    // record to be the last one.
    plain.recordVersion = 1;
    std::string error;
    EXPECT_FALSE(LoadBackgrounds({NamedBackground("bg_first"), plain}, true, &error));
    EXPECT_NE(error.find("BGND chunk at offset"), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // The first record was good, yet nothing of it may remain: a load that fails part way leaves
    // an empty table.
    EXPECT_EQ(Background_Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Records, BackgroundBadRecordTest,
    testing::Values(BadCase{"NameOutside", 0, 0x7FFFFFF0u, "background name outside the file"},
                    BadCase{"NameZero", 0, 0u, "background name outside the file"},
                    BadCase{"EntryOutside", 16, 0x7FFFFFF0u, "texture-page entry outside the file"},
                    BadCase{"TilesetPastTheChunk", 20, 2u, "tileset fields exceed the chunk"}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.label); });

TEST_F(BackgroundFileTest, TileTablesAreCheckedAgainstTheChunk)
{
    // Offset 44 is the frames per tile and 48 the tile count. 0x40000000 tiles of 4 frames make
    // 2^32 words, which is 0 in 32-bit arithmetic, so the size has to be worked out in a wider
    // type to be refused. The last row reads as -1 and gets its own message.
    const struct {
        size_t at;
        uint32_t value;
        const char* message;
    } cases[] = {{48, 0x40000000u, "tile-id table exceeds the chunk"},
                 {44, 0x7FFFFFFFu, "tile-id table exceeds the chunk"},
                 {48, 0xFFFFFFFFu, "negative tile count"}};
    for (const auto& c : cases) {
        patchBackgrounds = [&c](uint8_t* image, size_t bgnd) {
            WriteLE32(image + ReadLE32(image + bgnd + 4) + c.at, c.value);
        };
        std::string error;
        EXPECT_FALSE(LoadBackgrounds({Tileset("ts", 3, 4)}, true, &error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(Background_Count(), 0);
        FreeGameData();
    }
}

// The patched offset still lies inside the file, so a check against the file's size alone would
// accept it; the record has to be held against the chunk's own bounds.
TEST_F(BackgroundFileTest, RecordOffsetOutsideTheChunkIsRefused)
{
    // The record offset names the chunk's size word, before its data.
    patchBackgrounds = [](uint8_t* image, size_t bgnd) { WriteLE32(image + bgnd + 4, uint32_t(bgnd - 4)); };
    std::string error;
    EXPECT_FALSE(LoadBackgrounds({NamedBackground("bg")}, true, &error));
    EXPECT_NE(error.find("background record exceeds the chunk"), std::string::npos) << error;
}

TEST_F(BackgroundFileTest, TilesetWithoutFramesHasNoTableAndShowsNoTile)
{
    BackgroundSpec t = Tileset("ts_still", 3, 0);
    std::string error;
    ASSERT_TRUE(LoadBackgrounds({t}, true, &error)) << error;
    EXPECT_EQ(Background_Data(0)->framesPerTile, 0);
    // Tile 1 is within the tile count of 3, so the 0 comes from the missing frames. The frame
    // count must be tested before the remainder is taken, as dividing by zero is undefined.
    EXPECT_EQ(Background_Data(0)->TileId(1, 0), 0u);
}

TEST_F(BackgroundFileTest, RoomBackgroundSlotsAskTheTable)
{
    kvtool::RoomSpec r;
    r.name = "rm";
    kvtool::RoomBackgroundSpec slot;
    slot.index = 0;
    slot.stretch = 1;
    r.backgrounds = {slot};
    extra = [&r](kvtool::DataFileWriter& w) { kvtool::AddRoomsChunk(w, {r}); };
    std::string error;
    ASSERT_TRUE(LoadBackgrounds({NamedBackground("bg_wall")}, true, &error)) << error;
    CRoom* room = Room_Data(0);
    ASSERT_NE(room, nullptr);
    // Stretched over the 640 x 480 room.
    EXPECT_FLOAT_EQ(room->backgrounds[0].xScale, 640.0f / 48.0f);
    // The factors are 640 / 48 = 13.33 and 480 / 32 = 15. The cropped size of 40 x 30 would give
    // 16 for both.
    EXPECT_FLOAT_EQ(room->backgrounds[0].yScale, 480.0f / 32.0f);
    g_RunState.currentRoom = room;
    RValue width;
    GV_BackgroundWidth(nullptr, 0, &width);
    // The global pointer is cleared before Room_Free, so it never points at a released room.
    g_RunState.currentRoom = nullptr;
    EXPECT_EQ(width.real, 48.0);
    Room_Free();
}

TEST_F(BackgroundFileTest, ResourceFamilyCountsTheTable)
{
    BackgroundSpec gap;
    gap.present = false;
    std::string error;
    ASSERT_TRUE(LoadBackgrounds({NamedBackground("bg_a"), gap}, true, &error)) << error;
    EXPECT_STREQ(Background_NameOrNull(0), "bg_a");
    // A gap (index 1) and an index past the end (index 2) both give null here, unlike
    // Background_GetName, which answers "<undefined>" for them.
    EXPECT_EQ(Background_NameOrNull(1), nullptr);
    EXPECT_EQ(Background_NameOrNull(2), nullptr);
}

TEST_F(BackgroundFileTest, AssetLookupFindsBackgroundsAsTilesetsInVersionTwoGames)
{
    for (const bool version2 : {true, false}) {
        std::string error;
        ASSERT_TRUE(LoadBackgrounds({NamedBackground("bg_a"), NamedBackground("bg_b"), NamedBackground("bg_b")},
                                    version2, &error))
            << error;
        int32_t kind = -1;
        EXPECT_EQ(FindAssetByName("bg_b", &kind), 1);
        EXPECT_EQ(kind, version2 ? 9 : 4);
        // The kind is set back so that the failed lookup below can be seen to leave it untouched,
        // not merely to repeat the previous answer.
        kind = -1;
        EXPECT_EQ(FindAssetByName("BG_B", &kind), -1);
        EXPECT_EQ(kind, -1);
        // The image of this round is released before the next round loads a file of the other
        // version.
        FreeGameData();
    }
}

}  // namespace
