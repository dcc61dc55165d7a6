// CRoom on its own: defaults, the run-time record, instance definitions added
// at run time, copying, teardown and the id lists.
#include <gtest/gtest.h>

#include <cstring>

#include "game/header_flags.h"
#include "game/run_state.h"
#include "physics/physics_world.h"
#include "room/room.h"
#include "room/room_table.h"

namespace {

// Tests CRoom with no game loaded: each test builds rooms on the stack, changes their fields or
// calls their methods, then reads back the fields, the raw record bytes and the definition lists.
// The usual path is CreateEmptyRecord, then AddInstanceDefinition on the source, then CopyFrom
// into a second room, where the checks tell shared lists from duplicated ones. The rooms also
// depend on three globals, the version flag, the last instance id and the current room, which
// TearDown puts back so that no test depends on the one before it.
class RoomTest : public testing::Test {
protected:
    void TearDown() override
    {
        GameVersion2Flag = false;
        SetLastInstanceId(0);
        // A test may make one of its local rooms current. Locals are destroyed before TearDown
        // runs, so the pointer must not survive into the next test.
        SetCurrentRoom(nullptr);
    }
};

TEST_F(RoomTest, NewRoomHoldsTheDefaults)
{
    CRoom room;
    EXPECT_FALSE(room.caption.has_value());
    EXPECT_EQ(room.width, 640);
    EXPECT_EQ(room.height, 480);
    EXPECT_EQ(room.speed, 30);
    EXPECT_EQ(room.colour, 0xC0C0C0);
    EXPECT_TRUE(room.showColour);
    EXPECT_FALSE(room.persistent);
    EXPECT_FALSE(room.viewsEnabled);
    EXPECT_FALSE(room.clearDisplay);
    EXPECT_EQ(room.creationCode, nullptr);
    // Every slot is checked, not just the first, so a constructor that fills only part of the
    // array fails here.
    for (const RoomBackground& b : room.backgrounds) {
        EXPECT_FALSE(b.visible);
        EXPECT_EQ(b.index, -1);
        EXPECT_TRUE(b.tileHorizontally && b.tileVertically);
        EXPECT_EQ(b.xScale, 1.0f);
        EXPECT_EQ(b.blend, 0xFFFFFF);
        EXPECT_EQ(b.alpha, 1.0f);
    }
    for (const RoomView& v : room.views) {
        EXPECT_EQ(v.viewWidth, 640.0f);
        EXPECT_EQ(v.portHeight, 480);
        EXPECT_EQ(v.borderHorizontal, 32);
        EXPECT_EQ(v.speedVertical, -1);
        EXPECT_EQ(v.followObject, -1);
        EXPECT_EQ(v.targetSurface, -1);
        EXPECT_EQ(v.cameraId, -1);
    }
    EXPECT_EQ(room.layerMap.Capacity(), 128);
    EXPECT_EQ(room.instanceElementMap.Capacity(), 128);
}

// Reset keeps a view's target surface (only the constructor sets it).
TEST_F(RoomTest, ResetRestoresDefaultsButKeepsTargetSurfaces)
{
    CRoom room;
    // Each field is moved off its default first; otherwise a Reset that skipped it would still
    // pass.
    room.width = 5;
    room.caption = "c";
    // One view gets both a field that is kept and one that is reset. A Reset that passed over
    // whole views would leave viewX at 9 and fail.
    room.views[2].targetSurface = 7;
    room.views[2].viewX = 9.0f;
    room.tileCount = 3;
    room.AddSequenceElementId(4);
    room.Reset();
    EXPECT_EQ(room.width, 640);
    EXPECT_FALSE(room.caption.has_value());
    EXPECT_EQ(room.views[2].targetSurface, 7);
    EXPECT_EQ(room.views[2].viewX, 0.0f);
    EXPECT_EQ(room.tileCount, 0);
    EXPECT_EQ(room.sequenceElementIds.Count(), 0);
}

TEST_F(RoomTest, EffectLayerIdsHaveNoDuplicatesAndRemovalMovesTheLast)
{
    CRoom room;
    room.AddFXLayer(1);
    room.AddFXLayer(2);
    // The second 1 is dropped, so the list holds 1, 2, 3 and not four entries.
    room.AddFXLayer(1);
    room.AddFXLayer(3);
    EXPECT_EQ(room.effectLayerIds.ids, std::vector<int32_t>({1, 2, 3}));
    // The last id fills the gap: from 1, 2, 3 the 3 moves to the front and the list shortens to 3,
    // 2. Order is therefore not kept, and a loop that removes while walking forward has to look at
    // the same index again.
    room.RemoveFXLayer(1);
    EXPECT_EQ(room.effectLayerIds.ids, std::vector<int32_t>({3, 2}));
    room.RemoveFXLayer(99);
    EXPECT_EQ(room.effectLayerIds.ids, std::vector<int32_t>({3, 2}));
    room.ClearFXLayers();
    EXPECT_EQ(room.effectLayerIds.Count(), 0);

    // Unlike the effect layers, this list takes duplicates. Removal drops only the first match: 5,
    // 5, 6 becomes 6, 5.
    room.AddSequenceElementId(5);
    room.AddSequenceElementId(5);
    room.AddSequenceElementId(6);
    room.RemoveSequenceElementId(5);
    EXPECT_EQ(room.sequenceElementIds.ids, std::vector<int32_t>({6, 5}));
}

// Reads four bytes at a byte offset from the start of the record. The memcpy avoids alignment and
// aliasing trouble on the raw bytes; the room must already have a record.
uint32_t Field(const CRoom& room, size_t offset)
{
    uint32_t v;
    std::memcpy(&v, room.Record() + offset, 4);
    return v;
}

TEST_F(RoomTest, EmptyRecordIsTheRunTimeFormWithEmptyLists)
{
    CRoom room;
    room.CreateEmptyRecord();
    ASSERT_NE(room.Record(), nullptr);
    EXPECT_EQ(room.RecordBase(), room.Record());
    EXPECT_EQ(Field(room, room_record::kSpeed), 30u);
    // The record's width is 0 although a new room's own width is 640, so the record is no mirror
    // of the room's fields.
    EXPECT_EQ(Field(room, room_record::kWidth), 0u);
    EXPECT_EQ(Field(room, room_record::kInstances), kRuntimeRecordInstancesAt);
    EXPECT_EQ(Field(room, room_record::kTiles), kRuntimeRecordTilesAt);
    // The slots named by the two offsets hold the room's own lists.
    const auto* record = reinterpret_cast<const RoomRuntimeRecord*>(room.Record());
    // The record holds plain pointers to lists that the room owns through smart pointers. Whoever
    // replaces a list must also update its slot, or the record names the old one.
    EXPECT_EQ(record->instances, room.instanceDefinitions.get());
    EXPECT_EQ(record->tiles, room.tileRecords.get());
    ASSERT_NE(room.tileRecords, nullptr);
    EXPECT_EQ(room.tileRecords->Count(), 0);
}

TEST_F(RoomTest, AddedInstanceDefinitionTakesTheNextIdAndItsDefaults)
{
    // Ids are handed out from this global counter, so the first definition gets 100001 and the
    // second 100002.
    SetLastInstanceId(100000);
    CRoom room;
    room.CreateEmptyRecord();
    // Positions are cut toward zero: 12.9 gives 12 and -3.7 gives -3, where rounding down would
    // give -4.
    EXPECT_EQ(room.AddInstanceDefinition(12.9, -3.7, 4), 100001);
    EXPECT_EQ(room.AddInstanceDefinition(1e20, 0, 5), 100002);  // saturates instead of overflowing
    EXPECT_EQ(Room_LastInstanceId(), 100002);
    ASSERT_EQ(room.instanceDefinitions->Count(), 2);
    const auto r = ReadRoomRecord<RoomInstanceRecord>(room.instanceDefinitions->items[0]);
    EXPECT_EQ(r.x, 12);
    EXPECT_EQ(r.y, -3);
    EXPECT_EQ(r.objectIndex, 4);
    EXPECT_EQ(r.creationCode, 0);
    EXPECT_EQ(r.preCreateCode, 0);
    EXPECT_EQ(r.xScale, 1.0f);
    EXPECT_EQ(r.imageSpeed, 1.0f);
    EXPECT_EQ(r.colour, 0xFFFFFFFFu);
    // 1e20 does not fit an int32, and a plain cast would be undefined behaviour in C++; the stored
    // value stops at the largest int32.
    EXPECT_EQ(ReadRoomRecord<RoomInstanceRecord>(room.instanceDefinitions->items[1]).x, 2147483647);
    // Checked after two additions, because growing the list must leave the record's slot naming
    // the list the room holds now.
    EXPECT_EQ(reinterpret_cast<const RoomRuntimeRecord*>(room.Record())->instances, room.instanceDefinitions.get());
}

// Fault guarded: growing a definition list must not pull the records from
// under a running room that was copied from the definition earlier.
TEST_F(RoomTest, RunningCopyKeepsItsDefinitionsWhenTheSourceGrows)
{
    CRoom definition;
    definition.CreateEmptyRecord();
    definition.AddInstanceDefinition(1, 2, 3);
    CRoom running;
    running.CopyFrom(&definition, false, false);
    // The raw address is kept so that the check below notices a record that was moved, not only
    // one whose contents changed.
    const uint8_t* before = running.instanceDefinitions->items[0];
    definition.AddInstanceDefinition(4, 5, 6);
    EXPECT_EQ(definition.instanceDefinitions->Count(), 2);
    // The counts now differ, 2 against 1, so the addition went into a list that the running room
    // does not see.
    ASSERT_EQ(running.instanceDefinitions->Count(), 1);
    EXPECT_EQ(running.instanceDefinitions->items[0], before);
    EXPECT_EQ(ReadRoomRecord<RoomInstanceRecord>(before).objectIndex, 3);
}

TEST_F(RoomTest, CopyTakesTheFieldsButNotTheTargetSurfaces)
{
    CRoom source;
    source.caption = "hello";
    source.width = 100;
    source.speed = 60;
    source.colour = 0x123456;
    source.backgrounds[3].index = 7;
    source.backgrounds[3].x = 5.5f;
    source.viewsEnabled = true;
    source.views[1].viewX = 11.0f;
    source.views[1].followObject = 2;
    // Set to something other than -1, so that the check on the copy can tell a skipped field from
    // a copied one.
    source.views[1].targetSurface = 9;
    source.physicsEnabled = true;
    source.physicsWorld = std::make_unique<CPhysicsWorld>(0.1f, 30);
    // Made after the fields are set; the copy still sees width 100 and speed 60, so making a
    // record leaves the room's own fields alone.
    source.CreateEmptyRecord();

    CRoom copy;
    copy.CopyFrom(&source, true, false);
    EXPECT_EQ(copy.caption, std::optional<std::string>("hello"));
    EXPECT_EQ(copy.width, 100);
    EXPECT_EQ(copy.speed, 60);
    EXPECT_EQ(copy.colour, 0x123456);
    EXPECT_EQ(copy.backgrounds[3].index, 7);
    EXPECT_EQ(copy.backgrounds[3].x, 5.5f);
    EXPECT_TRUE(copy.viewsEnabled);
    EXPECT_EQ(copy.views[1].viewX, 11.0f);
    EXPECT_EQ(copy.views[1].followObject, 2);
    EXPECT_EQ(copy.views[1].targetSurface, -1);
    ASSERT_NE(copy.physicsWorld, nullptr);
    // The copy has a physics world at another address, so the two rooms do not act on the same
    // one.
    EXPECT_NE(copy.physicsWorld.get(), source.physicsWorld.get());
    // Not owning its record, the copy shares the source's.
    EXPECT_EQ(copy.Record(), source.Record());
    EXPECT_EQ(copy.instanceDefinitions, source.instanceDefinitions);

    copy.CopyFrom(nullptr, true, false);  // a null source only resets
    EXPECT_EQ(copy.width, 640);
}

TEST_F(RoomTest, DuplicateOwnsCopiesOfTheRecordsAndTheSourceSpeed)
{
    CRoom source;
    source.CreateEmptyRecord();
    source.AddInstanceDefinition(8, 9, 1);
    CRoom dup;
    // Ownership has to be set before CopyFrom, which then duplicates the record and its lists
    // instead of sharing them.
    dup.SetOwnsRecord(true);
    dup.CopyFrom(&source, false, false);
    ASSERT_NE(dup.Record(), source.Record());
    EXPECT_EQ(Field(dup, room_record::kSpeed), 30u);
    ASSERT_EQ(dup.instanceDefinitions->Count(), 1);
    EXPECT_NE(dup.instanceDefinitions->items[0], source.instanceDefinitions->items[0]);
    // Compares the full 48 bytes of one record, so the duplicate keeps the instance id as well as
    // position and object.
    EXPECT_EQ(std::memcmp(dup.instanceDefinitions->items[0], source.instanceDefinitions->items[0], 48), 0);
    EXPECT_EQ(dup.tileCount, 0);
}

TEST_F(RoomTest, EnteringConvertsTheTileRecords)
{
    // A tile record list by hand: two records.
    auto list = RoomRecordList::CopyOf(nullptr, 2);
    RoomTileRecord t{};
    t.x = 3;
    t.y = 4;
    t.backgroundIndex = 2;
    t.width = 16;
    t.depth = 1000;
    t.id = 10000001;
    t.xScale = 2.0f;
    t.yScale = 1.0f;
    // The top byte becomes the alpha, 0x80 or 128 / 255, about 0.5, and the low 24 bits become the
    // blend, 0xFF0000.
    t.colour = 0x80FF0000u;
    for (int i = 0; i < 2; ++i) {
        // The list owns one block and its items point into it, the second record starting at byte
        // 48, so the pointers live exactly as long as the list.
        uint8_t* at = list->owned.get() + 48 * size_t(i);
        WriteRoomRecord(at, t);
        list->items.push_back(at);
    }
    CRoom definition;
    definition.CreateEmptyRecord();
    definition.tileRecords = list;
    CRoom running;
    // The last argument is true here, and the raw tile records become RoomTile entries in the
    // running room.
    running.CopyFrom(&definition, false, true);
    ASSERT_EQ(running.tileCount, 2);
    ASSERT_EQ(running.tiles.size(), 2u);
    // The second tile is read, which also shows that the conversion steps through the list.
    const RoomTile& tile = running.tiles[1];
    EXPECT_EQ(tile.x, 3.0f);
    EXPECT_EQ(tile.depth, 1000.0f);
    EXPECT_EQ(tile.id, 10000001);
    EXPECT_EQ(tile.xScale, 2.0f);
    EXPECT_EQ(tile.blend, 0xFF0000);
    EXPECT_FLOAT_EQ(tile.alpha, 128.0f / 255.0f);
    EXPECT_TRUE(tile.visible);
}

TEST_F(RoomTest, ClearZeroesTheRoomAndPutsTheCurrentRoomBack)
{
    CRoom other;
    SetCurrentRoom(&other);
    CRoom room;
    room.SetOwnsRecord(true);
    room.CopyFrom(&other, false, false);
    room.caption = "x";
    room.name = "r";
    // Clear is not Reset: the width ends at 0, not 640, and the record and the lists are let go.
    room.Clear();
    EXPECT_EQ(g_RunState.currentRoom, &other);
    EXPECT_EQ(room.width, 0);
    EXPECT_EQ(room.speed, 0);
    EXPECT_FALSE(room.caption.has_value());
    EXPECT_TRUE(room.name.empty());
    EXPECT_EQ(room.Record(), nullptr);
    EXPECT_EQ(room.instanceDefinitions, nullptr);
    EXPECT_EQ(room.views[0].viewWidth, 0.0f);
}

TEST_F(RoomTest, VersionTwoResetGivesEveryViewNoCamera)
{
    CRoom room;
    room.views[0].cameraId = 4;
    room.Reset();
    EXPECT_EQ(room.views[0].cameraId, 4);  // older games keep what is there
    // The flag is read when Reset runs, so the same room behaves differently before and after this
    // line.
    GameVersion2Flag = true;
    room.Reset();
    EXPECT_EQ(room.views[0].cameraId, -1);
}

}  // namespace
