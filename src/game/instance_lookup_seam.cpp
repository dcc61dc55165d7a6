/*
 * Forwards instance lookups through the function pointers in g_InstanceLookupServices, testing
 * each pointer before its call and answering null or -4 when it is not set.
 */
#include "game/instance_lookup_seam.h"

InstanceLookupServices g_InstanceLookupServices;

// Minimal: without game instances a target designates nothing.
QvObjectBase* Instance_FindFirstTarget(int32_t target, CInstance* self, CInstance* other)
{
    const auto find = g_InstanceLookupServices.findFirstTarget;
    return find ? find(target, self, other) : nullptr;
}

int32_t Instance_GetId(const QvObjectBase* instance)
{
    return g_InstanceLookupServices.instanceId ? g_InstanceLookupServices.instanceId(instance) : -4;
}
