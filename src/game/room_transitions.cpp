// Room transitions (see room_transitions.h for the model and invariants).
//
// The event passes of a room change run with the pending room change held
// aside: a request made by an earlier pass (room_goto in a create event)
// must not silence the passes still owed to the room being entered or left.
// A request made during a pass replaces the held one; otherwise the held one
// is put back, so the frame loop still carries it out.
#include "game/room_transitions.h"

#include <optional>
#include <string>
#include <vector>

#include "core/object_container.h"
#include "core/trace_log.h"
#include "debug/debug_event_log.h"
#include "game/data_file.h"
#include "game/event_dispatch.h"
#include "game/event_types.h"
#include "game/frame_step.h"
#include "game/game_loop_state.h"
#include "game/global_object.h"
#include "game/header_flags.h"
#include "game/instance.h"
#include "game/instance_access.h"
#include "game/instance_lifecycle.h"
#include "game/instance_tree.h"
#include "game/object_definitions.h"
#include "game/run_state.h"
#include "gfx/camera.h"
#include "input/io_state.h"
#include "input/virtual_keys.h"
#include "physics/particle_effects.h"
#include "physics/particle_layers.h"
#include "physics/physics_world.h"
#include "room/instance_id_hash.h"
#include "room/layer_operations.h"
#include "room/room.h"
#include "room/room_instances.h"
#include "room/room_draw.h"
#include "room/room_table.h"
#include "vm/code.h"
#include "vm/runtime_error.h"
#include "vm/unhandled_exception.h"

namespace {

constexpr int32_t kTravellingCapacity = 10;
// Persistent and neither destroyed nor deactivated.
constexpr uint32_t kTravelMask = kInstPersistent | kInstDeactivated | kInstDestroyed;

std::vector<CRoom*> g_keptRooms;
// Parallel to CarriedOverInstances: the name of each traveller's layer.
std::vector<std::optional<std::string>> g_travellingLayerNames;

CRoom* CurrentRoom() { return g_RunState.currentRoom; }

void Settle()
{
    ProcessPendingChanges();
    if (CRoom* room = CurrentRoom()) room->RemoveDestroyedInstances();
}

// The event on every live instance, with any pending room change held aside.
void RunOnAll(int32_t type, int32_t subtype)
{
    const int32_t held = RoomChangeRequest;
    RoomChangeRequest = -1;
    try {
        PerformEventAll(type, subtype);
    } catch (const QvZSLException& e) {
        HandleUnhandledException(e);
    }
    if (RoomChangeRequest == -1) RoomChangeRequest = held;
}

// Creation codes report their errors like events do.
void RunCode(CInstance* self, CInstance* other, CCode* code)
{
    if (!code) return;
    RValue result{};
    result.kind = VALUE_UNDEFINED;
    try {
        ExecuteCodeReportingErrors(self, other, code, &result, true);
    } catch (const QvZSLException& e) {
        ReleaseValue(&result);
        HandleUnhandledException(e);
    }
    ReleaseValue(&result);
}

void EnsureSlot(int32_t index)
{
    if (index >= 0 && static_cast<size_t>(index) >= g_keptRooms.size())
        g_keptRooms.resize(static_cast<size_t>(index) + 1, nullptr);
}

// An object whose ancestor collides or is kept in the instance tree is kept
// there too (a traveller's object may not have been marked in this run yet).
void InheritTreeFlag(CObjectDef* object)
{
    constexpr uint32_t kTreeFlags = kObjectFlagCollides | kObjectFlagKeptInTree;
    if (!object || (object->flags & kTreeFlags)) return;
    int32_t steps = 0;  // bounds a damaged (cyclic) parent chain
    for (const CObjectDef* a = object->parent; a && steps < 100000; a = a->parent, ++steps) {
        if (a->flags & kTreeFlags) {
            object->flags |= kObjectFlagKeptInTree;
            return;
        }
    }
}

// A kept room taken up again: its instances rejoin the object lists, the id
// map and the instance tree.
void TakeUpKeptRoom(CRoom* room)
{
    for (CInstance* i = room->active.head; i; i = i->roomNext) {
        if (i->object) Object_AddInstance(i->object, i);
        i->Instance_CreatePhysicsFixture(room);
        InstanceIdHash_Add(i);
        i->flags &= ~kInstInTree;
        InstanceTree_Add(i);
    }
    for (CInstance* i = room->deactivated.head; i; i = i->roomNext) {
        i->Instance_CreatePhysicsFixture(room);
        i->flags &= ~kInstInTree;
    }
    InstanceTree_Rebuild(0);
}

// The traveller's layer in the room being entered: the layer of its name, or
// a new one of that name at its depth; none without a name.
RoomLayer* TravellerLayer(CRoom* room, CInstance* traveller, const std::optional<std::string>& name)
{
    if (!name) return nullptr;
    if (RoomLayer* layer = FindLayerByName(room, name->c_str())) return layer;
    return CreateNamedLayer(room, static_cast<int32_t>(traveller->depth), name->c_str());
}

// A traveller that the entered room already holds a copy of (it kept one when
// it was left): the copy takes over the traveller's state and the traveller
// itself is let go, so the id stays unique.
void MergeIntoCopy(CRoom* room, CInstance* copy, CInstance* traveller, RoomLayer* layer)
{
    if (GameVersion2Flag) {
        copy->depth = traveller->depth;
        RemoveInstanceFromLayer(room, copy);
    }
    copy->Instance_CopyFrom(traveller, true);
    copy->Instance_CreatePhysicsFixture(room);
    copy->flags |= kInstBroughtIn;
    AddInstanceToLayer(room, layer, copy);
    if (RoomInstances_CollectorEnabled()) {
        traveller->Detach();
        ObjectContainer_Remove(traveller);
    } else {
        delete traveller;
    }
}

void BringIn(CRoom* room, CInstance* traveller, RoomLayer* layer)
{
    if (traveller->object) Object_AddInstance(traveller->object, traveller);
    traveller->flags |= kInstBoxDirty;
    InstanceTree_Add(traveller);
    if (const InstanceElement* element = FindInstanceElement(room, traveller->i_id))
        RemoveElementById(room, element->id, false, false);
    traveller->Instance_CreatePhysicsFixture(room);
    room->InsertActiveInstance(traveller);
    InstanceIdHash_Add(traveller);
    AddInstanceToLayer(room, layer, traveller);
    traveller->flags |= kInstBroughtIn;
    InheritTreeFlag(traveller->object);
}

void BringInTravellers(CRoom* room)
{
    for (int32_t k = 0; k < CarriedOverInstances.count; ++k) {
        CInstance* traveller = CarriedOverInstances.items[k];
        if (!traveller) continue;
        const size_t at = static_cast<size_t>(k);
        const std::optional<std::string> noName;
        RoomLayer* layer =
            TravellerLayer(room, traveller, at < g_travellingLayerNames.size() ? g_travellingLayerNames[at] : noName);
        CInstance* copy = FindInstanceById(traveller->i_id);
        if (copy && copy != traveller) MergeIntoCopy(room, copy, traveller, layer);
        else BringIn(room, traveller, layer);
    }
    TravellingInstances_Clear();
}

void RunCreationList(CRoom* room)
{
    // The list may not change under the walk: events only queue changes.
    const std::vector<int32_t> ids = std::move(room->startInstanceIds);
    room->startInstanceIds.clear();
    for (int32_t id : ids) {
        CInstance* i = FindInstanceById(id);
        if (!i) continue;
        if (i->flags & kInstBroughtIn) {
            i->flags &= ~kInstBroughtIn;
            continue;
        }
        if (i->flags & kInstDestroyed) continue;
        PerformEventSafe(i, i, kEventPreCreate, 0);
        RunCode(i, i, i->preCreateCode);
        PerformEventSafe(i, i, kEventCreate, 0);
        RunCode(i, i, i->creationCode);
        i->flags |= kInstCreated;
    }
}

void RunRoomCreationCode(CRoom* room)
{
    const int32_t savedObject = CurrentEventObject, savedType = CurrentEventType;
    const int32_t savedSubtype = CurrentEventSubtype;
    CurrentEventObject = -1;
    CurrentEventType = -2;
    CurrentEventSubtype = -1;
    if (InfoFlag15 && GlobalObject) {
        auto* global = reinterpret_cast<CInstance*>(GlobalObject);
        RunCode(global, global, room->creationCode);
    } else {
        // An instance of no object, in no room: self for the code only.
        auto* holder = new CInstance(0.0f, 0.0f, 0, -1, false);
        RunCode(holder, holder, room->creationCode);
        if (!RoomInstances_CollectorEnabled()) delete holder;
    }
    CurrentEventObject = savedObject;
    CurrentEventType = savedType;
    CurrentEventSubtype = savedSubtype;
}

// The persistent instances of the room being left, each with its layer's
// name (none for an automatic layer: the next room makes its own).
void CollectTravellers(CRoom* room)
{
    TravellingInstances_Clear();
    g_travellingLayerNames.reserve(kTravellingCapacity);
    for (CInstance* i = room->active.head; i; i = i->roomNext) {
        Instance_DestroyPhysicsBody(i);
        if ((i->flags & kTravelMask) != kInstPersistent) continue;
        std::optional<std::string> name;
        if (i->flags & kInstOnLayer) {
            const RoomLayer* layer = FindLayerById(room, i->layerId);
            if (layer && !layer->automatic && layer->name) name = layer->name;
        }
        InstanceQueue_AppendUnique(&CarriedOverInstances, i);
        g_travellingLayerNames.push_back(std::move(name));
    }
}

// Left behind in the kept room: the room's own instances, out of the object
// lists, the layers and the id map.
void PutRoomAway(CRoom* room)
{
    constexpr uint32_t kStays = kInstDestroyed | kInstDeactivated | kInstPersistent;
    for (CInstance* i = room->active.head; i; i = i->roomNext) {
        if (i->flags & kStays) continue;
        if (i->object) Object_RemoveInstance(i->object, i);
        const int32_t layerId = i->layerId;
        RemoveInstanceFromLayer(room, i);
        i->layerId = layerId;
        InstanceIdHash_Remove(i);
    }
    ReleaseLayerElements(room);
    InstanceTree_Reset();
}

}  // namespace

void RoomSwitch_Announce(int32_t from, int32_t to)
{
    if (GameVersion2Flag && !g_GameData.debuggerDisabled)
        Debug_LogEvent(2, "Room switch from %s to %s", Room_GetName(from), Room_GetName(to));
    g_TraceLog.WriteEvent("SwitchRoom to %s", Room_GetName(to));
}

void SwitchRoom(int32_t index)
{
    RoomSwitch_Announce(g_RunState.currentRoomIndex, index);
    EndRoom(false);
    StartRoom(index, false);
}

void StartRoom(int32_t index, bool first)
{
    RoomChangeRequest = -1;
    if (first) IO_Clear();
    Effects_Clear();

    EnsureSlot(index);
    g_RunState.currentRoomIndex = index;
    CRoom* room = index >= 0 && static_cast<size_t>(index) < g_keptRooms.size() ? g_keptRooms[size_t(index)] : nullptr;
    const bool newlyBuilt = room == nullptr;
    if (room) {
        SetCurrentRoom(room);
        TakeUpKeptRoom(room);
    } else {
        const CRoom* definition = Room_Data(index);
        // RoomGoto refuses unknown rooms; an empty room order leaves none to enter.
        if (!definition) return;
        room = new CRoom();
        g_keptRooms[size_t(index)] = room;
        SetCurrentRoom(room);
        room->CopyFrom(definition, false, true);
    }
    RoomInstances_Install();

    if (!InstanceTree_Exists()) InstanceTree_Rebuild(0);
    if (GameVersion2Flag) CameraManager_StartRoom();
    AttachAllInstancesToLayers(room);
    Particles_RoomStart();
    Room_UpdateRenderSize();

    BringInTravellers(room);
    if (newlyBuilt) RunCreationList(room);
    Settle();

    if (first) {
        RunOnAll(kEventOther, kOtherGameStart);
        Settle();
    }
    if (newlyBuilt && room->creationCode) RunRoomCreationCode(room);
    RunOnAll(kEventOther, kOtherRoomStart);
    Settle();
}

void EndRoom(bool gameEnd)
{
    CRoom* room = CurrentRoom();
    if (!room) return;
    InstanceCaches_MarkStale();
    for (RoomView& view : room->views) CameraManager_SetKept(view.cameraId, room->persistent);
    if (GameVersion2Flag) CameraManager_EndRoom();
    Settle();

    const int32_t held = RoomChangeRequest;
    RoomChangeRequest = -1;
    RunOnAll(kEventOther, kOtherRoomEnd);
    Settle();
    if (gameEnd) {
        try {
            room->CleanUpInstances();
        } catch (const QvZSLException& e) {
            HandleUnhandledException(e);
        }
        RunOnAll(kEventOther, kOtherGameEnd);
        Settle();
    }
    RoomChangeRequest = held;

    Particles_RoomEnd();
    VirtualKey_ClearAll();
    ResortRoomInstances();

    CollectTravellers(room);
    if (room->persistent)
        for (int32_t k = 0; k < CarriedOverInstances.count; ++k) room->RemoveInstanceKeepObject(CarriedOverInstances.items[k]);
    Settle();

    if (room->persistent) {
        PutRoomAway(room);
    } else {
        ReleaseLayerElements(room);
        // Clear lets the travellers go on; the rest leave with the room.
        room->Clear();
        delete room;
        // By pointer, not by the current index: no slot may outlive its room.
        for (CRoom*& slot : g_keptRooms)
            if (slot == room) slot = nullptr;
    }
    // Nothing may reach the room that was left through the current room.
    SetCurrentRoom(nullptr);
    ActivationQueue_Clear();
}

void FreePersistentInstances()
{
    for (int32_t k = 0; k < CarriedOverInstances.count; ++k) {
        CInstance* i = CarriedOverInstances.items[k];
        if (!i) continue;
        if (RoomInstances_CollectorEnabled()) {
            if (i->i_id == -1) continue;
            i->Detach();
            ObjectContainer_Remove(i);
        } else {
            delete i;
        }
    }
    InstanceQueue_Free(&CarriedOverInstances);
    g_travellingLayerNames = {};
}

void KeptRooms_Reset(int32_t count)
{
    KeptRooms_Free();
    g_keptRooms.assign(count > 0 ? static_cast<size_t>(count) : 0, nullptr);
}

void KeptRooms_Free()
{
    CRoom* current = CurrentRoom();
    for (CRoom*& room : g_keptRooms) {
        if (!room) continue;
        if (room == current) SetCurrentRoom(nullptr);
        room->Clear();
        delete room;
        room = nullptr;
    }
    g_keptRooms.clear();
}

void KeptRooms_Discard()
{
    for (CRoom* room : g_keptRooms) {
        if (!room) continue;
        room->DeleteActiveInstances();
        room->DeleteDeactivatedInstances();
        // Their cameras are the camera table's, which goes its own way.
        if (GameVersion2Flag)
            for (RoomView& view : room->views) view.cameraId = -1;
        ReleaseLayerElements(room);
    }
    KeptRooms_Free();
}

CRoom* KeptRooms_Get(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= g_keptRooms.size()) return nullptr;
    return g_keptRooms[size_t(index)];
}

int32_t KeptRooms_Count() { return static_cast<int32_t>(g_keptRooms.size()); }

void KeptRooms_Set(int32_t index, CRoom* room)
{
    if (index >= 0 && static_cast<size_t>(index) < g_keptRooms.size() && !g_keptRooms[size_t(index)])
        g_keptRooms[size_t(index)] = room;
}

int32_t TravellingInstances_Count() { return CarriedOverInstances.count; }

void TravellingInstances_Clear()
{
    InstanceQueue_Free(&CarriedOverInstances);
    g_travellingLayerNames.clear();
}
