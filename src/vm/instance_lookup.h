// The instance lookups that the method and variable built-ins need: the first
// instance a target designates and the id of an instance.
//
// Design: a service installed in g_InstanceLookupServices wins (tests install
// lookups over their own instance types); otherwise the game layer's instance
// iterator and CInstance answer.
#pragma once

#include <cstdint>

class QvObjectBase;
class CInstance;

struct InstanceLookupServices {
    // The first instance a target code designates (an instance id, an object
    // index, -1 self, -2 other, ...), or null.
    QvObjectBase* (*findFirstTarget)(int32_t target, CInstance* self, CInstance* other) = nullptr;
    // The id of a game instance (an object of kind tag 1).
    int32_t (*instanceId)(const QvObjectBase* instance) = nullptr;
};
extern InstanceLookupServices g_InstanceLookupServices;

// For all and object targets the first instance neither destroyed nor
// deactivated; self, other, the global object and ids as they are; null when
// nothing is designated.
QvObjectBase* Instance_FindFirstTarget(int32_t target, CInstance* self, CInstance* other);
// The instance's id; -4 (noone) for null or an object that is not an instance.
int32_t Instance_GetId(const QvObjectBase* instance);
// The iterator-based lookup Instance_FindFirstTarget falls back to.
QvObjectBase* InstanceLookup_FirstLiveTarget(int32_t target, CInstance* self, CInstance* other);
