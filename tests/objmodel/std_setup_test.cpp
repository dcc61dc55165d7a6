#include "objmodel/std_test_support.h"

#include <cmath>

#include "objmodel/std_global.h"
#include "vm/builtin_variables.h"
#include "vm/script_table.h"

using namespace stdtest;

namespace {

class SetupTest : public StandardObjectsTest {};

TEST_F(SetupTest, PrototypesLinkAsTheOrderGives)
{
    // Made before the Object prototype: no prototype.
    EXPECT_EQ(GlobalObject->prototype, nullptr);
    EXPECT_EQ(g_BuiltinObject->prototype, nullptr);
    EXPECT_EQ(g_FunctionPrototype->prototype, nullptr);
    EXPECT_EQ(g_ArrayPrototype->prototype, g_ObjectPrototype);
    EXPECT_EQ(Global("Object")->prototype, g_FunctionPrototype);
    EXPECT_EQ(Get(GlobalObject, "global")->obj, GlobalObject);
    EXPECT_TRUE(std::isnan(Get(GlobalObject, "NaN")->real));
    EXPECT_EQ(GlobalScope_Next(GlobalObject), g_BuiltinObject);
}

TEST_F(SetupTest, ConstructibleNativeYieldsAPlainObject)
{
    QvObjectBase* f = NewNativeFunction([](QvObjectBase*, QvObjectBase*, RValue*, int32_t, RValue**) {}, 2, true);
    EXPECT_EQ(Get(f, "length")->real, 2);
    RValue* made = Construct(f);
    ASSERT_EQ(made->Kind(), VALUE_OBJECT);
    EXPECT_STREQ(made->obj->className, "Object");
    EXPECT_EQ(made->obj->prototype, g_ObjectPrototype);
}

TEST_F(SetupTest, IsCallableByKind)
{
    EXPECT_TRUE(JS_IsCallable(Obj(NewNativeFunction(nullptr, 0, false))));
    EXPECT_FALSE(JS_IsCallable(Obj(NewPlainObject())));
    EXPECT_FALSE(JS_IsCallable(Real(1)));
    RValue array{};
    array.kind = VALUE_ARRAY;
    EXPECT_TRUE(Mentions(ErrorText([&] { JS_IsCallable(array); }), "unhandled type for JS_IsCallable 2"));
}

bool g_setterSaw = false;
bool TestGetter(CInstance*, int32_t, RValue* out)
{
    *out = Real(11);
    return true;
}
bool TestSetter(CInstance*, int32_t, RValue* value)
{
    g_setterSaw = value->real == 4;
    return true;
}

TEST_F(SetupTest, BuiltinAccessorObjectCallsTheVariableRoutines)
{
    QvObjectBase* o = NewPlainObject();
    o->AddObjectMember("v", CreateAccessorObject(TestGetter, TestSetter), 1);
    EXPECT_EQ(Get(o, "v")->real, 11);
    PutProperty(o, Real(4), "v", false);
    EXPECT_TRUE(g_setterSaw);
    QvObjectBase* accessor = CreateAccessorObject(TestGetter, nullptr);
    EXPECT_EQ(accessor->slots[0].Kind(), VALUE_ACCESSOR);
    EXPECT_EQ(accessor->slots[1].Kind(), VALUE_UNSET);
}

TEST_F(SetupTest, ResourceObjectNamesScriptsWithTheirIndices)
{
    Script_InstallNames({"zsl_Script_first", "", "second"});
    BuildResourceObject();
    QvObjectBase* resource = Global("resource");
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(Get(resource, "zsl_Script_first")->real, 0);
    EXPECT_EQ(Get(resource, "second")->real, 2);  // the empty slot keeps its gap
    EXPECT_EQ(Get(resource, "")->Kind(), VALUE_UNSET);
    RValue own;
    GetOwnProperty(resource, &own, "second");
    EXPECT_EQ(own.flags, 1u);
    Script_ClearTable();
}

}  // namespace
