/*
 * Keeps a flag and two counters in place of a tree: adding or rebuilding sets the flag, and
 * deleting clears it.
 */
#include "room/instance_tree_calls_seam.h"

#include "game/instance_tree_seam.h"

namespace {
bool s_exists = false;
int64_t s_deletes = 0;
int64_t s_rebuilds = 0;
}  // namespace

void InstanceTree_Add(CInstance* instance)
{
    if (!instance) return;
    s_exists = true;
    InstanceTree_QueueUpdate(instance);
}

void InstanceTree_Delete()
{
    // Only dropping an existing tree counts, so two deletes in a row count once.
    if (s_exists) ++s_deletes;
    s_exists = false;
}

void InstanceTree_Rebuild(int32_t)
{
    ++s_rebuilds;
    s_exists = true;
}

bool InstanceTree_Exists() { return s_exists; }
int64_t InstanceTree_Deletes() { return s_deletes; }
int64_t InstanceTree_Rebuilds() { return s_rebuilds; }

void InstanceTree_ResetWholeTreeCounters()
{
    s_deletes = 0;
    s_rebuilds = 0;
}
