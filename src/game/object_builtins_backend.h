// The back ends of the object built-ins that change the object table:
// object_add, object_delete and object_event_clear.
#pragma once

#include <cstdint>

class CObjectEvent;

// A new empty definition with the next index, named "__QvInternalObject__"
// followed by the index; returns the index.
int32_t Object_Add();
// Removes the index from the table; always true. The definition itself is
// kept (out of the table) until the objects are freed, so that instances of
// the object and children of it never hold a dangling pointer.
bool Object_Delete(int32_t index);
// Does nothing: a cleared event keeps running.
void ObjectEvent_Clear(CObjectEvent* record);
// object_event_clear: the own record of (type, subtype) is cleared and the
// event lists rebuilt.
void Object_EventClear(int32_t index, int32_t type, int32_t subtype);
