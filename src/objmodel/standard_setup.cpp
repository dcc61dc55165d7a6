/*
 * Builds the standard prototypes, constructors and accessors and supplies the value helpers that
 * natives share. InitObjectModelGlobals runs one step per group of standard objects; the Array
 * step, for example, makes a prototype, fills it, then hands it to DefineStandardConstructor,
 * which ties the two together and publishes the constructor on the global object. Slots are often
 * written by hand here, so such a write is followed by GC_RecordReference to tell the collector of
 * the new reference. ResetObjectModelGlobals only forgets pointers, so the objects themselves are
 * left to the collector.
 */
#include "objmodel/standard_setup.h"

#include <cstring>

#include "core/gc_generations.h"
#include "core/global_object.h"
#include "objmodel/function_objects.h"
#include "objmodel/object_conversions.h"
#include "objmodel/std_array.h"
#include "objmodel/std_boolean_error.h"
#include "objmodel/std_date.h"
#include "objmodel/std_global.h"
#include "objmodel/std_number.h"
#include "objmodel/std_object.h"
#include "objmodel/std_regexp.h"
#include "objmodel/std_string.h"
#include "vm/global_scope.h"
#include "objmodel/property_access.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"

// The global object should exist before this runs: DefineStandardConstructor quietly skips
// publishing the constructor when GlobalObject is null.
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

// ---- factories -------------------------------------------------------------------

QvObjectBase* NewNativeFunction(ObjectNativeFunction function, int32_t argumentCount, bool constructible)
{
    CFunctionObject* f = NewFunctionObject(argumentCount);
    f->pointerEntry = function;
    if (constructible) f->constructEntry = CreateObjectValue;
    return f;
}

void CreateObjectValue(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    StdSetObject(&result, NewPlainObject());
}

namespace {

// Stores a function object into an accessor slot as a kind-11 value.
void SetAccessorSlot(QvObjectBase* accessor, int32_t slot, QvObjectBase* function)
{
    // Nothing is released here, so the slot must still be unset, as NewEmptyAccessorObject leaves
    // it. The kind is not VALUE_OBJECT, so StdObjectOf gives null for such a slot.
    RValue* v = &accessor->slots[slot];
    v->obj = function;
    v->flags = 0;
    v->kind = VALUE_ACCESSOR;
    GC_RecordReference(accessor, function);
}

}  // namespace

void StdClearPooledShape(QvObjectBase* object)
{
    object->prototype = nullptr;
    object->className = nullptr;
    object->getHook = nullptr;
    object->deleteHook = nullptr;
    object->defineHook = nullptr;
}

QvObjectBase* NewEmptyAccessorObject()
{
    QvObjectBase* a = QvObjectBase::Alloc(2, VALUE_UNSET, OBJECT_KIND_ACCESSOR, true);
    // Pooled objects keep their hooks; an accessor object has none.
    StdClearPooledShape(a);
    return a;
}

QvObjectBase* NewBuiltinAccessorFunction(void* routine, int32_t argumentCount)
{
    // Made with new and not through NewFunctionObject, so the flag, hasInstance and construct
    // entry are set by hand. The routine is kept both as a field and as a member.
    auto* f = new CFunctionObject();
    f->flags |= kObjectFlagExtensible;
    f->hasInstance = ScriptFunctionHasInstance;
    f->constructEntry = CreateObjectValue;
    f->builtinRoutine = routine;
    f->AddPointerMember("[[Call_Cpp_Builtin]]", routine, 0);
    f->AddRealMember("length", argumentCount, 0);
    return f;
}

QvObjectBase* CreateAccessorObject(BuiltinVarGetter getter, BuiltinVarSetter setter)
{
    QvObjectBase* a = NewEmptyAccessorObject();
    if (getter != nullptr) SetAccessorSlot(a, 0, NewBuiltinAccessorFunction(reinterpret_cast<void*>(getter), 0));
    if (setter != nullptr) SetAccessorSlot(a, 1, NewBuiltinAccessorFunction(reinterpret_cast<void*>(setter), 1));
    return a;
}

QvObjectBase* CreateNativeAccessorObject(ObjectNativeFunction getter, ObjectNativeFunction setter)
{
    QvObjectBase* a = NewEmptyAccessorObject();
    if (getter != nullptr) SetAccessorSlot(a, 0, NewNativeFunction(getter, 0, false));
    if (setter != nullptr) SetAccessorSlot(a, 1, NewNativeFunction(setter, 0, false));
    return a;
}

bool IsFunctionObject(const QvObjectBase* object)
{
    return object != nullptr && object->kindTag == OBJECT_KIND_SCRIPTREF;
}

bool JS_IsCallableHandlesKind(uint32_t kind)
{
    switch (kind) {
    case VALUE_REAL:
    case VALUE_STRING:
    case VALUE_UNDEFINED:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_NULL:
    case VALUE_BOOL:
    case VALUE_UNSET:
    case VALUE_OBJECT: return true;
    default: return false;
    }
}

bool JS_IsCallable(const RValue& value)
{
    // VALUE_ACCESSOR is among the kinds refused here, so a raw accessor slot must not be passed
    // in.
    if (!JS_IsCallableHandlesKind(value.Kind())) {
        RaiseRuntimeError("unhandled type for JS_IsCallable %d", static_cast<int>(value.Kind()));
        return false;
    }
    return value.Kind() == VALUE_OBJECT && IsFunctionObject(value.obj);
}

// ---- the standard pattern ------------------------------------------------------------

QvObjectBase* NewStandardPrototype(const char* className)
{
    QvObjectBase* p = NewPlainObject();
    // Only the pointer is kept, so the name must outlive the object; a string literal does.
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
        // Whatever NewFunctionObject left in slot 0 is released before the prototype takes its
        // place. Constructor and prototype then refer to each other.
        ReleaseValue(slot);
        slot->kind = VALUE_OBJECT;
        slot->flags = 6;
        slot->obj = prototype;
        GC_RecordReference(f, prototype);
    }
    if (GlobalObject != nullptr) GlobalObject->AddObjectMember(name, f, 0);
    return f;
}

// ---- value helpers -----------------------------------------------------------------

const RValue& StdArg(int32_t argc, RValue** args, int32_t i)
{
    // A null entry counts as missing too. The result refers to the caller's value or to the shared
    // constant, so it is not the native's to release.
    if (args == nullptr || i < 0 || i >= argc || args[i] == nullptr) return kStdUndefined;
    return *args[i];
}

double StdNumberOf(const RValue& v)
{
    switch (v.Kind()) {
    case VALUE_INT32: return v.i32;
    case VALUE_INT64: return static_cast<double>(v.i64);
    // Reads the real field unchecked. That suits a bool, which StdSetBool stores as 1.0 or 0.0,
    // but for a string or object the number is meaningless, so callers check the kind first.
    default: return v.real;
    }
}

void StdSetUndefined(RValue* v)
{
    // The release needs the old kind, so it comes before the overwrite, and v must already hold an
    // initialised value.
    ReleaseValue(v);
    v->i64 = 0;
    v->flags = 0;
    v->kind = VALUE_UNDEFINED;
}

void StdSetReal(RValue* v, double d)
{
    ReleaseValue(v);
    v->real = d;
    v->flags = 0;
    v->kind = VALUE_REAL;
}

void StdSetBool(RValue* v, bool b)
{
    ReleaseValue(v);
    v->real = b ? 1.0 : 0.0;
    v->flags = 0;
    v->kind = VALUE_BOOL;
}

// Does not call GC_RecordReference, as it cannot know what owns v; a caller writing into an
// object's slot must do that itself.
void StdSetObject(RValue* v, QvObjectBase* o)
{
    ReleaseValue(v);
    v->obj = o;
    v->flags = 0;
    v->kind = VALUE_OBJECT;
}

void StdSetString(RValue* v, const char* text) { CreateStringValue(v, text); }

QvObjectBase* StdObjectOf(const RValue& v) { return v.Kind() == VALUE_OBJECT ? v.obj : nullptr; }

bool StdHasClassName(const QvObjectBase* o, const char* name)
{
    return o != nullptr && o->className != nullptr && std::strcmp(o->className, name) == 0;
}

// ---- reset ---------------------------------------------------------------------------

void ResetObjectModelGlobals()
{
    ResetBooleanErrorObjects();
    ResetArrayObject();
    ResetObjectObject();
    g_BuiltinObject = nullptr;
    g_FunctionPrototype = nullptr;
    g_StringPrototype = nullptr;
    g_NumberPrototype = nullptr;
    g_DatePrototype = nullptr;
    g_RegExpPrototype = nullptr;
    g_PrimitiveWrapperMakers = PrimitiveWrapperMakers{};
    // The only scope links are the global object's "kv" link made here.
    GlobalScope_ClearLinks();
    if (g_GlobalAccessorServices.callGetter != nullptr) g_GlobalAccessorServices = GlobalAccessorServices{};
}
