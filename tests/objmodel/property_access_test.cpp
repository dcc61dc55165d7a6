#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "objmodel/objmodel_test_support.h"

using namespace omtest;

namespace {

struct SetterLog {
    std::vector<QvObjectBase*> selves;
    std::vector<double> values;
} g_setter;

void RecordingSetter(RValue&, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    g_setter.selves.push_back(reinterpret_cast<QvObjectBase*>(self));
    g_setter.values.push_back(argc > 0 ? args[0].real : NAN);
}

void GetterAnswering9(RValue& result, CInstance* self, CInstance*, int32_t, RValue*)
{
    g_setter.selves.push_back(reinterpret_cast<QvObjectBase*>(self));
    result = Real(9);
}

class PropertyAccessTest : public ObjectModelTest {
protected:
    void SetUp() override
    {
        ObjectModelTest::SetUp();
        g_setter = {};
    }
    static RValue Own(QvObjectBase* o, const char* name)
    {
        RValue v;
        GetOwnProperty(o, &v, name);
        return v;
    }
    static std::multiset<std::string> Names(PropertyNameIterator& it)
    {
        std::multiset<std::string> names;
        RValue name;
        while (it.Next(&name)) {
            names.insert(Text(name));
            ReleaseValue(&name);
        }
        return names;
    }
};

// Fault guarded: an own property holding undefined counts as absent, so a
// definition over it must not be refused by its attributes.
TEST_F(PropertyAccessTest, DefiningOverAnOwnUndefinedSucceedsWhateverItsAttributes)
{
    QvObjectBase* o = NewPlainObject();
    RValue undefinedLocked = WithFlags(Undefined(), 0);
    ASSERT_EQ(DefineProperty(o, "frozen", &undefinedLocked, true), kDefineDone);
    RValue five = WithFlags(Real(5), 1);
    EXPECT_EQ(DefineProperty(o, "frozen", &five, true), kDefineDone);
    RValue now = Own(o, "frozen");
    EXPECT_EQ(now.Kind(), VALUE_REAL);
    EXPECT_EQ(now.real, 5.0);
    EXPECT_EQ(now.flags, 1u);
}

TEST_F(PropertyAccessTest, RedefinitionRulesOfDataProperties)
{
    struct Case {
        const char* what;
        uint32_t curFlags;
        double newValue;
        uint32_t newFlags;
        int expected;
    } cases[] = {
        {"writable but not configurable, new value, same bits", 4, 2, 4, kDefineDone},
        {"locked, same value, same bits", 0, 1, 0, kDefineDone},
        {"locked, new value", 0, 2, 0, kDefineRefusedThrow},
        {"locked, asks writable", 0, 1, 4, kDefineRefusedThrow},
        {"not configurable, asks configurable", 4, 1, 6, kDefineRefusedThrow},
        {"not configurable, asks enumerable", 4, 1, 5, kDefineRefusedThrow},
        {"configurable, anything goes", 2, 3, 1, kDefineDone},
    };
    for (const Case& c : cases) {
        QvObjectBase* o = NewPlainObject();
        RValue first = WithFlags(Real(1), c.curFlags);
        ASSERT_EQ(DefineProperty(o, "p", &first, true), kDefineDone) << c.what;
        RValue next = WithFlags(Real(c.newValue), c.newFlags);
        EXPECT_EQ(DefineProperty(o, "p", &next, true), c.expected) << c.what;
        next = WithFlags(Real(c.newValue), c.newFlags);
        EXPECT_EQ(DefineProperty(o, "p", &next, false), c.expected == kDefineDone ? kDefineDone : kDefineRefused)
            << c.what;
        const double kept = c.expected == kDefineDone ? c.newValue : 1.0;
        EXPECT_EQ(Own(o, "p").real, kept) << c.what;
    }
}

TEST_F(PropertyAccessTest, DataToAccessorKeepsEnumerableOnlyWhenBothHadIt)
{
    struct Case {
        uint32_t curFlags;
        uint32_t descFlags;
        uint32_t expected;
    } cases[] = {
        {7, 3, 3},  // both enumerable and configurable
        {7, 2, 2},  // the new one is not enumerable
        {6, 3, 2},  // the old one was not enumerable
    };
    for (const Case& c : cases) {
        QvObjectBase* o = NewPlainObject();
        RValue data = WithFlags(Real(1), c.curFlags);
        ASSERT_EQ(DefineProperty(o, "p", &data, false), kDefineDone);
        RValue accessor = Obj(NewAccessor(nullptr, nullptr), c.descFlags);
        ASSERT_EQ(DefineProperty(o, "p", &accessor, false), kDefineDone);
        RValue now = Own(o, "p");
        EXPECT_TRUE(IsAccessorValue(now));
        EXPECT_EQ(now.flags, c.expected) << c.curFlags << " -> " << c.descFlags;
    }
}

// Mend: redefining an accessor with an accessor descriptor used to end in a
// runtime error; it now follows the ES5 rules.
TEST_F(PropertyAccessTest, AccessorRedefinitionFollowsTheRulesInsteadOfStopping)
{
    CFunctionObject* get1 = NewNative(GetterAnswering9);
    CFunctionObject* get2 = NewNative(GetterAnswering9);
    QvObjectBase* frozen = NewPlainObject();
    RValue locked = Obj(NewAccessor(get1, nullptr), 1);  // enumerable only: not configurable
    ASSERT_EQ(DefineProperty(frozen, "g", &locked, true), kDefineDone);

    RValue same = Obj(NewAccessor(get1, nullptr), 1);
    EXPECT_EQ(DefineProperty(frozen, "g", &same, true), kDefineDone);
    RValue other = Obj(NewAccessor(get2, nullptr), 1);
    EXPECT_EQ(DefineProperty(frozen, "g", &other, true), kDefineRefusedThrow);
    EXPECT_EQ(DefineProperty(frozen, "g", &other, false), kDefineRefused);

    QvObjectBase* open = NewPlainObject();
    RValue configurable = Obj(NewAccessor(get1, nullptr), 3);
    ASSERT_EQ(DefineProperty(open, "g", &configurable, true), kDefineDone);
    RValue replaced = Obj(NewAccessor(get2, nullptr), 3);
    EXPECT_EQ(DefineProperty(open, "g", &replaced, true), kDefineDone);
    EXPECT_EQ(Own(open, "g").obj, replaced.obj);
}

TEST_F(PropertyAccessTest, PutAgainstAnInheritedReadOnlyPropertyIsRefused)
{
    QvObjectBase* proto = NewPlainObject();
    RValue readOnly = WithFlags(Real(1), 1);
    DefineProperty(proto, "limit", &readOnly, false);
    QvObjectBase* o = NewPlainObject();
    o->prototype = proto;

    PutProperty(o, Real(5), "limit", false);
    EXPECT_EQ(Own(o, "limit").Kind(), VALUE_UNSET);

    EXPECT_THROW(PutProperty(o, Real(5), "limit", true), QvZSLException);  // a TypeError nobody catches
    EXPECT_EQ(Own(o, "limit").Kind(), VALUE_UNSET);
}

TEST_F(PropertyAccessTest, PutAgainstAnInheritedAccessorCallsItsSetterWithTheObjectAsSelf)
{
    QvObjectBase* proto = NewPlainObject();
    RValue accessor = Obj(NewAccessor(nullptr, NewNative(RecordingSetter)), 3);
    DefineProperty(proto, "hp", &accessor, false);
    QvObjectBase* o = NewPlainObject();
    o->prototype = proto;

    PutProperty(o, Real(12), "hp", true);
    ASSERT_EQ(g_setter.values.size(), 1u);
    EXPECT_EQ(g_setter.values[0], 12.0);
    EXPECT_EQ(g_setter.selves[0], o);
    EXPECT_EQ(Own(o, "hp").Kind(), VALUE_UNSET);
}

TEST_F(PropertyAccessTest, PutOnAnOwnAccessorWithoutSetterIsRefused)
{
    QvObjectBase* o = NewPlainObject();
    RValue getterOnly = Obj(NewAccessor(NewNative(GetterAnswering9), nullptr), 3);
    DefineProperty(o, "ro", &getterOnly, false);
    PutProperty(o, Real(1), "ro", false);
    EXPECT_TRUE(IsAccessorValue(Own(o, "ro")));
    EXPECT_THROW(PutProperty(o, Real(1), "ro", true), QvZSLException);
}

TEST_F(PropertyAccessTest, WithTheObjectModelFlagClearARefusedPutIsTheRuntimeErrorNoMessage)
{
    InfoFlag15 = false;
    QvObjectBase* o = NewPlainObject();
    o->flags &= ~kObjectFlagExtensible;
    try {
        PutProperty(o, Real(1), "anything", true);
        FAIL() << "the put was not refused";
    } catch (const QvZSLException& e) {
        EXPECT_STREQ(e.Message(), "NoMessage");
    }
}

TEST_F(PropertyAccessTest, PutCreatesWritableEnumerableConfigurableMembersAndKeepsOwnFlags)
{
    QvObjectBase* o = NewPlainObject();
    PutProperty(o, Real(3), "fresh", true);
    EXPECT_EQ(Own(o, "fresh").flags, kAllPropertyFlags);
    RValue hidden = WithFlags(Real(1), 4);  // writable, not enumerable
    DefineProperty(o, "hidden", &hidden, true);
    PutProperty(o, Real(2), "hidden", true);
    EXPECT_EQ(Own(o, "hidden").real, 2.0);
    EXPECT_EQ(Own(o, "hidden").flags, 4u);
}

TEST_F(PropertyAccessTest, GetPropertyValueCallsTheGetterWithTheObjectAsSelf)
{
    QvObjectBase* proto = NewPlainObject();
    RValue accessor = Obj(NewAccessor(NewNative(GetterAnswering9), nullptr), 3);
    DefineProperty(proto, "nine", &accessor, false);
    QvObjectBase* o = NewPlainObject();
    o->prototype = proto;
    RValue v;
    GetPropertyValue(o, &v, "nine");
    EXPECT_EQ(v.real, 9.0);
    ASSERT_EQ(g_setter.selves.size(), 1u);
    EXPECT_EQ(g_setter.selves[0], o);

    RValue setterOnly = Obj(NewAccessor(nullptr, NewNative(RecordingSetter)), 3);
    DefineProperty(o, "writeOnly", &setterOnly, false);
    GetPropertyValue(o, &v, "writeOnly");
    EXPECT_EQ(v.Kind(), VALUE_UNDEFINED);
}

TEST_F(PropertyAccessTest, DeleteAnswersAndRefusesNonConfigurableMembers)
{
    QvObjectBase* o = NewPlainObject();
    RValue loose = WithFlags(Real(1), 7);
    RValue fixed = WithFlags(Real(1), 5);
    DefineProperty(o, "loose", &loose, false);
    DefineProperty(o, "fixed", &fixed, false);

    EXPECT_TRUE(DeleteProperty(o, "loose", false));
    EXPECT_EQ(Own(o, "loose").Kind(), VALUE_UNSET);
    EXPECT_FALSE(DeleteProperty(o, "fixed", false));
    EXPECT_EQ(Own(o, "fixed").real, 1.0);
    EXPECT_TRUE(DeleteProperty(o, "never_there_at_all", false));
    try {
        DeleteProperty(o, "fixed", true);
        FAIL() << "strict delete was not refused";
    } catch (const QvZSLException& e) {
        EXPECT_NE(std::string(e.Message()).find("Unable to find a handler for exception"), std::string::npos);
    }
    InfoFlag15 = false;
    try {
        DeleteProperty(o, "fixed", true);
        FAIL() << "strict delete was not refused";
    } catch (const QvZSLException& e) {
        EXPECT_STREQ(e.Message(), "Trying to delete a non-configurable variable in a strict mode script.");
    }
}

TEST_F(PropertyAccessTest, NonExtensibleObjectsRefuseNewProperties)
{
    QvObjectBase* o = NewPlainObject();
    o->flags &= ~kObjectFlagExtensible;
    RValue v = WithFlags(Real(1), 7);
    EXPECT_EQ(DefineProperty(o, "p", &v, false), kDefineRefused);
    EXPECT_EQ(DefineProperty(o, "p", &v, true), kDefineRefusedThrow);
    EXPECT_EQ(Own(o, "p").Kind(), VALUE_UNSET);
}

TEST_F(PropertyAccessTest, ForInYieldsAShadowedNameOnceAndNeverInternalNames)
{
    QvObjectBase* proto = NewPlainObject();
    PutProperty(proto, Real(1), "shared", false);
    PutProperty(proto, Real(2), "inherited", false);
    RValue hidden = WithFlags(Real(3), 6);
    DefineProperty(proto, "notEnumerable", &hidden, false);
    QvObjectBase* o = NewPlainObject();
    o->prototype = proto;
    PutProperty(o, Real(4), "shared", false);
    PutProperty(o, Real(5), "own", false);
    PutProperty(o, Real(6), "[[Internal]]", false);

    PropertyNameIterator it(o);
    it.includePrototypes = true;
    EXPECT_EQ(Names(it), (std::multiset<std::string>{"shared", "own", "inherited"}));

    PropertyNameIterator all(o, 0);
    all.keepInternalNames = true;
    EXPECT_EQ(Names(all), (std::multiset<std::string>{"shared", "own", "[[Internal]]"}));
}

TEST_F(PropertyAccessTest, SameValueTable)
{
    RValue nan = Real(NAN);
    RValue i32{};
    i32.kind = VALUE_INT32;
    i32.i32 = 1;
    RValue a{}, b{}, c{};
    CreateStringValue(&a, "abc");
    CreateStringValue(&b, "abc");
    CreateStringValue(&c, "abd");
    RValue nul{};
    nul.kind = VALUE_NULL;
    QvObjectBase* o = NewPlainObject();
    EXPECT_FALSE(SameValue(nan, nan));
    EXPECT_TRUE(SameValue(Real(0.0), Real(-0.0)));
    EXPECT_FALSE(SameValue(Real(1), i32));  // kinds differ
    EXPECT_TRUE(SameValue(a, b));
    EXPECT_FALSE(SameValue(a, c));
    EXPECT_TRUE(SameValue(Undefined(), Undefined()));
    EXPECT_TRUE(SameValue(nul, nul));
    EXPECT_TRUE(SameValue(Obj(o), Obj(o)));
    EXPECT_FALSE(SameValue(Obj(o), Obj(NewPlainObject())));
    ReleaseValue(&a);
    ReleaseValue(&b);
    ReleaseValue(&c);
}

TEST_F(PropertyAccessTest, IsDataValueAndSlotValues)
{
    RValue unset{};
    unset.kind = VALUE_UNSET;
    EXPECT_FALSE(IsDataValue(unset));
    EXPECT_FALSE(IsDataValue(Obj(NewAccessor(nullptr, nullptr))));
    EXPECT_TRUE(IsDataValue(Undefined()));
    EXPECT_TRUE(IsDataValue(Obj(NewPlainObject())));

    QvObjectBase* withSlots = QvObjectBase::Alloc(3, VALUE_UNDEFINED, OBJECT_KIND_STRUCT, true);
    EXPECT_EQ(GetSlotValue(withSlots, 2), &withSlots->slots[2]);
    QvObjectBase* plain = NewPlainObject();
    RValue* made = GetSlotValue(plain, 0);
    EXPECT_EQ(made->Kind(), VALUE_UNSET);
    EXPECT_EQ(FindSlotValue(plain, 0), made);
}

}  // namespace
