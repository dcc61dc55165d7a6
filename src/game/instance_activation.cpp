/*
 * Switches instances of the current room between active and deactivated, by target, by region or
 * all at once. A change flips the instance's flag at once and puts the instance in
 * ActivationQueue, while it may still sit in the room list of its former state. Two cached lists,
 * of live and of deactivated instances, feed many of the walks and are rebuilt on demand when
 * their entry in LiveInstanceListsDirty is set. The region calls must fill s_region before they
 * walk, because the filters read it.
 */
#include <cstring>

#include "core/instance_cast.h"
#include "core/memory_manager.h"
#include "core/object_base.h"
#include "game/instance.h"
#include "game/instance_bbox.h"
#include "game/instance_lifecycle.h"
#include "game/object_definitions.h"
#include "game/run_state.h"

namespace {

InstanceQueue s_active;
InstanceQueue s_deactivated;

bool Destroyed(const CInstance* i) { return (i->flags & kInstDestroyed) != 0; }
bool Deactivated(const CInstance* i) { return (i->flags & kInstDeactivated) != 0; }

// The region of the region built-ins, read by the filters.
struct Region {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool inside = false;
} s_region;

// Edges that just touch count as overlap: with a region whose right edge is 100, a box with left
// 100 is not outside, but one with left 101 is.
bool BoxOutside(const int32_t* b)
{
    return s_region.bottom < b[1] || s_region.top > b[3] || s_region.right < b[0] || s_region.left > b[2];
}

void DeactivationFilter(CInstance* i)
{
    if (i->flags & kInstBoxDirty) Instance_ComputeBBox(i, true);
    // With inside true this picks the boxes that are not outside (false != true); with inside
    // false it picks those wholly outside. A box straddling the region's edge therefore counts as
    // inside.
    if (BoxOutside(i->i_bbox) != s_region.inside) Instance_QueueActivation(i, true);
}

void ActivationFilter(CInstance* i)
{
    bool outside;
    if (Instance_CollisionSprite(i)) {
        if (i->flags & kInstBoxDirty) Instance_ComputeBBox(i, true);
        outside = BoxOutside(i->i_bbox);
    } else {
        // Without a collision sprite the exact position decides, not the integer box.
        outside = i->i_y > s_region.bottom || s_region.top > i->i_y || i->i_x > s_region.right || i->i_x < s_region.left;
    }
    if (outside != s_region.inside && Deactivated(i) && !Destroyed(i)) Instance_QueueActivation(i, false);
}

void SetRegion(float left, float top, float width, float height, bool inside)
{
    s_region = Region{left, top, left + width, top + height, inside};
}

// Copies the entries first: the walk changes activation, which marks the
// cache stale but leaves the copy alone.
template <class Each>
void ForEachOf(const InstanceQueue& cache, Each each)
{
    InstanceQueue copy;
    for (int32_t k = 0; k < cache.count; ++k) PtrVector_Push(&copy, cache.items[k]);
    for (int32_t k = 0; k < copy.count; ++k) each(copy.items[k]);
    PtrVector_Free(&copy);
}

}  // namespace

// Grows by doubling from 32 (32, 64, 128). Growth moves the array, so an items pointer saved
// before a push may be stale after it.
void PtrVector_Push(InstanceQueue* v, CInstance* instance)
{
    if (v->count >= v->capacity) {
        const int32_t capacity = v->capacity > 0 ? v->capacity * 2 : 32;
        auto* items = static_cast<CInstance**>(
            MemoryManager::Alloc(sizeof(CInstance*) * static_cast<size_t>(capacity), __FILE__, __LINE__, false));
        if (v->count > 0) std::memcpy(items, v->items, sizeof(CInstance*) * static_cast<size_t>(v->count));
        if (v->capacity > 0) MemoryManager::Free(v->items);
        v->items = items;
        v->capacity = capacity;
    }
    v->items[v->count++] = instance;
}

void PtrVector_Free(InstanceQueue* v)
{
    if (v->capacity > 0) MemoryManager::Free(v->items);
    *v = InstanceQueue{};
}

// Without a filter this returns the cached list, rebuilt only when stale. With a filter it walks
// in any case and hands live instances to the filter instead of storing them. The reference is to
// shared storage that a later rebuild overwrites, which is why ForEachOf works on a copy.
const InstanceQueue& ActiveInstanceCache_Get(void (*filter)(CInstance*))
{
    if (!LiveInstanceListsDirty[0] && !filter) return s_active;
    LiveInstanceListsDirty[0] = 0;
    // Only the count is reset, so the next fill reuses the array. With no current room the list
    // stays empty.
    s_active.count = 0;
    CRoom* room = g_RunState.currentRoom;
    if (!room) return s_active;
    auto take = [filter](CInstance* i) {
        if (!Instance_IsLive(i)) return;
        if (filter)
            filter(i);
        else
            PtrVector_Push(&s_active, i);
    };
    for (CInstance* i = Room_FirstActive(room); i; i = i->roomNext) take(i);
    // An instance reactivated earlier in the pass may still be linked in the deactivated list; a
    // non-empty queue is the sign that this can be so.
    if (ActivationQueue.count > 0)
        for (CInstance* i = Room_FirstDeactivated(room); i; i = i->roomNext) take(i);
    return s_active;
}

const InstanceQueue& DeactivatedInstanceCache_Get(void (*filter)(CInstance*))
{
    if (!LiveInstanceListsDirty[1] && !filter) return s_deactivated;
    LiveInstanceListsDirty[1] = 0;
    s_deactivated.count = 0;
    CRoom* room = g_RunState.currentRoom;
    if (!room) return s_deactivated;
    auto take = [filter](CInstance* i) {
        if (!Deactivated(i) || Destroyed(i)) return;
        if (filter) filter(i);
        PtrVector_Push(&s_deactivated, i);
    };
    // The reverse case: instances already flagged as deactivated but still linked in the active
    // list.
    if (ActivationQueue.count > 0)
        for (CInstance* i = Room_FirstActive(room); i; i = i->roomNext) take(i);
    for (CInstance* i = Room_FirstDeactivated(room); i; i = i->roomNext) take(i);
    return s_deactivated;
}

void InstanceCaches_MarkStale() { LiveInstanceListsDirty[0] = LiveInstanceListsDirty[1] = 1; }

void InstanceCaches_Free()
{
    PtrVector_Free(&s_active);
    PtrVector_Free(&s_deactivated);
    InstanceCaches_MarkStale();
}

void Instance_QueueActivation(CInstance* instance, bool deactivate)
{
    // The queue holds each instance once: an instance whose activation changes
    // twice in a pass would otherwise be counted twice by the instance
    // iterator and instance_number.
    InstanceQueue_AppendUnique(&ActivationQueue, instance);
    instance->Instance_SetDeactivated(deactivate);
}

void ActivateInstancesOf(CInstance* self, CInstance* other, int32_t target)
{
    if (target == -1 || target == -2) {
        CInstance* i = target == -1 ? self : other;
        // The type test comes first because self or other need not be an instance.
        if (IsInstanceObject(i) && !Destroyed(i)) Instance_QueueActivation(i, false);
        return;
    }
    if (target >= 100000) {
        CInstance* i = FindInstanceById(target);
        if (i && !Destroyed(i) && Deactivated(i)) Instance_QueueActivation(i, false);
        return;
    }
    // The copy is taken before the walk begins, so the flags are tested again for each entry. An
    // instance matches by its own object index or through an ancestor of its object.
    ForEachOf(DeactivatedInstanceCache_Get(), [target](CInstance* i) {
        if (!Deactivated(i) || Destroyed(i)) return;
        if (target == -3 || i->i_objindex == target || (i->object && Object_HasAncestor(i->object, target)))
            Instance_QueueActivation(i, false);
    });
}

void ActivateAll() { ActivateInstancesOf(nullptr, nullptr, -3); }

void DeactivateInstancesOf(CInstance* self, CInstance* other, int32_t target)
{
    // Queued after the walk: the iterator also visits the activation queue.
    InstanceQueue scratch;
    ForEachLiveInstance(target, self, other, [&scratch](CInstance* i) {
        i->Instance_SetDeactivated(true);
        PtrVector_Push(&scratch, i);
        return true;
    });
    for (int32_t k = 0; k < scratch.count; ++k) InstanceQueue_AppendUnique(&ActivationQueue, scratch.items[k]);
    PtrVector_Free(&scratch);
}

void DeactivateAll(CInstance* self, bool notMe)
{
    ForEachOf(ActiveInstanceCache_Get(), [](CInstance* i) {
        if (Instance_IsLive(i)) Instance_QueueActivation(i, true);
    });
    // The walk above deactivated self with the rest, so sparing it means switching it back; its
    // queue entry stays single.
    if (notMe && IsInstanceObject(self) && !Destroyed(self)) Instance_QueueActivation(self, false);
}

void ActivateRegion(float left, float top, float width, float height, bool inside)
{
    SetRegion(left, top, width, height, inside);
    DeactivatedInstanceCache_Get(ActivationFilter);
}

void DeactivateRegion(CInstance* self, float left, float top, float width, float height, bool inside, bool notMe)
{
    SetRegion(left, top, width, height, inside);
    ActiveInstanceCache_Get(DeactivationFilter);
    if (notMe && IsInstanceObject(self) && Deactivated(self) && !Destroyed(self)) Instance_QueueActivation(self, false);
}
