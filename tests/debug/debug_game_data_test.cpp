// The game data and symbol blob the debugger asks for when it connects, from
// a game written with the data-file writer and loaded by the program's own
// reader: replies compared byte by byte with replies built here from what
// was written.
#include "debug/debug_game_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/console.h"
#include "data/buffer.h"
#include "debug/debug_handles.h"
#include "debug/debug_packets.h"
#include "debug/wire_words.h"
#include "game/data_file_support.h"
#include "game/debug_info.h"
#include "game/instance.h"
#include "game/object_definitions.h"
#include "game/script_prepare.h"
#include "game/timelines.h"
#include "objects_chunk_writer.h"
#include "room/room.h"
#include "room/layer_operations.h"
#include "room/room_table.h"
#include "rooms_chunk_writer.h"
#include "support/recording_console.h"
#include "timelines_chunk_writer.h"
#include "vm/builtin_registry.h"
#include "vm/code.h"
#include "vm/script_table.h"
#include "vm/variable_names.h"

namespace {

using debugwire::Bytes;

// The reply as the debugger reads it, written word by word.
struct Wire {
    Bytes bytes;
    void U32(uint32_t v)
    {
        for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<uint8_t>(v >> (8 * b)));
    }
    void U64(uint64_t v)
    {
        U32(static_cast<uint32_t>(v));
        U32(static_cast<uint32_t>(v >> 32));
    }
    void Text(const std::string& s)
    {
        U32(static_cast<uint32_t>(s.size() + 1));
        bytes.insert(bytes.end(), s.begin(), s.end());
        bytes.push_back(0);
    }
    void Tag(const char* t) { bytes.insert(bytes.end(), {uint8_t(t[3]), uint8_t(t[2]), uint8_t(t[1]), uint8_t(t[0])}); }
    void Code(int32_t index)
    {
        U32(static_cast<uint32_t>(index));
        U64(DebugHandle_ForCode(index));
    }
};

// Where two replies first differ, for a readable failure.
std::string FirstDifference(const Bytes& got, const Bytes& want)
{
    size_t at = 8;  // past the size word, which differs whenever anything does
    while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
    if (at == got.size() && at == want.size()) return "equal";
    auto hex = [at](const Bytes& b) {
        std::string out;
        for (size_t i = at; i < b.size() && i < at + 24; ++i) out += " " + std::to_string(b[i]);
        return out;
    };
    return "first difference at byte " + std::to_string(at) + " of " + std::to_string(got.size()) + " (want " +
           std::to_string(want.size()) + "):" + hex(got) + " /" + hex(want);
}

class DebugGameData : public DataFileTest {
protected:
    void TearDown() override
    {
        for (int32_t i = 0; i < Room_Count(); ++i) FreeRoomLayers(Room_Data(i));
        Room_Free();
        TimeLines_Free();
        Script_Free();
        Objects_Free();
        EventObjectLists_Free();
        CodeMain_Shutdown();
        SetLastInstanceId(0);
        DebugInfo_Free();
        DebugHandle_Clear();
        DataFileTest::TearDown();
    }

    int32_t Code(const std::string& name, const std::string& source = "exit.i\n")
    {
        std::string error;
        const int32_t index = w.AddCode({name, source, 0, 0, {}}, &error);
        EXPECT_GE(index, 0) << error;
        names.push_back(name);
        return index;
    }

    // The game of every case: objects with an inherited event and one with
    // none, two rooms with instance creation codes and one slot without a
    // room, scripts sharing one block and one without code, timelines with
    // an empty slot.
    void WriteGame()
    {
        create = Code("zsl_Object_obj_base_Create_0", "pop.v.i self.hp\n");
        step = Code("zsl_Object_obj_base_Step_0");
        draw = Code("zsl_Object_obj_child_Draw_0");
        // Eight bytes of code before the inner function's entry.
        block = Code("zsl_Script_scr_outer", "push.i 1\npopz.v\nexit.i\n");
        std::string error;
        inner = w.AddCodeEntry("zsl_Script_scr_inner", block, 8, &error);
        ASSERT_GE(inner, 0) << error;
        names.push_back("zsl_Script_scr_inner");
        roomCode = Code("zsl_RoomCC_rm_a_Create");
        firstInstanceCode = Code("zsl_RoomCC_rm_a_0_Create");
        secondInstanceCode = Code("zsl_RoomCC_rm_a_2_Create");
        thirdInstanceCode = Code("zsl_RoomCC_rm_b_0_Create");
        moment3 = Code("zsl_Timeline_tl_a_3");
        moment7 = Code("zsl_Timeline_tl_a_7");

        kvtool::ObjectSpec base, child, plain;
        base.name = "obj_base";
        base.depth = -5;
        base.events = {{0, 0, create, true}, {3, 0, step, true}};
        child.name = "obj_child";
        child.parent = 0;
        child.events = {{8, 0, draw, true}};
        plain.name = "obj_plain";
        plain.sprite = 4;
        plain.mask = 2;
        kvtool::SetObjectsChunk(w, {base, child, plain});

        w.AddScript("scr_outer", block);
        w.AddScript("scr_inner", inner);
        w.AddScript("scr_none", -1);

        kvtool::RoomSpec a, b, missing;
        a.name = "rm_a";
        a.creationCode = roomCode;
        a.instances.resize(4);
        a.instances[0].objectIndex = 2;
        a.instances[0].id = 100001;
        a.instances[0].creationCode = firstInstanceCode;
        a.instances[1].objectIndex = 0;  // no creation code: not listed
        a.instances[1].id = 100002;
        a.instances[2].objectIndex = 1;
        a.instances[2].id = 100003;
        a.instances[2].creationCode = secondInstanceCode;
        b.name = "rm_b";
        b.instances.resize(1);
        b.instances[0].objectIndex = 2;
        b.instances[0].id = 100005;
        b.instances[0].creationCode = thirdInstanceCode;
        // An instance without an object is passed over, creation code or not.
        a.instances[3].objectIndex = -1;
        a.instances[3].id = 100004;
        a.instances[3].creationCode = roomCode;
        missing.present = false;
        w.header.roomOrder = {0, 1};
        kvtool::AddRoomsChunk(w, {a, b, missing});
        w.instanceCreationCodes = {firstInstanceCode, secondInstanceCode, thirdInstanceCode};

        kvtool::TimelineSpec empty;
        empty.present = false;
        kvtool::SetTimelinesChunk(w, {{true, "tl_a", {{3, moment3}, {7, moment7}}}, empty, {true, "tl_c", {}}});
    }

    void LoadGame(bool withDebugFile)
    {
        Load(Build(w));
        if (withDebugFile) {
            std::vector<uint8_t> debug;
            w.BuildDebugInfo(&debug);
            debugFile = debug;
            LoadDebugImage(debug);
        }
        PrepareLoaded();
    }

    // The debug-information file as the program loads it: a tracked copy.
    void LoadDebugImage(const std::vector<uint8_t>& debug)
    {
        auto* image = static_cast<uint8_t*>(KV_ALLOC(debug.size(), false));
        std::memcpy(image, debug.data(), debug.size());
        std::string error;
        ASSERT_TRUE(DebugInfo_LoadImage(image, debug.size(), &error)) << error;
    }

    // The chunk walk and the tables the game data reply reads.
    void PrepareLoaded()
    {
        std::string out, err;
        ASSERT_TRUE(ScanAndWalk(&out, &err)) << out << err;
        ASSERT_TRUE(Script_Prepare());
        ASSERT_TRUE(TimeLine_Prepare());
        ASSERT_TRUE(Object_Prepare());
        RootObjectContainer = nullptr;
    }

    Bytes Ask(uint32_t command)
    {
        const Bytes request = debugwire::Words({kDebugMagic, 44, 16, command});
        reply_.Resize(0);
        reply_.Resize(4096);
        reply_.Seek(BUFFER_SEEK_START, 0);
        debug_.text.clear();
        ProcessDebugPacket(nullptr, &reply_, request.data(), static_cast<int32_t>(request.size()));
        return Bytes(reply_.data, reply_.data + reply_.position);
    }

    // The whole game-data reply; instanceNames are the INST names, or "<null>".
    Bytes Expected(bool named, size_t* afterCode)
    {
        Wire r;
        r.U32(kDebugMagic);
        r.U32(0);
        r.U32(2);
        r.Tag("VER_");
        r.U32(15);
        r.U32(0);

        // Every code object of the code list, in its order: those the
        // objects, scripts, rooms and timelines made, a code shared by two
        // holders once for each. Every written code is among them.
        r.Tag("CODE");
        uint32_t listed = 0;
        Wire codes;
        std::vector<bool> seen(names.size(), false);
        for (const CCode* c = g_CodeObjectList.head; c != nullptr; c = c->next, ++listed) {
            codes.U32(static_cast<uint32_t>(c->index));
            codes.Text(c->name != nullptr ? c->name : "<null>");
            if (c->index >= 0 && size_t(c->index) < names.size()) {
                EXPECT_EQ(c->name, names[size_t(c->index)]);
                seen[size_t(c->index)] = true;
            }
        }
        EXPECT_EQ(std::count(seen.begin(), seen.end(), true), static_cast<long>(names.size()));
        r.U32(listed);
        r.bytes.insert(r.bytes.end(), codes.bytes.begin(), codes.bytes.end());
        *afterCode = r.bytes.size();
        codeCount = listed;

        // Objects with their events by type; the child holds its parent's
        // create and step as well as its own draw. The loader's internal
        // object follows the written ones.
        r.Tag("OBJ_");
        r.U32(4);
        struct Event {
            uint32_t type, subtype;
            int32_t code;
        };
        struct Object {
            int32_t index, sprite, mask, depth, parent;
            const char* name;
            std::vector<Event> events;
        } const objects[] = {
            {0, -1, -1, -5, -1, "obj_base", {{0, 0, create}, {3, 0, step}}},
            {1, -1, -1, 0, 0, "obj_child", {{0, 0, create}, {3, 0, step}, {8, 0, draw}}},
            {2, 4, 2, 0, -1, "obj_plain", {}},
            {3, -1, -1, 0, -1, "__QvInternalObject__3", {}},
        };
        for (const Object& o : objects) {
            const CObjectDef* definition = ObjectTable_Lookup(o.index);
            r.U32(static_cast<uint32_t>(o.index));
            r.U32(definition != nullptr ? definition->flags : 0xDEADu);
            for (int32_t word : {o.sprite, o.mask, o.depth, o.parent}) r.U32(static_cast<uint32_t>(word));
            r.Text(o.name);
            for (uint32_t type = 0; type < 15; ++type) {
                uint32_t n = 0;
                for (const Event& e : o.events) n += e.type == type;
                r.U32(n);
                for (const Event& e : o.events) {
                    if (e.type != type) continue;
                    r.U32(e.subtype);
                    r.Code(e.code);
                    r.Text(names[size_t(e.code)]);
                }
            }
        }

        // The inner entry reads against its block's handle, at its offset.
        r.Tag("SCRT");
        r.U32(3);
        r.Code(block);
        r.U64(0);
        r.Text("scr_outer");
        r.U32(static_cast<uint32_t>(inner));
        r.U64(DebugHandle_ForCode(block));
        r.U64(DebugHandle_ForCode(block) + 8);
        r.Text("scr_inner");
        r.U32(0xFFFFFFFFu);
        r.Text("scr_none");

        r.Tag("FUNC");
        r.U32(static_cast<uint32_t>(BuiltinFunctionCount()));
        for (int32_t i = 0; i < BuiltinFunctionCount(); ++i) r.Text(BuiltinFunctionAt(i)->name);
        uint32_t variables = 0;
        Wire slots;
        for (int32_t i = 0; i < InstanceSlotNames.count; ++i) {
            if (InstanceSlotNames.items[i] == nullptr) continue;
            slots.U32(static_cast<uint32_t>(i + 100000));
            slots.Text(InstanceSlotNames.items[i]);
            ++variables;
        }
        r.U32(variables);
        r.bytes.insert(r.bytes.end(), slots.bytes.begin(), slots.bytes.end());

        // Instance creation codes are counted across rooms for their names.
        auto name = [&](int32_t code) { return named ? names[size_t(code)] : std::string("<null>"); };
        r.Tag("CCOD");
        r.U32(3);
        r.Text("rm_a");
        r.Code(roomCode);
        r.U32(2);
        r.Code(firstInstanceCode);
        r.Text(name(firstInstanceCode));
        r.U32(2);
        r.Code(secondInstanceCode);
        r.Text(name(secondInstanceCode));
        r.U32(1);
        r.Text("rm_b");
        r.U32(0xFFFFFFFFu);
        r.U32(1);
        r.Code(thirdInstanceCode);
        r.Text(name(thirdInstanceCode));
        r.U32(2);
        r.Text("<null>");
        r.U32(0xFFFFFFFFu);
        r.U32(0);

        r.Tag("TMLN");
        r.U32(3);
        r.Text("tl_a");
        r.U32(2);
        r.U32(3);
        r.Code(moment3);
        r.U32(7);
        r.Code(moment7);
        r.Text("<undefined>");
        r.U32(0);
        r.Text("tl_c");
        r.U32(0);

        const uint32_t total = static_cast<uint32_t>(r.bytes.size());
        std::memcpy(r.bytes.data() + 4, &total, 4);
        return r.bytes;
    }

    kvtool::DataFileWriter w;
    std::vector<std::string> names;
    std::vector<uint8_t> debugFile;
    uint32_t codeCount = 0;
    int32_t create = -1, step = -1, draw = -1, block = -1, inner = -1, roomCode = -1;
    int32_t firstInstanceCode = -1, secondInstanceCode = -1, thirdInstanceCode = -1, moment3 = -1, moment7 = -1;
    testsupport::RecordingConsole debug_;
    testsupport::ConsoleCapture debugCapture_{DebugConsole, debug_};
    Buffer_Standard reply_{0, BUFFER_GROW, 1};
};

TEST_F(DebugGameData, TheSectionsNameEveryObjectScriptRoomAndTimeline)
{
    WriteGame();
    LoadGame(true);
    ASSERT_FALSE(HasFailure());
    const Bytes data = Ask(DEBUG_COMMAND_GAME_DATA);
    size_t afterCode = 0;
    const Bytes want = Expected(true, &afterCode);
    EXPECT_EQ(data, want) << FirstDifference(data, want);
    // The tags go most-significant byte first: "VER_" reads backwards.
    ASSERT_GE(data.size(), 16u);
    EXPECT_EQ(Bytes(data.begin() + 12, data.begin() + 16), Bytes({0x5F, 0x52, 0x45, 0x56}));
    EXPECT_EQ(DebugSectionTag("TMLN"), 0x544D4C4Eu);
    EXPECT_NE(debug_.text.find(std::to_string(codeCount) + " code buffers added (" + std::to_string(afterCode) +
                               ")\n"),
              std::string::npos)
        << debug_.text;
    // The variable written by the create event is among the named slots.
    EXPECT_NE(std::search(data.begin(), data.end(), std::begin("hp"), std::end("hp")), data.end());

    // The symbol blob is the debug file as written, whole.
    Wire blob;
    blob.U32(kDebugMagic);
    blob.U32(static_cast<uint32_t>(8 + debugFile.size()));
    blob.bytes.insert(blob.bytes.end(), debugFile.begin(), debugFile.end());
    EXPECT_EQ(Ask(DEBUG_COMMAND_SYMBOLS), blob.bytes);
    EXPECT_NE(debug_.text.find("Debug_SendQvDebug: packet size " + std::to_string(blob.bytes.size()) + "\n"),
              std::string::npos);
}

TEST_F(DebugGameData, WithoutADebugFileInstanceCodesAreUnnamedAndTheBlobIsAZeroWord)
{
    WriteGame();
    LoadGame(false);
    ASSERT_FALSE(HasFailure());
    size_t afterCode = 0;
    const Bytes data = Ask(DEBUG_COMMAND_GAME_DATA);
    const Bytes want = Expected(false, &afterCode);
    EXPECT_EQ(data, want) << FirstDifference(data, want);
    EXPECT_EQ(Ask(DEBUG_COMMAND_SYMBOLS), debugwire::Words({kDebugMagic, 12, 0}));
}

// A debug file whose INST table points outside itself names nothing rather
// than reading past its end.
TEST_F(DebugGameData, InstanceNamesOutsideTheDebugFileAreUnnamed)
{
    WriteGame();
    Load(Build(w));
    std::vector<uint8_t> debug;
    w.BuildDebugInfo(&debug);
    // INST is the last chunk: {tag, size, n, n slot offsets, n slots, names}.
    uint32_t at = 8;
    uint32_t instAt = 0;
    while (at + 8 <= debug.size()) {
        uint32_t size = 0;
        std::memcpy(&size, debug.data() + at + 4, 4);
        if (std::memcmp(debug.data() + at, "INST", 4) == 0) instAt = at + 8;
        at += 8 + size;
    }
    ASSERT_NE(instAt, 0u);
    const uint32_t outside = static_cast<uint32_t>(debug.size()) + 100, atTheEnd = static_cast<uint32_t>(debug.size()) - 2;
    std::memcpy(debug.data() + instAt + 4, &outside, 4);  // slot offset outside
    uint32_t slot = 0;
    std::memcpy(&slot, debug.data() + instAt + 8, 4);
    std::memcpy(debug.data() + slot, &atTheEnd, 4);  // second slot: a name cut off by the end
    debug[debug.size() - 1] = 'x';
    debug[debug.size() - 2] = 'x';
    LoadDebugImage(debug);
    PrepareLoaded();
    ASSERT_FALSE(HasFatalFailure());
    const Bytes data = Ask(DEBUG_COMMAND_GAME_DATA);
    Wire names3;
    names3.Code(firstInstanceCode);
    names3.Text("<null>");
    names3.U32(2);
    names3.Code(secondInstanceCode);
    names3.Text("<null>");
    EXPECT_NE(std::search(data.begin(), data.end(), names3.bytes.begin(), names3.bytes.end()), data.end());
}

}  // namespace
