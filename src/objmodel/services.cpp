#include "objmodel/for_in_iterator.h"
#include "objmodel/services.h"

#include "core/gc_thread.h"
#include "core/object_base.h"
#include "objmodel/exceptions.h"
#include "objmodel/function_objects.h"
#include "objmodel/property_access.h"
#include "objmodel/standard_setup.h"
#include "objmodel/std_regexp.h"
#include "vm/array_access.h"
#include "vm/unhandled_exception.h"

namespace {

QvObjectBase* NewNativeFunctionObject(ObjectNativeFunction function, int32_t argumentCount)
{
    CFunctionObject* f = NewFunctionObject(argumentCount);
    f->pointerEntry = function;
    return f;
}

// A method of a native class stands in its prototype as a "Property" object
// whose getter is the method; the argument count is not kept.
QvObjectBase* NewMethodPropertyObject(ObjectNativeFunction function, int32_t)
{
    return NewPropertyObject(nullptr, function, nullptr);
}

QvObjectBase* ObjectPrototype() { return g_ObjectPrototype; }

bool IsCallableService(const RValue& value)
{
    return value.Kind() == VALUE_OBJECT && value.obj != nullptr && value.obj->kindTag == OBJECT_KIND_SCRIPTREF;
}

void CallWithSelf(const RValue& callable, QvObjectBase* self)
{
    if (!IsCallableService(callable)) return;
    RValue result{};
    result.kind = VALUE_UNDEFINED;
    CallFunctionObject(self, self, &result, callable.obj, 0, nullptr);
    ReleaseValue(&result);
}

// The shutdown's part of the object model: every object it keeps outside the
// roots is forgotten before the last full collection frees it.
void ForgetObjectModelRoots()
{
    ScriptException_Reset();
    ForInIterators_FreeAll();
    SetUnhandledExceptionHandler(RValue{{0.0}, 0, VALUE_UNDEFINED});
    ResetObjectModelGlobals();
}

}  // namespace

void ObjectModel_InstallServices()
{
    ObjectModelServices& s = g_ObjectModelServices;
    s.standardGetHook = StandardGetOwnProperty;
    s.standardDeleteHook = StandardDeleteProperty;
    s.standardDefineHook = StandardDefineOwnProperty;
    s.newNativeFunction = NewNativeFunctionObject;
    s.newPropertyObject = NewPropertyObject;
    s.newMethodProperty = NewMethodPropertyObject;
    s.objectPrototype = ObjectPrototype;
    s.isCallable = IsCallableService;
    s.callWithSelf = CallWithSelf;
    s.readGetterMember = ReadMemberValue;
    s.freePattern = RegExp_FreePattern;
    GC_AddShutdownReset(ForgetObjectModelRoots);
}
