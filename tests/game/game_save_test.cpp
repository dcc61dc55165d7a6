// Saved games: the layout of a save checked field by field by a reader of
// the test's own (plain C++ over the bytes), round trips of rooms, layers,
// instances, paths and cameras, the load queue's rules, and damaged saves.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "data/buffer.h"
#include "data/buffer_table.h"
#include "data/save_record_io.h"
#include "game/game_save.h"
#include "game/instance_motion.h"
#include "game/instance_save.h"
#include "gfx/camera.h"
#include "gfx/gpu_state.h"
#include "support/raised_message.h"
#include "support/recording_console.h"
#include "room/instance_id_hash.h"
#include "room/layer_operations.h"
#include "room/layer_pools.h"
#include "room/layers.h"
#include "room/tilemap.h"
#include "room_game_support.h"
#include "support/temp_game_folders.h"
#include "support/value_builders.h"
#include "vm/array_access.h"
#include "vm/error_report.h"
#include "vm/global_scope.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"
#include "vm/variable_access.h"
#include "vm/variable_names.h"

namespace {

using namespace roomgame;

// ---- the test's own reader -------------------------------------------------------------

struct Bytes {
    std::vector<uint8_t> b;
    size_t at = 0;
    bool ok = true;

    bool Has(size_t n)
    {
        if (at + n > b.size()) ok = false;
        return ok;
    }
    uint32_t U32()
    {
        if (!Has(4)) return 0;
        const uint32_t v = uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
        at += 4;
        return v;
    }
    int32_t S32() { return static_cast<int32_t>(U32()); }
    float F32()
    {
        const uint32_t u = U32();
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    }
    double F64()
    {
        if (!Has(8)) return 0;
        uint64_t u = 0;
        for (int k = 7; k >= 0; --k) u = u << 8 | b[at + size_t(k)];
        at += 8;
        double d;
        std::memcpy(&d, &u, 8);
        return d;
    }
    std::string Str()
    {
        std::string s;
        while (Has(1) && b[at] != 0) s += char(b[at++]);
        if (Has(1)) ++at;
        return s;
    }
    // One value of the value save format.
    void SkipValue()
    {
        const uint32_t kind = U32();
        switch (kind & 0x00FFFFFF) {
        case 0:
        case 13:
        case 10:
        case 3: at += 8; break;
        case 1: Str(); break;
        case 7: at += 4; break;
        case 2: {
            const int32_t n = S32();
            for (int32_t i = 0; i < n && ok; ++i) SkipValue();
            break;
        }
        default: break;
        }
    }
    void Skip(size_t n) { at += n; }
};

// Where the counts of a save lie, found by walking it.
struct SaveMap {
    size_t cameraCount = 0, roomCount = 0, firstRoom = 0, tileCount = 0, layerCount = 0, activeCount = 0,
           memberCount = 0, virtualKeys = 0;
    int32_t firstInstanceId = 0, firstInstanceObject = 0, pending = 0, room = 0, rooms = 0, members = 0,
            deactivated = 0, globalMembers = 0;
    size_t secondInstanceId = 0;  // where the current room's second instance record starts
    float firstInstanceX = 0;
    bool ok = false;
};

constexpr size_t kBackgroundBytes = 13 * 4;
constexpr size_t kViewBytes = 17 * 4;
constexpr size_t kCameraBytes = 4 + 96 * 4 + 9 * 4 + 4 + 12 + 8;

void SkipInstance(Bytes& r, SaveMap* m, bool first)
{
    const int32_t id = r.S32();
    r.U32();
    const int32_t object = r.S32();
    r.Skip(4 + 6 * 4 + 4 + 4 + 4);  // sprite, image fields, blend, mask, depth
    const float x = r.F32();
    r.Skip(12 * 4 + 4 * 4 + 4 + 12 * 4);  // motion, box, persistent, alarms
    if (r.S32() != 0) r.Skip(13 * 4);
    r.S32();  // layer
    if (first) {
        m->firstInstanceId = id;
        m->firstInstanceObject = object;
        m->firstInstanceX = x;
        m->memberCount = r.at;
    }
    const int32_t members = r.S32();
    if (first) m->members = members;
    for (int32_t k = 0; k < members && r.ok; ++k) {
        if (r.S32() == -1) r.Str();  // a member saved by name
        r.SkipValue();
    }
}

void SkipLayer(Bytes& r)
{
    r.S32();
    r.Str();
    r.Skip(4 + 16 + 4 + 4 + 12 + 4);  // depth, position and speeds, flags, scripts, shader
    r.Skip(size_t(r.S32()) * 13 * 4);  // backgrounds
    const int32_t tilemaps = r.S32();
    for (int32_t k = 0; k < tilemaps && r.ok; ++k) {
        r.S32();
        r.Str();
        r.Skip(8);
        const int32_t w = r.S32(), h = r.S32();
        r.Skip(4 + size_t(w) * size_t(h) * 4 + 4);
    }
    r.Skip(size_t(r.S32()) * 10 * 4);  // sprites
    r.Skip(size_t(r.S32()) * 13 * 4);  // tiles
}

void SkipRoom(Bytes& r, SaveMap* m, bool first)
{
    r.Str();
    r.Skip(4 * 4 + 4 + 4);  // width, height, speed, persistent, colour, show colour
    r.Str();
    r.Skip(8 * kBackgroundBytes + 4 + 8 * kViewBytes);
    if (first) m->tileCount = r.at;
    const int32_t tiles = r.S32();
    r.Skip(size_t(tiles) * 14 * 4);
    if (first) m->layerCount = r.at;
    const int32_t layers = r.S32();
    for (int32_t k = 0; k < layers && r.ok; ++k) SkipLayer(r);
    if (first) m->activeCount = r.at;
    const int32_t active = r.S32();
    for (int32_t k = 0; k < active && r.ok; ++k) {
        if (first && k == 1) m->secondInstanceId = r.at;
        SkipInstance(r, m, first && k == 0);
    }
    const int32_t deactivated = r.S32();
    if (first) m->deactivated = deactivated;
    for (int32_t k = 0; k < deactivated && r.ok; ++k) SkipInstance(r, m, false);
}

SaveMap Walk(const std::vector<uint8_t>& bytes)
{
    Bytes r{bytes};
    SaveMap m;
    EXPECT_EQ(r.S32(), kSaveGameVersion);
    r.S32();  // game id
    m.room = r.S32();
    m.pending = r.S32();
    r.Skip(4 * 4);  // transition, score, show score, show score set
    r.Str();
    r.Skip(2 * 4);
    r.Str();
    r.F64();
    r.S32();
    r.Str();
    r.Skip(3 * 4);
    const int32_t globals = r.S32();
    for (int32_t k = 0; k < globals && r.ok; ++k) r.SkipValue();
    const int32_t flags = r.S32();
    r.Skip(size_t(flags) * 4);
    m.globalMembers = r.S32();
    for (int32_t k = 0; k < m.globalMembers && r.ok; ++k) {
        r.Str();
        r.SkipValue();
    }
    m.cameraCount = r.at;
    const int32_t cameras = r.S32();
    for (int32_t k = 0; k < cameras && r.ok; ++k)
        if (r.S32() != 0) r.Skip(kCameraBytes);
    m.roomCount = r.at;
    m.rooms = r.S32();
    r.Skip(8);
    bool first = true;
    for (int32_t k = 0; k < m.rooms && r.ok; ++k) {
        if (r.S32() == 0) continue;
        if (first) m.firstRoom = r.at;
        SkipRoom(r, &m, first);
        first = false;
    }
    m.virtualKeys = r.at;
    EXPECT_EQ(r.S32(), 852);
    // The virtual-key records: two int16 and ten int32 each.
    const int32_t keys = r.S32();
    EXPECT_TRUE(keys == 0 || keys == 128) << keys;
    r.Skip(size_t(keys) * 44);
    m.ok = r.ok && r.at == bytes.size();
    return m;
}

// Where two saves first differ (the size of b when a is b).
size_t FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return i == a.size() && i == b.size() ? b.size() : i;
}

void PutS32(std::vector<uint8_t>& b, size_t at, int32_t v)
{
    const auto u = static_cast<uint32_t>(v);
    for (int k = 0; k < 4; ++k) b[at + size_t(k)] = uint8_t(u >> (8 * k));
}

// ---- the fixture ---------------------------------------------------------------------------------

class GameSaveTest : public RoomGameTest {
protected:
    void SetUp() override
    {
        RoomGameTest::SetUp();
        // The display start-up leaves one GPU state level, which the game
        // start pops and pushes again; without it the pop would warn.
        g_GPUState.stackDepth = 0;
        GPUState_Push();
        savedDebug_ = DebugConsole;
        DebugConsole = &debug_;
    }
    void TearDown() override
    {
        GameLoad_ClearQueue();
        FreeAllBuffers();
        g_GPUState.stackDepth = 0;
        DebugConsole = savedDebug_;
        RoomGameTest::TearDown();
    }
    // Objects: 0 plain, 1 persistent. Rooms: 0 {plain 100001, persistent
    // 100002}; 1 empty.
    void StartSmallGame()
    {
        LoadGame({Probed("obj_plain"), Probed("obj_keep", true)},
                 {Room("rm_start", {Inst(0, 100001), Inst(1, 100002)}), Room("rm_next", {})});
        StartGame();
    }
    std::vector<uint8_t> SaveBytes()
    {
        const int32_t index = CreateBuffer(64, BUFFER_GROW, 1);
        EXPECT_TRUE(SaveGameToBuffer(index));
        IBuffer* b = GetBuffer(index);
        std::vector<uint8_t> out(b->data, b->data + b->position);
        FreeBuffer(index);
        return out;
    }
    int32_t BufferOf(const std::vector<uint8_t>& bytes)
    {
        const int32_t index = CreateBuffer(static_cast<int32_t>(bytes.size()), BUFFER_GROW, 1);
        IBuffer* b = GetBuffer(index);
        if (!bytes.empty()) std::memcpy(b->data, bytes.data(), bytes.size());
        b->usedSize = static_cast<int32_t>(bytes.size());
        return index;
    }
    bool LoadBytes(const std::vector<uint8_t>& bytes)
    {
        const int32_t index = BufferOf(bytes);
        EXPECT_TRUE(QueueGameLoadFromBuffer(index));
        bool ok = false;
        // The globals part reports its own damage as a runtime error.
        const std::string raised = testsupport::RaisedMessage([&] { ok = ApplyQueuedGameLoad(); });
        // The one fault a load raises: a save of a game with another global count.
        EXPECT_TRUE(raised.empty() || raised == "Save game format has changed") << raised;
        FreeBuffer(index);
        return ok;
    }

    testsupport::RecordingConsole debug_;
    tagIConsole* savedDebug_ = nullptr;
};

// The layout, walked by the test's own reader: the run-state fields, each
// part in order, and nothing after the virtual keys.
TEST_F(GameSaveTest, SaveLayoutReadsBackFieldByField)
{
    StartSmallGame();
    FindInstanceById(100001)->i_x = 12.5f;
    const std::vector<uint8_t> bytes = SaveBytes();
    const SaveMap m = Walk(bytes);
    EXPECT_TRUE(m.ok);
    EXPECT_EQ(m.room, 0);
    EXPECT_EQ(m.rooms, KeptRooms_Count());
    EXPECT_EQ(m.firstInstanceId, 100001);
    EXPECT_EQ(m.firstInstanceObject, 0);
    EXPECT_EQ(m.firstInstanceX, 12.5f);
    EXPECT_EQ(m.deactivated, 0);
}

// A round trip puts back positions, members and the room's instances; an
// instance made after the save is gone, and the id counter is the saved one.
TEST_F(GameSaveTest, RoundTripRestoresInstancesAndMembers)
{
    StartSmallGame();
    CInstance* a = FindInstanceById(100001);
    a->i_x = 40.0f;
    RValue* member = a->GetOrAddSlot(7);
    member->real = 3.5;
    member->kind = VALUE_REAL;
    const int32_t lastId = Room_LastInstanceId();
    const std::vector<uint8_t> bytes = SaveBytes();

    a->i_x = 1.0f;
    SetLastInstanceId(200000);
    const int32_t made = g_RunState.currentRoom->CreateInstance(0, 0, 0)->i_id;
    ASSERT_TRUE(LoadBytes(bytes));

    CInstance* back = FindInstanceById(100001);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->i_x, 40.0f);
    RValue* m = back->FindOwnSlot(7);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->real, 3.5);
    EXPECT_EQ(g_RunState.currentRoom->active.count, 2);
    EXPECT_EQ(Room_LastInstanceId(), lastId);
    EXPECT_EQ(InstanceIdHash_Find(made), nullptr);
    EXPECT_EQ(back->object->ownInstances.count, 1);
}

// A kept (persistent) room that is not running comes back with its
// instances, none of them registered, linked to their object or queued for
// the instance tree.
TEST_F(GameSaveTest, KeptRoomComesBackUnlinked)
{
    LoadGame({Probed("obj_plain")}, {Room("rm_kept", {Inst(0, 100001)}, true), Room("rm_other", {})});
    StartGame();
    Goto(1);
    ASSERT_NE(KeptRooms_Get(0), nullptr);
    const std::vector<uint8_t> bytes = SaveBytes();
    ASSERT_TRUE(LoadBytes(bytes));
    CRoom* kept = KeptRooms_Get(0);
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept, g_RunState.currentRoom);
    ASSERT_EQ(kept->active.count, 1);
    CInstance* i = kept->active.head;
    EXPECT_EQ(i->i_id, 100001);
    EXPECT_EQ(InstanceIdHash_Find(100001), nullptr);
    EXPECT_EQ(i->object->ownInstances.count, 0);
    EXPECT_EQ(i->treeUpdateLink.next, &i->treeUpdateLink);
    EXPECT_EQ(i->collisionLink.next, &i->collisionLink);
    EXPECT_EQ(g_RunState.currentRoomIndex, 1);
}

// A save made while a room change is pending brings the change back.
TEST_F(GameSaveTest, PendingRoomChangeComesBack)
{
    StartSmallGame();
    RoomChangeRequest = 1;
    const std::vector<uint8_t> bytes = SaveBytes();
    EXPECT_EQ(Walk(bytes).pending, 1);
    RoomChangeRequest = -1;
    ASSERT_TRUE(LoadBytes(bytes));
    EXPECT_EQ(RoomChangeRequest, 1);
    RoomChangeRequest = -1;
}

// Two game_load_buffer calls in a step: the second buffer is the one read.
TEST_F(GameSaveTest, SecondBufferLoadReplacesTheFirst)
{
    StartSmallGame();
    g_RunState.score = 1;
    const int32_t first = BufferOf(SaveBytes());
    g_RunState.score = 2;
    const int32_t second = BufferOf(SaveBytes());
    g_RunState.score = 3;
    EXPECT_TRUE(QueueGameLoadFromBuffer(first));
    EXPECT_TRUE(QueueGameLoadFromBuffer(second));
    EXPECT_TRUE(ApplyQueuedGameLoad());
    EXPECT_EQ(g_RunState.score, 2);
    EXPECT_NE(GetBuffer(first), nullptr);  // the game's buffers stay the game's
    EXPECT_FALSE(ApplyQueuedGameLoad());   // nothing left queued
}

// A version other than 852 ends the load silently; the game is untouched.
TEST_F(GameSaveTest, OtherVersionFailsSilently)
{
    StartSmallGame();
    std::vector<uint8_t> bytes = SaveBytes();
    PutS32(bytes, 0, 851);
    g_RunState.score = 9;
    CInstance* a = FindInstanceById(100001);
    EXPECT_FALSE(LoadBytes(bytes));
    EXPECT_EQ(g_RunState.score, 9);
    EXPECT_EQ(FindInstanceById(100001), a);
    EXPECT_EQ(debug_.All().find("WARNING"), std::string::npos) << debug_.All();
}

// Saving to a file writes exactly the bytes of the save; game_load reads it
// back; two loads in a step keep the first; a missing file names no path.
TEST_F(GameSaveTest, FileSaveAndTheLoadQueueRules)
{
    testsupport::TempGameFolders folders;
    ASSERT_NO_FATAL_FAILURE(folders.Enter("kv_save_"));
    StartSmallGame();
    g_RunState.score = 1;
    const std::vector<uint8_t> bytes = SaveBytes();
    ASSERT_TRUE(SaveGame("slot1.sav"));
    std::ifstream in(folders.save + "/slot1.sav", std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(file, bytes);

    g_RunState.score = 5;
    ASSERT_TRUE(SaveGame("slot2.sav"));
    g_RunState.score = 0;
    int32_t capacity = 0;
    const int32_t buffersBefore = Buffers_CountUsed(&capacity);
    EXPECT_TRUE(QueueGameLoad("slot1.sav"));
    EXPECT_FALSE(QueueGameLoad("slot2.sav"));
    EXPECT_FALSE(QueueGameLoadFromBuffer(0));
    EXPECT_FALSE(QueueGameLoad(nullptr));
    EXPECT_EQ(debug_.All(),
              "WARNING: Load game being ignored due to load game already queued\n"
              "WARNING: Load game being ignored due to load game already queued\n"
              "WARNING: Game load failed, null filename passed\n");
    EXPECT_TRUE(ApplyQueuedGameLoad());
    EXPECT_EQ(g_RunState.score, 1);
    EXPECT_EQ(Buffers_CountUsed(&capacity), buffersBefore);  // the file's buffer is freed

    debug_.calls.clear();
    EXPECT_FALSE(QueueGameLoad("nowhere.sav"));
    EXPECT_EQ(debug_.All(), "WARNING: Game load failed,  not found\n");
    EXPECT_FALSE(QueueGameLoadFromBuffer(42));
    EXPECT_EQ(debug_.calls.back(), "WARNING: No buffer available for 42\n");
    folders.Leave();
}

// Damaged saves: cut short anywhere, or claiming absurd counts, the load
// fails cleanly and a good save still loads afterwards.
TEST_F(GameSaveTest, TruncatedAndCorruptedSavesFailCleanly)
{
    StartSmallGame();
    FindInstanceById(100001)->GetOrAddSlot(3)->kind = VALUE_UNDEFINED;
    const std::vector<uint8_t> good = SaveBytes();
    const SaveMap m = Walk(good);
    ASSERT_TRUE(m.ok);

    for (size_t cut = 0; cut < good.size(); cut += (cut < m.firstRoom ? 7 : 1)) {
        std::vector<uint8_t> bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(LoadBytes(bytes)) << "cut at " << cut;
    }

    struct Case {
        const char* what;
        size_t at;
        int32_t value;
    };
    const Case cases[] = {
        {"2,000,000,000 rooms", m.roomCount, 2000000000},
        {"negative room count", m.roomCount, -1},
        {"2,000,000,000 camera slots", m.cameraCount, 2000000000},
        {"a huge tile count", m.tileCount, 0x7FFFFFFF},
        {"a huge layer count", m.layerCount, 100000000},
        {"negative instance count", m.activeCount, -5},
        {"a huge member count", m.memberCount, 1 << 30},
        {"a foreign virtual-key version", m.virtualKeys, 7},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        PutS32(bytes, c.at, c.value);
        EXPECT_FALSE(LoadBytes(bytes)) << c.what;
    }
    EXPECT_TRUE(LoadBytes(good));
    EXPECT_NE(FindInstanceById(100001), nullptr);
}

// Saving a room that uses physics raises the error; with errors suppressed
// the save completes.
TEST_F(GameSaveTest, PhysicsRoomRefusesUnlessErrorsAreSuppressed)
{
    StartSmallGame();
    g_RunState.currentRoom->physicsEnabled = true;
    const int32_t index = CreateBuffer(64, BUFFER_GROW, 1);
    const std::string message = testsupport::RaisedMessage([&] { SaveGameToBuffer(index); });
    EXPECT_NE(message.find("ERROR: game_save unavailable for rooms using physics"), std::string::npos) << message;
    ErrorsSuppressed = true;
    GetBuffer(index)->Seek(BUFFER_SEEK_START, 0);
    EXPECT_TRUE(SaveGameToBuffer(index));
    ErrorsSuppressed = false;
    std::vector<uint8_t> bytes(GetBuffer(index)->data, GetBuffer(index)->data + GetBuffer(index)->position);
    EXPECT_TRUE(Walk(bytes).ok);
    g_RunState.currentRoom->physicsEnabled = false;
}

// ---- a whole game's state ------------------------------------------------------------------

using testvals::Int64;
using testvals::Real;

RValue Text(const char* text)
{
    RValue v = testvals::OfKind(VALUE_UNDEFINED);
    CreateStringValue(&v, text);
    return v;
}

// An array of the values, which it takes over.
RValue ArrayOf(std::vector<RValue> items)
{
    RValue v = testvals::OfKind(VALUE_ARRAY);
    v.arr = NewArrayObject();
    for (size_t i = 0; i < items.size(); ++i) {
        ArraySetElement(&v, &items[i], nullptr, static_cast<int32_t>(i));
        ReleaseValue(&items[i]);
    }
    return v;
}

class GameStateSaveTest : public GameSaveTest {
protected:
    // A version-2 game. Objects: 0 plain, 1 persistent. Rooms: 0 {plain
    // 100001, persistent 100002, plain 100003}; 1 persistent {plain 100010},
    // visited first so that it is kept. Then members of every kind, a
    // deactivated instance, a path and a timeline, a tile layer with a
    // tilemap and a sprite, a camera, globals of every kind, a score.
    void StartRichGame()
    {
        LoadGame({Probed("obj_plain"), Probed("obj_keep", true)},
                 {Room("rm_start", {Inst(0, 100001), Inst(1, 100002), Inst(0, 100003)}),
                  Room("rm_kept", {Inst(0, 100010)}, true)},
                 {1, 0}, true);
        StartGame();
        Goto(0);
        ASSERT_EQ(g_RunState.currentRoomIndex, 0);
        ASSERT_NE(KeptRooms_Get(1), nullptr);
        CInstance* a = FindInstanceById(100001);
        ASSERT_NE(a, nullptr);
        SetMember(a, "m_real", Real(2.5));
        SetMember(a, "m_text", Text("words"));
        SetMember(a, "m_big", Int64(INT64_C(0x123456789ABCDEF)));
        SetMember(a, "m_list", ArrayOf({Real(1), Text("two"), ArrayOf({Real(3)})}));
        SetMember(a, "m_none", testvals::OfKind(VALUE_UNDEFINED));
        SetMember(a, "m_flag", testvals::Bool(true));
        a->Instance_SetPosition(40.0f, 8.0f);
        Instance_SetPathIndex(a, 0);
        Instance_SetPathPosition(a, 0.25f);
        Instance_SetTimelineIndex(a, 0);
        a->i_timer[3] = 17;
        CInstance* off = FindInstanceById(100003);
        ASSERT_NE(off, nullptr);
        off->flags |= kInstDeactivated;
        g_RunState.currentRoom->ApplyActivationChanges();
        ASSERT_EQ(g_RunState.currentRoom->deactivated.count, 1);

        CRoom* room = g_RunState.currentRoom;
        RoomLayer* layer = CreateNamedLayer(room, 100, "Tiles");
        auto* tilemap = ElementPool_Take<TilemapElement>();
        tilemap->width = 2;
        tilemap->height = 2;
        tilemap->cells = TilemapCells_Alloc(2, 2);
        tilemap->cells[3] = 0x10000005;
        tilemap->name = layer->name;
        AddElementToLayer(room, layer, tilemap, true);
        auto* sprite = ElementPool_Take<SpriteElement>();
        sprite->x = 9.0f;
        AddElementToLayer(room, layer, sprite, true);

        CameraManager_CreateCamera()->viewX = 64.0f;
        SetGlobal("g_num", Real(1.5));
        SetGlobal("g_text", Text("hello"));
        SetGlobal("g_big", Int64(-INT64_C(0x7000000000000001)));
        SetGlobal("g_list", ArrayOf({Real(4), ArrayOf({Text("deep"), Real(5)})}));
        SetGlobal("g_map", Real(3));  // a ds index is a number
        g_RunState.score = 42;
    }
    static int32_t Id(const char* name) { return FindOrAddInstanceVariable(nullptr, name); }
    static void SetMember(CInstance* i, const char* name, RValue v)
    {
        Variable_SetValue(i, Id(name), kNoArrayIndex, &v);
        ReleaseValue(&v);
    }
    // A global as global.x makes it: a member of the global object (this
    // game names no variable, so the global object has no slots).
    static void SetGlobal(const char* name, RValue v)
    {
        Variable_SetValue(GlobalObject, Id(name), kNoArrayIndex, &v);
        ReleaseValue(&v);
    }
    static const RValue* Global(const char* name)
    {
        const RValue* v = Variable_FindOwnMember(GlobalObject, Id(name));
        return v && v->Kind() != VALUE_UNSET ? v : nullptr;
    }
    // The first zero-terminated text `from` in a save becomes `to`.
    static void ReplaceName(std::vector<uint8_t>* bytes, const std::string& from, const std::string& to)
    {
        std::vector<uint8_t>& b = *bytes;
        for (size_t i = 0; i + from.size() < b.size(); ++i)
            if (std::memcmp(&b[i], from.c_str(), from.size() + 1) == 0) {
                b.erase(b.begin() + std::ptrdiff_t(i), b.begin() + std::ptrdiff_t(i + from.size()));
                b.insert(b.begin() + std::ptrdiff_t(i), to.begin(), to.end());
                return;
            }
        FAIL() << "no " << from << " in the save";
    }
    static void SwapNames(std::vector<uint8_t>* bytes, const std::string& a, const std::string& b)
    {
        ReplaceName(bytes, a, "swap_placeholder");
        ReplaceName(bytes, b, a);
        ReplaceName(bytes, "swap_placeholder", b);
    }
    // Loads a damaged save, which must fail, print why (unless its version
    // is foreign) and change nothing a save holds or the id counters.
    void ExpectRefusedWithoutChange(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& before,
                                    const std::string& what)
    {
        const RoomIdCounters ids = RoomIdCounters_Get();
        debug_.calls.clear();
        EXPECT_FALSE(LoadBytes(bytes)) << what;
        const std::vector<uint8_t> now = SaveBytes();
        EXPECT_EQ(FirstDifference(now, before), before.size()) << what;

        const RoomIdCounters after = RoomIdCounters_Get();
        EXPECT_EQ(after.nextElementId, ids.nextElementId) << what;
        EXPECT_EQ(after.highestLayerId, ids.highestLayerId) << what;
    }
};

// A save loaded and saved again gives the same bytes: everything it holds
// came back, globals of every kind among them.
TEST_F(GameStateSaveTest, LoadThenSaveGivesTheSameBytes)
{
    ASSERT_NO_FATAL_FAILURE(StartRichGame());
    const std::vector<uint8_t> bytes = SaveBytes();
    EXPECT_TRUE(Walk(bytes).ok);
    EXPECT_GE(Walk(bytes).globalMembers, 5);

    SetGlobal("g_num", Real(-1));
    SetGlobal("g_list", Real(0));
    RValue* gone = Variable_FindOwnMember(GlobalObject, Id("g_text"));
    ReleaseValue(gone);
    gone->kind = VALUE_UNSET;
    SetGlobal("g_later", Text("made after the save"));
    FindInstanceById(100001)->Instance_SetPosition(1.0f, 1.0f);
    g_RunState.score = 0;
    ASSERT_TRUE(LoadBytes(bytes));
    EXPECT_EQ(FirstDifference(SaveBytes(), bytes), bytes.size());

    ASSERT_NE(Global("g_num"), nullptr);
    EXPECT_EQ(Global("g_num")->real, 1.5);
    EXPECT_STREQ(Global("g_text")->str->text, "hello");
    EXPECT_EQ(Global("g_big")->Kind(), uint32_t(VALUE_INT64));
    EXPECT_EQ(Global("g_big")->i64, -INT64_C(0x7000000000000001));
    const RValue* list = Global("g_list");
    ASSERT_EQ(list->Kind(), uint32_t(VALUE_ARRAY));
    ASSERT_EQ(list->arr->length, 2);
    const RValue& inner = list->arr->items[1];
    ASSERT_EQ(inner.Kind(), uint32_t(VALUE_ARRAY));
    EXPECT_STREQ(inner.arr->items[0].str->text, "deep");
    EXPECT_EQ(Global("g_later"), nullptr) << "a global made after the save is gone";
    // A global that had gone comes back with every attribute, as one the
    // game writes first.
    EXPECT_EQ(Global("g_text")->flags, kAllPropertyFlags);

    CInstance* a = FindInstanceById(100001);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->i_x, 40.0f);
    RoomLayer* layer = FindLayerByName(g_RunState.currentRoom, "Tiles");
    ASSERT_NE(layer, nullptr);
    const LayerElement* map = nullptr;
    for (const LayerElement* e = layer->elements.head; e; e = e->next)
        if (e->type == kElementTilemap) map = e;
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->name, nullptr) << "layer_tilemap_get_id finds a map by its name";
    EXPECT_STREQ(map->name, "Tiles");
}

// Globals go by name: in a run that named them in another order (other ids)
// each saved value still comes back to its own global.
TEST_F(GameStateSaveTest, GlobalsComeBackByNameWhateverTheirIds)
{
    ASSERT_NO_FATAL_FAILURE(StartRichGame());
    const int32_t before = Id("g_text");
    std::vector<uint8_t> bytes = SaveBytes();
    // The same save with the two names' texts swapped stands for a run in
    // which "g_num" got the id "g_text" has here.
    ASSERT_NO_FATAL_FAILURE(SwapNames(&bytes, "g_num", "g_text"));
    ASSERT_TRUE(LoadBytes(bytes));
    EXPECT_EQ(Id("g_text"), before);
    EXPECT_EQ(Global("g_text")->real, 1.5);
    EXPECT_STREQ(Global("g_num")->str->text, "hello");
}

// Members made at run time go by name as well: the save holds their names,
// each value comes back under its own name whatever id the name has, and a
// name this run never used gets its id from the load.
TEST_F(GameStateSaveTest, MembersMadeAtRunTimeComeBackByName)
{
    ASSERT_NO_FATAL_FAILURE(StartRichGame());
    const std::vector<uint8_t> saved = SaveBytes();
    std::vector<uint8_t> bytes = saved;
    ASSERT_NO_FATAL_FAILURE(SwapNames(&bytes, "m_real", "m_text"));
    ASSERT_NO_FATAL_FAILURE(ReplaceName(&bytes, "m_flag", "m_unheard_of"));
    ASSERT_EQ(LookupVariableSlotByName("m_unheard_of"), -1);
    ASSERT_TRUE(LoadBytes(bytes));
    CInstance* a = FindInstanceById(100001);
    ASSERT_NE(a, nullptr);
    const RValue* real = Variable_FindOwnMember(a, Id("m_text"));
    const RValue* text = Variable_FindOwnMember(a, Id("m_real"));
    ASSERT_TRUE(real && text);
    EXPECT_EQ(real->real, 2.5);
    EXPECT_STREQ(text->str->text, "words");
    ASSERT_GE(LookupVariableSlotByName("m_unheard_of"), kInstanceVariableIdBase);
    const RValue* flag = Variable_FindOwnMember(a, LookupVariableSlotByName("m_unheard_of"));
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->Kind(), VALUE_BOOL);
    const RValue* gone = Variable_FindOwnMember(a, Id("m_flag"));
    EXPECT_TRUE(!gone || gone->Kind() == VALUE_UNSET);

    // A name cut short before its end is damage.
    ASSERT_TRUE(LoadBytes(saved));
    const std::vector<uint8_t> before = SaveBytes();
    bytes = saved;
    for (size_t i = 0; i + 7 < bytes.size(); ++i)
        if (std::memcmp(&bytes[i], "m_none", 7) == 0) bytes.resize(i + 3);
    ExpectRefusedWithoutChange(bytes, before, "a member name cut short");
}

// A struct (any object) is saved as its kind word alone: a load leaves the
// struct a global holds as it is, instead of putting nothing in its place.
TEST_F(GameStateSaveTest, AGlobalHoldingAnObjectKeepsItThroughALoad)
{
    ASSERT_NO_FATAL_FAILURE(StartRichGame());
    QvObjectBase* first = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, true);
    RValue s = testvals::OfKind(VALUE_OBJECT);
    s.obj = first;
    Variable_SetValue(GlobalObject, Id("g_struct"), kNoArrayIndex, &s);
    const std::vector<uint8_t> bytes = SaveBytes();
    QvObjectBase* second = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, true);
    s.obj = second;
    Variable_SetValue(GlobalObject, Id("g_struct"), kNoArrayIndex, &s);
    ASSERT_TRUE(LoadBytes(bytes));
    ASSERT_NE(Global("g_struct"), nullptr);
    EXPECT_EQ(Global("g_struct")->Kind(), uint32_t(VALUE_OBJECT));
    EXPECT_EQ(Global("g_struct")->obj, second);
    // The runtime's own members of the global object are objects too.
    EXPECT_NE(GlobalObject->FindMember("ObjectContainer"), nullptr);
}

// Every cut point of a real save, and a byte flipped at every place: a load
// that fails changes nothing a second save can see (nor the id counters),
// and says why; one that reads back is a save like any other.
TEST_F(GameStateSaveTest, DamagedSavesLeaveTheGameAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(StartRichGame());
    const std::vector<uint8_t> good = SaveBytes();
    ASSERT_TRUE(Walk(good).ok);
    for (size_t cut = 0; cut < good.size(); ++cut) {
        const std::vector<uint8_t> bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        ExpectRefusedWithoutChange(bytes, good, "cut at " + std::to_string(cut));
        ASSERT_EQ(debug_.calls.size(), 1u) << cut;
        EXPECT_EQ(debug_.calls[0].rfind("WARNING: Game load failed, ", 0), 0u) << debug_.calls[0];
        if (HasFailure()) return;
    }
    int32_t refused = 0, applied = 0;
    for (size_t at = 0; at < good.size(); ++at) {
        std::vector<uint8_t> bytes = good;
        bytes[at] ^= 0xA5;
        const RoomIdCounters ids = RoomIdCounters_Get();
        if (LoadBytes(bytes)) {
            ++applied;
            ASSERT_TRUE(LoadBytes(good)) << at;
            continue;
        }
        ++refused;
        EXPECT_EQ(FirstDifference(SaveBytes(), good), good.size()) << "flip at " << at;
        EXPECT_EQ(RoomIdCounters_Get().nextElementId, ids.nextElementId) << at;
        if (HasFailure()) return;
    }
    EXPECT_GT(refused, 100);
    EXPECT_GT(applied, 100);
}

// A save whose parts each read back but disagree is refused as a whole.
TEST_F(GameStateSaveTest, InconsistentSavesAreRefused)
{
    ASSERT_NO_FATAL_FAILURE(StartRichGame());
    const std::vector<uint8_t> good = SaveBytes();
    const SaveMap m = Walk(good);
    struct Case {
        const char* what;
        size_t at;
        int32_t value;
    };
    const Case cases[] = {
        {"the current room is beyond the table", 8, 2},
        {"a negative current room", 8, -1},
        {"a pending change to no room", 12, 2000000000},
        {"a pending change with no meaning", 12, -7},
        {"an instance id twice in a room", m.firstRoom, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        if (c.at == m.firstRoom) {
            // The second instance record of the room takes the first one's id.
            const SaveMap inner = Walk(bytes);
            PutS32(bytes, inner.secondInstanceId, inner.firstInstanceId);
        } else {
            PutS32(bytes, c.at, c.value);
        }
        ExpectRefusedWithoutChange(bytes, good, c.what);
    }
}

// ---- the instance record ------------------------------------------------------------------

class InstanceSaveTest : public GameSaveTest {
protected:
    std::vector<uint8_t> Record(CInstance* i)
    {
        IBuffer b(0, BUFFER_GROW, 1);
        Instance_WriteSave(i, &b);
        return {b.data, b.data + b.position};
    }
    CInstance* ReadBack(const std::vector<uint8_t>& bytes, bool link, uint32_t ownFlags = 0)
    {
        IBuffer b(static_cast<int32_t>(bytes.size()), BUFFER_GROW, 1);
        std::memcpy(b.data, bytes.data(), bytes.size());
        auto* i = new CInstance(0, 0, 0, -1, false);
        i->flags |= ownFlags;
        SaveReader r(&b);
        EXPECT_TRUE(Instance_ReadSave(i, r, link));
        EXPECT_EQ(b.position, static_cast<int32_t>(bytes.size()));
        made_.push_back(i);
        return i;
    }
    void TearDown() override
    {
        for (CInstance* i : made_) delete i;
        GameSaveTest::TearDown();
    }
    std::vector<CInstance*> made_;
};

// Without a path or timeline block row 44 is 0 and nothing follows it; with
// one the block comes back through the setters.
TEST_F(InstanceSaveTest, PathBlockIsWrittenOnlyWhenPresent)
{
    StartSmallGame();
    CInstance* a = FindInstanceById(100001);
    ASSERT_EQ(a->pathTimeline, nullptr);
    const std::vector<uint8_t> plain = Record(a);
    Bytes r{plain};
    r.Skip(43 * 4);
    EXPECT_EQ(r.S32(), 0);
    EXPECT_EQ(ReadBack(plain, false)->pathTimeline, nullptr);

    Instance_SetPathIndex(a, 4);
    Instance_SetPathPosition(a, 0.25f);
    a->PathTimeline()->timelineSpeed = 2.0f;
    const std::vector<uint8_t> withPath = Record(a);
    EXPECT_EQ(withPath.size(), plain.size() + 13 * 4);
    CInstance* back = ReadBack(withPath, false);
    ASSERT_NE(back->pathTimeline, nullptr);
    EXPECT_EQ(back->pathTimeline->pathIndex, 4);
    EXPECT_EQ(back->pathTimeline->pathPosition, 0.25f);
    EXPECT_EQ(back->pathTimeline->timelineSpeed, 2.0f);
}

// A deactivated record is never linked into its object's lists; the reader's
// on-layer flag stays; the persistent word (row 31) wins over the flags.
TEST_F(InstanceSaveTest, FlagsRules)
{
    StartSmallGame();
    CInstance* a = FindInstanceById(100001);
    const int32_t before = a->object->ownInstances.count;

    a->flags |= kInstDeactivated | kInstOnLayer;
    std::vector<uint8_t> bytes = Record(a);
    CInstance* back = ReadBack(bytes, true);
    EXPECT_EQ(a->object->ownInstances.count, before);
    EXPECT_EQ(back->flags & kInstOnLayer, 0u);
    EXPECT_NE(back->flags & kInstDeactivated, 0u);

    a->flags &= ~(kInstDeactivated | kInstOnLayer);
    bytes = Record(a);
    back = ReadBack(bytes, true, kInstOnLayer);
    EXPECT_NE(back->flags & kInstOnLayer, 0u);
    EXPECT_EQ(a->object->ownInstances.count, before + 1);

    a->flags |= kInstPersistent;
    bytes = Record(a);
    PutS32(bytes, 30 * 4, 0);  // row 31
    EXPECT_EQ(ReadBack(bytes, false)->flags & kInstPersistent, 0u);
    a->flags &= ~kInstPersistent;
    bytes = Record(a);
    PutS32(bytes, 30 * 4, 1);
    EXPECT_NE(ReadBack(bytes, false)->flags & kInstPersistent, 0u);
}

// ---- the room record ------------------------------------------------------------------------

class RoomSaveTest : public GameSaveTest {
protected:
    void SetUp() override
    {
        GameSaveTest::SetUp();
        LayerPools_Init();
    }
    std::vector<uint8_t> Serialised(CRoom& room)
    {
        IBuffer b(0, BUFFER_GROW, 1);
        room.Serialise(&b);
        return {b.data, b.data + b.position};
    }
    bool Deserialised(const std::vector<uint8_t>& bytes, CRoom& room)
    {
        IBuffer b(static_cast<int32_t>(bytes.size()), BUFFER_GROW, 1);
        if (!bytes.empty()) std::memcpy(b.data, bytes.data(), bytes.size());
        SaveReader r(&b);
        return room.Deserialise(r, false) && b.position == static_cast<int32_t>(bytes.size());
    }
};

// An empty room: the scalars, 8 backgrounds, the views flag, 8 views and four
// zero counts, nothing more.
TEST_F(RoomSaveTest, EmptyRoomWritesExactlyItsFixedFields)
{
    CRoom room;
    room.caption = "Hi";
    const std::vector<uint8_t> bytes = Serialised(room);
    const size_t expected = 3 + 4 * 4 + 4 + 4 + 1 + 8 * kBackgroundBytes + 4 + 8 * kViewBytes + 4 * 4;
    ASSERT_EQ(bytes.size(), expected);
    Bytes r{bytes};
    r.Skip(expected - 16);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(r.S32(), 0);
    CRoom back;
    EXPECT_TRUE(Deserialised(bytes, back));
    EXPECT_EQ(back.caption, "Hi");
}

// Extents no surface could have (a width or a view port far out of range)
// are refused before anything takes the render size from them.
TEST_F(RoomSaveTest, RoomsWithImpossibleExtentsAreRefused)
{
    struct Case {
        const char* what;
        void (*damage)(CRoom&);
    };
    const Case cases[] = {
        {"width", [](CRoom& r) { r.width = 1 << 30; }},
        {"height", [](CRoom& r) { r.height = -(1 << 30); }},
        {"port width", [](CRoom& r) { r.views[3].portWidth = INT32_MAX; }},
        {"view x", [](CRoom& r) { r.views[0].viewX = 3.0e9f; }},
    };
    for (const Case& c : cases) {
        CRoom room;
        c.damage(room);
        CRoom back;
        EXPECT_FALSE(Deserialised(Serialised(room), back)) << c.what;
        EXPECT_EQ(back.width, kRoomDefaultWidth) << c.what;
        EXPECT_EQ(back.views[3].portWidth, RoomView{}.portWidth) << c.what;
    }
}

// Views come back truncated; sprite elements restart at frame 0, tilemaps
// keep theirs; a method begin script comes back as none (-1).
TEST_F(RoomSaveTest, ViewsLayersAndElementsRoundTrip)
{
    CRoom room;
    room.views[2].viewX = 10.75f;
    RoomLayer* layer = CreateNamedLayer(&room, 100, "Tiles");
    auto* sprite = ElementPool_Take<SpriteElement>();
    sprite->spriteIndex = 3;
    sprite->imageIndex = 5.0f;
    sprite->x = 8.0f;
    AddElementToLayer(&room, layer, sprite, false);
    auto* tilemap = ElementPool_Take<TilemapElement>();
    tilemap->width = 2;
    tilemap->height = 3;
    tilemap->cells = TilemapCells_Alloc(2, 3);
    tilemap->cells[5] = 0x1234;
    tilemap->frame = 2.0f;
    AddElementToLayer(&room, layer, tilemap, false);
    RValue method{};
    method.kind = VALUE_OBJECT;
    method.obj = nullptr;
    layer->beginScript = method;
    const std::vector<uint8_t> bytes = Serialised(room);
    layer->beginScript.kind = VALUE_REAL;
    layer->beginScript.real = -1;

    CRoom back;
    ASSERT_TRUE(Deserialised(bytes, back));
    EXPECT_EQ(back.views[2].viewX, 10.0f);
    ASSERT_EQ(back.layers.count, 1);
    RoomLayer* l = back.layers.head;
    EXPECT_EQ(l->id, layer->id);
    EXPECT_STREQ(l->name, "Tiles");
    EXPECT_EQ(l->depth, 100);
    EXPECT_EQ(l->beginScript.Kind(), uint32_t(VALUE_REAL));
    EXPECT_EQ(l->beginScript.real, -1.0);
    const SpriteElement* s = nullptr;
    const TilemapElement* t = nullptr;
    for (LayerElement* e = l->elements.head; e; e = e->next) {
        if (e->type == kElementSprite) s = static_cast<SpriteElement*>(e);
        if (e->type == kElementTilemap) t = static_cast<TilemapElement*>(e);
    }
    ASSERT_NE(s, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(s->spriteIndex, 3);
    EXPECT_EQ(s->imageIndex, 0.0f);
    EXPECT_EQ(s->x, 8.0f);
    EXPECT_EQ(t->frame, 2.0f);
    EXPECT_EQ(t->cells[5], 0x1234u);
    FreeRoomLayers(&back);
    FreeRoomLayers(&room);
}

// A tilemap claiming more cells than the record holds fails before any
// allocation; a layer id seen twice is refused.
TEST_F(RoomSaveTest, DamagedLayerRecordsFail)
{
    // Offset of the layer count in a room without tiles or caption.
    const size_t layerCount = 1 + 4 * 4 + 4 + 4 + 1 + 8 * kBackgroundBytes + 4 + 8 * kViewBytes + 4;
    const size_t layerBytes = 4 + 2 + 4 + 16 + 4 + 4 + 12 + 4 + 4 * 4;  // one-letter name, no elements

    CRoom two;
    const int32_t firstId = CreateNamedLayer(&two, 0, "L")->id;
    CreateNamedLayer(&two, 5, "M");
    std::vector<uint8_t> twice = Serialised(two);
    Bytes r{twice};
    r.at = layerCount;
    ASSERT_EQ(r.S32(), 2);
    EXPECT_EQ(r.S32(), firstId);
    PutS32(twice, layerCount + 4 + layerBytes, firstId);
    CRoom b;
    EXPECT_FALSE(Deserialised(twice, b));
    EXPECT_EQ(b.layers.count, 1);
    FreeRoomLayers(&b);
    FreeRoomLayers(&two);

    CRoom room;
    RoomLayer* layer = CreateNamedLayer(&room, 0, "L");
    auto* tilemap = ElementPool_Take<TilemapElement>();
    tilemap->width = 1;
    tilemap->height = 1;
    tilemap->cells = TilemapCells_Alloc(1, 1);
    AddElementToLayer(&room, layer, tilemap, false);
    std::vector<uint8_t> huge = Serialised(room);
    // The layer's fields, the background and tilemap counts, then the
    // tilemap's tileset, empty name, x and y come before its size.
    const size_t widthAt = layerCount + 4 + (layerBytes - 16) + 4 + 4 + 4 + 1 + 8;
    PutS32(huge, widthAt, 100000);
    PutS32(huge, widthAt + 4, 100000);
    CRoom a;
    EXPECT_FALSE(Deserialised(huge, a));
    FreeRoomLayers(&a);
    FreeRoomLayers(&room);
}

// ---- cameras -----------------------------------------------------------------------------------

// Loading a table of 3 cameras drops cameras made after the save; a saved id
// beyond the saved table is refused rather than grown to.
TEST_F(GameSaveTest, CameraTableRoundTrip)
{
    CameraManager_Shutdown();
    CCamera* a = CameraManager_CreateCamera();
    a->viewX = 16.0f;
    CameraManager_CreateCamera();
    CameraManager_CreateCamera();
    const int32_t savedCapacity = CameraManager.capacity;
    IBuffer b(0, BUFFER_GROW, 1);
    CameraManager_Save(&b);
    const int32_t extra = CameraManager_CreateCamera()->id;
    b.Seek(BUFFER_SEEK_START, 0);
    SaveReader r(&b);
    ASSERT_TRUE(CameraManager_Load(r));
    EXPECT_EQ(CameraManager_GetCamera(extra), nullptr);
    ASSERT_NE(CameraManager_GetCamera(0), nullptr);
    EXPECT_EQ(CameraManager_GetCamera(0)->viewX, 16.0f);
    EXPECT_NE(CameraManager_GetCamera(2), nullptr);

    // Slot 0's record: its id far beyond the table.
    std::vector<uint8_t> bytes(b.data, b.data + b.usedSize);
    PutS32(bytes, 8, 100000000);
    IBuffer bad(static_cast<int32_t>(bytes.size()), BUFFER_GROW, 1);
    std::memcpy(bad.data, bytes.data(), bytes.size());
    SaveReader badReader(&bad);
    EXPECT_FALSE(CameraManager_Load(badReader));
    EXPECT_LE(CameraManager.capacity, savedCapacity + 16);
    CameraManager_Shutdown();
}

}  // namespace
