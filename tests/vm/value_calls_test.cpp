// Calls through values (call.v) and from native code (CallMethod): which self
// a call runs with, the Locals and arguments object it gets, and the error
// kinds a bad callee raises.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/object_base.h"
#include "core/script_ref.h"
#include "core/header_flags.h"
#include "vm/instance_lookup.h"
#include "objmodel/exceptions.h"
#include "objmodel/function_objects.h"
#include "objmodel/property_access.h"
#include "core/array_ref.h"
#include "vm/array_access.h"
#include "vm/builtins_array.h"
#include "vm/calls.h"
#include "vm/interpreter.h"
#include "support/vm_harness.h"

using vmtest::ErrorText;
using vmtest::Real;

namespace {

QvObjectBase* NewStruct(int32_t slots)
{
    // The loop below marks each slot unset, so a struct starts without any member values.
    QvObjectBase* o = QvObjectBase::Alloc(slots, VALUE_UNSET, OBJECT_KIND_STRUCT, true);
    for (int32_t i = 0; i < slots; ++i) o->slots[i] = RValue{{0.0}, 0, VALUE_UNSET};
    return o;
}

RValue ObjectValue(QvObjectBase* o)
{
    // The value borrows the pointer and takes no reference, so whoever made the object still has
    // to free it.
    RValue v{};
    v.obj = o;
    v.kind = VALUE_OBJECT;
    return v;
}

// Lets a plain struct stand as self in calls that take a CInstance pointer; the tests then compare
// the pointer for identity.
CInstance* AsInstance(QvObjectBase* o) { return reinterpret_cast<CInstance*>(o); }

// The instance lookup: id 100007 names g_target, -1 the caller's self.
QvObjectBase* g_target = nullptr;
QvObjectBase* FindTarget(int32_t id, CInstance* self, CInstance*)
{
    // Any id other than these two finds nothing, which is how 12345 serves as the id of no
    // instance.
    if (id == 100007) return g_target;
    if (id == -1) return reinterpret_cast<QvObjectBase*>(self);
    return nullptr;
}

CInstance* g_seenSelf = nullptr;
int32_t g_seenArgc = -1;
// Serves two ways: scripts call it as the builtin "record", and the self table also uses it
// directly as a method's native function.
void RecordSelf(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue*)
{
    g_seenSelf = self;
    g_seenArgc = argc;
    result = Real(1);
}

RValue g_callee{};
// Scripts cannot name a method value made in C++, so they call this builtin to push g_callee just
// before call.v.
void Callee(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { result = g_callee; }

// The "length" of the arguments object in slot 0 of the running Locals.
double g_argumentsLength = -1;
void ArgumentsLength(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    // Stays -1 if any step below fails, which tells a missing arguments object apart from an empty
    // one of length 0.
    g_argumentsLength = -1;
    // A builtin called from a script still sees that script's Locals through the current context,
    // so this looks into the frame of the method under test.
    QvObjectBase* locals = VMCurrentContext ? VMCurrentContext->locals : nullptr;
    RValue* slot0 = locals ? locals->FindOwnSlot(0) : nullptr;
    if (slot0 && slot0->Kind() == VALUE_OBJECT && slot0->obj) {
        RValue length{};
        GetOwnProperty(slot0->obj, &length, "length");
        if (length.Kind() == VALUE_REAL) g_argumentsLength = length.real;
    }
    result = Real(0);
}

class ValueCallsTest : public vmtest::LoopTest {
protected:
    void SetUp() override
    {
        vmtest::LoopTest::SetUp();
        g_InstanceLookupServices.findFirstTarget = FindTarget;
        caller_ = NewStruct(0);
        g_target = NewStruct(0);
        g_seenSelf = nullptr;
        g_seenArgc = -1;
        RegisterBuiltinFunction("record", RecordSelf, -1, 0);
        RegisterBuiltinFunction("callee", Callee, 0, 0);
        RegisterBuiltinFunction("argslen", ArgumentsLength, 0, 0);
    }
    void TearDown() override
    {
        // Undoes the global hook and the object model flag here, so a test that stops early cannot
        // pass them on to the next one.
        g_InstanceLookupServices.findFirstTarget = nullptr;
        InfoFlag15 = false;
        // Null when a test made no method or has already freed its own.
        if (method_) method_->FreeNow(false);
        caller_->FreeNow(false);
        g_target->FreeNow(false);
        g_target = nullptr;
        vmtest::LoopTest::TearDown();
    }

    // An unbound method value on `script`, or a native one on `native`.
    void MakeMethod(CScript* script, BuiltinFunctionHandler native = nullptr)
    {
        // Overwrites the pointer without freeing the old method, so a test that calls this in a
        // loop must free method_ on each turn.
        method_ = new CScriptRef(0, VALUE_UNSET);
        method_->script = script;
        method_->nativeFunction = native;
        g_callee = ObjectValue(method_);
    }

    // Calls the method value with the given self value (an int32 pushed as a
    // value) and no arguments, then records the caller's self again.
    RValue CallWithSelf(int32_t selfValue)
    {
        // The stack order is self value first, then the callee on top, then call.v with the
        // argument count. After popz drops the method's result, the second "record" runs in the
        // caller's own frame and overwrites what the method recorded.
        CCode* main = h.Code("push.i " + std::to_string(selfValue) + R"(
            conv.i.v
            call.i callee, 0
            call.v 0
            popz.v
            call.i record, 0
            ret.v
        )");
        return h.Run(main, {}, AsInstance(caller_));
    }

    QvObjectBase* caller_ = nullptr;
    CScriptRef* method_ = nullptr;
};

TEST_P(ValueCallsTest, MethodCallOnAnInstanceIdRunsWithThatInstanceAsSelf)
{
    CScript* script = h.Script(0, "m", "call.i record, 0\nret.v\n");
    MakeMethod(script);
    CCode* main = h.Code(R"(
        push.i 100007
        conv.i.v
        call.i callee, 0
        call.v 0
        popz.v
        ret.v
    )");
    h.Run(main, {}, AsInstance(caller_));
    // This script records only inside the method, so the pointer seen is the method's self.
    EXPECT_EQ(g_seenSelf, AsInstance(g_target));
    CallWithSelf(100007);
    EXPECT_EQ(g_seenSelf, AsInstance(caller_)) << "the caller's self is back after the call";
}

TEST_P(ValueCallsTest, SelfValueTableForScriptAndNativeMethods)
{
    struct Case {
        int32_t selfValue;
        bool native;
        QvObjectBase** expected;  // null: the call fails
    };
    // The table stores addresses of these pointers, so a null entry is free to mean that the call
    // fails.
    QvObjectBase* target = g_target;
    QvObjectBase* caller = caller_;
    // Script and native methods differ only for an id that names nothing: with 12345 the script
    // method falls back to the caller's self, while the native one raises an error.
    const Case cases[] = {
        {100007, false, &target}, {-1, false, &caller}, {12345, false, &caller},  // names nothing: caller's self
        {100007, true, &target},  {-1, true, &caller},  {12345, true, nullptr},
    };
    CScript* script = h.Script(0, "m", "call.i record, 0\nret.v\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.selfValue) + (c.native ? " native" : " script"));
        // Exactly one of the two is set, so each row exercises a single kind of method.
        MakeMethod(c.native ? nullptr : script, c.native ? RecordSelf : nullptr);
        // Otherwise the self recorded by the previous row could satisfy this one although the
        // method never ran.
        g_seenSelf = nullptr;
        CCode* main = h.Code("push.i " + std::to_string(c.selfValue) + R"(
            conv.i.v
            call.i callee, 0
            call.v 0
            ret.v
        )");
        if (c.expected) {
            h.Run(main, {}, AsInstance(caller_));
            EXPECT_EQ(g_seenSelf, AsInstance(*c.expected));
        } else {
            try {
                h.Run(main, {}, AsInstance(caller_));
                ADD_FAILURE() << "no error";
            } catch (const QvZSLException& e) {
                EXPECT_EQ(ErrorText(e), "Unable to get object for index 12345\n");
            }
        }
        // Each row makes its own method. The pointer is cleared as well, or TearDown would free
        // the last one a second time.
        method_->FreeNow(false);
        method_ = nullptr;
    }
}

// Readable memory that was never created as an object, so the pointer itself is valid and only the
// check for a registered object can turn it down.
int64_t g_notAnObject[8] = {};
void PointerSelf(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    result = RValue{};
    result.ptr = argc > 0 && args[0].real == 1 ? static_cast<void*>(g_target) : static_cast<void*>(g_notAnObject);
    result.kind = VALUE_PTR;
}

// A pointer self value runs the method on the object it names; a pointer to
// anything else is never taken for an object (the caller's self runs).
TEST_P(ValueCallsTest, PointerSelfValueMustNameARegisteredObject)
{
    RegisterBuiltinFunction("ptrself", PointerSelf, 1, 0);
    MakeMethod(h.Script(0, "m", "call.i record, 0\nret.v\n"));
    for (const auto& [which, expected] : {std::pair{1, g_target}, std::pair{0, caller_}}) {
        g_seenSelf = nullptr;
        // The number is the argument of ptrself, whose pointer result stays on the stack beneath
        // the callee and so becomes the self value.
        CCode* main = h.Code("push.i " + std::to_string(which) + R"(
            conv.i.v
            call.i ptrself, 1
            call.i callee, 0
            call.v 0
            ret.v
        )");
        h.Run(main, {}, AsInstance(caller_));
        EXPECT_EQ(g_seenSelf, AsInstance(expected)) << which;
    }
}

TEST_P(ValueCallsTest, NumericCalleeRunsOnTheInstanceItsSelfValueNames)
{
    int32_t recordIndex = -1;
    ASSERT_TRUE(FindFunctionByName("record", &recordIndex));
    CScript* script = h.Script(0, "s", "call.i record, 0\nret.v\n");
    (void)script;
    // A callee may be a plain number: the index of a builtin, or one counted from
    // kScriptFunctionBase, which reaches the script made above. Both must switch to the instance
    // named by 100007, since there is no method object to supply a self.
    for (const int32_t callee : {recordIndex, kScriptFunctionBase}) {
        SCOPED_TRACE(callee);
        g_seenSelf = nullptr;
        CCode* main = h.Code("push.i 100007\nconv.i.v\npush.i " + std::to_string(callee) + "\nconv.i.v\ncall.v 0\nret.v\n");
        h.Run(main, {}, AsInstance(caller_));
        EXPECT_EQ(g_seenSelf, AsInstance(g_target));
    }
}

TEST_P(ValueCallsTest, MethodWhoseCodeWantsAnArgumentsObjectGetsOne)
{
    InfoFlag15 = true;
    CScript* script = h.Script(0, "m", "call.i argslen, 0\nret.v\n", 0, kCodeFlagArgumentsObject);
    MakeMethod(script);
    g_argumentsLength = -1;
    // Arguments go on the stack before the self value and the callee. The two pushed here match
    // the count of call.v, and the arguments object must report that count, 2.
    CCode* main = h.Code(R"(
        push.i 5
        conv.i.v
        push.i 6
        conv.i.v
        push.i -1
        conv.i.v
        call.i callee, 0
        call.v 2
        ret.v
    )");
    h.Run(main, {}, AsInstance(caller_));
    EXPECT_EQ(g_argumentsLength, 2.0);
}

// The error object the run left behind when no handler caught it.
std::string ThrownMember(const char* name)
{
    const RValue& e = g_ScriptException.exception;
    // The bracketed texts match no expected name or message, so a missing error object or member
    // shows up plainly in the failed comparison.
    if (e.Kind() != VALUE_OBJECT || !e.obj) return "<not an object>";
    RValue m{};
    GetOwnProperty(e.obj, &m, name);  // the member itself, no reference of its own
    return m.Kind() == VALUE_STRING && m.str && m.str->text ? m.str->text : "<none>";
}

TEST_P(ValueCallsTest, BadCalleesRaiseTheirErrorKinds)
{
    struct Case {
        const char* callee;  // pushes the callee value
        const char* kind;
        const char* message;
    };
    InfoFlag15 = true;  // TypeErrors are error objects only under the object model
    // An object with nothing to run gives target #1 in the table below, while a value that is no
    // object at all, such as a string, gives #2.
    MakeMethod(nullptr);  // neither script nor native
    const Case cases[] = {
        {"call.i callee, 0", "TypeError", "Invalid callv target #1"},
        {"push.s \"text\"\nconv.s.v", "TypeError", "Invalid callv target #2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        CCode* main = h.Code(std::string("push.i -1\nconv.i.v\n") + c.callee + "\ncall.v 0\nret.v\n");
        // The throw shows only that the run was abandoned; the kind and message are read
        // afterwards from the error object it left behind.
        EXPECT_THROW(h.Run(main, {}, AsInstance(caller_)), QvZSLException);
        EXPECT_EQ(ThrownMember("name"), c.kind);
        EXPECT_EQ(ThrownMember("message"), c.message);
    }
}

TEST_P(ValueCallsTest, UnsetCalleeIsAReferenceError)
{
    InfoFlag15 = true;
    // An unset local read under the object model pushes the unset value.
    CCode* main = h.Code("push.i -1\nconv.i.v\npush.v local.never\ncall.v 0\nret.v\n");
    EXPECT_THROW(h.Run(main, {}, AsInstance(caller_)), QvZSLException);
    // An unset callee counts as a variable that was not found, so it differs in kind from the
    // TypeErrors above and its message carries no number.
    EXPECT_EQ(ThrownMember("name"), "ReferenceError");
    EXPECT_EQ(ThrownMember("message"), "Invalid callv target");
}

// popz of an unset value is a ReferenceError a catch block can receive.
TEST_P(ValueCallsTest, DiscardingAnUnsetValueIsAReferenceError)
{
    InfoFlag15 = true;
    CCode* main = h.Code("push.v local.never\npopz.v\nexit.i\n");
    EXPECT_THROW(h.Run(main, {}, AsInstance(caller_)), QvZSLException);
    EXPECT_EQ(ThrownMember("name"), "ReferenceError");
    EXPECT_EQ(ThrownMember("message"), "DoPopNull : Could not find variable");
}

// What a native of the object model's form saw when call.v called it.
struct PointerCall {
    QvObjectBase* self = nullptr;
    std::vector<double> args;
};
PointerCall g_pointerCall;
void RecordPointerCall(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    g_pointerCall.self = self;
    // The same record serves every case, and leftover arguments would be compared along with the
    // new ones.
    g_pointerCall.args.clear();
    for (int32_t i = 0; i < argc; ++i) g_pointerCall.args.push_back(args[i]->real);
    *result = Real(100 + argc);
}

// A method whose only native has the object model's form (the standard
// objects' methods): call.v hands it exactly the arguments given, as
// pointers, with the self value's object or the bound self, and the
// call's result replaces callee, self and arguments.
TEST_P(ValueCallsTest, ObjectModelNativeMethodIsCallableThroughAValue)
{
    CFunctionObject* f = NewFunctionObject(2);  // "length" 2 pads nothing for natives
    f->pointerEntry = RecordPointerCall;
    g_callee = ObjectValue(f);
    struct Case {
        const char* what;
        int32_t argc;
        int32_t selfValue;
        bool bound;
        QvObjectBase* self;
        std::vector<double> args;
    };
    // The bound row has self value -1, which alone would select caller_; seeing g_target proves
    // that the bound self wins.
    const Case cases[] = {
        {"no arguments", 0, 100007, false, g_target, {}},
        {"three arguments", 3, -1, false, caller_, {1, 2, 3}},
        {"bound self", 1, -1, true, g_target, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Nothing in the loop clears the bound self again, so the bound case has to stay last or
        // it would decide the self of the rows after it.
        if (c.bound) f->boundSelf = ObjectValue(g_target);
        std::string source;
        // Pushed from last to first, so that argument 1 lies nearest the self value: a count of 3
        // pushes 3, 2, 1 and the native receives {1, 2, 3}.
        for (int32_t i = c.argc; i >= 1; --i) source += "push.i " + std::to_string(i) + "\nconv.i.v\n";
        source += "push.i " + std::to_string(c.selfValue) + "\nconv.i.v\ncall.i callee, 0\ncall.v " +
                  std::to_string(c.argc) + "\nret.v\n";
        g_pointerCall = {};
        const RValue result = h.Run(h.Code(source), {}, AsInstance(caller_));
        EXPECT_EQ(g_pointerCall.self, c.self);
        EXPECT_EQ(g_pointerCall.args, c.args);
        EXPECT_EQ(result.Kind(), VALUE_REAL);
        // Adding 100 keeps the result apart from every pushed argument: three arguments give 103,
        // which cannot be a leftover stack item.
        EXPECT_EQ(result.real, 100.0 + c.argc);
    }
    // The bound value borrowed g_target without a reference. Clearing it first keeps the freeing
    // of f away from an object that TearDown still frees.
    f->boundSelf = RValue{};
    f->FreeNow(false);
}

// Each case above runs once per loop kind, so a change to call.v in one loop must keep the same
// results in the other two.
INSTANTIATE_TEST_SUITE_P(Loops, ValueCallsTest,
                         ::testing::Values(VMLoopKind::Threaded, VMLoopKind::Switch, VMLoopKind::Decode),
                         vmtest::LoopName);

// ---- CallMethod ------------------------------------------------------------

TEST(CallMethodClosure, ClosureCalledFromNativeCodeReadsItsEnclosingLocal)
{
    vmtest::Harness h;
    CScript* script = h.Script(0, "closure", "push.v enclosing.captured\nret.v\n");
    script->code->locals = 0;  // its own Locals hold nothing: the read goes out
    // Stands in for the creator's locals. The script's read of enclosing.captured has to find slot
    // 100000 here, through the closure's bound value.
    QvObjectBase* captured = NewLocalsObject(2);
    *captured->GetOrAddSlot(100000) = Real(42);
    auto* closure = new CScriptRef(0, VALUE_UNSET);
    closure->script = script;
    RValue scope = ObjectValue(captured);
    // CopyValue gives the closure a hold of its own on the locals, unlike the plain assignments
    // used for borrowed values elsewhere.
    CopyValue(&closure->boundValue, &scope);
    // Starts at a value the closure cannot return, so an untouched result is not mistaken for 42.
    RValue result = Real(-1);
    CallMethod(nullptr, nullptr, result, 0, ObjectValue(closure), nullptr);
    EXPECT_EQ(result.Kind(), VALUE_REAL);
    EXPECT_EQ(result.real, 42.0);
    closure->FreeNow(false);
    captured->FreeNow(false);
}

// array_sort hands its comparator to CallMethod: a closure comparator reads
// the sign captured from its creator's locals, which picks the order.
TEST(CallMethodClosure, ArraySortComparatorClosureReadsItsEnclosingLocal)
{
    vmtest::Harness h;
    // Registers the array builtins; without it the lookup of array_sort by name below would fail.
    InitArrayFunctions();
    // Computes (arg1 - arg0) * sign. For 3 and 4 with sign 1 that is 1, a positive answer that
    // puts 4 first, so sign 1 sorts downwards and -1 upwards.
    CScript* script = h.Script(0, "cmp", R"(
        push.v argument.arg1
        push.v argument.arg0
        sub.v.v
        push.v enclosing.sign
        mul.v.v
        ret.v
    )", 2);
    script->code->locals = 0;
    int32_t sortIndex = -1;
    ASSERT_TRUE(FindFunctionByName("array_sort", &sortIndex));
    struct Case {
        double sign;
        std::vector<double> sorted;
    };
    for (const Case& c : {Case{1, {5, 4, 3, 1, 1}}, Case{-1, {1, 1, 3, 4, 5}}}) {
        QvObjectBase* captured = NewLocalsObject(1);
        *captured->GetOrAddSlot(100000) = Real(c.sign);
        auto* closure = new CScriptRef(0, VALUE_UNSET);
        closure->script = script;
        RValue scope = ObjectValue(captured);
        CopyValue(&closure->boundValue, &scope);
        RValue array{};
        array.arr = NewArrayObject();
        array.kind = VALUE_ARRAY;
        array.arr->owner = CurrentArrayOwner;
        const double items[] = {3, 1, 4, 1, 5};
        for (int32_t i = 0; i < 5; ++i) {
            RValue v = Real(items[i]);
            ArrayStoreValue(&array, &v, nullptr, i);
        }
        // The argument shares the array's storage without adding a reference, so the single
        // release of array at the end of the turn is enough.
        RValue args[] = {array, ObjectValue(closure)};
        RValue result{};
        result.kind = VALUE_UNDEFINED;
        // The handler is called straight from C++ with no self and no script running, so the
        // comparator gets its sign only through its bound value.
        BuiltinFunctionAt(sortIndex)->handler(result, nullptr, nullptr, 2, args);
        std::vector<double> sorted;
        // Reads the original array rather than result, so the sort has to work in place.
        for (int32_t i = 0; i < array.arr->length; ++i) sorted.push_back(array.arr->items[i].real);
        EXPECT_EQ(sorted, c.sorted) << "sign " << c.sign;
        ReleaseValue(&array);
        closure->FreeNow(false);
        captured->FreeNow(false);
    }
}

RValue* g_pointerArg = nullptr;
QvObjectBase* g_pointerSelf = nullptr;
void PointerEntry(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    g_pointerSelf = self;
    // Keeps the address and not the number, so the test can tell the caller's own argument from a
    // copy of it.
    g_pointerArg = argc > 0 ? args[0] : nullptr;
    *result = Real(argc);
}

TEST(CallMethodClosure, ObjectModelNativeGetsTheCallersArgumentPointers)
{
    CFunctionObject* f = NewFunctionObject(0);
    f->pointerEntry = PointerEntry;
    QvObjectBase* self = NewStruct(0);
    RValue arg = Real(3);
    RValue* args[] = {&arg};
    RValue result{};
    result.kind = VALUE_UNDEFINED;
    CallMethod(AsInstance(self), nullptr, result, 1, ObjectValue(f), args);
    EXPECT_EQ(result.real, 1.0);
    // A copy holding the same 3 would fail here: the native must receive the very pointer passed
    // to CallMethod.
    EXPECT_EQ(g_pointerArg, &arg);
    EXPECT_EQ(g_pointerSelf, self);
    f->FreeNow(false);
    self->FreeNow(false);
}

}  // namespace
