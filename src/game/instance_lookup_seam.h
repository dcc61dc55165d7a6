// Minimal stand-in for the game layer's instance lookups that the method
// built-ins need, until game instances are built. With no instances, a target
// designates nothing and there is no id to read. The game layer (and tests,
// with their own instance type) install the real lookups here.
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

// Null while no lookup is installed.
QvObjectBase* Instance_FindFirstTarget(int32_t target, CInstance* self, CInstance* other);
// -4 (noone) while no lookup is installed.
int32_t Instance_GetId(const QvObjectBase* instance);
