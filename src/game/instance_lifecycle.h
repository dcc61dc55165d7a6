// Creating, changing, destroying, activating and deactivating instances of the
// current room as the instance built-ins ask, and the two cached vectors of
// live and deactivated instances those built-ins walk.
//
// Activation changes are not applied at once: the instance's flag changes and
// it is queued on ActivationQueue; the frame step re-links it between the
// room's lists after the pass. Destroyed instances leave the room once a frame.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "core/object_base.h"
#include "game/instance.h"
#include "game/instance_access.h"

// Calls each(instance) for every instance of the target, in the instance
// iterator's order (self, other, all, an id, or an object with its
// descendants), that is neither destroyed nor deactivated when visited; each
// returns false to stop the walk.
template <class Each>
void ForEachLiveInstance(int32_t target, CInstance* self, CInstance* other, Each each)
{
    InstanceIterator it;
    InstanceIterator_Init(&it, target, self, other, 0);
    for (QvObjectBase* o = InstanceIterator_Current(&it); o;
         InstanceIterator_Advance(&it), o = InstanceIterator_Current(&it)) {
        if (o->kindTag != OBJECT_KIND_INSTANCE) continue;
        auto* i = static_cast<CInstance*>(o);
        if ((i->flags & (kInstDestroyed | kInstDeactivated)) != 0) continue;
        if (!each(i)) return;
    }
}

// ---- the scratch vector (InstanceQueue: items, count, capacity) --------------
// Plain append; the array starts at 32 and doubles.
void PtrVector_Push(InstanceQueue* vector, CInstance* instance);
void PtrVector_Free(InstanceQueue* vector);

// ---- caches -------------------------------------------------------------------
// The current room's live instances (and, while activations are pending, the
// live ones still on the deactivated list). With a filter the filter gets each
// live instance instead and the cache is left empty.
const InstanceQueue& ActiveInstanceCache_Get(void (*filter)(CInstance*) = nullptr);
// The deactivated, not destroyed instances (while activations are pending,
// those still on the active list first). A filter gets each one as it is stored.
const InstanceQueue& DeactivatedInstanceCache_Get(void (*filter)(CInstance*) = nullptr);
// Marks both caches stale (creation, activation changes, room end).
void InstanceCaches_MarkStale();
void InstanceCaches_Free();

// ---- creation -----------------------------------------------------------------
// The new instance after its pre-create and create events, or null (no room,
// an unknown object, a missing layer). `owner` is the sequence instance that
// owns it, or null.
CInstance* InstanceCreateDepth(int32_t object, float x, float y, int32_t depth, QvObjectBase* owner);
CInstance* InstanceCreateLayer(int32_t object, float x, float y, int32_t layerId, QvObjectBase* owner);
CInstance* InstanceCreateLayerByName(int32_t object, float x, float y, const char* layerName,
                                     QvObjectBase* owner);
// A copy of self with the next id; -1 without a room (or a self that is not an
// instance, after the error).
int32_t InstanceCopy(CInstance* self, bool perform);

// ---- change and destruction ---------------------------------------------------
void InstanceChange(CInstance* instance, int32_t object, bool perform);
void PositionChange(float x, float y, int32_t object, bool perform);
void InstanceDestroy(CInstance* instance);
void DestroyInstancesOf(CInstance* self, CInstance* other, int32_t target, bool perform);
void PositionDestroy(float x, float y);

// ---- activation ----------------------------------------------------------------
// Queued and (de)activated.
void Instance_QueueActivation(CInstance* instance, bool deactivate);
void ActivateInstancesOf(CInstance* self, CInstance* other, int32_t target);
void DeactivateInstancesOf(CInstance* self, CInstance* other, int32_t target);
void ActivateAll();
void DeactivateAll(CInstance* self, bool notMe);
// Region left, top, width, height; inside: instances meeting it, else those
// wholly outside it.
void ActivateRegion(float left, float top, float width, float height, bool inside);
void DeactivateRegion(CInstance* self, float left, float top, float width, float height, bool inside, bool notMe);

inline constexpr const char* kNotAnInstanceText = "not an instance";
