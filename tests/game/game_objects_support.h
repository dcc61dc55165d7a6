// Builds object tables in memory for the instance, dispatch and timeline
// tests, and gives them a running room with the minimal room lists.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/object_table.h"
#include "game/error_context_seam.h"
#include "game/event_dispatch.h"
#include "game/instance.h"
#include "game/instance_access.h"
#include "game/instance_tree_seam.h"
#include "game/object_definitions.h"
#include "game/run_state.h"
#include "object_def_support.h"

class GameObjectsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ObjectTable_Reset();
        g_RunState.currentRoom = reinterpret_cast<CRoom*>(&roomStorage_);
        RoomChangeRequest = -1;
        EventNestingDepth = 0;
        InstanceTree_ResetCounters();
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
        RoomLists = RoomInstanceLists{};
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
        if (inRoom) RoomLists_AppendActive(i);
        return i;
    }
    alignas(16) char roomStorage_[16] = {};
    std::vector<CInstance*> instances_;
    std::vector<CObjectEvent*> records_;
};
