// The ROOM chunk written by the data-file writer and read by the program's
// own walk; the room table's lookups, the order walk and the run-time rooms.
#include "game/data_file_support.h"

#include "gfx/camera.h"
#include "physics/physics_box2d.h"
#include "physics/physics_world.h"
#include "room/room.h"
#include "room/room_table.h"
#include "rooms_chunk_writer.h"
#include "vm/code.h"

namespace {

using kvtool::RoomSpec;

class RoomTableTest : public DataFileTest {
protected:
    // Rooms are freed before the camera manager and the code entries they refer to, and the base
    // class, which handles the file image, is torn down last.
    void TearDown() override
    {
        Room_Free();
        CameraManager_Shutdown();
        CodeMain_Shutdown();
        SetLastInstanceId(0);
        DataFileTest::TearDown();
    }
    // Writes the rooms (and the order), loads and walks; the walk's result.
    bool LoadRooms(std::vector<RoomSpec> rooms, std::vector<int32_t> order = {}, uint8_t version = 17,
                   std::string* error = nullptr)
    {
        kvtool::DataFileWriter w;
        w.header.version = version;
        // The version and the order live in the header, so both are set before Build turns the
        // writer into bytes.
        w.header.roomOrder = std::move(order);
        kvtool::AddRoomsChunk(w, std::move(rooms));
        Load(Build(w));
        // Runs between loading and walking: the damage is done to the image in memory, after the
        // writer has produced a well-formed file and before anything has read it.
        if (patch) patch(g_GameData.image);
        std::string out, err;
        const bool ok = ScanAndWalk(&out, &err);
        if (error) *error = out + err;
        return ok;
    }
    // File offset of the ROOM chunk's data.
    static size_t RoomChunk(const uint8_t* image)
    {
        ChunkWalker walker(image, g_GameData.size);
        ChunkRef c;
        std::string error;
        // Chunks are visited in file order until the tag matches. The 0 returned after the loop
        // means that no such chunk was found.
        while (walker.Next(&c, &error))
            if (std::memcmp(c.tag, "ROOM", 4) == 0) return c.data;
        return 0;
    }
    // The chunk data starts with a 4-byte count followed by one 4-byte file offset per room, so
    // room 1's offset is read 8 bytes in.
    static uint32_t RecordOf(const uint8_t* image, size_t index)
    {
        return ReadLE32(image + RoomChunk(image) + 4 + 4 * index);
    }
    // Empty unless a test sets it. It stays in force for later loads too, so tests that load again
    // without damage reset it to nullptr.
    std::function<void(uint8_t*)> patch;
};

RoomSpec Named(const std::string& name)
{
    RoomSpec r;
    r.name = name;
    return r;
}

TEST_F(RoomTableTest, RecordFieldsAndListsAreRead)
{
    RoomSpec r = Named("rm_start");
    r.caption = "Start";
    r.width = 1024;
    r.height = 768;
    r.speed = 60;
    r.persistent = 1;
    r.colour = 0x112233;
    r.showColour = 0;
    // With all three bits set, views and the window-colour clear are expected to be on and
    // clearDisplay off.
    r.flags = 0x1 | 0x2 | 0x4;
    kvtool::RoomBackgroundSpec b;
    b.visible = 1;
    b.index = 3;
    b.x = -5;
    b.tileVertically = 0;
    b.speedHorizontal = 2;
    b.stretch = 1;  // no background exists: the scales stay 1
    // Two records fill slots 0 and 1. Slot 2 has none, so it has to keep the index -1 of an unused
    // background.
    r.backgrounds = {b, b};
    kvtool::RoomViewSpec v;
    v.visible = 1;
    v.viewX = 10;
    v.viewWidth = 320;
    v.portWidth = 800;
    v.borderHorizontal = 64;
    v.followObject = 4;
    r.views.assign(9, v);  // a ninth view has no slot
    kvtool::RoomInstanceSpec inst;
    inst.x = 32;
    inst.id = 100001;
    inst.objectIndex = 2;
    r.instances = {inst, inst};
    kvtool::RoomTileSpec t;
    t.id = 10000001;
    r.tiles = {t, t, t};
    ASSERT_TRUE(LoadRooms({r}));

    ASSERT_EQ(Room_Count(), 1);
    CRoom* room = Room_Data(0);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->name, "rm_start");
    EXPECT_STREQ(Room_GetName(0), "rm_start");
    EXPECT_EQ(room->caption, std::optional<std::string>("Start"));
    EXPECT_EQ(room->width, 1024);
    EXPECT_EQ(room->height, 768);
    EXPECT_EQ(room->speed, 60);
    EXPECT_TRUE(room->persistent);
    EXPECT_EQ(room->colour, 0x112233);
    EXPECT_FALSE(room->showColour);
    EXPECT_TRUE(room->viewsEnabled);
    EXPECT_TRUE(room->clearWithWindowColour);
    EXPECT_FALSE(room->clearDisplay);
    EXPECT_TRUE(room->backgrounds[1].visible);
    EXPECT_EQ(room->backgrounds[1].index, 3);
    EXPECT_EQ(room->backgrounds[1].x, -5.0f);
    EXPECT_FALSE(room->backgrounds[1].tileVertically);
    EXPECT_EQ(room->backgrounds[1].speedHorizontal, 2.0f);
    EXPECT_EQ(room->backgrounds[1].xScale, 1.0f);
    EXPECT_EQ(room->backgrounds[2].index, -1);
    EXPECT_TRUE(room->views[7].visible);
    EXPECT_EQ(room->views[7].viewX, 10.0f);
    EXPECT_EQ(room->views[7].viewWidth, 320.0f);
    EXPECT_EQ(room->views[7].portWidth, 800);
    EXPECT_EQ(room->views[7].borderHorizontal, 64);
    EXPECT_EQ(room->views[7].followObject, 4);
    ASSERT_NE(room->instanceDefinitions, nullptr);
    ASSERT_EQ(room->instanceDefinitions->Count(), 2);
    const auto def = ReadRoomRecord<RoomInstanceRecord>(room->instanceDefinitions->items[1]);
    EXPECT_EQ(def.x, 32);
    EXPECT_EQ(def.id, 100001);
    // The list holds addresses inside the loaded file, not copies. The data must therefore outlive
    // the room, and values are taken out through ReadRoomRecord.
    EXPECT_TRUE(IsInGameFile(room->instanceDefinitions->items[1]));
    EXPECT_EQ(room->tileCount, 3);
    EXPECT_EQ(room->tileRecords->Count(), 3);
    EXPECT_EQ(ReadRoomRecord<RoomTileRecord>(room->tileRecords->items[2]).id, 10000001);
    EXPECT_EQ(room->Record(), g_GameData.image + RecordOf(g_GameData.image, 0));
    EXPECT_EQ(room->RecordBase(), g_GameData.image);
}

// The loaded instance records carry code-entry positions, not code indices.
TEST_F(RoomTableTest, InstanceCodeIndicesBecomeCodeEntryPositions)
{
    RoomSpec r = Named("a");
    kvtool::RoomInstanceSpec inst;
    r.instances = {inst, inst};
    // Taken before loading because the entry positions continue from whatever is already there.
    // Two instances with two codes each take four positions: before and before + 1 for the first,
    // before + 2 and before + 3 for the second.
    const int32_t before = CodeEntryCount();
    ASSERT_TRUE(LoadRooms({r}));
    const auto& defs = *Room_Data(0)->instanceDefinitions;
    const auto first = ReadRoomRecord<RoomInstanceRecord>(defs.items[0]);
    const auto second = ReadRoomRecord<RoomInstanceRecord>(defs.items[1]);
    EXPECT_EQ(first.creationCode, before);
    EXPECT_EQ(first.preCreateCode, before + 1);
    EXPECT_EQ(second.creationCode, before + 2);
    EXPECT_EQ(second.preCreateCode, before + 3);
    EXPECT_EQ(CodeEntryCount(), before + 4);
    EXPECT_EQ(GetCodeEntry(first.creationCode), nullptr);  // no CODE chunk: no code object
}

TEST_F(RoomTableTest, EmptyInstanceListLeavesNoDefinitionsAndAZeroOffset)
{
    ASSERT_TRUE(LoadRooms({Named("a")}));
    CRoom* room = Room_Data(0);
    EXPECT_EQ(room->instanceDefinitions, nullptr);
    EXPECT_EQ(room->RecordField(room_record::kInstances), 0u);
    // The same field read straight from the file bytes: the instance list's offset is 48 bytes
    // into the record, and zero there stands for no list.
    EXPECT_EQ(ReadLE32(g_GameData.image + RecordOf(g_GameData.image, 0) + 48), 0u);
}

TEST_F(RoomTableTest, EmptySlotsAndNameLookups)
{
    RoomSpec missing = Named("A");
    // Written as an empty slot. It still takes up index 1, so the total is 4 while the used count
    // is 3, and the rooms after it keep their positions.
    missing.present = false;
    ASSERT_TRUE(LoadRooms({Named("a"), missing, Named("A"), Named("A")}));
    EXPECT_EQ(Room_Count(), 4);
    EXPECT_EQ(Room_CountUsed(), 3);
    EXPECT_FALSE(Room_Exists(1));
    EXPECT_EQ(Room_Data(1), nullptr);
    struct Case {
        int32_t index;
        const char* name;
    } names[] = {{0, "a"}, {1, "<undefined>"}, {2, "A"}, {4, "<undefined>"}, {-1, "<undefined>"}};
    for (const Case& c : names) EXPECT_STREQ(Room_GetName(c.index), c.name) << c.index;
    EXPECT_EQ(Room_Find("a"), 0);
    EXPECT_EQ(Room_Find("A"), 2);  // case matters; the empty slot 1 is skipped
    EXPECT_EQ(Room_Find("b"), -1);
    EXPECT_EQ(Room_Data(4), nullptr);
    EXPECT_FALSE(Room_Exists(-1));
}

TEST_F(RoomTableTest, WalkingTheOrder)
{
    // The last case lists room 3 twice. The later position counts: next is 9 and previous is 5,
    // where the first position would have given 5 and -1. Room 6 is not in the order and has
    // neither neighbour.
    struct Case {
        std::vector<int32_t> order;
        int32_t room, next, previous;
    } cases[] = {
        {{4}, 4, -1, -1},
        {{3, 5, 7}, 5, 7, 3},
        {{3, 5, 7}, 7, -1, 5},
        {{3, 5, 7}, 3, 5, -1},
        {{3, 5, 7}, 6, -1, -1},
        {{3, 5, 3, 9}, 3, 9, 5},
    };
    for (const Case& c : cases) {
        // A single room is loaded although the order names others: the walk works on the numbers
        // in the order and does not ask whether those rooms exist.
        ASSERT_TRUE(LoadRooms({Named("a")}, c.order));
        EXPECT_EQ(Room_Next(c.room), c.next) << c.room;
        EXPECT_EQ(Room_Previous(c.room), c.previous) << c.room;
        EXPECT_EQ(Room_First(), c.order.front());
        EXPECT_EQ(Room_Last(), c.order.back());
        // Drops this case's order before the next load, and after the last case leaves none for
        // the check that follows.
        FreeGameData();
    }
    EXPECT_EQ(Room_First(), -1);  // no order at all
}

TEST_F(RoomTableTest, AddedRoomsAreAppendedUnderNewNames)
{
    ASSERT_TRUE(LoadRooms({Named("a"), Named("b"), Named("c"), Named("d")}, {0, 1, 2, 3}));
    EXPECT_EQ(Room_Add(), 4);
    EXPECT_EQ(Room_Add(), 5);
    // The name is built from the slot index, so rooms added one after another get different names.
    EXPECT_STREQ(Room_GetName(4), "__newroom4");
    EXPECT_STREQ(Room_GetName(5), "__newroom5");
    EXPECT_EQ(Room_Find("__newroom5"), 5);
    EXPECT_EQ(Room_Count(), 6);
    // Room 3 ends the order given above. Had the new rooms been appended to it, this would return
    // 4.
    EXPECT_EQ(Room_Next(3), -1);  // not added to the order
    EXPECT_EQ(Room_Data(4)->speed, 30);
    // An added room has no bytes in the file, yet it must offer a record like any loaded room, so
    // that copying works the same for both.
    ASSERT_NE(Room_Data(4)->Record(), nullptr);
}

TEST_F(RoomTableTest, DuplicateAndAssign)
{
    RoomSpec r = Named("src");
    r.width = 320;
    r.speed = 45;
    r.instances = {kvtool::RoomInstanceSpec{}};
    ASSERT_TRUE(LoadRooms({r, Named("other")}));
    // A source that does not exist gives -1 and uses no slot: the next duplicate still lands at
    // index 2, right after the two loaded rooms.
    EXPECT_EQ(Room_Duplicate(7), -1);
    const int32_t dup = Room_Duplicate(0);
    ASSERT_EQ(dup, 2);
    EXPECT_STREQ(Room_GetName(dup), "__newroom2");
    CRoom* copy = Room_Data(dup);
    EXPECT_TRUE(copy->OwnsRecord());
    EXPECT_EQ(copy->width, 320);
    // The duplicate's record and instance records are its own copies outside the file image, so
    // changing or freeing them leaves the source alone.
    EXPECT_FALSE(IsInGameFile(copy->Record()));
    EXPECT_EQ(copy->RecordField(room_record::kSpeed), 45u);
    ASSERT_EQ(copy->instanceDefinitions->Count(), 1);
    EXPECT_FALSE(IsInGameFile(copy->instanceDefinitions->items[0]));

    // The two refusals differ: first the target index is missing, then the source index.
    EXPECT_FALSE(Room_Assign(9, 0));
    EXPECT_FALSE(Room_Assign(1, 9));
    ASSERT_TRUE(Room_Assign(1, 0));
    EXPECT_EQ(Room_Data(1)->width, 320);
    EXPECT_STREQ(Room_GetName(1), "other");  // the slot keeps its name
    ASSERT_TRUE(Room_Assign(0, 0));          // assigning a room to itself is safe
    EXPECT_EQ(Room_Data(0)->width, 320);
    // Replacing the room that the assigned copy came from leaves the copy whole.
    ASSERT_TRUE(Room_Assign(0, dup));
    EXPECT_EQ(ReadRoomRecord<RoomInstanceRecord>(Room_Data(1)->instanceDefinitions->items[0]).objectIndex, 0);
}

TEST_F(RoomTableTest, PhysicsIsReadFromFormatSixOn)
{
    RoomSpec r = Named("p");
    r.physics = 1;
    // Gravity is kept as whole numbers cut toward zero: 2.7 becomes 2 and -3.9 becomes -3, where
    // rounding down would give -4. The physics world receives the cut values, while pixelsToMetres
    // stays a fraction.
    r.gravityX = 2.7f;
    r.gravityY = -3.9f;
    r.pixelsToMetres = 0.05f;
    ASSERT_TRUE(LoadRooms({r}));
    CRoom* room = Room_Data(0);
    EXPECT_TRUE(room->physicsEnabled);
    EXPECT_EQ(room->gravityX, 2);
    EXPECT_EQ(room->gravityY, -3);
    EXPECT_FLOAT_EQ(room->pixelsToMetres, 0.05f);
    ASSERT_NE(room->physicsWorld, nullptr);
    EXPECT_FLOAT_EQ(room->physicsWorld->PixelsToMetres(), 0.05f);
    EXPECT_EQ(room->physicsWorld->GravityX(), 2.0f);
    EXPECT_EQ(room->physicsWorld->GravityY(), -3.0f);
    EXPECT_EQ(room->physicsWorld->World()->GetBodyCount(), 0);
    FreeGameData();
    // A format-5 header: the same header with its version byte lowered (the
    // room order then reads as empty).
    patch = [](uint8_t* image) { image[16 + 1] = 5; };
    ASSERT_TRUE(LoadRooms({r}));
    patch = nullptr;
    EXPECT_EQ(g_GameData.formatVersion, 5u);
    EXPECT_FALSE(Room_Data(0)->physicsEnabled);
    EXPECT_EQ(Room_Data(0)->physicsWorld, nullptr);
}

// Layer records come with the layer reader; the record keeps their offset.
TEST_F(RoomTableTest, LayerFormatRecordsKeepTheLayerOffset)
{
    RoomSpec r = Named("layered");
    r.layerFormat = 3;
    kvtool::DataFileWriter w;
    // LoadRooms has no way to pass a layer writer, so this test drives the data-file writer
    // itself. The callback reports where its list begins, which is the chunk's size before
    // anything is added.
    kvtool::AddRoomsChunk(w, {r}, [](kvtool::ChunkBuilder& c, size_t, int, size_t* position, std::string*) {
        *position = c.Size();
        c.U32(0);  // an empty list
        return true;
    });
    Load(Build(w));
    std::string out, err;
    ASSERT_TRUE(ScanAndWalk(&out, &err)) << err;
    const uint8_t* record = Room_Data(0)->Record();
    const uint32_t layers = ReadLE32(record + room_record::kLayers);
    EXPECT_NE(layers, 0u);
    // Following the stored offset from the start of the image has to arrive at the zero count that
    // the callback wrote.
    EXPECT_EQ(ReadLE32(g_GameData.image + layers), 0u);
    EXPECT_NE(ReadLE32(record + room_record::kSequences), 0u);
}

// A malformed record stops the load with the chunk and the offset named,
// and leaves no half-read table.
TEST_F(RoomTableTest, MalformedRecordsAreRefusedByName)
{
    // The text in what labels the case and is also searched for in the error message. Each damage
    // function gets the image and the file offset of the second room's record.
    struct Case {
        const char* what;
        std::function<void(uint8_t*, uint32_t record)> damage;
    } cases[] = {
        {"room record outside the file", [](uint8_t* image, uint32_t) {
             // Eight bytes in is the offset of room 1. Moved to 20 bytes before the end of the
             // file, the record starts inside the file but cannot fit.
             WriteLE32(image + RoomChunk(image) + 8, uint32_t(g_GameData.size - 20));
         }},
        {"room name outside the file", [](uint8_t* image, uint32_t rec) { WriteLE32(image + rec, 0xFFFFFF00u); }},
        {"room name missing", [](uint8_t* image, uint32_t rec) { WriteLE32(image + rec, 0); }},
        {"room caption outside the file", [](uint8_t* image, uint32_t rec) { WriteLE32(image + rec + 4, 0x7FFFFFF0u); }},
        {"view count exceeds the file", [](uint8_t* image, uint32_t rec) {
             // A list begins with its count, and its entries are 4 bytes each. 0x40000000 entries
             // would take 2^32 bytes, a size that becomes 0 in 32-bit arithmetic, so the bound has
             // to hold without wrapping.
             WriteLE32(image + ReadLE32(image + rec + 44), 0x40000000u);
         }},
        {"instance record outside the file", [](uint8_t* image, uint32_t rec) {
             // Four bytes past the start of the instance list, behind its count, is the offset of
             // the first instance record; here just 8 bytes would remain for it.
             WriteLE32(image + ReadLE32(image + rec + 48) + 4, uint32_t(g_GameData.size - 8));
         }},
        {"tile list outside the file", [](uint8_t* image, uint32_t rec) { WriteLE32(image + rec + 52, 0xFFFFFFF0u); }},
        {"layer records outside the file", [](uint8_t* image, uint32_t rec) {
             image[rec + 38] = 2;
             WriteLE32(image + rec + 88, 0xFFFFFFF0u);
         }},
    };
    for (const Case& c : cases) {
        // A sound room comes first, so a count of zero afterwards shows that rooms read before the
        // error are dropped too.
        RoomSpec good = Named("ok");
        RoomSpec r = Named("bad");
        r.views = {kvtool::RoomViewSpec{}};
        r.instances = {kvtool::RoomInstanceSpec{}};
        r.layerFormat = 2;  // room for the layer offset; the damage may use it
        // c is captured by reference, which holds because the load happens within the same pass of
        // the loop; the patch is cleared once the loop ends.
        patch = [&c](uint8_t* image) { c.damage(image, RecordOf(image, 1)); };
        std::string error;
        EXPECT_FALSE(LoadRooms({good, r}, {}, 17, &error)) << c.what;
        EXPECT_NE(error.find("ROOM chunk at offset"), std::string::npos) << error;
        EXPECT_NE(error.find(c.what), std::string::npos) << error;
        EXPECT_EQ(Room_Count(), 0) << c.what;
        FreeGameData();
    }
    patch = nullptr;
}

TEST_F(RoomTableTest, IdCountersHandOutTheNextId)
{
    SetLastInstanceId(100000);
    SetLastTileId(10000000);
    EXPECT_EQ(Room_NextInstanceId(), 100001);
    EXPECT_EQ(Room_NextTileId(), 10000001);
    EXPECT_EQ(Room_LastInstanceId(), 100001);
    SetLastInstanceId(2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest value cannot
    // be written as a negated int literal.
    EXPECT_EQ(Room_NextInstanceId(), -2147483647 - 1);  // wraps, never overflows
    // The shared tear-down resets the last instance id but not the tile id, so that is done here.
    SetLastTileId(0);
}

TEST_F(RoomTableTest, Version2RoomsGetACameraPerViewAndFreshClonesOnEntry)
{
    RoomSpec r = Named("rm");
    kvtool::RoomViewSpec v;
    v.viewX = 16;
    v.viewWidth = 320;
    v.viewHeight = 200;
    r.views = {v, v};
    ASSERT_TRUE(LoadRooms({r}));
    ASSERT_TRUE(GameVersion2Flag);
    const CRoom* source = Room_Data(0);
    // The source room's own cameras. They serve as templates and have to stay as they are while
    // clones come and go.
    const int32_t a = source->views[0].cameraId, b = source->views[1].cameraId;
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_NE(a, b);
    const CCamera* camera = CameraManager_GetCamera(a);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->viewX, 16.0f);
    EXPECT_EQ(camera->viewWidth, 320.0f);
    EXPECT_TRUE(camera->Is2D());

    // Entered twice because one pass could not show leakage: the first clone is moved to 999, and
    // the second must again start at the source's 16.
    for (int entry = 0; entry < 2; ++entry) {
        CRoom running;
        running.CopyFrom(source, true, false);
        const int32_t clone = running.views[0].cameraId;
        EXPECT_NE(clone, a);
        EXPECT_NE(clone, b);
        CCamera* copy = CameraManager_GetCamera(clone);
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(copy->roomCamera);
        EXPECT_EQ(copy->viewWidth, 320.0f);
        EXPECT_EQ(copy->viewX, 16.0f);  // the first entry's move is not carried over
        copy->viewX = 999.0f;
        // Ending the room frees the clone, which is marked roomCamera, and leaves the source's
        // camera in place for the next entry.
        CameraManager_EndRoom();
        EXPECT_EQ(CameraManager_GetCamera(clone), nullptr);
        EXPECT_NE(CameraManager_GetCamera(a), nullptr);
    }
}

}  // namespace
