/*
 * Checks the functions of the Object constructor and the methods of the Object prototype, reaching
 * them by member lookup as script does. Fn calls a function held on the global Object, Method
 * calls one found on a given object, and Descriptor builds the property descriptors that create,
 * defineProperty and defineProperties read. Strings and descriptors go through the fixture's
 * values holder, which gives the tests pointers to use.
 */
#include "objmodel/std_test_support.h"

#include "objmodel/std_object.h"

using namespace stdtest;

namespace {

class ObjectTest : public StandardObjectsTest {
protected:
    // The name must exist on Object, because the value found is followed without a check.
    RValue* Fn(const char* name, std::vector<RValue> args) { return Call(Get(Global("Object"), name)->obj, nullptr, args); }
    RValue* Descriptor(std::vector<std::pair<const char*, RValue>> members)
    {
        QvObjectBase* d = NewPlainObject();
        // members is a by-value parameter, so &v points into this call's own copy.
        for (auto& [name, v] : members) d->AddValueMember(name, &v, 7);
        return values.Hold(Obj(d));
    }
};

TEST_F(ObjectTest, PrototypeShapeAndToString)
{
    EXPECT_STREQ(g_ObjectPrototype->className, "[[Object]]");
    // toString puts the class name in its text as it stands, which doubles the brackets here; a
    // plain object gives [object Object].
    EXPECT_EQ(Text(*Method(g_ObjectPrototype, "toString")), "[object [[Object]]]");
    RValue ctor;
    GetOwnProperty(g_ObjectPrototype, &ctor, "constructor");
    EXPECT_EQ(ctor.flags, 6u);  // unlike the other prototypes' constructor members
    EXPECT_EQ(Get(Global("Object"), "length")->real, 1);
    EXPECT_EQ(Text(*Method(NewPlainObject(), "toString")), "[object Object]");
}

TEST_F(ObjectTest, DescriptorOfUndefinedPropertyIsUndefined)
{
    QvObjectBase* o = NewPlainObject();
    RValue u = Undefined();
    o->AddValueMember("u", &u, 7);
    // Flags are bits: 1 enumerable, 2 configurable, 4 writable. 5 is 4 + 1, so the descriptor
    // below reports writable 1 and configurable 0.
    o->AddRealMember("r", 3, 5);
    // The property exists, but its undefined value makes the answer the same as for an absent one;
    // hasOwnProperty, tested below, does count it.
    EXPECT_EQ(Fn("getOwnPropertyDescriptor", {Obj(o), *values.Hold(Str("u"))})->Kind(), VALUE_UNDEFINED);
    RValue* d = Fn("getOwnPropertyDescriptor", {Obj(o), *values.Hold(Str("r"))});
    ASSERT_EQ(d->Kind(), VALUE_OBJECT);
    EXPECT_EQ(Get(d->obj, "value")->real, 3);
    EXPECT_EQ(Get(d->obj, "writable")->real, 1);
    EXPECT_EQ(Get(d->obj, "configurable")->real, 0);
}

TEST_F(ObjectTest, CreateWithNullHasNoPrototypeAndPropertiesGoOnTheNewObject)
{
    RValue* bare = Fn("create", {Null()});
    EXPECT_EQ(bare->obj->prototype, nullptr);
    QvObjectBase* proto = NewPlainObject();
    RValue* props = values.Hold(Obj(NewPlainObject()));
    RValue* d = Descriptor({{"value", Real(5)}, {"enumerable", Bool(true)}});
    props->obj->AddValueMember("x", d, 7);
    RValue* made = Fn("create", {Obj(proto), *props});
    EXPECT_EQ(made->obj->prototype, proto);
    EXPECT_EQ(Get(made->obj, "x")->real, 5);
    RValue own;
    // Get alone would also find an x on proto through the prototype chain, so the own lookup is
    // what proves that the property went to the new object.
    GetOwnProperty(proto, &own, "x");
    EXPECT_EQ(own.Kind(), VALUE_UNSET);
}

TEST_F(ObjectTest, DefinePropertiesWithOneMalformedDescriptorDefinesNone)
{
    QvObjectBase* o = NewPlainObject();
    RValue* props = values.Hold(Obj(NewPlainObject()));
    props->obj->AddValueMember("good", Descriptor({{"value", Real(1)}}), 7);
    // A descriptor may not have both a value and a getter. The valid one is added first, so its
    // absence afterwards shows that a bad descriptor stops the definitions before the first is
    // made.
    props->obj->AddValueMember("bad", Descriptor({{"value", Real(1)}, {"get", Real(2)}}), 7);
    EXPECT_TRUE(Mentions(ErrorText([&] { Fn("defineProperties", {Obj(o), *props}); }), "TypeError: NoMessage"));
    RValue own;
    GetOwnProperty(o, &own, "good");
    EXPECT_EQ(own.Kind(), VALUE_UNSET);
}

TEST_F(ObjectTest, KeysOfAnArrayListNoArraySetElements)
{
    QvObjectBase* a = ArrayOf({Real(1), Real(2)});
    // Elements set through the array live outside the listed members, so the list of keys is
    // empty.
    EXPECT_EQ(Elements(Fn("keys", {Obj(a)})->obj), "");
    QvObjectBase* o = NewPlainObject();
    o->AddRealMember("a", 1, 7);
    o->AddRealMember("hidden", 1, 6);
    EXPECT_EQ(Elements(Fn("keys", {Obj(o)})->obj), "'a'");
    // Names include the member with flags 6, which keys leaves out for lack of bit 1: two names
    // against one key.
    EXPECT_EQ(Get(Fn("getOwnPropertyNames", {Obj(o)})->obj, "length")->real, 2);
}

TEST_F(ObjectTest, FreezeSealAndExtensibility)
{
    QvObjectBase* o = NewPlainObject();
    o->AddRealMember("a", 1, 7);
    // Asked before freezing too, so that the 1 afterwards is known to come from freeze, which also
    // seals the object and stops extension.
    EXPECT_EQ(Fn("isFrozen", {Obj(o)})->real, 0);
    Fn("freeze", {Obj(o)});
    EXPECT_EQ(Fn("isFrozen", {Obj(o)})->real, 1);
    EXPECT_EQ(Fn("isSealed", {Obj(o)})->real, 1);
    EXPECT_EQ(Fn("isExtensible", {Obj(o)})->real, 0);
    // A number is refused with an error here, not turned into a Number object first.
    EXPECT_TRUE(Mentions(ErrorText([&] { Fn("seal", {Real(1)}); }), "TypeError: NoMessage"));
}

TEST_F(ObjectTest, PrototypeMethods)
{
    QvObjectBase* o = NewPlainObject();
    RValue u = Undefined();
    o->AddValueMember("u", &u, 7);
    o->AddRealMember("e", 1, 7);
    EXPECT_EQ(Method(o, "hasOwnProperty", {*values.Hold(Str("u"))})->real, 1);  // undefined counts
    EXPECT_EQ(Method(o, "hasOwnProperty", {*values.Hold(Str("zz"))})->real, 0);
    RValue* e = Method(o, "propertyIsEnumerable", {*values.Hold(Str("e"))});
    EXPECT_EQ(e->Kind(), VALUE_REAL);  // a real, so typeof is "number"
    EXPECT_EQ(e->real, 1);
    // A plain object has g_ObjectPrototype one step up its chain.
    EXPECT_EQ(Method(g_ObjectPrototype, "isPrototypeOf", {Obj(o)})->real, 1);
    EXPECT_EQ(Method(o, "valueOf")->obj, o);
    EXPECT_EQ(Text(*Method(o, "toLocaleString")), "[object Object]");
}

TEST_F(ObjectTest, DefinePropertyMakesAnAccessor)
{
    QvObjectBase* o = NewPlainObject();
    // Reading x has to run this function: were the getter returned as a value, the result would be
    // an object instead of 42.
    CFunctionObject* getter = omtest::NewNative([](RValue& r, CInstance*, CInstance*, int32_t, RValue*) { r = Real(42); });
    RValue* result = Fn("defineProperty", {Obj(o), *values.Hold(Str("x")), *Descriptor({{"get", Obj(getter)}})});
    EXPECT_EQ(result->obj, o);
    EXPECT_EQ(Get(o, "x")->real, 42);
    EXPECT_EQ(Construct(Global("Object"))->obj->prototype, g_ObjectPrototype);
}

}  // namespace
