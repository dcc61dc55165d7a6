// A small game written as a data file for the game start, room transition
// and room built-in tests: every event and creation code calls the built-in
// "probe" with a tag, and the probe logs (tag, self id, current room index),
// so a test reads back exactly which code ran, on whom, in which order.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/object_container.h"
#include "core/object_table.h"
#include "data_file_support.h"
#include "game/event_dispatch.h"
#include "game/game_end_code.h"
#include "game/game_loop_state.h"
#include "game/game_start.h"
#include "game/global_object.h"
#include "game/instance.h"
#include "game/instance_access.h"
#include "game/object_definitions.h"
#include "game/room_transitions.h"
#include "game/run_state.h"
#include "object_def_support.h"
#include "objects_chunk_writer.h"
#include "room/room.h"
#include "room/room_table.h"
#include "rooms_chunk_writer.h"
#include "vm/arg_getters.h"
#include "vm/code.h"

namespace roomgame {

// What each probe tag stands for.
enum Tag : int32_t {
    kPreCreateEvent = 1,
    kPreCreateCode = 2,
    kCreateEvent = 3,
    kCreationCode = 4,
    kGameStart = 5,
    kRoomCode = 6,
    kRoomStart = 7,
    kRoomEnd = 8,
    kGameEnd = 9,
    kCleanUp = 10,
    kGameEndCode = 11,
};

struct Ran {
    int32_t tag;
    int32_t self;  // instance id; 0 for the room creation code's holder
    int32_t room;  // current room index when it ran
    bool operator==(const Ran&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Ran& r)
{
    return os << "{" << r.tag << "," << r.self << ",room " << r.room << "}";
}

inline std::vector<Ran> g_log;

inline void Probe(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    const int32_t tag = argc > 0 ? GetArgInt32(args, 0) : 0;
    const bool global = reinterpret_cast<QvObjectBase*>(self) == GlobalObject;
    g_log.push_back({tag, self && !global ? self->i_id : -1, g_RunState.currentRoomIndex});
    result.kind = VALUE_UNDEFINED;
}

// The tags of the log, in order.
inline std::vector<int32_t> Tags()
{
    std::vector<int32_t> out;
    for (const Ran& r : g_log) out.push_back(r.tag);
    return out;
}
inline int32_t Count(int32_t tag, int32_t self)
{
    int32_t n = 0;
    for (const Ran& r : g_log) n += r.tag == tag && r.self == self;
    return n;
}

inline std::string ProbeCode(int32_t tag, const std::string& more = "")
{
    return "push.i " + std::to_string(tag) + "\nconv.i.v\ncall.i probe, 1\npopz.v\n" + more;
}
inline std::string CallWith(const char* function, int32_t argument)
{
    return "push.i " + std::to_string(argument) + "\nconv.i.v\ncall.i " + function + ", 1\npopz.v\n";
}

class RoomGameTest : public DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        g_log.clear();
        RoomChangeRequest = -1;
    }
    void TearDown() override
    {
        EndGame();
        FreePersistentInstances();
        KeptRooms_Free();
        SetCurrentRoom(nullptr);
        Room_Free();
        CodeMain_Shutdown();
        // Instances left to the collector (the camera scripts' instance of a
        // room, say) leave their objects' lists while the objects are still
        // there; a later test's collection would otherwise detach them from
        // freed definitions.
        for (int32_t i = 0; i < g_ObjectTable.capacity; ++i) {
            QvObjectBase* o = g_ObjectTable.slots[i];
            if (o && o->kindTag == OBJECT_KIND_INSTANCE) static_cast<CInstance*>(o)->Detach();
        }
        Objects_Free();
        TestInstanceQueues_Free();
        g_InstanceAccessServices = InstanceAccessServices{};
        SetLastInstanceId(0);
        g_RunState.currentRoomIndex = 0;
        GameEndCode_Reset();
        GameEndRunning = 0;
        RoomChangeRequest = 0;
        CurrentEventType = CurrentEventSubtype = CurrentEventObject = 0;
        ErrorsSuppressed = false;
        DataFileTest::TearDown();
    }
    int32_t Code(const std::string& source)
    {
        std::string error;
        const int32_t index = w.AddCode({"code" + std::to_string(codes_++), source, 0, 0, {}}, &error);
        EXPECT_GE(index, 0) << error;
        return index;
    }
    kvtool::ObjectEventSpec On(int32_t type, int32_t subtype, const std::string& source)
    {
        return {type, subtype, Code(source), true};
    }
    // An object whose every creation, room and game event probes its tag.
    kvtool::ObjectSpec Probed(const std::string& name, bool persistent = false)
    {
        kvtool::ObjectSpec o;
        o.name = name;
        o.persistent = persistent;
        o.events = {On(14, 0, ProbeCode(kPreCreateEvent)), On(0, 0, ProbeCode(kCreateEvent)),
                    On(7, 2, ProbeCode(kGameStart)),       On(7, 4, ProbeCode(kRoomStart)),
                    On(7, 5, ProbeCode(kRoomEnd)),         On(7, 3, ProbeCode(kGameEnd)),
                    On(12, 0, ProbeCode(kCleanUp))};
        return o;
    }
    static kvtool::RoomInstanceSpec Inst(int32_t object, int32_t id)
    {
        kvtool::RoomInstanceSpec s;
        s.objectIndex = object;
        s.id = id;
        return s;
    }
    static kvtool::RoomSpec Room(const std::string& name, std::vector<kvtool::RoomInstanceSpec> instances,
                                 bool persistent = false, int32_t creationCode = -1)
    {
        kvtool::RoomSpec r;
        r.name = name;
        r.instances = std::move(instances);
        r.persistent = persistent ? 1 : 0;
        r.creationCode = creationCode;
        return r;
    }
    // Writes the objects and rooms (order = room order unless given) and loads them.
    // A version-2 game puts its instances on layers.
    void LoadGame(std::vector<kvtool::ObjectSpec> objects, std::vector<kvtool::RoomSpec> rooms,
                  std::vector<int32_t> order = {}, bool version2 = false)
    {
        RegisterBuiltinFunction("probe", Probe, 1, 0);
        if (order.empty())
            for (size_t i = 0; i < rooms.size(); ++i) order.push_back(static_cast<int32_t>(i));
        w.header.roomOrder = order;
        w.header.majorVersion = version2 ? 2 : 1;
        kvtool::SetObjectsChunk(w, std::move(objects));
        kvtool::AddRoomsChunk(w, std::move(rooms));
        Load(Build(w));
        std::string out, err;
        ASSERT_TRUE(ScanAndWalk(&out, &err)) << out << err;
        // The rooms delete what they let go of: no collector runs here.
        RootObjectContainer = nullptr;
    }
    // What the frame loop does with a room request after a frame.
    void CarryOut()
    {
        if (RoomChangeRequest >= 0) SwitchRoom(RoomChangeRequest);
    }
    void Goto(int32_t room)
    {
        RoomChangeRequest = room;
        CarryOut();
    }

    kvtool::DataFileWriter w;
    int32_t codes_ = 0;
};

}  // namespace roomgame
