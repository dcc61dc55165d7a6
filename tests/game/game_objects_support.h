// Builds object tables in memory for the instance, dispatch and timeline
// tests, and gives them a running room whose active and deactivated lists
// (linked through roomNext/roomPrev) the fixture keeps and installs.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/object_table.h"
#include "game/event_dispatch.h"
#include "game/game_loop_state.h"
#include "game/instance.h"
#include "game/instance_access.h"
#include "game/instance_tree.h"
#include "game/object_definitions.h"
#include "game/run_state.h"
#include "object_def_support.h"

// The running room's lists, linked through roomNext/roomPrev.
struct TestRoomList {
    CInstance* head = nullptr;
    CInstance* tail = nullptr;
    void Append(CInstance* i)
    {
        i->roomPrev = tail;
        i->roomNext = nullptr;
        (tail ? tail->roomNext : head) = i;
        tail = i;
    }
};
struct TestRoomLists {
    TestRoomList active;
    TestRoomList deactivated;
};
inline TestRoomLists g_TestRoomLists;

class GameObjectsTest : public testing::Test {
protected:
    void SetUp() override
    {
        Objects_Free();  // the definitions made here are the only ones
        ObjectTable_Reset();
        g_RunState.currentRoom = reinterpret_cast<CRoom*>(&roomStorage_);
        RoomChangeRequest = kRoomChangeNone;
        EventNestingDepth = 0;
        g_InstanceTreeStats = InstanceTreeStats{};
        g_TestRoomLists = TestRoomLists{};
        // The fake room has no fields: room services another test installed
        // (persistence, lists) would read past its storage.
        g_InstanceAccessServices = InstanceAccessServices{};
        g_InstanceAccessServices.roomFirstActive = [](CRoom*) { return g_TestRoomLists.active.head; };
        g_InstanceAccessServices.roomFirstDeactivated = [](CRoom*) { return g_TestRoomLists.deactivated.head; };
    }
    void TearDown() override
    {
        for (CInstance* i : instances_) delete i;
        instances_.clear();
        // Records made here do not own the harness's code objects.
        for (CObjectEvent* e : records_) e->code = nullptr;
        Objects_Free();
        InstanceQueue_Free(&ObjectChangeQueue);
        InstanceQueue_Free(&DepthResortQueue);
        g_TestRoomLists = TestRoomLists{};
        g_InstanceAccessServices = InstanceAccessServices{};
        g_RunState.currentRoom = nullptr;
        RoomChangeRequest = 0;
        CurrentEventType = CurrentEventSubtype = CurrentEventObject = 0;
        EventNestingDepth = 0;
        ObjectTable_Reset();
    }
    // A definition at the index (parent -1 for none); linked when all are added.
    CObjectDef* Def(int32_t index, const char* name, int32_t parent = -1)
    {
        return TestObjects_Define(index, name, parent);
    }
    CObjectEvent* Event(CObjectDef* d, int32_t type, int32_t subtype, CCode* code = nullptr)
    {
        CObjectEvent* e = ObjectTable_NewEvent(code, d->index);
        d->events.Insert(MakeObjectEventKey(type, subtype), e);
        records_.push_back(e);
        return e;
    }
    CInstance* Make(int32_t objectIndex, int32_t id, bool inRoom = true)
    {
        auto* i = new CInstance(10.0f, 20.0f, id, objectIndex, true);
        instances_.push_back(i);
        if (inRoom) g_TestRoomLists.active.Append(i);
        return i;
    }
    void AppendDeactivated(CInstance* i) { g_TestRoomLists.deactivated.Append(i); }
    alignas(16) char roomStorage_[16] = {};
    std::vector<CInstance*> instances_;
    std::vector<CObjectEvent*> records_;
};
