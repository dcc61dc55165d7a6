// Shared set-up of the object-model tests: the model's services installed,
// the object-model flag on, no exception left over, and small value makers.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/object_base.h"
#include "core/value.h"
#include "core/header_flags.h"
#include "objmodel/exceptions.h"
#include "objmodel/function_objects.h"
#include "objmodel/property_access.h"
#include "objmodel/services.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"
#include "support/value_builders.h"

namespace omtest {

using testvals::Real;

inline RValue Undefined()
{
    RValue v{};
    v.kind = VALUE_UNDEFINED;
    return v;
}

// A string value; the caller releases it.
inline RValue Str(const char* text)
{
    RValue v = Undefined();
    NewStringRecord(&v, text);
    return v;
}

inline RValue Obj(QvObjectBase* o, uint32_t flags = 0, uint32_t kind = VALUE_OBJECT)
{
    RValue v{};
    v.obj = o;
    v.flags = flags;
    v.kind = kind;
    return v;
}

inline RValue WithFlags(RValue v, uint32_t flags)
{
    v.flags = flags;
    return v;
}

inline std::string Text(const RValue& v)
{
    return v.Kind() == VALUE_STRING && v.str && v.str->text ? v.str->text : "<not a string>";
}

// An accessor object with the given getter and setter function objects
// (null for none).
inline QvObjectBase* NewAccessor(QvObjectBase* getter, QvObjectBase* setter)
{
    QvObjectBase* a = QvObjectBase::Alloc(2, VALUE_UNSET, OBJECT_KIND_ACCESSOR, true);
    a->prototype = nullptr;
    if (getter) a->slots[0] = Obj(getter, 0, VALUE_ACCESSOR);
    if (setter) a->slots[1] = Obj(setter, 0, VALUE_ACCESSOR);
    return a;
}

// A native function object of the built-in form.
inline CFunctionObject* NewNative(BuiltinFunctionHandler handler, int32_t length = 0)
{
    CFunctionObject* f = NewFunctionObject(length);
    f->nativeFunction = handler;
    return f;
}

class ObjectModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedServices = g_ObjectModelServices;
        savedFlag = InfoFlag15;
        ObjectModel_InstallServices();
        InfoFlag15 = true;
        ScriptException_Reset();
    }
    void TearDown() override
    {
        ScriptException_Reset();
        for (QvObjectBase*& p : g_ErrorPrototypes) p = nullptr;
        g_ObjectModelServices = savedServices;
        InfoFlag15 = savedFlag;
    }
    ObjectModelServices savedServices;
    bool savedFlag = false;
};

}  // namespace omtest
