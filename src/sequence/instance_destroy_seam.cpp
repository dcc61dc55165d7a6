/*
 * Marks an instance destroyed, queues it and counts it as pending, with the flags stopping a
 * second call from counting twice.
 */
#include "sequence/instance_destroy_seam.h"

#include "game/game_loop_state.h"
#include "game/instance.h"

void Sequence_InstanceDestroy(CInstance* instance)
{
    if (instance == nullptr || (instance->flags & (kInstBeingDestroyed | kInstDestroyed)) != 0) return;
    instance->flags |= kInstBeingDestroyed | kInstDestroyed;
    InstanceQueue_AppendUnique(&DestroyedInstanceQueue, instance);
    PendingDeletionCount += 1;
}
