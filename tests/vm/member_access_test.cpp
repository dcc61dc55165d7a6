// Member reads and writes of structs and instances as compiled code makes
// them (push.v and pop.v.v through self, stacktop and keyed scopes), under
// every loop: accessor members read through their getters, and every
// inline case gives what the full read or write gives, falling back to it
// on each value it does not prove.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/gc_generations.h"
#include "core/object_table.h"
#include "core/header_flags.h"
#include "objmodel/function_objects.h"
#include "vm/array_access.h"
#include "vm/builtin_variables.h"
#include "vm/global_scope.h"
#include "vm/string_values.h"
#include "vm/variable_access.h"
#include "vm/variable_names.h"
#include "vm/member_map_index.h"
#include "support/raised_message.h"
#include "support/object_runtime_reset.h"
#include "support/vm_harness.h"

using vmtest::Real;

namespace {

constexpr int32_t kMember = 100003;

RValue Object(QvObjectBase* o, uint32_t kind = VALUE_OBJECT)
{
    RValue v{};
    v.obj = o;
    v.kind = kind;
    return v;
}

class MemberAccessTest : public vmtest::LoopTest {
protected:
    void SetUp() override
    {
        vmtest::LoopTest::SetUp();
        vmtest::StartObjectRuntime();
        GlobalObject = QvObjectBase::Alloc(4, VALUE_UNSET, OBJECT_KIND_STRUCT, true);
        for (int32_t i = 0; i < 4; ++i) GlobalObject->slots[i] = RValue{{0.0}, 0, VALUE_UNSET};
        self_ = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
        locals_ = NewLocalsObject(8);
        savedAccessors_ = g_GlobalAccessorServices;
        // What the object model installs with its standard objects.
        g_GlobalAccessorServices.callGetter = [](RValue* result, QvObjectBase* self, const RValue* accessor) {
            CallAccessorGetter(result, self, *accessor);
        };
        g_GlobalAccessorServices.callSetter = [](QvObjectBase* self, const RValue* value, const RValue* accessor) {
            CallAccessorSetter(self, *value, *accessor);
        };
        InfoFlag15 = true;
    }
    void TearDown() override
    {
        for (RValue& v : held_) ReleaseValue(&v);
        locals_->FreeLocals();  // its values go before every object goes
        g_GlobalAccessorServices = savedAccessors_;
        vmtest::EndObjectRuntime();
        vmtest::LoopTest::TearDown();
    }

    RValue Run(const std::string& source, std::vector<RValue> args = {})
    {
        CCode* code = h.Code(source);
        RValue result{};
        result.kind = VALUE_UNDEFINED;
        VMExec(code, reinterpret_cast<CInstance*>(self_), nullptr, &result, locals_, static_cast<int32_t>(args.size()),
               args.empty() ? nullptr : args.data(), 0, nullptr);
        held_.push_back(result);
        return result;
    }
    std::string ErrorOf(const std::string& source, std::vector<RValue> args = {})
    {
        return testsupport::RaisedMessage([&] { Run(source, std::move(args)); }, "<no error>");
    }

    QvObjectBase* self_ = nullptr;
    QvObjectBase* locals_ = nullptr;
    std::vector<RValue> held_;
    GlobalAccessorServices savedAccessors_;
};

// ---- accessor members ----------------------------------------------------------

// The getter of the accessors below: the receiver's member 100004 plus 1, so
// a result shows both the call and the receiver it ran for.
void ReceiverPlusOne(RValue& result, CInstance* self, CInstance*, int32_t, RValue*)
{
    const RValue* base = self ? Variable_FindOwnMember(reinterpret_cast<QvObjectBase*>(self), 100004) : nullptr;
    result = Real(base && base->Kind() == VALUE_REAL ? base->real + 1 : -1);
}

// The getter of an accessor whose value is an array [10, 20, 30].
void ArrayOfThree(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    RefDynamicArrayOfRValue* a = NewArrayObject();
    Array_AllocItems(a, 3);
    for (int32_t i = 0; i < 3; ++i) a->items[i] = Real(10.0 * (i + 1));
    a->length = 3;
    result.arr = a;
    result.flags = 0;
    result.kind = VALUE_ARRAY;
}

QvObjectBase* NewAccessor(BuiltinFunctionHandler getter)
{
    QvObjectBase* a = QvObjectBase::Alloc(2, VALUE_UNSET, OBJECT_KIND_ACCESSOR, true);
    if (getter) {
        CFunctionObject* f = NewFunctionObject(0);
        f->nativeFunction = getter;
        a->slots[0] = Object(f, VALUE_ACCESSOR);
    }
    return a;
}

// A struct with member kMember an accessor and member 100004 the real base.
QvObjectBase* StructWithAccessor(BuiltinFunctionHandler getter, double base)
{
    QvObjectBase* o = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    *o->GetOrAddSlot(kMember) = Object(NewAccessor(getter));
    *o->GetOrAddSlot(100004) = Real(base);
    return o;
}

TEST_P(MemberAccessTest, AnAccessorMemberReadsAsItsGettersValueForTheOwner)
{
    // A named member, so that the keyed form finds it by its text.
    const int32_t id = FindOrAddInstanceVariable(self_, "answer");
    const std::string member = std::to_string(id);
    QvObjectBase* o = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    *o->GetOrAddSlot(id) = Object(NewAccessor(ReceiverPlusOne));
    *o->GetOrAddSlot(100004) = Real(41);
    *self_->GetOrAddSlot(id) = Object(NewAccessor(ReceiverPlusOne));
    *self_->GetOrAddSlot(100004) = Real(6);
    RValue key{};
    key.kind = VALUE_UNDEFINED;
    CreateStringValue(&key, "answer");
    held_.push_back(key);
    const struct {
        const char* form;
        std::string source;
        double expected;
    } cases[] = {
        {"stacktop", "push.v argument.arg0\npush.v stacktop.#" + member + "\nret.v", 42},
        {"keyed", "push.v argument.arg1\npush.v argument.arg0\npush.v keyed.#0\nret.v", 42},
        {"self", "push.v self.#" + member + "\nret.v", 7},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.form);
        const RValue r = Run(k.source, {Object(o), key});
        ASSERT_EQ(r.Kind(), uint32_t(VALUE_REAL));
        EXPECT_EQ(r.real, k.expected);
    }
}

TEST_P(MemberAccessTest, AnAccessorMemberWithAnIndexReadsTheElementOfItsValue)
{
    QvObjectBase* o = StructWithAccessor(ArrayOfThree, 0);
    // The index item lies above the stack-top target.
    const RValue r = Run("push.v argument.arg0\npush.i 1\npush.v stacktop.#100003[]\nret.v", {Object(o)});
    ASSERT_EQ(r.Kind(), uint32_t(VALUE_REAL));
    EXPECT_EQ(r.real, 20.0);
    EXPECT_NE(ErrorOf("push.v argument.arg0\npush.i 3\npush.v stacktop.#100003[]\nret.v", {Object(o)})
                  .find("out of range [3]"),
              std::string::npos);
}

TEST_P(MemberAccessTest, AnAccessorWithoutAGetterReadsUndefined)
{
    QvObjectBase* o = StructWithAccessor(nullptr, 0);
    const RValue r = Run("push.v argument.arg0\npush.v stacktop.#100003\nret.v", {Object(o)});
    EXPECT_EQ(r.Kind(), uint32_t(VALUE_UNDEFINED));
}

// Before the object model has installed its accessor calls the member is
// what it holds.
TEST_P(MemberAccessTest, WithoutTheObjectModelsCallsAnAccessorReadsAsItself)
{
    g_GlobalAccessorServices = GlobalAccessorServices{};
    QvObjectBase* o = StructWithAccessor(ReceiverPlusOne, 1);
    const RValue r = Run("push.v argument.arg0\npush.v stacktop.#100003\nret.v", {Object(o)});
    ASSERT_EQ(r.Kind(), uint32_t(VALUE_OBJECT));
    EXPECT_EQ(r.obj->kindTag, OBJECT_KIND_ACCESSOR);
}

// ---- the inline caches of stack-top members ---------------------------------------

double g_setterValue = 0;
void PropertySetter(QvObjectBase*, QvObjectBase*, RValue*, int32_t, RValue** args)
{
    g_setterValue = args[0]->real;
}

// A struct holding kMember at another place of its map than `placed` does
// (members before it until it lands elsewhere).
QvObjectBase* StructLaidOutOtherwise(const QvObjectBase* placed, const RValue& value)
{
    const int32_t first = vmtest::MapIndexOf(*placed->members, kMember);
    for (int32_t fillers = 1;; ++fillers) {
        QvObjectBase* o = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
        for (int32_t k = 0; k < fillers; ++k) *o->GetOrAddSlot(300000 + k) = Real(-1000);
        *o->GetOrAddSlot(kMember) = value;
        if (vmtest::MapIndexOf(*o->members, kMember) != first) return o;
    }
}

RValue MemberTestText(const char* text)
{
    RValue v{};
    v.kind = VALUE_UNDEFINED;
    CreateStringValue(&v, text);
    return v;
}

// The reads below run as push.v stacktop alone and joined to the push.l.v
// of the local holding the struct; both must give what the full read gives.
const char* const kStackTopRead = "push.v argument.arg0\npush.v stacktop.#100003\nret.v";
const char* const kLocalMemberRead = "push.v argument.arg0\npop.v.v local.p\npush.l.v local.p\n"
                                     "push.v stacktop.#100003\nret.v";

TEST_P(MemberAccessTest, StackTopReadsGiveWhatTheFullReadGives)
{
    for (const char* source : {kStackTopRead, kLocalMemberRead}) {
        SCOPED_TRACE(source);
        CCode* code = h.Code(source);
        const auto read = [&](QvObjectBase* target) {
            RValue args[1] = {Object(target)};
            RValue result{};
            result.kind = VALUE_UNDEFINED;
            VMExec(code, reinterpret_cast<CInstance*>(self_), nullptr, &result, locals_, 1, args, 0, nullptr);
            held_.push_back(result);
            return result;
        };
        // A number with its flags, read twice (the second time from the
        // instruction's memory), then a struct that holds the member
        // elsewhere in its map, then the first again.
        QvObjectBase* a = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
        RValue flagged = Real(2.5);
        flagged.flags = 6;
        *a->GetOrAddSlot(kMember) = flagged;
        QvObjectBase* b = StructLaidOutOtherwise(a, Real(7));
        for (const auto& [target, want] :
             {std::pair{a, 2.5}, std::pair{a, 2.5}, std::pair{b, 7.0}, std::pair{a, 2.5}, std::pair{b, 7.0}}) {
            const RValue r = read(target);
            ASSERT_EQ(r.Kind(), uint32_t(VALUE_REAL));
            EXPECT_EQ(r.real, want);
            EXPECT_EQ(r.flags, target == a ? 6u : 0u);
        }
        // Other kinds: an int64 and a bool as they are, a string with its
        // count taken.
        RValue big{};
        big.i64 = int64_t{1} << 40;
        big.kind = VALUE_INT64;
        *a->GetOrAddSlot(kMember) = big;
        EXPECT_EQ(read(a).i64, int64_t{1} << 40);
        RValue text = MemberTestText("member text");
        CopyValue(a->GetOrAddSlot(kMember), &text);
        const RValue s = read(a);
        ASSERT_EQ(s.Kind(), uint32_t(VALUE_STRING));
        EXPECT_EQ(s.str, text.str);
        EXPECT_EQ(text.str->refCount, 3);  // ours, the member's, the result's
        ReleaseValue(&text);
        // A member only the prototype holds.
        QvObjectBase* child = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
        QvObjectBase* prototype = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
        *prototype->GetOrAddSlot(kMember) = Real(11);
        child->prototype = prototype;
        EXPECT_EQ(read(child).real, 11.0);
        // An array member: the same array, stamped with the running code's
        // owner as the full read stamps it.
        RValue list{};
        list.arr = NewArrayObject();
        list.kind = VALUE_ARRAY;
        *a->GetOrAddSlot(kMember) = list;
        const RValue got = read(a);
        ASSERT_EQ(got.Kind(), uint32_t(VALUE_ARRAY));
        EXPECT_EQ(got.arr, list.arr);
        EXPECT_EQ(list.arr->owner, static_cast<int64_t>(reinterpret_cast<intptr_t>(self_)));
        EXPECT_EQ(list.arr->refCount, 2);
    }
}

TEST_P(MemberAccessTest, StackTopReadOfAnUnsetOrMissingMemberFailsAsTheFullReadDoes)
{
    InfoFlag15 = false;
    QvObjectBase* a = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    a->GetOrAddSlot(kMember);  // made by a lookup: unset
    QvObjectBase* empty = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    for (const char* source : {kStackTopRead, kLocalMemberRead}) {
        SCOPED_TRACE(source);
        EXPECT_NE(ErrorOf(source, {Object(a)}).find("not set before reading it."), std::string::npos);
        EXPECT_NE(ErrorOf(source, {Object(empty)}).find("Push :: Execution Error - Variable Get"), std::string::npos);
    }
    InfoFlag15 = true;  // the unset value itself
    for (const char* source : {kStackTopRead, kLocalMemberRead}) EXPECT_EQ(Run(source, {Object(a)}).Kind(), VALUE_UNSET);
}

// Struct, instance and method members (a method call's callee) are the same
// object, their copy passing the write barrier once under no owner; with a
// joined local read the local's own copy reaches the barrier as push.l.v's
// copy does, so with another hook seeing copies the two run one by one.
TEST_P(MemberAccessTest, ObjectMembersPassTheBarrierAsTheFullReadPassesIt)
{
    static std::vector<std::pair<QvObjectBase*, QvObjectBase*>> barrierCalls;  // (owner, stored)
    const ValueWriteBarrier savedHook = ValueWriteBarrierHook;
    ValueWriteBarrierHook = [](const RValue& stored) { barrierCalls.emplace_back(ContextStackTop(), stored.obj); };
    QvObjectBase* a = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    QvObjectBase* member = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    RValue value = Object(member);
    value.flags = 6;
    *a->GetOrAddSlot(kMember) = value;
    const struct {
        const char* source;
        std::vector<std::pair<QvObjectBase*, QvObjectBase*>> calls;
    } cases[] = {
        {kStackTopRead, {{nullptr, a}, {nullptr, member}}},
        // The argument's push, its store into the local (owner: the Locals
        // object), the local's push under the owner around the run, then
        // the member's under none.
        {kLocalMemberRead, {{nullptr, a}, {locals_, a}, {self_, a}, {nullptr, member}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.source);
        barrierCalls.clear();
        ContextStackPush(self_);
        const RValue r = Run(k.source, {Object(a)});
        ContextStackPop(1);
        ASSERT_EQ(r.Kind(), uint32_t(VALUE_OBJECT));
        EXPECT_EQ(r.obj, member);
        EXPECT_EQ(r.flags, 6u);
        EXPECT_EQ(barrierCalls, k.calls);
    }
    ValueWriteBarrierHook = savedHook;
}

// The getter of a "Property" member, and of a built-in row of an instance.
int32_t g_getterCalls = 0;
void PropertyGetter(QvObjectBase*, QvObjectBase*, RValue* result, int32_t, RValue**)
{
    ++g_getterCalls;
    *result = Real(55);
}
bool RowGetter(CInstance*, int32_t, RValue* out)
{
    ++g_getterCalls;
    *out = Real(66);
    return true;
}

TEST_P(MemberAccessTest, StackTopReadsOfGettersAndRowsTakeTheFullRead)
{
    QvObjectBase* a = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    *a->GetOrAddSlot(kMember) = Object(NewPropertyObject(nullptr, PropertyGetter, nullptr));
    g_getterCalls = 0;
    for (const char* source : {kStackTopRead, kLocalMemberRead}) EXPECT_EQ(Run(source, {Object(a)}).real, 55.0);
    EXPECT_EQ(g_getterCalls, 2);

    // Row 0 of an instance is its getter's; on a struct it is a member.
    const BuiltinVarGetter savedGetter = BuiltinVariables[0].getter;
    BuiltinVariables[0].getter = RowGetter;
    QvObjectBase* instance = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    instance->kindTag = OBJECT_KIND_INSTANCE;
    *instance->GetOrAddSlot(0) = Real(1);
    *a->GetOrAddSlot(0) = Real(2);
    g_getterCalls = 0;
    const std::string read0 = "push.v argument.arg0\npush.v stacktop.#0\nret.v";
    EXPECT_EQ(Run(read0, {Object(instance)}).real, 66.0);
    EXPECT_EQ(Run(read0, {Object(a)}).real, 2.0);
    EXPECT_EQ(g_getterCalls, 1);
    instance->kindTag = OBJECT_KIND_STRUCT;
    BuiltinVariables[0].getter = savedGetter;

    // Targets other than an object value: a registered pointer, and none.
    RValue pointer{};
    pointer.ptr = a;
    pointer.kind = VALUE_PTR;
    EXPECT_EQ(Run("push.v argument.arg0\npush.v stacktop.#0\nret.v", {pointer}).real, 2.0);
    RValue undefined{};
    undefined.kind = VALUE_UNDEFINED;
    EXPECT_NE(ErrorOf(kStackTopRead, {undefined}).find("cannot be resolved."), std::string::npos);
}

const char* const kStackTopWrite = "push.v argument.arg1\npush.v argument.arg0\npop.v.v stacktop.#100003";
const char* const kLocalMemberWrite = "push.v argument.arg0\npop.v.v local.p\npush.v argument.arg1\n"
                                      "push.l.v local.p\npop.v.v stacktop.#100003";

TEST_P(MemberAccessTest, StackTopWritesStoreWhatTheFullWriteStores)
{
    for (const char* source : {kStackTopWrite, kLocalMemberWrite}) {
        SCOPED_TRACE(source);
        CCode* code = h.Code(source);
        const auto write = [&](QvObjectBase* target, RValue value) {
            RValue args[2] = {Object(target), value};
            VMExec(code, reinterpret_cast<CInstance*>(self_), nullptr, nullptr, locals_, 2, args, 0, nullptr);
        };
        QvObjectBase* a = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
        RValue flagged = Real(1);
        flagged.flags = 6;
        *a->GetOrAddSlot(kMember) = flagged;
        QvObjectBase* b = StructLaidOutOtherwise(a, Real(0));
        // A number over a number: kind and flags are the value's.
        for (QvObjectBase* target : {a, a, b, a}) {
            write(target, Real(target == a ? 3 : 4));
            const RValue* m = Variable_FindOwnMember(target, kMember);
            EXPECT_EQ(m->real, target == a ? 3.0 : 4.0);
            EXPECT_EQ(m->flags, 0u);
        }
        // An unset member, and none at all: both made the value.
        a->members->Clear();
        a->GetOrAddSlot(kMember);
        write(a, Real(5));
        EXPECT_EQ(Variable_FindOwnMember(a, kMember)->real, 5.0);
        a->members->Clear();
        write(a, Real(6));
        ASSERT_NE(Variable_FindOwnMember(a, kMember), nullptr);
        EXPECT_EQ(Variable_FindOwnMember(a, kMember)->real, 6.0);
        // A string in, then a number over it: the count taken, then given back.
        RValue text = MemberTestText("written");
        write(a, text);
        EXPECT_EQ(Variable_FindOwnMember(a, kMember)->str, text.str);
        EXPECT_EQ(text.str->refCount, 2);
        write(a, Real(7));
        EXPECT_EQ(Variable_FindOwnMember(a, kMember)->real, 7.0);
        EXPECT_EQ(text.str->refCount, 1);
        ReleaseValue(&text);
        // A property member runs its setter and stays.
        QvObjectBase* property = NewPropertyObject(nullptr, PropertyGetter, PropertySetter);
        *a->GetOrAddSlot(kMember) = Object(property);
        g_setterValue = 0;
        write(a, Real(8));
        EXPECT_EQ(g_setterValue, 8.0);
        EXPECT_EQ(Variable_FindOwnMember(a, kMember)->obj, property);
        // An unset value is refused with the object model's flag on.
        RValue unset{};
        unset.kind = VALUE_UNSET;
        EXPECT_EQ(testsupport::RaisedMessage([&] { write(a, unset); }, "<no error>").rfind("Attempting to set", 0), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Loops, MemberAccessTest,
                         ::testing::Values(VMLoopKind::Threaded, VMLoopKind::Switch, VMLoopKind::Decode),
                         vmtest::LoopName);

}  // namespace
