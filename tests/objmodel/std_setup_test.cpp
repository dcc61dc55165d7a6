/*
 * Checks what the set-up of the standard objects leaves behind: prototype links, native functions,
 * callability, accessor objects and the resource name table. The fixture runs
 * InitObjectModelGlobals before each test and resets the globals after it, so tests can read the
 * globals directly. The resource tests go further: they swap the installed services, rebuild the
 * object, restore the services and then inspect the result.
 */
#include "objmodel/std_test_support.h"

#include <cmath>

#include "objmodel/resource_object.h"
#include "objmodel/std_global.h"
#include "vm/builtin_variables.h"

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
    // Name lookup passes from the global object to the built-in object through this scope link;
    // their prototypes are null and play no part in it.
    EXPECT_EQ(GlobalScope_Next(GlobalObject), g_BuiltinObject);
}

TEST_F(SetupTest, ConstructibleNativeYieldsAPlainObject)
{
    // The body is empty and writes no result, so the object seen below comes from the construct
    // entry and not from the native.
    QvObjectBase* f = NewNativeFunction([](QvObjectBase*, QvObjectBase*, RValue*, int32_t, RValue**) {}, 2, true);
    EXPECT_EQ(Get(f, "length")->real, 2);
    RValue* made = Construct(f);
    ASSERT_EQ(made->Kind(), VALUE_OBJECT);
    EXPECT_STREQ(made->obj->className, "Object");
    EXPECT_EQ(made->obj->prototype, g_ObjectPrototype);
}

TEST_F(SetupTest, IsCallableByKind)
{
    // The function has no routine at all and still counts as callable, so the check does not look
    // at the routine.
    EXPECT_TRUE(JS_IsCallable(Obj(NewNativeFunction(nullptr, 0, false))));
    EXPECT_FALSE(JS_IsCallable(Obj(NewPlainObject())));
    EXPECT_FALSE(JS_IsCallable(Real(1)));
    // A bare array value, unlike an object, is not answered with false: it raises an error.
    RValue array{};
    array.kind = VALUE_ARRAY;
    EXPECT_TRUE(Mentions(ErrorText([&] { JS_IsCallable(array); }), "unhandled type for JS_IsCallable 2"));
}

// Holds whether the latest TestSetter call received 4, so a call with another value would leave it
// false.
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
    // The read returns the getter's 11, not the accessor object stored under the name.
    EXPECT_EQ(Get(o, "v")->real, 11);
    PutProperty(o, Real(4), "v", false);
    EXPECT_TRUE(g_setterSaw);
    // Slot 0 belongs to the getter and slot 1 to the setter. A null routine leaves its slot unset
    // and does not store an accessor around null.
    QvObjectBase* accessor = CreateAccessorObject(TestGetter, nullptr);
    EXPECT_EQ(accessor->slots[0].Kind(), VALUE_ACCESSOR);
    EXPECT_EQ(accessor->slots[1].Kind(), VALUE_UNSET);
}

// The families come from the layer that owns the asset tables: each adds
// its present names with their indices (attributes 1), in the families'
// order, a later family winning a shared name; a gap or an empty name adds
// nothing.
TEST_F(SetupTest, ResourceObjectListsTheInstalledFamiliesInOrder)
{
    static const char* const kFirst[] = {"shared", nullptr, "first_only", ""};
    static const char* const kSecond[] = {"second_only", "shared"};
    const ResourceFamily families[] = {
        {[] { return 4; }, [](int32_t i) { return kFirst[i]; }},
        {[] { return 2; }, [](int32_t i) { return kSecond[i]; }},
        {nullptr, nullptr},  // a family without a table adds nothing
    };
    const ResourceObjectServices saved = g_ResourceObjectServices;
    g_ResourceObjectServices = {families, 3};
    BuildResourceObject();
    // The services refer to the local families array, so the saved ones must be back before this
    // function returns. The built object keeps its own members and can be read afterwards.
    g_ResourceObjectServices = saved;
    QvObjectBase* resource = Global("resource");
    ASSERT_NE(resource, nullptr);
    struct Case {
        const char* name;
        double index;
    };
    // "shared" is first added with index 0 and then replaced by 1 from the second family.
    // "first_only" keeps its table index 2, since gaps are skipped without renumbering.
    for (const Case& c : {Case{"shared", 1}, Case{"first_only", 2}, Case{"second_only", 0}}) {
        const RValue* v = Get(resource, c.name);
        ASSERT_TRUE(v != nullptr && v->Kind() == VALUE_REAL) << c.name;
        EXPECT_EQ(v->real, c.index) << c.name;
        RValue own;
        GetOwnProperty(resource, &own, c.name);
        EXPECT_EQ(own.flags, 1u) << c.name;
    }
    EXPECT_EQ(Get(resource, "")->Kind(), VALUE_UNSET);
}

// Until the families are installed the object is there and names nothing.
TEST_F(SetupTest, ResourceObjectWithoutFamiliesIsEmpty)
{
    const ResourceObjectServices saved = g_ResourceObjectServices;
    g_ResourceObjectServices = {};
    BuildResourceObject();
    g_ResourceObjectServices = saved;
    QvObjectBase* resource = Global("resource");
    ASSERT_NE(resource, nullptr);
    // Both forms of empty are accepted, because an object may have no member table at all.
    EXPECT_TRUE(resource->members == nullptr || resource->members->Count() == 0);
}

}  // namespace
