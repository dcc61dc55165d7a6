#include "objmodel/std_array.h"

#include "objmodel/property_access.h"
#include "objmodel/standard_setup.h"

// Minimal until the Array object is built: a plain object of class "Array".
void NewArrayObject(RValue* out, CInstance*, CInstance*, int32_t)
{
    out->kind = VALUE_OBJECT;
    out->flags = 0;
    QvObjectBase* o = NewPlainObject();
    o->className = "Array";
    out->obj = o;
}

void InitArrayObject() {}
