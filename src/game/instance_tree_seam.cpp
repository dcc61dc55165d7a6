/*
 * Nothing is indexed here: adds and moves both end in one counter of queued updates, while add,
 * delete and rebuild share a flag that says whether a tree exists.
 */
#include "game/instance_tree_seam.h"

#include "game/instance.h"

bool InstanceTreeAllObjects = false;

namespace {
int64_t s_queued = 0;
bool s_exists = false;
int64_t s_deletes = 0;
int64_t s_rebuilds = 0;
}  // namespace

void InstanceTree_QueueUpdate(CInstance* instance)
{
    if (instance) ++s_queued;
}

void InstanceTree_Move(CInstance* instance, const int32_t*) { InstanceTree_QueueUpdate(instance); }

void InstanceTree_Remove(CInstance* instance)
{
    // The queued count stays as it is, so an add followed by a remove still reports one update.
    if (instance) instance->flags &= ~kInstInTree;
}

int64_t InstanceTree_QueuedUpdates() { return s_queued; }
void InstanceTree_ResetCounters() { s_queued = 0; }

void InstanceTree_Add(CInstance* instance)
{
    if (!instance) return;
    s_exists = true;
    InstanceTree_QueueUpdate(instance);
}

void InstanceTree_Delete()
{
    // A second delete in a row counts nothing, because the first one cleared the flag.
    if (s_exists) ++s_deletes;
    s_exists = false;
}

void InstanceTree_Rebuild(int32_t)
{
    ++s_rebuilds;
    s_exists = true;
}

bool InstanceTree_Exists() { return s_exists; }
void InstanceTree_Reset() {}
int64_t InstanceTree_Deletes() { return s_deletes; }
int64_t InstanceTree_Rebuilds() { return s_rebuilds; }

void InstanceTree_ResetWholeTreeCounters()
{
    s_deletes = 0;
    s_rebuilds = 0;
}
