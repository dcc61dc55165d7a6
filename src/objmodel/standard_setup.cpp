#include "objmodel/standard_setup.h"

#include "core/gc_generations.h"
#include "game/global_object.h"
#include "objmodel/function_objects.h"
#include "objmodel/property_access.h"

void InitObjectModelGlobals()
{
    InitFunctionObject();
    InitGlobalObjectFunctions();
    InitObjectObject();
    InitArrayObject();
    InitStringObject();
    InitMathObject();
    InitBooleanObject();
    InitErrorObjects();
    InitNumberObject();
    InitDateObject();
    InitRegExpObject();
    InitJSONObject();
}

// Minimal until the resource object is built.
void BuildResourceObject() {}

QvObjectBase* NewNativeFunction(ObjectNativeFunction function, int32_t argumentCount, bool constructible)
{
    CFunctionObject* f = NewFunctionObject(argumentCount);
    f->pointerEntry = function;
    if (constructible) f->constructEntry = CreateObjectValue;
    return f;
}

void CreateObjectValue(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    result.kind = VALUE_OBJECT;
    result.flags = 0;
    result.obj = NewPlainObject();
}

QvObjectBase* NewStandardPrototype(const char* className)
{
    QvObjectBase* p = NewPlainObject();
    p->className = className;
    return p;
}

void AddStandardMethod(QvObjectBase* prototype, const char* name, ObjectNativeFunction function, int32_t length,
                       uint32_t propertyFlags)
{
    prototype->AddObjectMember(name, NewNativeFunction(function, length, false), propertyFlags);
}

QvObjectBase* DefineStandardConstructor(const char* name, QvObjectBase* prototype, ObjectNativeFunction call,
                                        BuiltinFunctionHandler construct, int32_t length)
{
    CFunctionObject* f = NewFunctionObject(length);
    f->pointerEntry = call;
    f->constructEntry = construct;
    if (prototype != nullptr) {
        prototype->AddObjectMember("constructor", f, 0);
        RValue* slot = GetSlotValue(f, 0);
        ReleaseValue(slot);
        slot->kind = VALUE_OBJECT;
        slot->flags = 6;
        slot->obj = prototype;
        GC_RecordReference(f, prototype);
    }
    if (GlobalObject != nullptr) GlobalObject->AddObjectMember(name, f, 0);
    return f;
}
