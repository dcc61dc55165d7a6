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
#include "game/header_flags.h"
#include "objmodel/function_objects.h"
#include "vm/array_access.h"
#include "vm/global_scope.h"
#include "vm/string_values.h"
#include "vm/variable_access.h"
#include "vm/variable_names.h"
#include "support/raised_message.h"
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
        ObjectTable_Reset();
        GC_ResetBarrierState();
        BuiltinVar_Init();
        GlobalVarFlags_Reset();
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
        g_GlobalAccessorServices = savedAccessors_;
        InfoFlag15 = false;
        GlobalVarFlags_Free();
        GlobalObject = nullptr;
        DestroyAllRegisteredObjects();
        QvObjectBase::PurgeFreePools();
        ObjectTable_Reset();
        GC_ResetBarrierState();
        ArrayIndexErrorState_Clear();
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

INSTANTIATE_TEST_SUITE_P(Loops, MemberAccessTest,
                         ::testing::Values(VMLoopKind::Threaded, VMLoopKind::Switch, VMLoopKind::Decode),
                         vmtest::LoopName);

}  // namespace
