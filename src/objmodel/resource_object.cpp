/*
 * Gathers the installed asset families into one plain object on the global object, asking each
 * family's callbacks for its size and names; without a global object nothing is made.
 */
#include "objmodel/resource_object.h"

#include "core/gc_generations.h"
#include "core/global_object.h"
#include "objmodel/property_access.h"
#include "objmodel/standard_setup.h"

ResourceObjectServices g_ResourceObjectServices;

void AddResourceFamily(QvObjectBase* resource, const ResourceFamily& family)
{
    if (family.count == nullptr || family.name == nullptr) return;
    const int32_t count = family.count();
    for (int32_t i = 0; i < count; ++i) {
        const char* name = family.name(i);
        // A skipped index leaves a gap and does not shift the rest: names "a", null, "c" give a =
        // 0 and c = 2.
        if (name == nullptr || *name == '\0') continue;
        resource->AddRealMember(name, i, 1);
    }
}

void BuildResourceObject()
{
    if (GlobalObject == nullptr) return;
    QvObjectBase* resource = NewPlainObject();
    GlobalObject->AddObjectMember("resource", resource, 1);
    ContextStackScope owner(resource);
    const ResourceObjectServices& services = g_ResourceObjectServices;
    for (int32_t i = 0; services.families != nullptr && i < services.familyCount; ++i)
        AddResourceFamily(resource, services.families[i]);
}
