// Object definitions made by hand and the game loop's instance queues, shared
// by the game and room tests that build objects without a data file.
#pragma once

#include <cstdint>

#include "core/object_table.h"
#include "game/game_loop_state.h"
#include "game/instance_access.h"
#include "game/object_definitions.h"

// A named definition at `index` (parent -1 for none) put in the object table,
// whose count grows to cover it.
inline CObjectDef* TestObjects_Define(int32_t index, const char* name, int32_t parent = -1)
{
    auto* d = new CObjectDef(index);
    d->SetName(name);
    d->parentIndex = parent;
    ObjectTable_Insert(d);
    if (Object_Count() <= index) ObjectTable_SetCount(index + 1);
    return d;
}

// Frees every instance queue of the game loop and forgets pending deletions.
inline void TestInstanceQueues_Free()
{
    InstanceQueue_Free(&DestroyedInstanceQueue);
    InstanceQueue_Free(&CarriedOverInstances);
    InstanceQueue_Free(&ObjectChangeQueue);
    InstanceQueue_Free(&ActivationQueue);
    InstanceQueue_Free(&DepthResortQueue);
    PendingDeletionCount = 0;
}
