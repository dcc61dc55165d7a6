// Stand-in until collisions build the instance spatial tree: it keeps only the
// "in the tree" flag, whether a tree would exist and counts of the queued
// updates, drops and rebuilds, which is what callers can observe.
#pragma once

#include <cstdint>

class CInstance;

// The tree's all-objects switch: every instance is kept in the tree.
extern bool InstanceTreeAllObjects;

// Queues the instance for re-insertion with its current box.
void InstanceTree_QueueUpdate(CInstance* instance);
// The instance's box changed from `previous` (left, top, right, bottom): its
// entry moves (here: an update is queued).
void InstanceTree_Move(CInstance* instance, const int32_t previous[4]);
// Takes the instance out of the tree and its update list (clears flag 32768).
void InstanceTree_Remove(CInstance* instance);
// Queued updates since the last reset (tests observe the setters through it).
int64_t InstanceTree_QueuedUpdates();
void InstanceTree_ResetCounters();

// The whole-tree operations the room's instance lists call.
// Creates the tree when there is none and queues the instance's box.
void InstanceTree_Add(CInstance* instance);
// Drops the whole tree (many removals at once are cheaper as one rebuild).
void InstanceTree_Delete();
// Discards the tree and builds it again for the current room.
void InstanceTree_Rebuild(int32_t flag);
bool InstanceTree_Exists();
// Replaces the instance tree with an empty one (room end, game end).
void InstanceTree_Reset();
// Drops and rebuilds since the last InstanceTree_ResetWholeTreeCounters.
int64_t InstanceTree_Deletes();
int64_t InstanceTree_Rebuilds();
void InstanceTree_ResetWholeTreeCounters();
