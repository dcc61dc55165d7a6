// A running room for the frame loop tests: object definitions with events
// whose code calls a test built-in, a real CRoom made current, an injected
// clock whose sleep advances it, and the loop's globals reset around each
// test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/gc_settings.h"
#include "core/object_table.h"
#include "game/event_dispatch.h"
#include "game/frame_step.h"
#include "game/game_loop_state.h"
#include "game/header_flags.h"
#include "game/instance.h"
#include "game/instance_access.h"
#include "game/main_loop.h"
#include "gfx/gpu_device.h"
#include "game/object_definitions.h"
#include "game/run_state.h"
#include "object_def_support.h"
#include "room/room.h"
#include "room/room_instances.h"
#include "room/room_table.h"
#include "vm/builtin_registry.h"
#include "support/vm_harness.h"

namespace frametest {

// What an event saw: the instance, the event and async_load.
struct Fired {
    CInstance* self;
    int32_t type, subtype;
    int32_t object;  // the object whose event it is (an ancestor's when inherited)
};

inline std::vector<Fired> g_fired;
// Run by every event after it is recorded (null: nothing more).
inline std::function<void(CInstance*)> g_onEvent;

inline void Record(RValue& result, CInstance* self, CInstance*, int32_t, RValue*)
{
    g_fired.push_back({self, CurrentEventType, CurrentEventSubtype, CurrentEventObject});
    if (g_onEvent) g_onEvent(self);
    result.kind = VALUE_UNDEFINED;
}

// A clock the test moves; the loop's sleeps advance it and are recorded.
inline int64_t g_now = 0;
inline std::vector<int64_t> g_sleeps;
inline int64_t g_tickPerRead = 0;
inline int64_t FakeNow()
{
    const int64_t now = g_now;
    g_now += g_tickPerRead;
    return now;
}
inline void FakeSleep(int64_t micros)
{
    g_sleeps.push_back(micros);
    if (micros > 0) g_now += micros;
}
inline const FrameClock kFakeClock{FakeNow, FakeSleep};

class FrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        ObjectTable_Reset();
        RoomInstances_Install();
        SetLastInstanceId(100000);
        g_fired.clear();
        g_onEvent = nullptr;
        g_now = 1000000;
        g_sleeps.clear();
        g_tickPerRead = 0;
        MainLoop_SetClock(&kFakeClock);
        VsyncTimingFailed = 0;  // a paced present of an earlier test falls back to sleeping
        // Frames here run without a display: a device would present and pace.
        Graphics::SetDevice(nullptr);
        // Dead objects other tests left in the free pools would take part in
        // the idle deletion's clock checks.
        DrainDeadObjects(1000000);
        RegisterBuiltinFunction("record", Record, -1, 0);
        code_ = h.Code("call.i record, 0\npopz.v\nexit.i\n");
        room = std::make_unique<CRoom>();
        room->width = 100;
        room->height = 100;
        SetCurrentRoom(room.get());
        RoomChangeRequest = kRoomChangeNone;
        GameVersion2Flag = false;
        FrameStep_ResetCounter();
        // The rooms here have no root container: a collection would take
        // their instances.
        savedAutoCollect_ = AutoCollect;
        AutoCollect = false;
    }
    void TearDown() override
    {
        SetCurrentRoom(nullptr);
        room.reset();
        for (CObjectEvent* e : records_) e->code = nullptr;
        Objects_Free();
        EventObjectLists_Free();
        TestInstanceQueues_Free();
        g_InstanceAccessServices = InstanceAccessServices{};
        g_InstanceSpriteServices = InstanceSpriteServices{};
        SetLastInstanceId(0);
        RoomChangeRequest = kRoomChangeNone;
        GameRunning = false;
        GameVersion2Flag = false;
        g_onEvent = nullptr;
        MainLoop_SetClock(nullptr);
        AutoCollect = savedAutoCollect_;
        ClearBuiltinFunctions();
        ObjectTable_Reset();
    }
    CObjectDef* Def(int32_t index, const char* name) { return TestObjects_Define(index, name); }
    // The object gets an event that records itself; the event lists are rebuilt.
    void On(CObjectDef* d, int32_t type, int32_t subtype)
    {
        CObjectEvent* e = ObjectTable_NewEvent(code_, d->index);
        d->events.Insert(MakeObjectEventKey(type, subtype), e);
        records_.push_back(e);
        Object_BuildEventLists();
    }
    CInstance* Make(int32_t objectIndex, float x = 10.0f, float y = 10.0f)
    {
        return room->CreateInstance(x, y, objectIndex);
    }
    size_t Count(int32_t type, int32_t subtype) const
    {
        size_t n = 0;
        for (const Fired& f : g_fired) n += f.type == type && f.subtype == subtype ? 1 : 0;
        return n;
    }

    vmtest::Harness h;
    CCode* code_ = nullptr;
    std::unique_ptr<CRoom> room;
    std::vector<CObjectEvent*> records_;
    bool savedAutoCollect_ = false;
};

}  // namespace frametest
