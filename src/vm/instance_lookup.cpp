#include "game/instance_lookup.h"

#include "game/instance.h"

InstanceLookupServices g_InstanceLookupServices;

QvObjectBase* Instance_FindFirstTarget(int32_t target, CInstance* self, CInstance* other)
{
    const auto find = g_InstanceLookupServices.findFirstTarget;
    return find ? find(target, self, other) : InstanceLookup_FirstLiveTarget(target, self, other);
}

int32_t Instance_GetId(const QvObjectBase* instance)
{
    if (g_InstanceLookupServices.instanceId) return g_InstanceLookupServices.instanceId(instance);
    if (!instance || instance->kindTag != OBJECT_KIND_INSTANCE) return -4;
    return static_cast<const CInstance*>(instance)->i_id;
}
