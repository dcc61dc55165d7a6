/*
 * Each lookup tries the installed table, then the default one, and last a fixed fallback: the
 * iterator's walk or the id -4.
 */
#include "vm/instance_lookup.h"

#include "core/object_base.h"

InstanceLookupServices g_InstanceLookupServices;

namespace {

InstanceLookupServices g_lookupDefaults;

}  // namespace

InstanceLookupServices InstanceLookup_InstallDefaults(const InstanceLookupServices& services)
{
    const InstanceLookupServices previous = g_lookupDefaults;
    g_lookupDefaults = services;
    return previous;
}

QvObjectBase* Instance_FindFirstTarget(int32_t target, CInstance* self, CInstance* other)
{
    auto find = g_InstanceLookupServices.findFirstTarget;
    // The choice is made per service: an installed table holding only instanceId still falls
    // through here.
    if (!find) find = g_lookupDefaults.findFirstTarget;
    return find ? find(target, self, other) : InstanceLookup_FirstLiveTarget(target, self, other);
}

int32_t Instance_GetId(const QvObjectBase* instance)
{
    // An installed service gets the pointer unchecked, null included; the default one is called
    // only with instances.
    if (g_InstanceLookupServices.instanceId) return g_InstanceLookupServices.instanceId(instance);
    if (!instance || instance->kindTag != OBJECT_KIND_INSTANCE || !g_lookupDefaults.instanceId) return -4;
    return g_lookupDefaults.instanceId(instance);
}
