/*
 * Creates, copies, changes and destroys instances of the current room and runs the events that go
 * with each step. The three create functions check room, object and layer, let the room build the
 * instance and hand it to Created, which links the owner and runs the events. Destruction runs its
 * events at once but then only flags the instance, counts it and marks a list dirty, so it is
 * still linked in the room when the call returns. The two position functions share AtPoint.
 */
#include "game/instance_lifecycle.h"

#include <vector>

#include "core/console.h"
#include "core/gc_generations.h"
#include "core/instance_cast.h"
#include "core/object_base.h"
#include "game/event_dispatch.h"
#include "game/event_types.h"
#include "game/game_loop_state.h"
#include "game/instance.h"
#include "game/instance_collision.h"
#include "game/object_definitions.h"
#include "game/run_state.h"
#include "room/layers.h"
#include "room/room.h"
#include "room/room_table.h"
#include "vm/runtime_error.h"

namespace {

constexpr int32_t kEventDestroy = 1;
constexpr int32_t kEventCleanUp = 12;

// The index is appended to the message, so object 42 ends the text with "object: 42". On false the
// caller gives up, should the raise return.
bool ObjectExists(int32_t object, const char* message)
{
    if (Object_Exists(object)) return true;
    RaiseRuntimeError("%s%d", message, object);
    return false;
}

constexpr const char* kCreateMissingObject = "Creating instance for non-existing object: ";
constexpr const char* kChangeMissingObject = "Asking to change into non-existing object: ";

// The owner link, then pre-create and create.
CInstance* Created(CInstance* i, QvObjectBase* owner)
{
    if (!i) return nullptr;
    InstanceCaches_MarkStale();
    if (owner) {
        i->flags |= kInstMadeForSequence | kInstInSequence;
        i->sequenceInstance = owner;
        GC_RecordReference(i, owner);
    }
    // The stale mark and the owner link come first, so both events already run with them in place.
    // kInstCreated is set last, so code running inside either event still finds it unset on a new
    // instance.
    PerformEventSafe(i, i, kEventPreCreate, 0);
    PerformEventSafe(i, i, kEventCreate, 0);
    i->flags |= kInstCreated;
    return i;
}

// Steps of a change once the object is known to exist.
void Change(CInstance* i, int32_t object, bool perform)
{
    if (!IsInstanceObject(i)) {
        RaiseRuntimeError("%s", kNotAnInstanceText);
        return;
    }
    // A change to the object the instance already has runs no events, even with perform.
    if (i->i_objindex == object) return;
    if (!perform) {
        i->Instance_ChangeObject(object);
        return;
    }
    // Destroy and clean-up run while the instance still has its old object, pre-create and create
    // once it has the new one. An instance inside InstanceDestroy skips the first pair, because
    // InstanceDestroy runs those events itself.
    if ((i->flags & kInstBeingDestroyed) == 0) {
        PerformEventSafe(i, i, kEventDestroy, 0);
        PerformEventSafe(i, i, kEventCleanUp, 0);
    }
    i->Instance_ChangeObject(object);
    PerformEventSafe(i, i, kEventPreCreate, 0);
    PerformEventSafe(i, i, kEventCreate, 0);
}

// Destroyed: leaves the room after the pass; the cache of its list is stale.
void MarkDestroyed(CInstance* i)
{
    i->flags |= kInstDestroyed;
    ++PendingDeletionCount;
    // Slot 1 stands for the deactivated list and slot 0 for the active one.
    LiveInstanceListsDirty[(i->flags & kInstDeactivated) ? 1 : 0] = 1;
}

// Each live instance of the active list containing the point (precise), the
// next one taken first.
template <class Each>
void AtPoint(float x, float y, Each each)
{
    CRoom* room = g_RunState.currentRoom;
    if (!room) return;
    for (CInstance* i = Room_FirstActive(room); i;) {
        CInstance* next = i->roomNext;
        if (Instance_IsLive(i) && Instance_CollisionPoint(i, x, y, true)) each(i);
        i = next;
    }
    // The reactivations no list holds yet, from a copy: the events may change the queue.
    std::vector<CInstance*> queued;
    ForEachUnlistedReactivation(-3, [&queued](CInstance* i) { return queued.push_back(i), true; });
    // Liveness is tested here and not while copying, since the events of one entry may destroy or
    // deactivate a later one.
    for (CInstance* i : queued)
        if (Instance_IsLive(i) && Instance_CollisionPoint(i, x, y, true)) each(i);
}

}  // namespace

CInstance* InstanceCreateDepth(int32_t object, float x, float y, int32_t depth, QvObjectBase* owner)
{
    CRoom* room = g_RunState.currentRoom;
    if (!room) return nullptr;
    if (!ObjectExists(object, kCreateMissingObject)) return nullptr;
    return Created(room->CreateInstanceAtDepth(x, y, depth, object), owner);
}

CInstance* InstanceCreateLayer(int32_t object, float x, float y, int32_t layerId, QvObjectBase* owner)
{
    CRoom* room = g_RunState.currentRoom;
    if (!room) return nullptr;
    if (!ObjectExists(object, kCreateMissingObject)) return nullptr;
    RoomLayer* layer = FindLayerById(room, layerId);
    if (!layer) {
        // A missing layer id only prints to the console, whereas a missing layer name raises a
        // runtime error.
        DebugConsole->Output("Specified layer does not exist\n");
        return nullptr;
    }
    return Created(room->CreateInstanceOnLayer(x, y, layer, object), owner);
}

CInstance* InstanceCreateLayerByName(int32_t object, float x, float y, const char* layerName, QvObjectBase* owner)
{
    CRoom* room = g_RunState.currentRoom;
    if (!room) return nullptr;
    if (!ObjectExists(object, kCreateMissingObject)) return nullptr;
    RoomLayer* layer = FindLayerByName(room, layerName);
    if (!layer) {
        RaiseRuntimeError("instance_create_layer :: specified layer \"%s\" does not exist", layerName);
        return nullptr;
    }
    return Created(room->CreateInstanceOnLayer(x, y, layer, object), owner);
}

int32_t InstanceCopy(CInstance* self, bool perform)
{
    CRoom* room = g_RunState.currentRoom;
    if (!room) return -1;
    if (!IsInstanceObject(self)) {
        RaiseRuntimeError("%s", kNotAnInstanceText);
        return -1;
    }
    const int32_t id = Room_NextInstanceId();
    auto* copy = new CInstance(self->i_x, self->i_y, id, self->i_objindex, true);
    copy->Instance_CopyFrom(self, true);
    // Written again after Instance_CopyFrom, so that the copy is sure to keep its own id and not
    // self's.
    copy->i_id = id;
    // Cleared before AddInstance, as the copy is on no layer yet whatever flags came over from
    // self.
    copy->flags &= ~kInstOnLayer;
    room->AddInstance(copy);
    InstanceCaches_MarkStale();
    if (perform) {
        PerformEventSafe(copy, copy, kEventPreCreate, 0);
        PerformEventSafe(copy, copy, kEventCreate, 0);
        copy->flags |= kInstCreated;
    }
    return id;
}

void InstanceChange(CInstance* instance, int32_t object, bool perform)
{
    if (!ObjectExists(object, kChangeMissingObject)) return;
    Change(instance, object, perform);
}

void PositionChange(float x, float y, int32_t object, bool perform)
{
    // Checked once before the walk, so an unknown object gives a single error, even with no
    // instance at the point.
    if (!ObjectExists(object, kChangeMissingObject)) return;
    AtPoint(x, y, [&](CInstance* i) { Change(i, object, perform); });
}

void InstanceDestroy(CInstance* instance)
{
    if (!IsInstanceObject(instance)) {
        RaiseRuntimeError("%s", kNotAnInstanceText);
        return;
    }
    if (instance->flags & kInstBeingDestroyed) return;
    // Set before the events, so a destroy event that destroys its own instance again returns at
    // the test above instead of recursing. kInstDestroyed comes only after both events, so until
    // then walks over live instances still visit it.
    instance->flags |= kInstBeingDestroyed;
    PerformEventSafe(instance, instance, kEventDestroy, 0);
    PerformEventSafe(instance, instance, kEventCleanUp, 0);
    MarkDestroyed(instance);
}

void DestroyInstancesOf(CInstance* self, CInstance* other, int32_t target, bool perform)
{
    ForEachLiveInstance(target, self, other, [perform](CInstance* i) {
        if (perform) {
            InstanceDestroy(i);
            return true;
        }
        // Without perform only the destroy event is left out; clean-up still runs.
        PerformEventSafe(i, i, kEventCleanUp, 0);
        MarkDestroyed(i);
        return true;
    });
}

void PositionDestroy(float x, float y)
{
    AtPoint(x, y, [](CInstance* i) { InstanceDestroy(i); });
}
