// Minimal stand-in for the game layer's instance tables that the variable
// access layer and the target lookups walk, until game instances, object
// definitions and rooms are built. With nothing installed there are no
// instances, no object definitions and no active list: every lookup answers
// its documented "nothing" case.
//
// Design: like the instance lookups of instance_lookup_seam.h, the game layer
// (and tests, over their own instance type) install function pointers in
// g_InstanceAccessServices; the free functions keep the game layer's real
// names and signatures so that callers do not change when it arrives. The
// instance iteration yields the first result only, the one every caller
// reads, found through the same installed tables.
#pragma once

#include <cstdint>

class CInstance;
class CObjectDef;
class CRoom;
class QvObjectBase;

inline constexpr uint32_t kInstanceFlagDestroyed = 1u << 0;
inline constexpr uint32_t kInstanceFlagDeactivated = 1u << 1;

// One node of an object's list of own and descendant instances; the list ends
// at a null node or at a node without an element.
struct ObjectInstanceNode {
    ObjectInstanceNode* next;
    CInstance* element;
};

// Instance pointers queued during an event pass (index order).
struct InstanceQueue {
    CInstance** items = nullptr;
    int32_t count = 0;
};
// Minimal: empty until the game layer fills them.
extern InstanceQueue ObjectChangeQueue;
extern InstanceQueue ActivationQueue;

struct InstanceAccessServices {
    CInstance* (*findInstanceById)(int32_t id) = nullptr;
    uint32_t (*instanceFlags)(const CInstance* instance) = nullptr;
    // The instance's object definition (null once unlinked).
    CObjectDef* (*instanceObject)(const CInstance* instance) = nullptr;
    CObjectDef* (*objectData)(int32_t objectIndex) = nullptr;
    const char* (*objectName)(const CObjectDef* object) = nullptr;
    CObjectDef* (*objectParent)(const CObjectDef* object) = nullptr;
    int32_t (*objectIndex)(const CObjectDef* object) = nullptr;
    ObjectInstanceNode* (*objectInstances)(const CObjectDef* object) = nullptr;
    // The room's active list: its first instance, and the one after an instance.
    CInstance* (*roomFirstActive)(CRoom* room) = nullptr;
    CInstance* (*nextActive)(const CInstance* instance) = nullptr;
};
extern InstanceAccessServices g_InstanceAccessServices;

// The live instance with that id, or null (negative or unknown id). Destroyed
// instances stay findable until the end-of-pass removal.
CInstance* FindInstanceById(int32_t id);
// The instance flag word (bit 0 destroyed, bit 1 deactivated); 0 without a game layer.
uint32_t Instance_Flags(const CInstance* instance);
CObjectDef* Instance_Object(const CInstance* instance);

// The object definition of an index, or null.
CObjectDef* Object_Data(int32_t objectIndex);
// The object's name; "<undefined>" for an unknown index.
const char* Object_GetName(int32_t objectIndex);
const char* ObjectDef_Name(const CObjectDef* object);
CObjectDef* ObjectDef_Parent(const CObjectDef* object);
int32_t ObjectDef_Index(const CObjectDef* object);
ObjectInstanceNode* ObjectDef_Instances(const CObjectDef* object);
// Whether the object or one of its ancestors has the index.
bool ObjectDef_IsOrDescendsFrom(const CObjectDef* object, int32_t objectIndex);

CInstance* Room_FirstActive(CRoom* room);
CInstance* Instance_NextActive(const CInstance* instance);

// An iteration over what a target designates (-1 self, -2 other, -3 all
// active instances, -5 the global object, an instance id, an object index).
struct InstanceIterator {
    int32_t target = -4;
    CInstance* self = nullptr;
    CInstance* other = nullptr;
};
void InstanceIterator_Init(InstanceIterator* iterator, int32_t target, CInstance* self, CInstance* other,
                           int32_t flag);
// The instance (or object) at the iterator's position, null when none.
QvObjectBase* InstanceIterator_Current(InstanceIterator* iterator);
