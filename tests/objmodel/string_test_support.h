// Fixture of the String and RegExp tests: the model's services, a global
// object, and the set-up steps those objects need (Function, Object, Array,
// the errors, String, RegExp). Helpers call natives directly and read the
// error a call raised.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/global_object.h"
#include "objmodel/object_conversions.h"
#include "objmodel/primitive_conversions.h"
#include "objmodel/objmodel_test_support.h"
#include "objmodel/standard_setup.h"
#include "objmodel/std_array.h"
#include "objmodel/std_regexp.h"
#include "objmodel/std_string.h"
#include "objmodel/std_test_support.h"

namespace strtest {

using omtest::Obj;
using omtest::Real;
using omtest::Text;
using omtest::Undefined;

class StringObjectsTest : public stdtest::StructGlobalTest {
protected:
    void SetUp() override
    {
        StructGlobalTest::SetUp();
        InitFunctionObject();
        InitObjectObject();
        InitArrayObject();
        InitErrorObjects();
        InitStringObject();
        InitRegExpObject();
    }
    void TearDown() override
    {
        for (RValue* v : owned) {
            ReleaseValue(v);
            delete v;
        }
        ResetObjectModelGlobals();
        g_StringPrototype = nullptr;
        g_RegExpPrototype = nullptr;
        g_PrimitiveWrapperMakers.string = nullptr;
        StructGlobalTest::TearDown();
    }

    // A value released at the end of the test.
    RValue* Hold(const RValue& v)
    {
        owned.push_back(new RValue(v));
        return owned.back();
    }
    RValue* Str(const char* text)
    {
        RValue v{};
        v.kind = VALUE_UNDEFINED;
        CreateStringValue(&v, text);
        return Hold(v);
    }
    QvObjectBase* StringObject(const char* text) { return NewStringObject(*Str(text)); }

    // Calls a native with self and arguments; the result is held.
    RValue* Call(ObjectNativeFunction f, QvObjectBase* self, std::vector<RValue> args = {})
    {
        RValue* out = Hold(Undefined());
        std::vector<RValue*> pointers;
        for (RValue& a : args) pointers.push_back(&a);
        f(self, self, out, static_cast<int32_t>(args.size()), pointers.data());
        return out;
    }
    // A string method on a String object of the text.
    RValue* On(const char* text, ObjectNativeFunction f, std::vector<RValue> args = {})
    {
        return Call(f, StringObject(text), std::move(args));
    }
    // A RegExp of pattern and flags ("" for none); null when construction threw.
    QvObjectBase* Re(const char* pattern, const char* flags = "")
    {
        RValue* out = Hold(Undefined());
        if (!RegExpCreate(out, Str(pattern), *flags ? Str(flags) : nullptr)) return nullptr;
        return out->obj;
    }
    // A member read (owned by the test).
    RValue* Get(QvObjectBase* o, const char* name)
    {
        RValue* out = Hold(Undefined());
        GetPropertyValue(o, out, name);
        return out;
    }
    double Number(QvObjectBase* o, const char* name)
    {
        RValue* v = Get(o, name);
        return v->Kind() == VALUE_REAL ? v->real : -12345;
    }

    // "Name: message" of the error a call raised with no script handler, or
    // "" when nothing was raised.
    template <typename F>
    std::string Raised(F f)
    {
        try {
            f();
        } catch (const QvZSLException& e) {
            std::string text;
            const RValue& ex = g_ScriptException.exception;
            if (ex.Kind() == VALUE_OBJECT && ex.obj != nullptr) {
                RValue name = Undefined();
                RValue message = Undefined();
                GetPropertyValue(ex.obj, &name, "name");
                GetPropertyValue(ex.obj, &message, "message");
                text = Text(name) + ": " + Text(message);
                ReleaseValue(&name);
                ReleaseValue(&message);
            } else {
                text = e.Message();  // a runtime error
            }
            ScriptException_Reset();
            return text;
        }
        return "";
    }

    // Elements of an Array as text: strings quoted, undefined as such.
    static std::string Elements(const RValue& array)
    {
        if (array.Kind() == VALUE_NULL) return "null";
        QvObjectBase* store = array.Kind() == VALUE_OBJECT ? ArrayElementStore(array.obj) : nullptr;
        if (store == nullptr) return "<not an array>";
        std::string s;
        for (int32_t i = 0; i < store->slotCount; ++i) {
            if (i > 0) s += ",";
            const RValue& v = store->slots[i];
            s += v.Kind() == VALUE_STRING ? "'" + Text(v) + "'" : v.Kind() == VALUE_UNDEFINED ? "undefined" : "?";
        }
        return s;
    }

    std::vector<RValue*> owned;
};

}  // namespace strtest
