/*
 * Runs a frame's collision events in two stages. HandleCollisionEvents first lets the instances on
 * CollisionList search the tree, with CollisionPass_CollectPair filling g_CollisionPairs, and only
 * then hands the stored pairs to CollisionPass_ProcessPair. Between the stages the pass number is
 * raised and the list rebuilt, so what the events queue belongs to the next pass. Event code may
 * move or deactivate members of later pairs, which is why a pair gets its exact test when its turn
 * comes and not when it is collected.
 */
#include "game/collision_pass.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/memory_manager.h"
#include "game/event_dispatch.h"
#include "game/event_types.h"
#include "game/instance.h"
#include "game/instance_bbox.h"
#include "game/instance_collision.h"
#include "game/instance_motion.h"
#include "game/instance_tree.h"
#include "game/object_definitions.h"
#include "sprite/sprite.h"
#include "debug/profiler.h"

CollisionPairArray g_CollisionPairs;
int32_t CollisionPassNumber = 0;

namespace {

bool Inactive(const CInstance* i) { return (i->flags & (kInstDestroyed | kInstDeactivated)) != 0; }

bool HasCollisionEventFor(const CInstance* self, const CInstance* other)
{
    return self->object && self->object->FindEvent(kEventCollision, other->i_objindex) != nullptr;
}

void AppendPair(CInstance* querier, CInstance* found)
{
    CollisionPairArray& a = g_CollisionPairs;
    if (a.count == a.capacity) {
        // With the start value of 32 the first growth gives room for 64 pairs, the next for 128.
        const int32_t base = std::max(a.capacity, 32);
        // Beyond this many pairs the array stops growing and later pairs wait
        // for the next pass (the found instances were not requeued, the
        // queriers search again once they move).
        if (base > std::numeric_limits<int32_t>::max() / 2) return;
        const int32_t grown = base * 2;
        auto* items = static_cast<CollisionPair*>(
            MemoryManager::Alloc(sizeof(CollisionPair) * static_cast<size_t>(grown), __FILE__, __LINE__, false));
        // On a failed allocation the pair is dropped and the old array stays valid, because
        // nothing has been replaced yet.
        if (!items) return;
        if (a.count > 0) std::memcpy(items, a.items, sizeof(CollisionPair) * static_cast<size_t>(a.count));
        MemoryManager::Free(a.items);
        a.items = items;
        a.capacity = grown;
    }
    a.items[a.count++] = CollisionPair{querier, found};
}

bool FollowsPath(const CInstance* i) { return i->pathTimeline && i->pathTimeline->pathIndex >= 0; }

void MoveBack(CInstance* i)
{
    i->Instance_SetPosition(i->i_xprevious, i->i_yprevious);
    // For an instance on a path the path position must go back with the coordinates, or the next
    // advance would start from the point already reached.
    if (FollowsPath(i)) Instance_SetPathPosition(i, i->pathTimeline->pathPositionPrevious);
}

void MoveOn(CInstance* i) { i->Instance_SetPosition(i->i_x + i->i_hspeed, i->i_y + i->i_vspeed); }

bool Solid(const CInstance* i) { return (i->flags & kInstSolid) != 0; }

// An instance whose mask changes with its frame must look again although it
// does not move.
bool AnimatedMask(const CInstance* i)
{
    if ((i->flags & kInstPreciseCollision) == 0) return false;
    const CSprite* s = Instance_CollisionSprite(i);
    return s && s->frameCount > 1;
}

}  // namespace

bool CollisionPass_CollectPair(CInstance* found, void* user)
{
    auto* querier = static_cast<CInstance*>(user);
    if (found == querier) return true;
    // Example: A stands before B on the list. A finds B, stores {A, B} and then gets the mark;
    // when B searches and finds A, the mark equals the pass number and no second pair is stored.
    if (found->collisionPassMark == CollisionPassNumber) return true;
    if (!HasCollisionEventFor(querier, found) && !HasCollisionEventFor(found, querier)) return true;
    AppendPair(querier, found);
    return true;
}

void CollisionPass_ProcessPair(const CollisionPair& pair)
{
    CInstance* p = pair.querier;
    CInstance* q = pair.found;
    if (!Instance_CollisionInstance(p, q, true, false) || (p->flags & kInstDeactivated) ||
        (q->flags & kInstDeactivated))
        return;
    CollisionList_Queue(q);
    if (Solid(p) || Solid(q)) {
        MoveBack(p);
        MoveBack(q);
    }
    PerformEventSafe(p, q, kEventCollision, q->i_objindex);
    PerformEventSafe(q, p, kEventCollision, p->i_objindex);
    // Solidity is read again because the events may have changed it; if neither is solid now, both
    // stay where the events left them.
    if (!Solid(p) && !Solid(q)) return;
    Instance_AdvancePath(p);
    Instance_AdvancePath(q);
    MoveOn(p);
    MoveOn(q);
    // If the pair still overlaps after one step at the present speeds, the step is undone and both
    // return to their previous positions.
    if (Instance_CollisionInstance(p, q, true, false)) {
        MoveBack(p);
        MoveBack(q);
    }
}

void HandleCollisionEvents()
{
    // Kept in a local so that Begin and End stay paired even if event code switches the profiler.
    const bool profiling = ProfilerOn;
    if (profiling) Profiler_Begin(kProfileKindMarker, kProfileMarkerHandleCollision);
    g_CollisionPairs.count = 0;
    InstanceLinkList keep;
    if (InstanceRTree* tree = InstanceTree_Get()) {
        InstanceTree_FlushPending();
        InstanceLink* link = CollisionList.head.next;
        while (link != &CollisionList.head) {
            InstanceLink* next = link->next;
            CInstance* i = CollisionList_Instance(link);
            if (Inactive(i)) {
                InstanceLinkList_Unlink(*link);
                link = next;
                continue;
            }
            const InstanceRTree::Rect r = InstanceTree_BoxRect(i->i_bbox);
            const int32_t lo[2] = {r.minX, r.minY}, hi[2] = {r.maxX, r.maxY};
            tree->Search(lo, hi, CollisionPass_CollectPair, i);
            InstanceLinkList_Unlink(*link);
            // Pushing to the front here and again when the list is refilled reverses the order
            // twice, so A, B, C come back as A, B, C.
            if (AnimatedMask(i)) InstanceLinkList_PushFront(keep, *link);
            i->collisionPassMark = CollisionPassNumber;
            link = next;
        }
    }
    // Wraps rather than overflowing after 2^32 passes.
    CollisionPassNumber = static_cast<int32_t>(static_cast<uint32_t>(CollisionPassNumber) + 1u);
    while (!CollisionList.Empty()) InstanceLinkList_Unlink(*CollisionList.head.next);
    while (!keep.Empty()) InstanceLinkList_PushFront(CollisionList, *keep.head.next);
    for (int32_t k = 0; k < g_CollisionPairs.count; ++k) CollisionPass_ProcessPair(g_CollisionPairs.items[k]);
    if (profiling) Profiler_End();
}

void CollisionPass_Free()
{
    MemoryManager::Free(g_CollisionPairs.items);
    g_CollisionPairs = CollisionPairArray{};
}
