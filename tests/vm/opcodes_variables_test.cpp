// The variable opcodes in assembled code, under every loop: reference word
// decoding, the scopes, the error texts, the delete and exchange forms of pop
// and the load-time refusal of bad variable references.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/gc_generations.h"
#include "core/gc_settings.h"
#include "core/object_table.h"
#include "core/script_ref.h"
#include "core/test_instance.h"
#include "core/header_flags.h"
#include "vm/instance_access.h"
#include "vm/instance_lookup.h"
#include "objmodel/std_array.h"
#include "vm/array_access.h"
#include "vm/global_scope.h"
#include "vm/string_values.h"
#include "vm/variable_access.h"
#include "vm/variable_names.h"
#include "vm/member_map_index.h"
#include "support/object_runtime_reset.h"
#include "support/vm_harness.h"
#include "support/raised_message.h"

using vmtest::ErrorText;
using vmtest::Real;

namespace {

class VarOpsTest : public vmtest::LoopTest {
protected:
    void SetUp() override
    {
        vmtest::LoopTest::SetUp();
        vmtest::StartObjectRuntime();
        GlobalObject = QvObjectBase::Alloc(4, VALUE_UNSET, OBJECT_KIND_STRUCT, true);
        for (int32_t i = 0; i < 4; ++i) GlobalObject->slots[i] = RValue{{0.0}, 0, VALUE_UNSET};
        self_ = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
        locals_ = NewLocalsObject(8);
    }
    void TearDown() override
    {
        for (RValue& v : held_) ReleaseValue(&v);
        vmtest::EndObjectRuntime();
        vmtest::LoopTest::TearDown();
    }

    // Runs code with self_ and the test's Locals object (kept after the run).
    RValue Run(const std::string& source, std::vector<RValue> args = {}, QvObjectBase* self = nullptr,
               int32_t argumentCount = 0)
    {
        CCode* code = h.Code(source, argumentCount);
        RValue result{};
        result.kind = VALUE_UNDEFINED;
        VMExec(code, reinterpret_cast<CInstance*>(self ? self : self_), nullptr, &result, locals_,
               static_cast<int32_t>(args.size()), args.empty() ? nullptr : args.data(), 0, nullptr);
        held_.push_back(result);
        return result;
    }
    std::string ErrorOf(const std::string& source, std::vector<RValue> args = {}, QvObjectBase* self = nullptr,
                        int32_t argumentCount = 0)
    {
        return testsupport::RaisedMessage([&] { Run(source, std::move(args), self, argumentCount); }, "<no error>");
    }
    const RValue* Local(const char* name) { return Variable_FindOwnMember(locals_, h.locals.at(name)); }
    RValue Object(QvObjectBase* o)
    {
        RValue v{};
        v.obj = o;
        v.kind = VALUE_OBJECT;
        return v;
    }

    QvObjectBase* self_ = nullptr;
    QvObjectBase* locals_ = nullptr;
    std::vector<RValue> held_;
};

// push.b calls a row's getter without an instance: instance-scoped rows are
// refused instead of reading through a null self; global rows still read.
TEST_P(VarOpsTest, PushBuiltinOfAnInstanceRowIsRefusedNotReadWithoutSelf)
{
    for (const char* name : {"x", "id", "bbox_left", "image_index", "phy_speed", "path_position", "alarm"}) {
        const int32_t row = BuiltinVar_Find(name);
        ASSERT_GE(row, 0) << name;
        ASSERT_LT(row, BuiltinInstanceVarCount) << name;
        EXPECT_EQ(ErrorOf("push.b.v #" + std::to_string(row) + "\nret.v"),
                  "DoPushBuiltin :: variable " + std::string(name) + "(" + std::to_string(row) +
                      ") is not available without an instance")
            << name;
    }
    const int32_t count = BuiltinVar_Find("argument_count");
    ASSERT_GE(count, BuiltinInstanceVarCount);
    EXPECT_EQ(Run("push.b.v #" + std::to_string(count) + "\nret.v").real, 0.0);
}

TEST_P(VarOpsTest, PushSelfWithImmediateScopeLeavesTheStackBelowAlone)
{
    RValue seven = Real(7);
    *self_->GetOrAddSlot(100003) = seven;
    Run(R"(
        push.i 77
        push.v self.#100003
        pop.v.v local.a
        pop.v.i local.b
    )");
    ASSERT_NE(Local("a"), nullptr);
    EXPECT_EQ(Local("a")->real, 7.0);
    ASSERT_NE(Local("b"), nullptr);
    EXPECT_EQ(Local("b")->real, 77.0) << "the item below the push must be untouched";
}

TEST_P(VarOpsTest, ScopeAndIndexItemsComeFromTheStack)
{
    RValue v = Real(5);
    const RValue none = Real(0);
    Variable_SetValue(self_, 100004, 2, &v);
    (void)none;
    const RValue r = Run(R"(
        push.i -1
        push.i 2
        push.v stack.#100004[]
        ret.v
    )");
    EXPECT_EQ(r.real, 5.0);
}

TEST_P(VarOpsTest, LocalArrayFormTurnsANumberIntoAnEmptyArray)
{
    Run(R"(
        push.i 5
        pop.v.i local.a
        push.v &local.a
        pop.v.v local.c
    )");
    const RValue* a = Local("a");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->Kind(), VALUE_ARRAY);
    EXPECT_EQ(a->arr->length, 0);
}

TEST_P(VarOpsTest, UnsetGlobalReadDependsOnTheObjectModelFlag)
{
    const std::string text = ErrorOf("push.v global.#1\nret.v");
    EXPECT_EQ(text.rfind("Variable ", 0), 0u) << text;
    const std::string tail = "(1, -2147483648) not set before reading it.";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);

    InfoFlag15 = true;
    const RValue r = Run("push.v global.#1\nret.v");
    EXPECT_EQ(r.Kind(), VALUE_UNSET);
}

TEST_P(VarOpsTest, ArgumentsBeyondTheCallFailToReadAndWrite)
{
    const std::vector<RValue> args = {Real(1), Real(2), Real(3)};
    const int32_t slot = BuiltinInstanceVarCount + 2 + 5;
    EXPECT_EQ(ErrorOf("push.v argument.arg5\nret.v", args, nullptr, 3),
              "Push :: Execution Error - Variable Get -15.argument5(" + std::to_string(slot) + ", -2147483648)");
    EXPECT_EQ(ErrorOf("push.i 1\npop.v.i argument.arg5", args, nullptr, 3),
              "Pop :: Execution Error - Variable set failed argument5 - read only variable?");
    // Declared arguments exist and start undefined.
    const RValue r = Run("push.v argument.arg4\nret.v", {Real(1)}, nullptr, 5);
    EXPECT_EQ(r.Kind(), VALUE_UNDEFINED);
    const RValue w = Run("push.i 9\npop.v.i argument.arg1\npush.v argument.arg1\nret.v", {Real(1), Real(2)});
    EXPECT_EQ(w.real, 9.0);
}

// A failing read or write reports its own failure: what an earlier one left
// (an index report nothing consumed, the no-instance flag) is not taken for
// it, whatever ran in between.
TEST_P(VarOpsTest, AFailureReportsItselfNotAnEarlierOne)
{
    const std::vector<RValue> args = {Real(1), Real(2), Real(3)};
    const int32_t slot = BuiltinInstanceVarCount + 2 + 5;
    const struct {
        const char* source;
        std::string error;
    } cases[] = {
        {"push.v argument.arg0\npush.v argument.arg1\npopz.v\npopz.v\npush.v argument.arg5\nret.v",
         "Push :: Execution Error - Variable Get -15.argument5(" + std::to_string(slot) + ", -2147483648)"},
        {"push.i 1\npop.v.i argument.arg5",
         "Pop :: Execution Error - Variable set failed argument5 - read only variable?"},
    };
    for (const auto& k : cases) {
        ArrayIndexErrorState = ArrayIndexError{1, 7, 0, 3, -1};
        VariableNoInstanceFlag = true;
        EXPECT_EQ(ErrorOf(k.source, args, nullptr, 3), k.error) << k.source;
    }
}

TEST_P(VarOpsTest, WritingIdOfAnInstanceIsRefused)
{
    auto* instance = new TestInstance();
    const std::string source = "push.i 1\npop.v.i self.#" + std::to_string(BuiltinVar_Find("id"));
    EXPECT_EQ(ErrorOf(source, {}, instance), "unable to set built in variable id\n");
}

TEST_P(VarOpsTest, PopToAllOrNooneIsAnInvalidObject)
{
    // Named before the run: the error's report may name more instance
    // variables, after the text was made.
    const std::string name = VariableNameFromId(nullptr, -3, 100003);
    EXPECT_EQ(ErrorOf("push.i 1\npop.v.i all.#100003"),
              "Pop :: Execution Error - Variable references invalid object (-3)." + name);
    EXPECT_EQ(ErrorOf("push.i 1\npop.v.i noone.#100003").rfind("Pop :: Execution Error - Variable references "
                                                                "invalid object (-4).",
                                                                0),
              0u);
}

TEST_P(VarOpsTest, PushLocalGlobalAndBuiltinFormsReportTheirErrors)
{
    // The slot is named first: a raised error's struct names slots of its own,
    // so an unnamed id could gain a name between the run and the check.
    const std::string local = std::to_string(VariableIdForName("zsl_unset_local", true));
    EXPECT_EQ(ErrorOf("push.l.v #" + local + "\nret.v"),
              "local variable zsl_unset_local(" + local + ") not set before reading it.");
    EXPECT_EQ(ErrorOf("push.g.v #2\nret.v"),
              "global variable name '" + std::string(VariableNameFromId(nullptr, -5, 2)) +
                  "' index (2) not set before reading it.");
    EXPECT_EQ(ErrorOf("push.b.v #600\nret.v"), "DoPushBuiltin :: variable index is out of range 600 max is " +
                                                      std::to_string(BuiltinVariableCount));
    GlobalObject->slots[2] = Real(12);
    EXPECT_EQ(Run("push.g.v #2\nret.v").real, 12.0);
}

TEST_P(VarOpsTest, BuiltinScopeUsesDeclaredGlobals)
{
    GlobalVarFlag_Set(100005, true);
    Run("push.i 4\npop.v.i builtin.#100005");
    const RValue* g = Variable_FindOwnMember(GlobalObject, 100005);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->real, 4.0);
    EXPECT_EQ(Variable_FindOwnMember(self_, 100005), nullptr);
    EXPECT_EQ(Run("push.v builtin.#100005\nret.v").real, 4.0);
    // Undeclared: self.
    Run("push.i 6\npop.v.i localorself.#100006");
    EXPECT_EQ(Variable_FindOwnMember(self_, 100006)->real, 6.0);
}

TEST_P(VarOpsTest, StackTopAndKeyedTargets)
{
    QvObjectBase* target = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    RValue key{};
    key.kind = VALUE_UNDEFINED;
    CreateStringValue(&key, "speed_name");
    const RValue r = Run(R"(
        push.d 2.5
        push.v argument.arg0
        pop.v.d stacktop.#100003
        push.v argument.arg0
        push.v stacktop.#100003
        ret.v
    )",
                         {Object(target)});
    EXPECT_EQ(r.real, 2.5);

    const RValue k = Run(R"(
        push.d 3
        push.v argument.arg1
        push.v argument.arg0
        pop.v.d keyed.#0
        push.v argument.arg1
        push.v argument.arg0
        push.v keyed.#0
        ret.v
    )",
                         {Object(target), key});
    EXPECT_EQ(k.real, 3.0);
    EXPECT_GE(LookupVariableSlotByName("speed_name"), 0);

    RValue undefined{};
    undefined.kind = VALUE_UNDEFINED;
    const std::string text = ErrorOf("push.v argument.arg0\npush.v stacktop.#100003\nret.v", {undefined});
    const std::string tail = "(100003, -2147483648) cannot be resolved.";
    ASSERT_GE(text.size(), tail.size()) << text;
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

// An object-model Array keeps its elements in a store, not in members: a
// keyed read by an index text must reach the element.
TEST_P(VarOpsTest, KeyedReadOfAnArrayObjectReadsItsElement)
{
    RValue array{};
    array.kind = VALUE_UNDEFINED;
    NewArrayObject(&array, nullptr, nullptr, 2);
    ASSERT_EQ(array.Kind(), VALUE_OBJECT);
    QvObjectBase* store = ArrayElementStore(array.obj);
    ASSERT_NE(store, nullptr);
    ArraySetElement(store, 0, Real(10));
    ArraySetElement(store, 1, Real(11));
    struct Case {
        const char* key;
        double expected;
    };
    for (const Case& c : {Case{"1", 11}, Case{"0", 10}, Case{"length", 2}}) {
        SCOPED_TRACE(c.key);
        RValue key{};
        key.kind = VALUE_UNDEFINED;
        CreateStringValue(&key, c.key);
        const RValue r = Run("push.v argument.arg1\npush.v argument.arg0\npush.v keyed.#0\nret.v", {array, key});
        EXPECT_EQ(r.Kind(), VALUE_REAL);
        EXPECT_EQ(r.real, c.expected);
        ReleaseValue(&key);
    }
    // A number key reads the same element as its text.
    EXPECT_EQ(Run("push.v argument.arg1\npush.v argument.arg0\npush.v keyed.#0\nret.v", {array, Real(1)}).real, 11.0);
}

// Guards against reading an arbitrary pointer as an object.
TEST_P(VarOpsTest, PointerTargetsMustBeRegisteredObjects)
{
    QvObjectBase* target = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    *target->GetOrAddSlot(100003) = Real(4);
    RValue ptr{};
    ptr.ptr = target;
    ptr.kind = VALUE_PTR;
    EXPECT_EQ(Run("push.v argument.arg0\npush.v stacktop.#100003\nret.v", {ptr}).real, 4.0);

    int64_t notAnObject[4] = {};
    ptr.ptr = notAnObject;
    const std::string text = ErrorOf("push.v argument.arg0\npush.v stacktop.#100003\nret.v", {ptr});
    const std::string tail = "cannot be resolved.";
    ASSERT_GE(text.size(), tail.size()) << text;
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST_P(VarOpsTest, DeleteFormAnswersABool)
{
    const RValue one = Real(1);
    SetGlobalVariable(3, kNoArrayIndex, &one);
    GlobalObject->slots[2] = Real(1);
    GlobalObject->slots[2].flags = 4;  // not configurable
    const RValue deleted = Run("pop.v.~ globalscope.#3\nret.v");
    EXPECT_EQ(deleted.Kind(), VALUE_BOOL);
    EXPECT_EQ(deleted.real, 1.0);
    EXPECT_EQ(GlobalObject->slots[3].Kind(), VALUE_UNSET);
    const RValue kept = Run("pop.v.~ globalscope.#2\nret.v");
    EXPECT_EQ(kept.real, 0.0);

    InfoFlag15 = true;  // lets the unset target reach the stack
    RValue unset{};
    unset.kind = VALUE_UNSET;
    EXPECT_EQ(ErrorOf("push.v argument.arg0\npop.v.~ stacktop.#100003\nret.v", {unset}),
              "Cannot find variable to delete");
}

TEST_P(VarOpsTest, StoringUnsetWithTheObjectModelFlagIsRefused)
{
    InfoFlag15 = true;
    RValue unset{};
    unset.kind = VALUE_UNSET;
    const std::string text = ErrorOf("push.v argument.arg0\npop.v.v self.#100003", {unset});
    EXPECT_EQ(text.rfind("Attempting to set variable ", 0), 0u) << text;
    const std::string local = ErrorOf("push.v argument.arg0\npop.v.v local.z", {unset});
    EXPECT_EQ(local, "Attempting to set variable " + std::string(VariableNameFromId(nullptr, -7, h.locals.at("z"))) +
                         " to an invalid value");
}

TEST_P(VarOpsTest, ExchangeFormSwapsTheTopTwoItems)
{
    Run(R"(
        push.v argument.arg0
        push.v argument.arg1
        pop.e.v 4
        pop.v.v local.top
        pop.v.v local.below
    )",
        {Real(1), Real(2)});
    ASSERT_NE(Local("top"), nullptr);
    EXPECT_EQ(Local("top")->real, 1.0);
    EXPECT_EQ(Local("below")->real, 2.0);
    // Deeper than the stack holds: refused when the code is validated, not
    // read past the frame.
    EXPECT_EQ(ErrorOf("push.v argument.arg0\npop.e.v 8", {Real(1)}),
              "Invalid bytecode at offset 0x00000008: pops below its stack frame");
}

TEST_P(VarOpsTest, ElementWriteThroughTheFastLocalPop)
{
    const RValue r = Run(R"(
        push.v argument.arg0
        push.i 3
        pop.v.v local.a[]
        push.i 3
        push.v local.a[]
        ret.v
    )",
                         {Real(8)});
    EXPECT_EQ(r.real, 8.0);
    EXPECT_EQ(Local("a")->arr->length, 4);
}

// push.v builtin.argumentN and push.v argument.argN read a whole
// number-like argument by a short way; every other case takes the full read.
// Both give what the full read gives: the value with its kind and flags, a
// string with its own reference, undefined past the count (builtin form) and
// the not-set error.
TEST_P(VarOpsTest, PushBuiltinArgumentReadsWhatTheArgumentRowGives)
{
    const int32_t row1 = BuiltinVar_Find("argument1");
    ASSERT_GE(row1, BuiltinInstanceVarCount);
    const std::string builtin1 = "push.v builtin.#" + std::to_string(row1) + "\nret.v";
    for (const std::string& push1 : {builtin1, std::string("push.v argument.arg1\nret.v")}) {
        SCOPED_TRACE(push1);

        RValue i64{};
        i64.i64 = int64_t(1) << 40;
        i64.kind = VALUE_INT64;
        RValue boolean = Real(1);
        boolean.kind = VALUE_BOOL;
        RValue flagged = Real(2.5);
        flagged.flags = 6;
        struct Case {
            RValue argument;
            uint32_t kind;
            int64_t payload;
            uint32_t flags;
        } cases[] = {
            {Real(7), VALUE_REAL, Real(7).i64, 0},
            {i64, VALUE_INT64, i64.i64, 0},
            {boolean, VALUE_BOOL, boolean.i64, 0},
            {flagged, VALUE_REAL, flagged.i64, 6},
        };
        for (const Case& c : cases) {
            const RValue r = Run(push1, {Real(0), c.argument});
            EXPECT_EQ(r.Kind(), c.kind);
            EXPECT_EQ(r.i64, c.payload);
            EXPECT_EQ(r.flags, c.flags);
        }

        RValue text{};
        text.kind = VALUE_UNDEFINED;
        CreateStringValue(&text, "words");
        const RValue s = Run(push1, {Real(0), text});
        ASSERT_EQ(s.Kind(), uint32_t(VALUE_STRING));
        EXPECT_STREQ(s.str->text, "words");
        EXPECT_NE(s.str, nullptr);
        ReleaseValue(&text);  // the result holds its own reference
        EXPECT_STREQ(s.str->text, "words");

        // An object argument is the same object; its copy passes the write
        // barrier once, under no owner (the read stores into nothing).
        static std::vector<std::pair<QvObjectBase*, QvObjectBase*>> barrierCalls;  // (owner, stored)
        barrierCalls.clear();
        const ValueWriteBarrier savedHook = ValueWriteBarrierHook;
        ValueWriteBarrierHook = [](const RValue& stored) { barrierCalls.emplace_back(ContextStackTop(), stored.obj); };
        QvObjectBase* structArgument = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
        RValue objectArgument = Object(structArgument);
        objectArgument.flags = 6;
        ContextStackPush(self_);  // an owner around the run must not be the one the read sees
        const RValue o = Run(push1, {Real(0), objectArgument});
        ContextStackPop(1);
        ValueWriteBarrierHook = savedHook;
        ASSERT_EQ(o.Kind(), uint32_t(VALUE_OBJECT));
        EXPECT_EQ(o.obj, structArgument);
        EXPECT_EQ(o.flags, 6u);
        ASSERT_EQ(barrierCalls.size(), 1u);
        EXPECT_EQ(barrierCalls[0].first, nullptr);
        EXPECT_EQ(barrierCalls[0].second, structArgument);

        if (push1 == builtin1) {  // past the count
            EXPECT_EQ(Run(push1, {Real(0)}).Kind(), uint32_t(VALUE_UNDEFINED));
        }

        RValue unset{};
        unset.kind = VALUE_UNSET;
        const std::string unsetError = ErrorOf(push1, {Real(0), unset});
        EXPECT_NE(unsetError.find("not set before reading it."), std::string::npos) << unsetError;
    }
}

// push.v self.<member> reads what the full read gives: the value the self
// holds itself (flags kept), a struct or method it holds, a prototype's
// member, and the full read's errors for an unset or missing member.
// (Built-in rows of real instances are read through their getters in the
// game tests.)
TEST_P(VarOpsTest, PushSelfMemberReadsWhatTheFullReadGives)
{
    constexpr int32_t kOwn = 100005, kInherited = 100006, kUnset = 100007, kMissing = 100008;
    RValue flagged = Real(2.5);
    flagged.flags = 6;
    *self_->GetOrAddSlot(kOwn) = flagged;
    QvObjectBase* prototype = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    *prototype->GetOrAddSlot(kInherited) = Real(4);
    self_->prototype = prototype;
    self_->GetOrAddSlot(kUnset);  // made by the lookup: unset

    const auto read = [&](int32_t id) { return Run("push.v self.#" + std::to_string(id) + "\nret.v"); };
    const RValue own = read(kOwn);
    EXPECT_EQ(own.Kind(), uint32_t(VALUE_REAL));
    EXPECT_EQ(own.real, 2.5);
    EXPECT_EQ(own.flags, 6u);
    EXPECT_EQ(read(kInherited).real, 4.0);

    RValue text{};
    text.kind = VALUE_UNDEFINED;
    CreateStringValue(&text, "member text");
    CopyValue(self_->GetOrAddSlot(kOwn), &text);
    ReleaseValue(&text);
    const RValue s = read(kOwn);
    ASSERT_EQ(s.Kind(), uint32_t(VALUE_STRING));
    EXPECT_STREQ(s.str->text, "member text");
    EXPECT_EQ(s.str->refCount, 2);  // the member's and the result's

    // A struct or method member (a method call's callee) is the same object,
    // flags kept; its copy passes the write barrier once, under no owner,
    // whatever owner is around the run.
    static std::vector<std::pair<QvObjectBase*, QvObjectBase*>> barrierCalls;  // (owner, stored)
    const ValueWriteBarrier savedHook = ValueWriteBarrierHook;
    ValueWriteBarrierHook = [](const RValue& stored) { barrierCalls.emplace_back(ContextStackTop(), stored.obj); };
    QvObjectBase* structMember = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    auto* methodMember = new CScriptRef(0, VALUE_UNSET);
    for (QvObjectBase* held : {structMember, static_cast<QvObjectBase*>(methodMember)}) {
        RValue member = Object(held);
        member.flags = 6;
        *self_->GetOrAddSlot(kOwn) = member;
        barrierCalls.clear();
        ContextStackPush(self_);
        const RValue o = read(kOwn);
        ContextStackPop(1);
        ASSERT_EQ(o.Kind(), uint32_t(VALUE_OBJECT));
        EXPECT_EQ(o.obj, held);
        EXPECT_EQ(o.flags, 6u);
        ASSERT_EQ(barrierCalls.size(), 1u);
        EXPECT_EQ(barrierCalls[0].first, nullptr);
        EXPECT_EQ(barrierCalls[0].second, held);
    }
    ValueWriteBarrierHook = savedHook;
    *self_->GetOrAddSlot(kOwn) = Real(0);
    methodMember->FreeNow(false);
    structMember->FreeNow(false);

    const std::string unsetError = ErrorOf("push.v self.#" + std::to_string(kUnset) + "\nret.v");
    EXPECT_NE(unsetError.find("not set before reading it."), std::string::npos) << unsetError;
    EXPECT_NE(ErrorOf("push.v self.#" + std::to_string(kMissing) + "\nret.v"), "<no error>");
    self_->prototype = nullptr;
}

// pop.v.v self.<member> writes what the full write writes: the value with its
// own flags into a member self holds (the old value released, an object
// passing the write barrier once with self as owner), an own member made
// where only the prototype has one, the setter of a property object run, an
// array member replaced whole, and the full write's errors.
RValue g_popSetterValue;
int32_t g_popSetterCalls = 0;
void PopRecordingSetter(QvObjectBase*, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    g_popSetterCalls += 1;
    if (argc > 0) CopyValue(&g_popSetterValue, args[0]);
    if (result != nullptr) *result = Real(0);
}

TEST_P(VarOpsTest, PopSelfMemberWritesWhatTheFullWriteWrites)
{
    constexpr int32_t kMember = 100005, kInherited = 100006, kMissing = 100008;
    const std::string pop = "push.v argument.arg0\npop.v.v self.#";
    const auto write = [&](int32_t id, RValue value) {
        Run(pop + std::to_string(id) + "\npush.i 0\nconv.i.v\nret.v", {value});
    };

    // A real over a string: the member's old reference goes.
    RValue text{};
    text.kind = VALUE_UNDEFINED;
    CreateStringValue(&text, "old text");
    CopyValue(self_->GetOrAddSlot(kMember), &text);
    ASSERT_EQ(text.str->refCount, 2);
    RValue flagged = Real(7.5);
    flagged.flags = 6;
    write(kMember, flagged);
    const RValue* m = Variable_FindOwnMember(self_, kMember);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Kind(), uint32_t(VALUE_REAL));
    EXPECT_EQ(m->real, 7.5);
    EXPECT_EQ(m->flags, 6u);
    EXPECT_EQ(text.str->refCount, 1);

    // A string over the real: the member holds one reference of it.
    write(kMember, text);
    m = Variable_FindOwnMember(self_, kMember);
    ASSERT_EQ(m->Kind(), uint32_t(VALUE_STRING));
    EXPECT_EQ(m->str, text.str);
    EXPECT_EQ(text.str->refCount, 2);

    // A struct over the string: the store passes the barrier once, owner
    // self; the string's reference goes.
    static std::vector<std::pair<QvObjectBase*, QvObjectBase*>> barrierCalls;  // (owner, stored)
    barrierCalls.clear();
    const ValueWriteBarrier savedHook = ValueWriteBarrierHook;
    ValueWriteBarrierHook = [](const RValue& stored) { barrierCalls.emplace_back(ContextStackTop(), stored.obj); };
    QvObjectBase* made = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    write(kMember, Object(made));
    ValueWriteBarrierHook = savedHook;
    m = Variable_FindOwnMember(self_, kMember);
    ASSERT_EQ(m->Kind(), uint32_t(VALUE_OBJECT));
    EXPECT_EQ(m->obj, made);
    // The argument's push passes it under no owner, the store under self.
    ASSERT_EQ(barrierCalls.size(), 2u);
    EXPECT_EQ(barrierCalls[0], std::make_pair(static_cast<QvObjectBase*>(nullptr), made));
    EXPECT_EQ(barrierCalls[1], std::make_pair(self_, made));
    EXPECT_EQ(text.str->refCount, 1);
    EXPECT_EQ(ContextStackTop(), nullptr);

    // An array member is replaced whole by a number; an array value is held.
    RValue array{};
    array.kind = VALUE_ARRAY;
    array.arr = NewArrayObject();
    write(kMember, array);
    m = Variable_FindOwnMember(self_, kMember);
    ASSERT_EQ(m->Kind(), uint32_t(VALUE_ARRAY));
    EXPECT_EQ(m->arr, array.arr);
    EXPECT_EQ(Array_GetRefCount(array.arr), 2);
    write(kMember, Real(3));
    EXPECT_EQ(Variable_FindOwnMember(self_, kMember)->real, 3.0);
    EXPECT_EQ(Array_GetRefCount(array.arr), 1);
    ReleaseValue(&array);

    // A member only the prototype has: self gets its own, the prototype keeps its.
    QvObjectBase* prototype = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    *prototype->GetOrAddSlot(kInherited) = Real(4);
    self_->prototype = prototype;
    write(kInherited, Real(9));
    EXPECT_EQ(Variable_FindOwnMember(self_, kInherited)->real, 9.0);
    EXPECT_EQ(Variable_FindOwnMember(prototype, kInherited)->real, 4.0);
    self_->prototype = nullptr;

    // A missing member is made.
    write(kMissing, Real(1));
    ASSERT_NE(Variable_FindOwnMember(self_, kMissing), nullptr);
    EXPECT_EQ(Variable_FindOwnMember(self_, kMissing)->real, 1.0);

    // A property object's setter runs with the value; the member stays the property.
    QvObjectBase* property = NewPropertyObject(self_, nullptr, PopRecordingSetter);
    *self_->GetOrAddSlot(kMember) = Object(property);
    g_popSetterCalls = 0;
    g_popSetterValue = Real(0);
    write(kMember, Real(11));
    EXPECT_EQ(g_popSetterCalls, 1);
    EXPECT_EQ(g_popSetterValue.real, 11.0);
    EXPECT_EQ(Variable_FindOwnMember(self_, kMember)->obj, property);
    *self_->GetOrAddSlot(kMember) = Real(0);

    // An unset value raises when the header says so, as the full write does.
    RValue unset{};
    unset.kind = VALUE_UNSET;
    const bool savedFlag = InfoFlag15;
    InfoFlag15 = true;
    const std::string error = ErrorOf(pop + std::to_string(kMember) + "\npush.i 0\nconv.i.v\nret.v", {unset});
    InfoFlag15 = savedFlag;
    EXPECT_NE(error.find("Attempting to set variable"), std::string::npos) << error;
    EXPECT_EQ(Variable_FindOwnMember(self_, kMember)->real, 0.0);
    ReleaseValue(&text);
}

// What the seen_arguments built-in was given: each value as text.
std::vector<std::string> g_seenArguments;
void SeenArgumentsBuiltin(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    g_seenArguments.clear();
    for (int32_t i = 0; i < argc; ++i) {
        const RValue& v = args[i];
        if (v.Kind() == VALUE_REAL) g_seenArguments.push_back(std::to_string(static_cast<int>(v.real)));
        else if (v.Kind() == VALUE_STRING && v.str) g_seenArguments.push_back(v.str->text);
        else if (v.Kind() == VALUE_UNDEFINED) g_seenArguments.push_back("undefined");
        else g_seenArguments.push_back("kind " + std::to_string(v.Kind()));
    }
    result = Real(argc);
}

// push.v builtin.argumentN in runs (a call passing its arguments on): taken
// two at a time where both are plain, one at a time where either is not (a
// string, an argument past the given ones), always what one push after the
// other gives.
TEST_P(VarOpsTest, ArgumentPushesInARunGiveWhatOneAfterTheOtherGives)
{
    RegisterBuiltinFunction("seen_arguments", SeenArgumentsBuiltin, -1, 0);
    const auto push = [](int n) {
        return "push.v builtin.#" + std::to_string(BuiltinVar_Find(("argument" + std::to_string(n)).c_str())) + "\n";
    };
    RValue two{};
    two.kind = VALUE_UNDEFINED;
    CreateStringValue(&two, "two");
    // Pushed in this order; the built-in sees the last pushed first.
    const int order[] = {0, 2, 1, 0, 0, 1, 5, 0, 2};
    std::string source;
    for (int n : order) source += push(n);
    source += "call.i seen_arguments, 9\nret.v\n";
    const RValue r = Run(source, {Real(1), two, Real(3)}, nullptr, 3);
    EXPECT_EQ(r.real, 9.0);
    const std::vector<std::string> seen = {"3", "1", "undefined", "two", "1", "1", "two", "3", "1"};
    EXPECT_EQ(g_seenArguments, seen);
    ReleaseValue(&two);
}

// One push.v self.<member> run with one self and then another whose member
// map holds another member where the first held it: the instruction's
// memory of where it found the member is not taken for the member.
TEST_P(VarOpsTest, PushSelfMemberFindsTheMemberWhereverTheMapHoldsIt)
{
    constexpr int32_t kMember = 100009;
    *self_->GetOrAddSlot(kMember) = Real(10);
    const int32_t first = vmtest::MapIndexOf(*self_->members, kMember);
    QvObjectBase* other = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    *other->GetOrAddSlot(kMember) = Real(7);
    // Other members until one sits where self_'s map holds the member.
    const auto holdsOtherAtFirst = [&] {
        int32_t cursor = -1, key = 0;
        while (other->members->Iterate(&cursor, &key, nullptr))
            if (cursor == first) return key != kMember;
        return false;
    };
    for (int32_t filler = 300000; !holdsOtherAtFirst(); ++filler) *other->GetOrAddSlot(filler) = Real(-1000);
    ASSERT_NE(vmtest::MapIndexOf(*other->members, kMember), first);

    CCode* code = h.Code("push.v self.#" + std::to_string(kMember) + "\nret.v\n");
    for (const auto& [self, want] : {std::pair{self_, 10.0}, std::pair{other, 7.0}, std::pair{self_, 10.0}}) {
        RValue result{};
        result.kind = VALUE_UNDEFINED;
        VMExec(code, reinterpret_cast<CInstance*>(self), nullptr, &result, locals_, 0, nullptr, 0, nullptr);
        EXPECT_EQ(result.real, want);
    }
    other->FreeNow(false);
}

// push.v and pop.v.v of global.<member> give what the full read and write
// give: the value with its flags, a write that keeps the member's flags (all
// of them for a member that was unset), references counted when a string
// comes or goes, members beyond the slot array, and the not-set error.
TEST_P(VarOpsTest, GlobalMemberReadAndWriteMatchTheFullPath)
{
    RValue flagged = Real(2.5);
    flagged.flags = 6;
    GlobalObject->slots[2] = flagged;
    const RValue read = Run("push.v global.#2\nret.v");
    EXPECT_EQ(read.Kind(), uint32_t(VALUE_REAL));
    EXPECT_EQ(read.real, 2.5);
    EXPECT_EQ(read.flags, 6u);

    Run("push.i 7\nconv.i.v\npop.v.v global.#2\npush.i 8\nconv.i.v\npop.v.v global.#3");
    EXPECT_EQ(GlobalObject->slots[2].real, 7.0);
    EXPECT_EQ(GlobalObject->slots[2].flags, 6u);
    EXPECT_EQ(GlobalObject->slots[3].real, 8.0);
    EXPECT_EQ(GlobalObject->slots[3].flags, kAllPropertyFlags);

    // A string in and out again: the member's reference is taken, then given back.
    RValue text{};
    text.kind = VALUE_UNDEFINED;
    CreateStringValue(&text, "global text");
    Run("push.v argument.arg0\npop.v.v global.#2", {text}, nullptr, 1);
    ASSERT_EQ(GlobalObject->slots[2].Kind(), uint32_t(VALUE_STRING));
    EXPECT_EQ(text.str->refCount, 2);
    EXPECT_EQ(Run("push.v global.#2\nret.v").str, text.str);
    EXPECT_EQ(text.str->refCount, 3);  // the member's, the result's and ours
    Run("push.i 1\nconv.i.v\npop.v.v global.#2");
    EXPECT_EQ(GlobalObject->slots[2].real, 1.0);
    EXPECT_EQ(GlobalObject->slots[2].flags, 6u);
    EXPECT_EQ(text.str->refCount, 2);
    ReleaseValue(&text);

    // Beyond the slot array: the member map, made by the first write.
    EXPECT_EQ(Run("push.i 9\nconv.i.v\npop.v.v global.#100005\npush.v global.#100005\nret.v").real, 9.0);
    Run("push.i 10\nconv.i.v\npop.v.v global.#100005");
    const RValue* mapped = Variable_FindOwnMember(GlobalObject, 100005);
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(mapped->real, 10.0);
    EXPECT_EQ(mapped->flags, kAllPropertyFlags);

    GlobalObject->slots[1] = RValue{{0.0}, 0, VALUE_UNSET};
    const std::string unsetError = ErrorOf("push.v global.#1\nret.v");
    EXPECT_NE(unsetError.find("not set before reading it."), std::string::npos) << unsetError;
}

// popz.v drops a plain value, gives a string's reference back, and throws
// for an unset value as the handler does.
TEST_P(VarOpsTest, PopzOfAValueDropsItAndItsReference)
{
    const std::string dropFirst = "push.v argument.arg0\npopz.v\npush.i 1\nconv.i.v\nret.v";
    EXPECT_EQ(Run(dropFirst, {Real(7)}).real, 1.0);

    RValue text{};
    text.kind = VALUE_UNDEFINED;
    CreateStringValue(&text, "dropped");
    EXPECT_EQ(Run(dropFirst, {text}).real, 1.0);
    EXPECT_EQ(text.str->refCount, 1);
    ReleaseValue(&text);

    InfoFlag15 = true;  // an unset argument reads without an error
    RValue unset{};
    unset.kind = VALUE_UNSET;
    const std::string error = ErrorOf(dropFirst, {unset});
    // The handler's reference error, uncaught here.
    EXPECT_EQ(error.rfind("Unable to find a handler for exception", 0), 0u) << error;
}

// Bad references are refused when the dispatch table is built, before any
// built-in row outside the table could be called.
TEST_P(VarOpsTest, BuiltinScopeSlotOutsideTheTableIsRefusedAtLoad)
{
    const int32_t slot = BuiltinVariableCount + 5;
    EXPECT_EQ(ErrorOf("push.v builtin.#" + std::to_string(slot) + "\nret.v"),
              "Invalid bytecode at offset 0x00000000: variable reference names no built-in variable");
    EXPECT_EQ(ErrorOf("pop.e.u 4"), "Invalid bytecode at offset 0x00000000: exchange with a bad item size or distance");
}

// A row standing in for x, whose getter and setter count their calls and
// answer as the case asks.
struct StandInRow {
    static inline int gets = 0, sets = 0;
    static inline bool ok = true;
    static inline RValue give{}, got{};
    static bool Get(CInstance*, int32_t index, RValue* out)
    {
        ++gets;
        EXPECT_EQ(index, kNoArrayIndex);
        CopyValue(out, &give);
        return ok;
    }
    static bool Set(CInstance*, int32_t index, RValue* v)
    {
        ++sets;
        EXPECT_EQ(index, kNoArrayIndex);
        ReleaseValue(&got);
        SetEmptyKind(&got, VALUE_UNDEFINED);
        CopyValue(&got, v);
        return ok;
    }
};

// push.v self.<row> and pop.v.v self.<row> of an instance's built-in row,
// which the loops read and write through the row's getter and setter
// themselves: each called once, and every failure reports what the full
// read or write reports (the decoding loop takes the full one).
TEST_P(VarOpsTest, SelfBuiltinRowsOfAnInstanceGoThroughTheirGetterAndSetterOnce)
{
    const int32_t row = BuiltinVar_Find("x");
    ASSERT_GE(row, 0);
    ASSERT_LT(row, BuiltinInstanceVarCount);
    const BuiltinVariable saved = BuiltinVariables[row];
    BuiltinVariables[row].getter = StandInRow::Get;
    BuiltinVariables[row].setter = StandInRow::Set;
    BuiltinVariables[row].writable = 1;
    BuiltinVar_NoteReadyStore(BuiltinVariables[row]);
    auto* instance = new TestInstance();
    // The read errors name self by its id and object (none here).
    g_InstanceLookupServices.instanceId = TestInstance_Id;
    g_InstanceAccessServices.instanceObject = [](const CInstance*) -> CObjectDef* { return nullptr; };
    const std::string x = "self.#" + std::to_string(row);
    RValue text{};
    CreateStringValue(&text, "left");
    const struct {
        const char* name;
        std::string source;
        RValue give;
        bool ok;
        std::string error;  // empty: none
        int gets, sets;
        double result;  // of a run without error
    } cases[] = {
        {"read", "push.v " + x + "\nret.v", Real(3.5), true, "", 1, 0, 3.5},
        {"read fails", "push.v " + x + "\nret.v", Real(3.5), false,
         "Push :: Execution Error - Variable Get 100000.x(" + std::to_string(row) + ", -2147483648)", 2, 0, 0},
        {"read unset", "push.v " + x + "\nret.v", RValue{{0.0}, 0, VALUE_UNSET}, true,
         "Variable <unknown_object>.x(" + std::to_string(row) + ", -2147483648) not set before reading it.", 2, 0, 0},
        {"read a string", "push.v " + x + "\nret.v", text, true, "", 1, 0, 0},
        {"write", "push.d 6.25\nconv.d.v\npop.v.v " + x + "\npush.i 1\nconv.i.v\nret.v", Real(0), true, "", 0, 1, 1},
        {"write fails", "push.d 6.25\nconv.d.v\npop.v.v " + x, Real(0), false,
         "Pop :: Execution Error - Variable set failed x - read only variable?", 0, 1, 0},
        {"write a string", "push.s \"right\"\nconv.s.v\npop.v.v " + x + "\npush.i 1\nconv.i.v\nret.v", Real(0),
         true, "", 0, 1, 1},
    };
    for (const auto& k : cases) {
        StandInRow::gets = StandInRow::sets = 0;
        StandInRow::ok = k.ok;
        StandInRow::give = k.give;
        if (k.error.empty()) {
            const RValue r = Run(k.source, {}, instance);
            if (k.give.Kind() == VALUE_STRING && k.gets > 0) EXPECT_EQ(r.Kind(), VALUE_STRING) << k.name;
            else EXPECT_EQ(r.real, k.result) << k.name;
        } else {
            EXPECT_EQ(ErrorOf(k.source, {}, instance), k.error) << k.name;
        }
        // A failed read runs the full read after the loop's own, which
        // reports it (a getter reads, so the second call changes nothing).
        EXPECT_EQ(StandInRow::gets, GetParam() == VMLoopKind::Decode ? std::min(k.gets, 1) : k.gets) << k.name;
        EXPECT_EQ(StandInRow::sets, k.sets) << k.name;
    }
    EXPECT_EQ(StandInRow::got.Kind(), VALUE_STRING);
    // A read-only row refuses the write, a struct's member of the slot is no row.
    BuiltinVariables[row].writable = 0;
    BuiltinVariables[row].setter = nullptr;
    BuiltinVar_NoteReadyStore(BuiltinVariables[row]);
    EXPECT_EQ(ErrorOf("push.d 1\nconv.d.v\npop.v.v " + x, {}, instance), "unable to set built in variable x\n");
    StandInRow::gets = 0;
    EXPECT_EQ(Run("push.d 2\nconv.d.v\npop.v.v " + x + "\npush.v " + x + "\nret.v").real, 2.0);
    EXPECT_EQ(StandInRow::gets, 0);
    BuiltinVariables[row] = saved;
    g_InstanceLookupServices = InstanceLookupServices{};
    g_InstanceAccessServices.instanceObject = nullptr;
    StandInRow::give = Real(0);
    ReleaseValue(&StandInRow::got);
    SetEmptyKind(&StandInRow::got, VALUE_UNDEFINED);
    ReleaseValue(&text);
}

// A getter that only gives an instance's float (as x does).
bool TestDepthGetter(CInstance* self, int32_t, RValue* out)
{
    ++StandInRow::gets;
    out->real = reinterpret_cast<TestInstance*>(self)->depth;
    out->flags = 0;
    out->kind = VALUE_REAL;
    return true;
}

// A row whose getter is declared a float field reads the float in place
// (the getter is not called) and gives what the getter gives, with the
// read's effects; a getter put in the row afterwards is called again.
TEST_P(VarOpsTest, AFloatFieldRowIsReadInPlaceWhileItKeepsItsGetter)
{
    const int32_t row = BuiltinVar_Find("x");
    ASSERT_GE(row, 0);
    const BuiltinVariable saved = BuiltinVariables[row];
    auto* instance = new TestInstance();
    const auto offset = static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(&instance->depth) -
                                              reinterpret_cast<const uint8_t*>(instance));
    BuiltinVar_DeclareFloatField(TestDepthGetter, offset);
    BuiltinVariables[row].getter = TestDepthGetter;
    BuiltinVar_NoteFloatField(BuiltinVariables[row]);
    EXPECT_EQ(BuiltinVariables[row].floatField, offset);
    const std::string x = "self.#" + std::to_string(row);
    // The decoding loop takes the full read, which calls the getter.
    const int calls = GetParam() == VMLoopKind::Decode ? 1 : 0;
    for (const float value : {2.5f, -7.125f, 1e30f}) {
        instance->depth = value;
        StandInRow::gets = 0;
        VariableNoInstanceFlag = true;
        const RValue r = Run("push.v " + x + "\nret.v", {}, instance);
        EXPECT_EQ(r.Kind(), VALUE_REAL);
        EXPECT_EQ(r.real, static_cast<double>(value));
        EXPECT_EQ(StandInRow::gets, calls);
        EXPECT_FALSE(VariableNoInstanceFlag);
    }
    StandInRow::give = Real(4.0);
    StandInRow::ok = true;
    StandInRow::gets = 0;
    BuiltinVariables[row].getter = StandInRow::Get;
    BuiltinVar_NoteReadyStore(BuiltinVariables[row]);
    EXPECT_EQ(Run("push.v " + x + "\nret.v", {}, instance).real, 4.0);
    EXPECT_EQ(StandInRow::gets, 1);
    BuiltinVariables[row] = saved;
    StandInRow::give = Real(0);
}

INSTANTIATE_TEST_SUITE_P(Loops, VarOpsTest,
                         ::testing::Values(VMLoopKind::Threaded, VMLoopKind::Switch, VMLoopKind::Decode),
                         vmtest::LoopName);

}  // namespace
