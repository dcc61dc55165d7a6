// The instance tree: one R-tree over the bounding boxes of the current room's
// instances that can take part in collisions, kept current lazily.
//
// Design: geometry changes only queue an instance on InstanceTreeUpdateList
// (an intrusive list through CInstance::treeUpdateLink); boxes are recomputed
// and entries moved just before a search (InstanceTree_FlushPending). Which
// instances are in the tree: those of objects with collision events, of
// objects a query has named (object flag 32), solid ones, and every one once
// an all-instances query has run (InstanceTreeAllObjects). The tree is
// replaced as a whole at room changes and after mass deletions, never emptied
// in place. CollisionList (through CInstance::collisionLink) holds the
// instances with collision events that look for collisions in the next pass.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/instance.h"
#include "game/object_definitions.h"
#include "game/rtree.h"

using InstanceRTree = RTree<CInstance*, int32_t, float, 6, 2>;
inline constexpr int32_t kInstanceTreeNodesPerBlock = 1024;

// An intrusive doubly linked list through one link record of each member; the
// head is a sentinel, new members go to the front.
struct InstanceLinkList {
    InstanceLinkList() : head{&head, &head, nullptr} {}
    InstanceLinkList(const InstanceLinkList&) = delete;
    InstanceLinkList& operator=(const InstanceLinkList&) = delete;
    bool Empty() const { return head.next == &head; }
    InstanceLink head;  // sentinel
    int32_t count = 0;
};
extern InstanceLinkList InstanceTreeUpdateList;
extern InstanceLinkList CollisionList;
// The instance a CollisionList link belongs to.
CInstance* CollisionList_Instance(InstanceLink* link);
void CollisionList_Unlink(CInstance* instance);
// Puts a link record at the front of a list (unlinking it from any list first);
// takes a link record off whatever list holds it (nothing when none does).
void InstanceLinkList_PushFront(InstanceLinkList& list, InstanceLink& link);
void InstanceLinkList_Unlink(InstanceLink& link);

// The tree's all-objects switch: every instance is kept in the tree.
extern bool InstanceTreeAllObjects;

// The tree, or null when none exists.
InstanceRTree* InstanceTree_Get();
bool InstanceTree_Exists();
// Normalised leaf rectangle of a box (left, top, right, bottom).
InstanceRTree::Rect InstanceTree_BoxRect(const int32_t box[4]);

// Creation of an instance in the current room: its box is computed and entered.
void InstanceTree_Add(CInstance* instance);
// What the tree did, for tests and benchmarks.
struct InstanceTreeStats {
    int64_t requested = 0;  // update requests (every InstanceTree_QueueUpdate call)
    int64_t queued = 0;    // instances put on the update list
    int64_t flushed = 0;   // instances taken off it by a flush
    int64_t deletes = 0;   // whole-tree drops
    int64_t rebuilds = 0;  // whole-tree rebuilds
};
extern InstanceTreeStats g_InstanceTreeStats;

// Whether the tree keeps the instance's entry current: its object has
// collision events or was named by a query, or it is solid.
inline bool InstanceTree_Tracks(const CInstance* instance)
{
    const CObjectDef* d = instance->object;
    if (!d) return false;
    return (instance->flags & kInstSolid) != 0 || (d->flags & (kObjectFlagCollides | kObjectFlagKeptInTree)) != 0;
}
// Queues a tracked instance for the next flush.
void InstanceTree_QueueTracked(CInstance* instance);
// After a change that can move the instance's box: the request is counted and
// a tracked instance queued. Inline: every position change comes here.
inline void InstanceTree_QueueUpdate(CInstance* instance)
{
    if (!instance) return;
    ++g_InstanceTreeStats.requested;
    if (InstanceTree_Tracks(instance)) InstanceTree_QueueTracked(instance);
}
// An instance of an object with collision events looks for collisions next pass.
void CollisionList_Queue(CInstance* instance);
// Recomputes the box of every queued instance and moves its entry.
void InstanceTree_FlushPending();
// Brings the instance's entry in line with its box; `previous` is the box it
// had (left, top, right, bottom).
void InstanceTree_Move(CInstance* instance, const int32_t previous[4]);
// Takes the instance out of the tree (retrying under the root's cover for a
// stale box) and out of both lists.
void InstanceTree_Remove(CInstance* instance);
inline constexpr int32_t kTreeSearch = 1;
inline constexpr int32_t kTreeScan = 2;
inline constexpr int32_t kTreeNothing = -1;
// How a query for the target is served: kTreeSearch, kTreeScan or kTreeNothing;
// `object` receives the target's definition when it names one.
int32_t InstanceTree_EnsureObject(int32_t target, CObjectDef** object);
// Drops the tree (many removals at once are cheaper as one rebuild).
void InstanceTree_Delete();
// Discards the tree and builds it again for the current room; with
// clearObjectFlags, object flag 32 is cleared first.
void InstanceTree_Rebuild(int32_t clearObjectFlags);
// Replaces the tree with an empty one and empties both lists (room end, game end).
void InstanceTree_Reset();

