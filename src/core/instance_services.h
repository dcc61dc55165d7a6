// Small services on game instances and collector generations: unlinking an
// instance from the engine's lists, re-linking it after a queued change of its
// object, rebuilding its physics body at room start, the point-in-ellipse test
// and the widening of a generation's index range.
//
// The instance services are templates over the instance and room types so that
// they only depend on the fields they use:
//   instance: object, previousObject (object-definition pointers), flags,
//             physicsObject, depth, sortedDepth, roomNext, roomPrev
//   object definition: usesPhysics
//   room: activeHead, activeTail, physicsWorld (with DestroyBody(physicsObject))
// The list operations of the game layer (ForgetPendingInstance,
// InstanceTree_Remove, Object_RemoveInstance, Object_AddInstance,
// Instance_CreatePhysicsFixture) are called unqualified and found through the
// instance type.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/gc_generations.h"
#include "core/instance_flags.h"

constexpr uint32_t kInstanceFlagPendingObjectChange = 0x40000;

// Drops the instance from the pending lists, the instance tree and its object's
// instance lists; its object becomes null.
template <class Instance>
void Instance_Unlink(Instance* inst) {
    ForgetPendingInstance(inst);
    InstanceTree_Remove(inst);
    if (inst->object != nullptr) Object_RemoveInstance(inst->object, inst);
    inst->object = nullptr;
}

// Re-link after a queued change of object. `room` is the current room, null
// when no room is running. The room's active list stays in ascending sorted
// depth from head to tail; an instance of equal depth goes after those already
// there. The caller clears kInstanceFlagPendingObjectChange.
template <class Instance, class Room>
void Instance_ApplyDeactivation(Instance* inst, Room* room) {
    if (inst->previousObject != nullptr) {
        Object_RemoveInstance(inst->previousObject, inst);
        inst->previousObject = nullptr;
    }
    Object_AddInstance(inst->object, inst);
    if ((inst->flags & kInstanceFlagDeactivated) != 0 || room == nullptr) return;

    // Unlink (only when actually on the list: a lone head or a linked node).
    if (inst->roomPrev != nullptr) inst->roomPrev->roomNext = inst->roomNext;
    else if (room->activeHead == inst) room->activeHead = inst->roomNext;
    if (inst->roomNext != nullptr) inst->roomNext->roomPrev = inst->roomPrev;
    else if (room->activeTail == inst) room->activeTail = inst->roomPrev;
    inst->roomNext = nullptr;
    inst->roomPrev = nullptr;

    Instance* after = room->activeTail;
    while (after != nullptr && after->sortedDepth > inst->depth) after = after->roomPrev;
    if (after == nullptr) {
        inst->roomNext = room->activeHead;
        if (room->activeHead != nullptr) room->activeHead->roomPrev = inst;
        room->activeHead = inst;
        if (room->activeTail == nullptr) room->activeTail = inst;
    } else {
        inst->roomPrev = after;
        inst->roomNext = after->roomNext;
        if (after->roomNext != nullptr) after->roomNext->roomPrev = inst;
        else room->activeTail = inst;
        after->roomNext = inst;
    }
    inst->sortedDepth = inst->depth;
}

// Room start: the old body is destroyed in the room's world, then the fixture
// is built again when the instance's object uses physics.
template <class Instance, class Room>
void Instance_ResetPhysics(Instance* inst, Room* room) {
    if (inst->physicsObject != nullptr) {
        if (room != nullptr && room->physicsWorld != nullptr) room->physicsWorld->DestroyBody(inst->physicsObject);
        inst->physicsObject = nullptr;
    }
    if (inst->object != nullptr && inst->object->usesPhysics) Instance_CreatePhysicsFixture(inst, room);
}

// rect = {left, top, right, bottom}. A rectangle of zero width or height
// contains no point (the division gives an infinity or a NaN).
bool PointInEllipse(const int32_t rect[4], int32_t x, int32_t y);

// Widens the generation's index range; empty is (0x7FFFFFFF, -1). Inline:
// every object registration does it.
inline void MinMax_Include(GCGeneration& generation, int32_t index) {
    generation.lowIndex = std::min(generation.lowIndex, index);
    generation.highIndex = std::max(generation.highIndex, index);
}
