/*
 * Drives script-backed and native function objects through the call, construct, instanceof and
 * accessor entry points and checks what the callee received. The callees are small C++ probes that
 * write into the global g_seen, which a test reads after the call has returned. SetUp empties that
 * record per test, but inside one test it carries over from call to call, so a test that calls
 * twice has to clear the field it compares. Script callees are assembled from text by the harness,
 * wrapped by ScriptFunction, and reach Inspect by its registered name, so tests register the probe
 * before assembling the script.
 */
#include <gtest/gtest.h>

#include <vector>

#include "objmodel/objmodel_test_support.h"
#include "objmodel/standard_setup.h"
#include "vm/code.h"
#include "vm/interpreter.h"
#include "support/vm_harness.h"

using namespace omtest;

namespace {

// The counts start at -1, which no call can produce, so a probe that never ran is not mistaken for
// one that saw zero arguments.
struct Seen {
    std::vector<uint32_t> argKinds;
    int32_t argCount = -1;
    double argumentsLength = -1;
    int32_t storeSize = -1;
    QvObjectBase* self = nullptr;
    int calls = 0;
} g_seen;

// Looks at the running script's arguments and its Arguments object (slot 0
// of its Locals object).
void Inspect(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    VMExecContext* c = VMCurrentContext;
    g_seen.argCount = c->argCount;
    // Kinds are appended, not replaced. A second Inspect call in one test would add its kinds
    // after the first call's, so comparing the whole vector works only after a single call.
    for (int32_t i = 0; i < c->argCount; ++i) g_seen.argKinds.push_back(c->args[i].Kind());
    g_seen.self = reinterpret_cast<QvObjectBase*>(c->self);
    ++g_seen.calls;
    // When there is no Locals object, or its slot 0 holds no object, argumentsLength and storeSize
    // keep their -1.
    if (c->locals) {
        const RValue* slot0 = c->locals->FindOwnSlot(0);
        if (slot0 && slot0->Kind() == VALUE_OBJECT && slot0->obj) {
            RValue length;
            GetPropertyValue(slot0->obj, &length, "length");
            g_seen.argumentsLength = length.real;
            const RValue* store = FindSlotValue(slot0->obj, 1);
            if (store && store->Kind() == VALUE_OBJECT) g_seen.storeSize = store->obj->slotCount;
        }
    }
    // The probes answer with different numbers (1 here, 2 from RecordSelf, 77 from CppGetter), so
    // the result alone tells a test which of them ran.
    result = Real(1);
}

void RecordSelf(RValue& result, CInstance* self, CInstance*, int32_t, RValue*)
{
    g_seen.self = reinterpret_cast<QvObjectBase*>(self);
    ++g_seen.calls;
    result = Real(2);
}

// This form gets an index instead of an argument list and writes through a pointer. The index goes
// into argCount, where the accessor test expects the 0 it created the function with.
bool CppGetter(CInstance* self, int32_t index, RValue* out)
{
    g_seen.self = reinterpret_cast<QvObjectBase*>(self);
    g_seen.argCount = index;
    *out = Real(77);
    return true;
}

class FunctionObjectsTest : public ObjectModelTest {
protected:
    void SetUp() override
    {
        ObjectModelTest::SetUp();
        // g_seen is a global and outlives the fixture, so without this a test could read an object
        // pointer left by the previous one.
        g_seen = {};
    }
    vmtest::Harness h;

    // Fills in by hand what a call and a construction need: the code to run, the "length" that
    // missing arguments are padded to, and the construct entry.
    CFunctionObject* ScriptFunction(CScript* script, double length)
    {
        CFunctionObject* f = NewFunctionObject(0);
        f->script = script;
        f->AddRealMember("length", length, 0);
        f->constructEntry = ScriptFunctionConstruct;
        return f;
    }
};

// A function of "length" 3 called with one argument sees two undefined, and
// its Arguments object is as long as the padded list.
TEST_F(FunctionObjectsTest, MissingArgumentsUpToLengthAreUndefined)
{
    RegisterBuiltinFunction("inspect", Inspect, 0, 0);
    // The script returns whatever inspect returned, so a result of 1 also shows that the call went
    // through the script to the probe.
    CScript* script = h.Script(0, "three", "call.i inspect, 0\nret.v\n", 0, kCodeFlagArgumentsObject);
    CFunctionObject* f = ScriptFunction(script, 3);
    RValue one = Real(10);
    RValue result = Undefined();
    EXPECT_EQ(CallFunctionObject(nullptr, nullptr, &result, f, 1, &one), 0);
    EXPECT_EQ(result.real, 1.0);
    ASSERT_EQ(g_seen.argCount, 3);
    EXPECT_EQ(g_seen.argKinds, (std::vector<uint32_t>{VALUE_REAL, VALUE_UNDEFINED, VALUE_UNDEFINED}));
    EXPECT_EQ(g_seen.argumentsLength, 3.0);
    EXPECT_EQ(g_seen.storeSize, 3);
    EXPECT_EQ(one.real, 10.0);  // the caller's array keeps its value
}

TEST_F(FunctionObjectsTest, ABoundSelfOverridesTheCallersSelf)
{
    RegisterBuiltinFunction("inspect", Inspect, 0, 0);
    QvObjectBase* bound = NewPlainObject();
    QvObjectBase* caller = NewPlainObject();

    CFunctionObject* native = NewNative(RecordSelf);
    // The caller is passed as both self and other below, so seeing the bound object can only come
    // from boundSelf.
    native->boundSelf = Obj(bound);
    RValue result = Undefined();
    CallFunctionObject(caller, caller, &result, native, 0, nullptr);
    EXPECT_EQ(g_seen.self, bound);
    EXPECT_EQ(result.real, 2.0);

    CFunctionObject* scripted = ScriptFunction(h.Script(0, "s", "call.i inspect, 0\nret.v\n"), 0);
    scripted->boundSelf = Obj(bound);
    // The native half left the bound object in this field. Without the reset, a scripted call that
    // never reached the probe would still pass.
    g_seen.self = nullptr;
    CallFunctionObject(caller, caller, &result, scripted, 0, nullptr);
    EXPECT_EQ(g_seen.self, bound);

    // Only the kind changes and the object pointer stays behind, so this also shows that the kind
    // decides whether a self is bound.
    scripted->boundSelf.kind = VALUE_UNSET;
    CallFunctionObject(caller, caller, &result, scripted, 0, nullptr);
    EXPECT_EQ(g_seen.self, caller);
}

TEST_F(FunctionObjectsTest, CallIfFunctionLeavesNonFunctionsAlone)
{
    RValue text{};
    CreateStringValue(&text, "not callable");
    const RValue notFunctions[] = {Real(4), text, Obj(NewPlainObject()), Undefined()};
    for (const RValue& v : notFunctions) {
        // The -5 has to survive: a return of 1 means nothing was called and the result was not
        // written, while 0 means the call took place.
        RValue result = Real(-5);
        EXPECT_EQ(CallIfFunction(nullptr, &result, v, 0, nullptr), 1);
        EXPECT_EQ(result.real, -5.0);
    }
    ReleaseValue(&text);
    RValue result = Real(-5);
    EXPECT_EQ(CallIfFunction(nullptr, &result, Obj(NewNative(RecordSelf)), 0, nullptr), 0);
    EXPECT_EQ(result.real, 2.0);
}

TEST_F(FunctionObjectsTest, ConstructionTakesThePrototypeFromSlotZero)
{
    CFunctionObject* f = ScriptFunction(h.Script(0, "ctor", "push.i 1\nconv.i.v\nret.v\n"), 0);
    // The body returns the number 1, yet construction still yields the new object: a plain number
    // returned by the script does not replace it.
    RValue made = Undefined();
    ScriptFunctionConstruct(made, reinterpret_cast<CInstance*>(f), nullptr, 0, nullptr);
    ASSERT_EQ(made.Kind(), VALUE_OBJECT);
    EXPECT_EQ(made.obj->prototype, nullptr);  // slot 0 holds no object
    EXPECT_STREQ(made.obj->className, "Object");

    QvObjectBase* proto = NewPlainObject();
    *GetSlotValue(f, 0) = Obj(proto, 6);
    ScriptFunctionConstruct(made, reinterpret_cast<CInstance*>(f), nullptr, 0, nullptr);
    EXPECT_EQ(made.obj->prototype, proto);
}

TEST_F(FunctionObjectsTest, HasInstanceWalksThePrototypeChain)
{
    CFunctionObject* f = NewFunctionObject(0);
    EXPECT_EQ(ScriptFunctionHasInstance(f, Real(1)), 0);  // not an object: slot 0 not looked at
    // The answer 2 is separate from a plain no (0): the value is an object, but slot 0 of the
    // function holds no prototype to look for.
    EXPECT_EQ(ScriptFunctionHasInstance(f, Obj(NewPlainObject())), 2);
    QvObjectBase* proto = NewPlainObject();
    *GetSlotValue(f, 0) = Obj(proto, 6);
    QvObjectBase* middle = NewPlainObject();
    middle->prototype = proto;
    QvObjectBase* instance = NewPlainObject();
    instance->prototype = middle;
    // The match is two steps up, instance to middle to proto, so a check of the direct prototype
    // alone would fail here.
    EXPECT_EQ(ScriptFunctionHasInstance(f, Obj(instance)), 1);
    EXPECT_EQ(ScriptFunctionHasInstance(f, Obj(proto)), 0);  // the walk starts at the prototype
}

TEST_F(FunctionObjectsTest, AccessorCallsReachTheCppBuiltinForm)
{
    QvObjectBase* getter = NewBuiltinAccessorFunction(reinterpret_cast<void*>(&CppGetter), 0);
    QvObjectBase* self = NewPlainObject();
    RValue result = Undefined();
    CallAccessorGetter(&result, self, Obj(NewAccessor(getter, nullptr)));
    EXPECT_EQ(result.real, 77.0);
    EXPECT_EQ(g_seen.self, self);
    EXPECT_EQ(g_seen.argCount, 0);

    // Starts as a number so that the undefined below must have been written by the call.
    result = Real(3);
    CallAccessorGetter(&result, self, Obj(NewAccessor(nullptr, nullptr)));
    EXPECT_EQ(result.Kind(), VALUE_UNDEFINED);  // a missing getter gives undefined
}

// The routine's member is script-visible data: a pointer stored there (by a
// script, through the ptr built-in) is never called; only the routine the
// runtime attached is.
TEST_F(FunctionObjectsTest, AStoredRoutineMemberIsNeverCalled)
{
    CFunctionObject* forged = NewFunctionObject(0);
    forged->AddPointerMember("[[Call_Cpp_Builtin]]", reinterpret_cast<void*>(0x41414141), 0);
    RValue result = Real(5);
    CallAccessorGetter(&result, NewPlainObject(), Obj(NewAccessor(forged, nullptr)));
    EXPECT_EQ(result.real, 5.0);  // nothing ran

    QvObjectBase* real = NewBuiltinAccessorFunction(reinterpret_cast<void*>(&CppGetter), 0);
    RValue* member = real->GetOrAddMember("[[Call_Cpp_Builtin]]");
    ASSERT_NE(member, nullptr);
    member->ptr = reinterpret_cast<void*>(0x41414141);  // overwritten after the fact
    result = Undefined();
    CallAccessorGetter(&result, NewPlainObject(), Obj(NewAccessor(real, nullptr)));
    EXPECT_EQ(result.real, 77.0);  // the attached routine, not the member
}

TEST_F(FunctionObjectsTest, ArgumentsObjectShapeAndElementAccess)
{
    CFunctionObject* f = NewFunctionObject(2);
    RValue args[] = {Real(1), Real(2), Real(3)};
    RValue out = Undefined();
    // Three arguments go to a function made with 2; length follows the number passed, giving 3.
    CreateArgumentsObject(&out, f, 3, args, false);
    QvObjectBase* a = out.obj;
    EXPECT_STREQ(a->className, "Arguments");
    RValue v;
    GetOwnProperty(a, &v, "length");
    EXPECT_EQ(v.real, 3.0);
    // 6 is the non-enumerable attribute set, unlike the elements, which carry all attributes.
    EXPECT_EQ(v.flags, 6u);
    GetOwnProperty(a, &v, "1");
    EXPECT_EQ(v.real, 2.0);
    EXPECT_EQ(v.flags, kAllPropertyFlags);
    GetOwnProperty(a, &v, "callee");
    EXPECT_EQ(v.obj, f);

    PutProperty(a, Real(20), "1", true);
    GetOwnProperty(a, &v, "1");
    EXPECT_EQ(v.real, 20.0);
    PutProperty(a, Real(50), "5", true);  // past the end: the element is made
    GetOwnProperty(a, &v, "5");
    EXPECT_EQ(v.real, 50.0);

    RValue noCallee = Undefined();
    CreateArgumentsObject(&noCallee, f, 0, nullptr, true);
    GetOwnProperty(noCallee.obj, &v, "callee");
    // A missing property reads back as unset, which keeps it apart from a property whose value is
    // undefined. The last argument of the call above is what leaves callee out.
    EXPECT_EQ(v.Kind(), VALUE_UNSET);
}

TEST_F(FunctionObjectsTest, EmptyAndThrowingNatives)
{
    RValue result = Real(8);
    EmptyNative(result, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(result.real, 8.0);
    InfoFlag15 = false;
    try {
        ThrowTypeErrorNative(result, nullptr, nullptr, 0, nullptr);
        // FAIL records the failure and returns from the test, so a missing exception cannot be
        // confused with the expected one.
        FAIL() << "no error";
    } catch (const QvZSLException& e) {
        EXPECT_STREQ(e.Message(), "NoMessage");
    }
}

TEST_F(FunctionObjectsTest, ServicesGiveTheCollectorCallsAndNativeFunctions)
{
    const ObjectModelServices& s = g_ObjectModelServices;
    ASSERT_NE(s.newNativeFunction, nullptr);
    QvObjectBase* f = s.newNativeFunction(Struct_ToString, 0);
    EXPECT_TRUE(s.isCallable(Obj(f)));
    EXPECT_FALSE(s.isCallable(Obj(NewPlainObject())));
    QvObjectBase* o = NewPlainObject();
    PutProperty(o, Real(1), "hp", false);
    RValue text = Undefined();
    ASSERT_EQ(CallFunctionObject(o, o, &text, f, 0, nullptr), 0);
    EXPECT_EQ(Text(text), "{ hp : 1 }");
    ReleaseValue(&text);

    CFunctionObject* dispose = NewNative(RecordSelf);
    // The object being disposed of must arrive as the callback's self; RecordSelf stores it for
    // the check.
    s.callWithSelf(Obj(dispose), o);
    EXPECT_EQ(g_seen.self, o);
}

}  // namespace
