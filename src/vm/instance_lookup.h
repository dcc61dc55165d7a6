// The instance lookups that the method and variable built-ins need: the first
// instance a target designates and the id of an instance.
//
// Design: a service installed in g_InstanceLookupServices wins (tests install
// lookups over their own instance types), then the one of the default table
// that the game layer fills at start-up (InstanceLookup_InstallDefaults);
// without either the first target comes from the instance iterator and an
// instance has no id (-4).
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
// Fills the table that answers where g_InstanceLookupServices has no
// service; gives the one it replaces.
InstanceLookupServices InstanceLookup_InstallDefaults(const InstanceLookupServices& services);

// For all and object targets the first instance neither destroyed nor
// deactivated; self, other, the global object and ids as they are; null when
// nothing is designated.
QvObjectBase* Instance_FindFirstTarget(int32_t target, CInstance* self, CInstance* other);
// The instance's id; -4 (noone) for null or an object that is not an instance.
int32_t Instance_GetId(const QvObjectBase* instance);
// The iterator-based lookup Instance_FindFirstTarget falls back to.
QvObjectBase* InstanceLookup_FirstLiveTarget(int32_t target, CInstance* self, CInstance* other);
