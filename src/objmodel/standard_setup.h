// The standard objects of the object model: the set-up order, the common
// shape of a standard constructor and its prototype, and the small factories
// other subsystems use to expose natives as function objects.
//
// Pattern of a standard pair: the prototype is a plain object linked to the
// Object prototype; each method is a native function object stored on it
// (attributes 6 unless the object says otherwise); the constructor is a
// function object whose slot 0 holds the prototype (attributes 6) and which
// the prototype's "constructor" member names; the constructor is stored on
// the global object under its name (attributes 0).
//
// Natives receive exactly the arguments given (no padding up to "length"):
// StdArg reads a missing one as undefined.
#pragma once

#include <cstdint>

#include "core/object_base.h"
#include "core/value.h"
#include "vm/builtin_registry.h"
#include "vm/builtin_variables.h"

class CInstance;

// Runs every set-up step in order; only with the object-model flag set.
void InitObjectModelGlobals();
// The "resource" object naming every asset; after every asset chunk is read.
void BuildResourceObject();
// Forgets every standard object this set-up made (shutdown and tests): the
// prototypes, the constructors' globals, the wrapper makers, the "kv" link.
void ResetObjectModelGlobals();

// A native function object; when constructible its construct entry is
// CreateObjectValue. "length" = argumentCount.
QvObjectBase* NewNativeFunction(ObjectNativeFunction function, int32_t argumentCount, bool constructible);
// result = a new plain object; also the construct entry of constructible natives.
void CreateObjectValue(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);

// Accessor objects (kind tag 2, two slots; slot 0 getter, slot 1 setter, each
// an object value of kind 11). Either routine may be null.
QvObjectBase* CreateAccessorObject(BuiltinVarGetter getter, BuiltinVarSetter setter);
// A function object calling a built-in variable routine through its
// "[[Call_Cpp_Builtin]]" member; no prototype, class name or hooks.
QvObjectBase* NewBuiltinAccessorFunction(void* routine, int32_t argumentCount);
QvObjectBase* CreateNativeAccessorObject(ObjectNativeFunction getter, ObjectNativeFunction setter);
// An accessor object with both slots unset.
QvObjectBase* NewEmptyAccessorObject();
// Clears what a pooled object keeps from its last life: prototype, class
// name and hooks.
void StdClearPooledShape(QvObjectBase* object);

bool IsFunctionObject(const QvObjectBase* object);
// Raises the runtime error "unhandled type for JS_IsCallable %d" for kinds
// that are neither primitives nor objects.
bool JS_IsCallable(const RValue& value);
// The kinds JS_IsCallable answers for: the primitives, unset and objects.
bool JS_IsCallableHandlesKind(uint32_t kind);

// Step 1 of the pattern: a prototype object with the class name.
QvObjectBase* NewStandardPrototype(const char* className);
// Step 2: a native method stored on the prototype.
void AddStandardMethod(QvObjectBase* prototype, const char* name, ObjectNativeFunction function, int32_t length,
                       uint32_t propertyFlags = 6);
// Steps 3 and 4: the constructor function object for the prototype, stored on
// the global object. construct may be null (not constructible).
QvObjectBase* DefineStandardConstructor(const char* name, QvObjectBase* prototype, ObjectNativeFunction call,
                                        BuiltinFunctionHandler construct, int32_t length);

// ---- small value helpers shared by the natives ----------------------------------
inline constexpr RValue kStdUndefined{{0.0}, 0, VALUE_UNDEFINED};
inline RValue StdRealValue(double d) { return RValue{{d}, 0, VALUE_REAL}; }
// A number value (real, int32 or int64) as a real; other kinds read as real.
double StdNumberOf(const RValue& v);
// Argument i, or undefined when the native was given fewer.
const RValue& StdArg(int32_t argc, RValue** args, int32_t i);
// Each releases what v held first.
void StdSetUndefined(RValue* v);
void StdSetReal(RValue* v, double d);
void StdSetBool(RValue* v, bool b);
void StdSetObject(RValue* v, QvObjectBase* o);
void StdSetString(RValue* v, const char* text);
// The object of an object value, else null.
QvObjectBase* StdObjectOf(const RValue& v);
bool StdHasClassName(const QvObjectBase* object, const char* name);

// The set-up steps, in the order InitObjectModelGlobals runs them.
void InitFunctionObject();          // Function prototype, Function
void InitGlobalObjectFunctions();   // global object members, "kv"
void InitObjectObject();            // Object prototype, Object
void InitArrayObject();             // Array prototype, Array
void InitStringObject();            // String prototype, String
void InitMathObject();              // Math
void InitBooleanObject();           // Boolean prototype, Boolean
void InitErrorObjects();            // the seven error constructors, then their global members
void InitNumberObject();            // Number prototype, Number
void InitDateObject();              // Date prototype, Date
void InitRegExpObject();            // RegExp prototype, RegExp
void InitJSONObject();              // JSON
