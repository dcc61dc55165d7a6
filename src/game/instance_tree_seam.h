// Minimal stand-in for the instance spatial tree, until the collision issues
// build it: the update queue and removal keep only the "in the tree" flag and
// a count of queued updates, so that instance code can already call the
// tree's real entry points.
#pragma once

#include <cstdint>

class CInstance;

// The tree's all-objects switch: every instance is kept in the tree.
extern bool InstanceTreeAllObjects;

// Queues the instance for re-insertion with its current box. Minimal: counts.
void InstanceTree_QueueUpdate(CInstance* instance);
// Takes the instance out of the tree and its update list (clears flag 32768).
void InstanceTree_Remove(CInstance* instance);
// Queued updates since the last reset (tests observe the setters through it).
int64_t InstanceTree_QueuedUpdates();
void InstanceTree_ResetCounters();
