// Function objects and how the object model calls them.
//
// A function object is a CScriptRef (kind tag 3): a script whose code runs in
// the interpreter, or a native routine. The model's own function objects are
// CFunctionObjects, which add the entries CScriptRef has no room for: the
// pointer-argument native form, the has-instance test and the construct
// entry. CScriptRef's bound value is the bound scope (the captured locals of
// the creator) and its static object the construct prototype.
//
// Calls return 0 when done and 2 (kConvertException) when a script exception
// is unwinding; callers then stop their own work and return.
//
// Argument arrays belong to the caller; a script call may change them in
// place (the interpreter copies final argument values back).
#pragma once

#include <cstdint>

#include "core/object_base.h"
#include "core/script_ref.h"
#include "core/value.h"

class CInstance;

using HasInstanceEntry = int (*)(QvObjectBase* function, const RValue& value);  // 0 false, 1 true, 2 TypeError

class CFunctionObject : public CScriptRef {
public:
    CFunctionObject();

    ObjectNativeFunction pointerEntry = nullptr;
    HasInstanceEntry hasInstance = nullptr;
    BuiltinFunctionHandler constructEntry = nullptr;
    // The built-in accessor routine behind "[[Call_Cpp_Builtin]]". Calls go
    // through this field only: the member is script-visible data, and a
    // pointer a script stored there must never be called.
    void* builtinRoutine = nullptr;
};

// The function object behind a kind-tag-3 object, with the model's entries
// when it has them (null for anything else).
CScriptRef* AsScriptRef(QvObjectBase* object);
CFunctionObject* AsFunctionObject(QvObjectBase* object);

// The Function prototype of the model's function objects; null until the
// standard objects are set up.
extern QvObjectBase* g_FunctionPrototype;

// A model function object: Function prototype, extensible, class "Function",
// standard hooks, the has-instance entry; "length" (flags 0) = argumentCount.
CFunctionObject* NewFunctionObject(int32_t argumentCount);

int CallFunctionObject(QvObjectBase* self, QvObjectBase* other, RValue* result, QvObjectBase* function, int32_t argc,
                       RValue* args);
// 1 without calling when value is not an object value of a function object.
int CallIfFunction(QvObjectBase* self, RValue* result, const RValue& value, int32_t argc, RValue* args);

void CallAccessorGetter(RValue* result, QvObjectBase* self, const RValue& accessor);
void CallAccessorSetter(QvObjectBase* self, const RValue& value, const RValue& accessor);

void CreateArgumentsObject(RValue* out, QvObjectBase* function, int32_t argc, RValue* args, bool omitCallee);
void ArgumentsGetOwnProperty(QvObjectBase* object, RValue* out, const char* name);
// descriptor: the value with the flags the put decided on.
void ArgumentsPutElement(QvObjectBase* object, RValue* descriptor, const char* name);

// Construct entry of script functions (self is the function object).
void ScriptFunctionConstruct(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
int ScriptFunctionHasInstance(QvObjectBase* function, const RValue& value);
void EmptyNative(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
// Raises the TypeError "NoMessage".
void ThrowTypeErrorNative(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
