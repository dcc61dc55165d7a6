#include "game/instance_tree_seam.h"

#include "game/instance.h"

bool InstanceTreeAllObjects = false;

namespace {
int64_t s_queued = 0;
}

// Minimal: no tree yet.
void InstanceTree_QueueUpdate(CInstance* instance)
{
    if (instance) ++s_queued;
}

void InstanceTree_Remove(CInstance* instance)
{
    if (instance) instance->flags &= ~kInstInTree;
}

int64_t InstanceTree_QueuedUpdates() { return s_queued; }
void InstanceTree_ResetCounters() { s_queued = 0; }
