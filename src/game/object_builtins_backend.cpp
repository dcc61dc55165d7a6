#include "game/object_builtins_backend.h"

#include <string>

#include "game/object_definitions.h"

int32_t Object_Add()
{
    const int32_t index = Object_Count();
    auto* d = new CObjectDef(index);
    const std::string name = "__QvInternalObject__" + std::to_string(index);
    d->SetName(name.c_str());
    ObjectTable_Insert(d);
    ObjectTable_SetCount(index + 1);
    return index;
}

bool Object_Delete(int32_t index)
{
    CObjectDef* d = ObjectTable_Detach(index);
    if (!d) return true;
    // Deleted objects no longer take part in a parent's collision expansion.
    if (d->parent) d->parent->children.Remove(d->index);
    // Instances (their object pointer) and children (their parent pointer)
    // may still point at the definition: it lives on until Objects_Free.
    ObjectTable_Retire(d);
    return true;
}

void ObjectEvent_Clear(CObjectEvent*) {}

void Object_EventClear(int32_t index, int32_t type, int32_t subtype)
{
    const CObjectDef* d = ObjectTable_Lookup(index);
    if (!d) return;
    ObjectEvent_Clear(d->GetEvent(type, subtype));
    Object_BuildEventLists();
}
