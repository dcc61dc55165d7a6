#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objmodel/object_conversions.h"
#include "objmodel/objmodel_test_support.h"
#include "objmodel/primitive_conversions.h"
#include "objmodel/property_access.h"
#include "objmodel/standard_setup.h"
#include "vm/array_access.h"
#include "vm/value_conversions.h"

using namespace omtest;

namespace {

std::vector<std::string> g_calls;

void ToStringMethod(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    g_calls.push_back("toString");
    CreateStringValue(&result, "text form");
}

void ValueOfMethod(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    g_calls.push_back("valueOf");
    result = Real(12);
}

void ValueOfGivingAnObject(RValue& result, CInstance* self, CInstance*, int32_t, RValue*)
{
    g_calls.push_back("valueOf");
    result = Obj(reinterpret_cast<QvObjectBase*>(self));
}

void Throwing(RValue&, CInstance*, CInstance*, int32_t, RValue*)
{
    g_calls.push_back("throws");
    ScriptExceptionUnwinding = true;  // as a script throw caught further out leaves it
}

class ObjectConversionsTest : public ObjectModelTest {
protected:
    void SetUp() override
    {
        ObjectModelTest::SetUp();
        g_calls.clear();
    }
    static QvObjectBase* WithMethods(BuiltinFunctionHandler toString, BuiltinFunctionHandler valueOf)
    {
        QvObjectBase* proto = NewPlainObject();
        if (toString) proto->AddObjectMember("toString", NewNative(toString), 6);
        if (valueOf) proto->AddObjectMember("valueOf", NewNative(valueOf), 6);
        QvObjectBase* o = NewPlainObject();
        o->prototype = proto;
        return o;
    }
};

TEST_F(ObjectConversionsTest, HintsChooseTheMethodOrder)
{
    struct Case {
        int hint;
        const char* className;
        const char* first;
    } cases[] = {
        {1, "Object", "toString"}, {0, "Object", "valueOf"},  {7, "Object", "valueOf"},
        {10, "Object", "valueOf"}, {5, "Object", "valueOf"},  {5, "Date", "toString"},
        {0, "Date", "valueOf"},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        QvObjectBase* o = WithMethods(ToStringMethod, ValueOfMethod);
        o->className = c.className;
        RValue out = Undefined();
        EXPECT_EQ(DefaultValue(o, &out, c.hint), kConvertOk);
        ASSERT_EQ(g_calls.size(), 1u);
        EXPECT_EQ(g_calls[0], c.first) << c.hint << " " << c.className;
        ReleaseValue(&out);
    }
}

TEST_F(ObjectConversionsTest, ANonPrimitiveResultTriesTheNextMethod)
{
    QvObjectBase* o = WithMethods(ToStringMethod, ValueOfGivingAnObject);
    RValue out = Undefined();
    EXPECT_EQ(DefaultValue(o, &out, 0), kConvertOk);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"valueOf", "toString"}));
    EXPECT_EQ(Text(out), "text form");
    ReleaseValue(&out);

    QvObjectBase* bare = NewPlainObject();
    EXPECT_EQ(DefaultValue(bare, &out, 0), kConvertNoValue);
}

TEST_F(ObjectConversionsTest, AnExceptionInAMethodStopsTheConversion)
{
    QvObjectBase* o = WithMethods(ToStringMethod, Throwing);
    RValue out = Undefined();
    EXPECT_EQ(DefaultValue(o, &out, 0), kConvertException);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"throws"}));
    ScriptExceptionUnwinding = false;
}

TEST_F(ObjectConversionsTest, ObjectsConvertThroughTheirMethods)
{
    QvObjectBase* o = WithMethods(ToStringMethod, ValueOfMethod);
    RValue text;
    ASSERT_EQ(ToStringValue(&text, Obj(o)), kConvertOk);
    EXPECT_EQ(Text(text), "text form");
    ReleaseValue(&text);
    RValue number;
    ASSERT_EQ(JS_ToNumber(&number, Obj(o), false), kConvertOk);
    EXPECT_EQ(number.real, 12.0);
}

TEST_F(ObjectConversionsTest, TypeofTable)
{
    RValue str{};
    CreateStringValue(&str, "s");
    auto ofKind = [](uint32_t kind) {
        RValue v{};
        v.kind = kind;
        return v;
    };
    struct Case {
        RValue value;
        const char* name;
    } cases[] = {
        {Real(1), "number"},
        {ofKind(VALUE_INT32), "number"},
        {ofKind(VALUE_INT64), "number"},
        {str, "string"},
        {Undefined(), "undefined"},
        {ofKind(VALUE_UNSET), "undefined"},
        {Obj(NewFunctionObject(0)), "function"},
        {Obj(NewPlainObject()), "object"},
        {ofKind(VALUE_NULL), "object"},
        {ofKind(VALUE_BOOL), "boolean"},
        {ofKind(VALUE_ARRAY), "[[unknown]]"},
        {ofKind(VALUE_PTR), "[[unknown]]"},
        {ofKind(VALUE_VEC3), "[[unknown]]"},
        {ofKind(VALUE_ACCESSOR), "[[unknown]]"},
        {ofKind(VALUE_ITERATOR), "[[unknown]]"},
    };
    for (const Case& c : cases) EXPECT_STREQ(JS_TypeOfName(c.value), c.name) << c.value.Kind();
    ReleaseValue(&str);
}

TEST_F(ObjectConversionsTest, ToObjectCopiesObjectsAndRefusesUndefinedAndNull)
{
    QvObjectBase* o = NewPlainObject();
    RValue out = Undefined();
    EXPECT_EQ(F_JS_ToObject(&out, Obj(o)), 0);
    EXPECT_EQ(out.obj, o);
    RValue nul{};
    nul.kind = VALUE_NULL;
    EXPECT_EQ(F_JS_ToObject(&out, Undefined()), 1);
    EXPECT_EQ(F_JS_ToObject(&out, nul), 1);
    RValue vec{};
    vec.kind = VALUE_VEC3;
    InfoFlag15 = false;
    try {
        F_JS_ToObject(&out, vec);
        FAIL() << "no error";
    } catch (const QvZSLException& e) {
        EXPECT_STREQ(e.Message(), "unhandled type (4) for F_JS_ToObject");
    }

    static QvObjectBase* wrapper = nullptr;
    wrapper = NewPlainObject();
    g_PrimitiveWrapperMakers.number = [](const RValue&) { return wrapper; };
    EXPECT_EQ(F_JS_ToObject(&out, Real(3)), 0);
    EXPECT_EQ(out.obj, wrapper);
    g_PrimitiveWrapperMakers.number = nullptr;
    EXPECT_EQ(F_JS_ToObject(&out, Real(3)), 1);  // no Number object yet
}

void GetterGivingEight(QvObjectBase*, QvObjectBase*, RValue* result, int32_t, RValue**) { *result = Real(8); }
void GetterGivingNine(QvObjectBase*, QvObjectBase*, RValue* result, int32_t, RValue**) { *result = Real(9); }

// A struct with no toString at all lists its members, and a member a getter
// stands for (an accessor, a "Property" object) shows what the getter gives,
// in the struct's own text and in the native classes' toString.
TEST_F(ObjectConversionsTest, StructsWithoutToStringListTheirMembersWithGettersRead)
{
    QvObjectBase* o = NewPlainObject();
    o->prototype = nullptr;
    o->AddRealMember("plain", 7, 1);
    o->AddObjectMember("accessor", CreateNativeAccessorObject(GetterGivingEight, nullptr), 1);
    o->AddObjectMember("property", NewPropertyObject(nullptr, GetterGivingNine, nullptr), 0);
    TextBuffer text;
    AppendValueText(text, Obj(o));
    const std::string listed = text.base != nullptr ? text.base : "";
    TextBuffer_Free(text);
    for (const char* part : {"plain : 7", "accessor : 8", "property : 9"})
        EXPECT_NE(listed.find(part), std::string::npos) << part << " in " << listed;
    EXPECT_EQ(listed.rfind("{ ", 0), 0u) << listed;

    RValue result = Undefined();
    Struct_ToString(o, nullptr, &result, 0, nullptr);
    EXPECT_EQ(Text(result), listed);
    ReleaseValue(&result);
}

TEST_F(ObjectConversionsTest, StructsPrintThroughTheirToString)
{
    QvObjectBase* o = WithMethods(ToStringMethod, nullptr);
    TextBuffer text;
    AppendValueText(text, Obj(o));
    EXPECT_STREQ(text.base, "text form");
    TextBuffer_Free(text);

    QvObjectBase* listed = NewPlainObject();
    listed->prototype = nullptr;
    listed->AddObjectMember("toString", g_ObjectModelServices.newNativeFunction(Struct_ToString, 0), 6);
    RValue result = Undefined();
    EXPECT_TRUE(Struct_CallToString(listed, &result));
    EXPECT_EQ(Text(result).rfind("{ toString : ", 0), 0u) << Text(result);
    ReleaseValue(&result);
    EXPECT_FALSE(Struct_CallToString(NewPlainObject(), &result));
}

}  // namespace
