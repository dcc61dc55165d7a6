// Minimal: the instance tree's whole-tree operations that the room's
// instance lists call, until the collision issue builds the tree (the
// per-instance queue and removal live in game/instance_tree_seam.h). Without
// a tree there is nothing to build: these keep whether a tree would exist
// and count the drops and rebuilds, which is what callers can observe.
#pragma once

#include <cstdint>

class CInstance;

// Creates the tree when there is none and queues the instance's box.
void InstanceTree_Add(CInstance* instance);
// Drops the whole tree (many removals at once are cheaper as one rebuild).
void InstanceTree_Delete();
// Discards the tree and builds it again for the current room.
void InstanceTree_Rebuild(int32_t flag);
bool InstanceTree_Exists();
// Drops and rebuilds since the last InstanceTree_ResetWholeTreeCounters.
int64_t InstanceTree_Deletes();
int64_t InstanceTree_Rebuilds();
void InstanceTree_ResetWholeTreeCounters();
