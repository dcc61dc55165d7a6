// The running room's instance lists (see room_instances.h for the invariants).
//
// Every path that lets go of an instance does the same four things in the
// same order: off its layer, out of the id hash, out of the list that holds
// it, then deleted or left to the collector. The list is chosen by flag
// 0x80000, which is exact, rather than by the deactivated flag, which a
// script may already have set on an instance still in the active list.
#include "room/room_instances.h"

#include "core/object_container.h"
#include "game/event_dispatch.h"
#include "game/game_loop_state.h"
#include "game/header_flags.h"
#include "game/instance.h"
#include "game/instance_access.h"
#include "game/instance_pass_notes.h"
#include "game/instance_tree.h"
#include "game/object_definitions.h"
#include "room/instance_id_hash.h"
#include "room/layer_operations.h"
#include "room/layers.h"
#include "room/room.h"
#include "room/room_table.h"
#include "vm/code.h"

namespace {

constexpr int32_t kCleanUpEventType = 12;
// More pending deletions than this rebuild the instance tree once instead of
// updating it per removal.
constexpr int32_t kTreeRebuildThreshold = 250;
constexpr uint32_t kInstTreeFlags = kObjectFlagCollides | kObjectFlagKeptInTree;

using InstanceList = RoomList<CInstance>;

// False, changing nothing, when the instance is not linked in the list.
bool Unlink(InstanceList& list, CInstance* instance)
{
    if (!instance->roomPrev && list.head != instance) return false;
    if (instance->roomPrev) instance->roomPrev->roomNext = instance->roomNext;
    else list.head = instance->roomNext;
    if (instance->roomNext) instance->roomNext->roomPrev = instance->roomPrev;
    else list.tail = instance->roomPrev;
    instance->roomNext = instance->roomPrev = nullptr;
    --list.count;
    return true;
}

void AppendDeactivated(InstanceList& list, CInstance* instance)
{
    instance->roomNext = nullptr;
    instance->roomPrev = list.tail;
    if (list.tail) list.tail->roomNext = instance;
    else list.head = instance;
    list.tail = instance;
    ++list.count;
    instance->flags |= kInstInDeactivatedList;
}

// Out of whichever of the room's lists holds the instance.
void TakeOut(CRoom* room, CInstance* instance)
{
    if (instance->flags & kInstInDeactivatedList) {
        if (Unlink(room->deactivated, instance)) instance->flags &= ~kInstInDeactivatedList;
    } else {
        Unlink(room->active, instance);
    }
}

// Lets go of an instance: layer, id hash, list; deleted unless the collector keeps it.
void Release(CRoom* room, CInstance* instance, bool dropFromContainer)
{
    RemoveInstanceFromLayer(room, instance);
    InstanceIdHash_Remove(instance);
    TakeOut(room, instance);
    if (RoomInstances_CollectorEnabled()) {
        instance->Detach();
        if (dropFromContainer) ObjectContainer_Remove(instance);
    } else {
        delete instance;
    }
}

// Empties a whole list head to tail; the active list also leaves the game
// loop's queues.
void ReleaseAll(CRoom* room, InstanceList& list, bool forgetQueued)
{
    const bool collector = RoomInstances_CollectorEnabled();
    for (CInstance* i = list.head; i;) {
        CInstance* next = i->roomNext;
        RemoveInstanceFromLayer(room, i);
        InstanceIdHash_Remove(i);
        if (forgetQueued) {
            InstanceQueue_Remove(&DestroyedInstanceQueue, i);
            InstanceQueue_Remove(&ObjectChangeQueue, i);
            InstanceQueue_Remove(&ActivationQueue, i);
        }
        i->roomNext = i->roomPrev = nullptr;
        i->flags &= ~kInstInDeactivatedList;
        if (collector) {
            i->Detach();
            ObjectContainer_Remove(i);
        } else {
            delete i;
        }
        i = next;
    }
    list.head = list.tail = nullptr;
    list.count = 0;
}

// An object whose ancestor collides or is kept in the instance tree is kept
// there too, so that collision checks against the ancestor find its instances.
void InheritRoomTreeFlag(CObjectDef* object)
{
    if (!object || (object->flags & kInstTreeFlags)) return;
    // Parent chains are acyclic in a valid game; the bound guards a damaged one.
    int32_t steps = 0;
    for (const CObjectDef* a = object->parent; a && steps < 100000; a = a->parent, ++steps) {
        if (a->flags & kInstTreeFlags) {
            object->flags |= kObjectFlagKeptInTree;
            return;
        }
    }
}

// Instance creation from the container step on.
void Enter(CRoom* room, CInstance* instance, RoomLayer* layer, bool givenLayer)
{
    if (RoomInstances_CollectorEnabled()) ObjectContainer_Add(instance);
    room->InsertActiveInstance(instance);
    InstanceIdHash_Add(instance);
    if (givenLayer) AddInstanceToLayer(room, layer, instance);
    else AttachInstanceToLayer(room, instance);
    InheritRoomTreeFlag(instance->object);
    InstanceTree_Add(instance);
}

CInstance* NewInstance(float x, float y, int32_t objectIndex)
{
    return new CInstance(x, y, Room_NextInstanceId(), objectIndex, true);
}

bool IsCarriedOver(int32_t id)
{
    for (int32_t k = 0; k < CarriedOverInstances.count; ++k) {
        const CInstance* i = CarriedOverInstances.items[k];
        if (i && i->i_id == id) return true;
    }
    return false;
}

}  // namespace

bool RoomInstances_CollectorEnabled() { return RootObjectContainer != nullptr; }

void RoomInstances_AppendDeactivated(CRoom* room, CInstance* instance) { AppendDeactivated(room->deactivated, instance); }

void RoomInstances_Install()
{
    InstanceAccessServices& s = g_InstanceAccessServices;
    s.roomFirstActive = [](CRoom* room) { return room->active.head; };
    s.nextActive = [](const CInstance* instance) { return instance->roomNext; };
    s.roomFirstDeactivated = [](CRoom* room) { return room->deactivated.head; };
    s.roomPersistent = [](const CRoom* room) { return room->persistent; };
}

// ---- creation ---------------------------------------------------------------------------

CInstance* CRoom::CreateInstance(float x, float y, int32_t objectIndex)
{
    CInstance* instance = NewInstance(x, y, objectIndex);
    instance->Instance_CreatePhysicsFixture(this);
    Enter(this, instance, nullptr, false);
    return instance;
}

CInstance* CRoom::CreateInstanceAtDepth(float x, float y, int32_t depth, int32_t objectIndex)
{
    CInstance* instance = NewInstance(x, y, objectIndex);
    instance->depth = static_cast<float>(depth);
    instance->Instance_CreatePhysicsFixture(this);
    Enter(this, instance, nullptr, false);
    return instance;
}

CInstance* CRoom::CreateInstanceOnLayer(float x, float y, RoomLayer* layer, int32_t objectIndex)
{
    if (!layer) return nullptr;
    CInstance* instance = NewInstance(x, y, objectIndex);
    instance->depth = static_cast<float>(layer->depth);
    instance->Instance_CreatePhysicsFixture(this);
    Enter(this, instance, layer, true);
    return instance;
}

void CRoom::AddInstance(CInstance* instance)
{
    if (instance) Enter(this, instance, nullptr, false);
}

// Walks from the tail: after the last instance whose sort depth is not greater,
// so equal depths keep their insertion order.
void CRoom::InsertActiveInstance(CInstance* instance)
{
    InstancePassNotes_All();
    ++active.count;
    CInstance* after = active.tail;
    while (after && after->sortedDepth > instance->depth) after = after->roomPrev;
    if (after) {
        instance->roomPrev = after;
        instance->roomNext = after->roomNext;
        if (after->roomNext) after->roomNext->roomPrev = instance;
        else active.tail = instance;
        after->roomNext = instance;
    } else {
        instance->roomPrev = nullptr;
        instance->roomNext = active.head;
        if (active.head) active.head->roomPrev = instance;
        else active.tail = instance;
        active.head = instance;
    }
    instance->sortedDepth = instance->depth;
}

// ---- removal ----------------------------------------------------------------------------

bool CRoom::UnlinkActiveInstance(CInstance* instance)
{
    return !(instance->flags & kInstInDeactivatedList) && Unlink(active, instance);
}

void CRoom::UnlinkInstance(CInstance* instance)
{
    if (!instance) return;
    const bool collector = RoomInstances_CollectorEnabled();
    for (InstanceList* list : {&deactivated, &active}) {
        for (CInstance* i = list->head; i; i = i->roomNext) {
            if (i != instance) continue;
            if (collector) ObjectContainer_Remove(instance);
            Unlink(*list, instance);
            instance->flags &= ~kInstInDeactivatedList;
            return;
        }
    }
}

void CRoom::RemoveInstance(CInstance* instance, bool alsoDropFromContainer)
{
    if (instance) Release(this, instance, alsoDropFromContainer);
}

// Never deletes, whether or not the collector runs: the instance travels on.
void CRoom::RemoveInstanceKeepObject(CInstance* instance)
{
    if (!instance) return;
    CObjectDef* object = instance->object;
    RemoveInstanceFromLayer(this, instance);
    InstanceIdHash_Remove(instance);
    TakeOut(this, instance);
    instance->Detach();
    instance->object = object;
}

void CRoom::DeleteActiveInstances() { ReleaseAll(this, active, true); }
void CRoom::DeleteDeactivatedInstances() { ReleaseAll(this, deactivated, false); }

void CRoom::RemoveDestroyedInstances()
{
    const bool dropTree = PendingDeletionCount > kTreeRebuildThreshold;
    if (dropTree) InstanceTree_Delete();
    for (InstanceList* list : {&active, &deactivated}) {
        if (PendingDeletionCount <= 0) break;
        for (CInstance* i = list->head; i;) {
            CInstance* next = i->roomNext;
            if (i->flags & kInstDestroyed) {
                InstanceQueue_Remove(&DestroyedInstanceQueue, i);
                Release(this, i, true);
                --PendingDeletionCount;
            }
            i = next;
        }
    }
    if (dropTree) InstanceTree_Rebuild(0);
    PendingDeletionCount = 0;
}

// ---- activation -------------------------------------------------------------------------

void CRoom::ApplyActivationChanges()
{
    for (CInstance* i = deactivated.head; i;) {
        CInstance* next = i->roomNext;
        if (!(i->flags & kInstDeactivated)) {
            Unlink(deactivated, i);
            InsertActiveInstance(i);
            i->flags &= ~kInstInDeactivatedList;
            if (CObjectDef* listed = i->ListedObject()) Object_AddInstance(listed, i);
            LayerElement_PlaceInstance(this, i);
        }
        i = next;
    }
    for (CInstance* i = active.head; i;) {
        CInstance* next = i->roomNext;
        if (i->flags & kInstDeactivated) {
            Unlink(active, i);
            AppendDeactivated(deactivated, i);
            if (CObjectDef* listed = i->ListedObject()) Object_RemoveInstance(listed, i);
            LayerElement_PlaceInstance(this, i);
        }
        i = next;
    }
}

// ---- clean-up ---------------------------------------------------------------------------

// At game end: the persistent instances (the others had theirs when their room was cleared).
void CRoom::CleanUpInstances()
{
    for (CInstance* i = active.head; i;) {
        CInstance* next = i->roomNext;
        if (i->flags & kInstPersistent) PerformEventSafe(i, i, kCleanUpEventType, 0);
        i = next;
    }
}

void CRoom::ClearInstances()
{
    if (GameVersion2Flag) {
        constexpr uint32_t kSkip = kInstDestroyed | kInstDeactivated | kInstPersistent;
        for (CInstance* i = active.head; i;) {
            CInstance* next = i->roomNext;
            if ((i->flags & kSkip) == 0) PerformEventSafe(i, i, kCleanUpEventType, 0);
            i = next;
        }
    }
    for (int32_t k = 0; k < CarriedOverInstances.count; ++k)
        if (CInstance* i = CarriedOverInstances.items[k]) RemoveInstanceKeepObject(i);
}

void CRoom::ScrollBackgrounds()
{
    for (RoomBackground& b : backgrounds) {
        b.x += b.speedHorizontal;
        b.y += b.speedVertical;
    }
}

// ---- entering a room --------------------------------------------------------------------

void CRoom::CreateDefinitionInstances(const CRoom& source)
{
    const bool collector = RoomInstances_CollectorEnabled();
    const RoomRecordList& definitions = *source.instanceDefinitions;
    startInstanceIds.clear();
    startInstanceIds.reserve(definitions.items.size());
    for (const uint8_t* at : definitions.items) {
        const auto r = ReadRoomRecord<RoomInstanceRecord>(at);
        if (r.objectIndex < 0 || IsCarriedOver(r.id)) continue;
        auto* i = new CInstance(static_cast<float>(r.x), static_cast<float>(r.y), r.id, r.objectIndex, true);
        i->creationCode = GetCodeEntry(r.creationCode);
        i->preCreateCode = GetCodeEntry(r.preCreateCode);
        i->Instance_SetImageXScale(r.xScale);
        i->Instance_SetImageYScale(r.yScale);
        i->i_imagespeed = r.imageSpeed;
        i->i_imageindex = static_cast<float>(r.imageIndex);
        i->i_imageblend = r.colour & 0xFFFFFFu;
        i->i_imagealpha = static_cast<float>(r.colour >> 24) / 255.0f;
        i->RecomputePlainDrawing();
        i->Instance_SetImageAngle(r.angle);
        CurrentEventObject = r.objectIndex;
        i->Instance_CreatePhysicsFixture(this);
        const InstanceElement* element = FindInstanceElement(this, r.id);
        const RoomLayer* elementLayer = element ? element->layer : nullptr;
        AddInstanceToLayer(this, elementLayer ? FindLayerById(this, elementLayer->id) : nullptr, i);
        if (collector) ObjectContainer_Add(i);
        InsertActiveInstance(i);
        InstanceIdHash_Add(i);
        InstanceTree_Add(i);
        startInstanceIds.push_back(r.id);
    }
}

void CRoom::CopyLiveInstances(const CRoom& source)
{
    RoomInstances_Install();
    const bool collector = RoomInstances_CollectorEnabled();
    const int32_t internalObject = Object_HiddenIndex();
    for (const CInstance* s = source.active.head; s; s = s->roomNext) {
        auto* i = new CInstance(0.0f, 0.0f, 0, internalObject, false);
        i->Instance_CopyFrom(s, true);
        if (collector) ObjectContainer_Add(i);
        InsertActiveInstance(i);
        InstanceIdHash_Add(i);
    }
    for (const CInstance* s = source.deactivated.head; s; s = s->roomNext) {
        auto* i = new CInstance(0.0f, 0.0f, 0, internalObject, false);
        i->Instance_CopyFrom(s, false);
        if (collector) ObjectContainer_Add(i);
        AppendDeactivated(deactivated, i);
        InstanceIdHash_Add(i);
    }
}
