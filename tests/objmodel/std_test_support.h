// Fixtures with the standard objects set up: a global object, the model's
// services, the object-model flag on, then InitObjectModelGlobals (or only
// the objects a test names); and helpers to call natives and catch the
// errors they raise.
//
// Errors thrown with no script handler become runtime errors whose message
// carries the error's text ("TypeError: NoMessage"); ErrorText catches one.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/object_base.h"
#include "core/gc_generations.h"
#include "core/global_object.h"
#include "objmodel/exceptions.h"
#include "objmodel/function_objects.h"
#include "objmodel/object_conversions.h"
#include "objmodel/objmodel_test_support.h"
#include "objmodel/primitive_conversions.h"
#include "objmodel/property_access.h"
#include "objmodel/standard_setup.h"
#include "objmodel/std_array.h"
#include "vm/global_scope.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"
#include "support/raised_message.h"

namespace stdtest {

using omtest::Obj;
using omtest::Real;
using omtest::Str;
using omtest::Text;
using omtest::Undefined;

inline RValue Null()
{
    RValue v{};
    v.kind = VALUE_NULL;
    return v;
}

inline RValue Bool(bool b)
{
    RValue v{};
    v.real = b ? 1 : 0;
    v.kind = VALUE_BOOL;
    return v;
}

// Owns the values a test makes and releases them at the end.
class Values {
public:
    ~Values()
    {
        for (RValue* v : owned_) {
            ReleaseValue(v);
            delete v;
        }
    }
    RValue* Hold(const RValue& v)
    {
        owned_.push_back(new RValue(v));
        return owned_.back();
    }
    RValue* Fresh() { return Hold(Undefined()); }

private:
    std::vector<RValue*> owned_;
};

// The runtime error's message raised by f, or "" when nothing was raised.
inline std::string ErrorText(const std::function<void()>& f)
{
    return testsupport::RaisedMessage(f, "", [](const QvZSLException&) { ScriptException_Reset(); });
}

inline bool Mentions(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The error object a call raised with no script handler: its own "name"
// and "message"; thrown = false when nothing was raised.
struct ThrownError {
    bool thrown = false;
    std::string name;
    std::string message;
    // "name: message", or "" when nothing was raised.
    std::string Text() const { return thrown ? name + ": " + message : ""; }
};

template <class F>
ThrownError CatchThrown(F f)
{
    ThrownError r;
    try {
        f();
    } catch (const QvZSLException&) {
        r.thrown = true;
        QvObjectBase* error = g_ScriptException.exception.obj;
        RValue v;
        GetOwnProperty(error, &v, "name");
        r.name = omtest::Text(v);
        GetOwnProperty(error, &v, "message");
        r.message = omtest::Text(v);
        ScriptException_Reset();
    }
    return r;
}

// A fixture with only some standard objects: a fresh plain global object
// with Function and Object set up, then the set-up steps the test names. The
// standard globals and wrapper makers are restored at the end, and the
// prototype global the test names (if any) is cleared.
class SomeStandardObjectsTest : public omtest::ObjectModelTest {
protected:
    explicit SomeStandardObjectsTest(std::vector<void (*)()> steps, QvObjectBase** prototypeGlobal = nullptr)
        : initSteps(std::move(steps)), ownPrototype(prototypeGlobal)
    {
    }

    void SetUp() override
    {
        ObjectModelTest::SetUp();
        savedGlobal = GlobalObject;
        savedObjectPrototype = g_ObjectPrototype;
        savedFunctionPrototype = g_FunctionPrototype;
        savedMakers = g_PrimitiveWrapperMakers;
        GlobalObject = NewPlainObject();
        InitFunctionObject();
        InitObjectObject();
        for (auto step : initSteps) step();
    }
    void TearDown() override
    {
        for (RValue& v : owned) ReleaseValue(&v);
        ResetObjectModelGlobals();
        if (ownPrototype != nullptr) *ownPrototype = nullptr;
        g_PrimitiveWrapperMakers = savedMakers;
        g_FunctionPrototype = savedFunctionPrototype;
        g_ObjectPrototype = savedObjectPrototype;
        GlobalObject = savedGlobal;
        ObjectModelTest::TearDown();
    }

    // Calls a native with self and the arguments, which it releases; the
    // result is kept until TearDown.
    RValue CallNative(ObjectNativeFunction f, QvObjectBase* self, std::vector<RValue> args)
    {
        std::vector<RValue*> pointers;
        for (RValue& a : args) pointers.push_back(&a);
        RValue result = Undefined();
        f(self, nullptr, &result, static_cast<int32_t>(args.size()), pointers.data());
        owned.push_back(result);
        for (RValue& a : args) ReleaseValue(&a);
        return result;
    }

    std::vector<void (*)()> initSteps;
    QvObjectBase** ownPrototype;
    std::vector<RValue> owned;
    QvObjectBase* savedGlobal = nullptr;
    QvObjectBase* savedObjectPrototype = nullptr;
    QvObjectBase* savedFunctionPrototype = nullptr;
    PrimitiveWrapperMakers savedMakers;
};

// The model's services and a fresh struct as the global object, restored at
// the end; subclasses run the set-up steps they need.
class StructGlobalTest : public omtest::ObjectModelTest {
protected:
    void SetUp() override
    {
        ObjectModelTest::SetUp();
        savedGlobal = GlobalObject;
        GlobalObject = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, true);
    }
    void TearDown() override
    {
        GlobalObject = savedGlobal;
        ObjectModelTest::TearDown();
    }

    QvObjectBase* savedGlobal = nullptr;
};

class StandardObjectsTest : public StructGlobalTest {
protected:
    void SetUp() override
    {
        StructGlobalTest::SetUp();
        InitObjectModelGlobals();
    }
    void TearDown() override
    {
        ScriptException_Reset();
        ResetObjectModelGlobals();
        GlobalScope_ClearLinks();
        StructGlobalTest::TearDown();
    }

    // A global member's object (null when absent or not an object).
    static QvObjectBase* Global(const char* name)
    {
        RValue v;
        GetOwnProperty(GlobalObject, &v, name);
        return v.Kind() == VALUE_OBJECT ? v.obj : nullptr;
    }
    // A member read through the prototypes, getters honoured (owned).
    RValue* Get(QvObjectBase* o, const char* name)
    {
        RValue* out = values.Fresh();
        GetPropertyValue(o, out, name);
        return out;
    }
    // Calls a function object with self and arguments; the result is owned.
    RValue* Call(QvObjectBase* function, QvObjectBase* self, std::vector<RValue> args = {})
    {
        RValue* out = values.Fresh();
        CallFunctionObject(self, self, out, function, static_cast<int32_t>(args.size()), args.data());
        return out;
    }
    // Calls a method found on o by name, o as self.
    RValue* Method(QvObjectBase* o, const char* name, std::vector<RValue> args = {})
    {
        RValue* f = Get(o, name);
        EXPECT_EQ(f->Kind(), VALUE_OBJECT) << name;
        if (f->Kind() != VALUE_OBJECT) return values.Fresh();
        return Call(f->obj, o, std::move(args));
    }
    // Constructs through a function object's construct entry.
    RValue* Construct(QvObjectBase* function, std::vector<RValue> args = {})
    {
        RValue* out = values.Fresh();
        auto* f = AsFunctionObject(function);
        EXPECT_NE(f, nullptr);
        EXPECT_NE(f->constructEntry, nullptr);
        if (f == nullptr || f->constructEntry == nullptr) return out;
        ContextStackScope owner(function);
        f->constructEntry(*out, reinterpret_cast<CInstance*>(function), nullptr, static_cast<int32_t>(args.size()),
                          args.data());
        return out;
    }
    // A new Array holding the values.
    QvObjectBase* ArrayOf(std::vector<RValue> items)
    {
        RValue* out = values.Fresh();
        NewArrayObject(out, nullptr, nullptr, 0);
        QvObjectBase* store = ArrayElementStore(out->obj);
        for (const RValue& v : items) ArrayPushElement(store, v);
        return out->obj;
    }
    // The elements of an Array as text ("1,2,<unset>,a").
    static std::string Elements(QvObjectBase* array)
    {
        QvObjectBase* store = ArrayElementStore(array);
        if (store == nullptr) return "<not an array>";
        std::string s;
        for (int32_t i = 0; i < store->slotCount; ++i) {
            if (i > 0) s += ",";
            const RValue& v = store->slots[i];
            switch (v.Kind()) {
            case VALUE_UNSET: s += "<unset>"; break;
            case VALUE_UNDEFINED: s += "undefined"; break;
            case VALUE_STRING: s += "'" + Text(v) + "'"; break;
            default: {
                RValue t = Undefined();
                if (ToStringValue(&t, v) == kConvertOk) s += Text(t);
                ReleaseValue(&t);
            }
            }
        }
        return s;
    }

    Values values;
};

}  // namespace stdtest
