// The internal built-ins: their registration order, the test-harness
// built-ins (script text is never a format), typeof, instanceof, the for-in
// iterators, the literals, struct construction through a script's global
// member, the statics copy, the try records and the unhandled-exception
// handler.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/array_ref.h"
#include "core/console.h"
#include "core/gc_generations.h"
#include "core/object_table.h"
#include "core/test_instance.h"
#include "core/global_object.h"
#include "vm/instance_lookup.h"
#include "objmodel/internal_builtins.h"
#include "objmodel/objmodel_test_support.h"
#include "objmodel/std_array.h"
#include "vm/builtin_registry.h"
#include "vm/code.h"
#include "vm/opcodes_array.h"
#include "vm/script_debug_hooks.h"
#include "vm/unhandled_exception.h"
#include "support/vm_harness.h"
#include "support/recording_console.h"
#include "support/raised_message.h"

using namespace omtest;

namespace {

using testsupport::RecordingConsole;

struct InternalProbe {
    QvObjectBase* self = nullptr;
    QvObjectBase* other = nullptr;
    int32_t argc = -1;
} g_internalProbe;

// Leaves the result untouched and records who called. Besides serving struct construction, its
// registered index gives the unhandled-exception test a callable it can name by number.
void InternalProbeBuiltin(RValue&, CInstance* self, CInstance* other, int32_t argc, RValue*)
{
    g_internalProbe.self = reinterpret_cast<QvObjectBase*>(self);
    g_internalProbe.other = reinterpret_cast<QvObjectBase*>(other);
    g_internalProbe.argc = argc;
}

CInstance* g_otherSelf = nullptr;
// Changes the self of the running context directly, so a script can have its self replaced between
// a try hook and the matching unhook.
void SwapSelf(RValue&, CInstance*, CInstance*, int32_t, RValue*) { VMCurrentContext->self = g_otherSelf; }

QvObjectBase* g_found = nullptr;
// Knows one target, 100001, and answers null for others, which gives a test both the found and the
// missing case.
QvObjectBase* FindTarget(int32_t target, CInstance*, CInstance*) { return target == 100001 ? g_found : nullptr; }

class InternalBuiltinsTest : public ObjectModelTest {
protected:
    // The probes are registered after the internal built-ins, and the lookup services are saved
    // because a test may replace them.
    void SetUp() override
    {
        ObjectModelTest::SetUp();
        ObjectTable_Reset();
        GC_ResetBarrierState();
        RegisterInternalBuiltins();
        RegisterBuiltinFunction("probe", InternalProbeBuiltin, 0, 0);
        RegisterBuiltinFunction("swap_self", SwapSelf, 0, 0);
        savedLookup_ = g_InstanceLookupServices;
    }
    // The order matters. Held values are released while the objects they may refer to still exist,
    // the handler and GlobalObject let go of theirs before all registered objects are destroyed,
    // and the pools and tables are emptied after that. The base class goes last, mirroring SetUp.
    void TearDown() override
    {
        for (RValue& v : held_) ReleaseValue(&v);
        SetUnhandledExceptionHandler(Undefined());
        g_InstanceLookupServices = savedLookup_;
        GlobalObject = nullptr;
        DestroyAllRegisteredObjects();
        QvObjectBase::PurgeFreePools();
        ObjectTable_Reset();
        GC_ResetBarrierState();
        ObjectModelTest::TearDown();
    }

    // The string is released once, through held_ in TearDown, so callers pass the returned value
    // on and never release it themselves.
    RValue Str(const char* text)
    {
        RValue v = Undefined();
        CreateStringValue(&v, text);
        held_.push_back(v);
        return v;
    }

    // Calls a registered built-in directly; the result is kept for release.
    RValue Call(const char* name, std::vector<RValue> args = {}, CInstance* self = nullptr)
    {
        int32_t index = -1;
        EXPECT_TRUE(FindFunctionByName(name, &index)) << name;
        const BuiltinFunction* record = BuiltinFunctionAt(index);
        // Starts as undefined, so a handler that writes no result is seen as returning undefined.
        // If the handler throws, nothing is added to held_.
        RValue result = Undefined();
        record->handler(result, self, nullptr, static_cast<int32_t>(args.size()), args.empty() ? nullptr : args.data());
        held_.push_back(result);
        return result;
    }

    // The text of what a call raised: a runtime error's message, or the
    // "message" of an error object nobody caught.
    std::string Error(const char* name, std::vector<RValue> args = {}, CInstance* self = nullptr)
    {
        // Stays empty unless the callback finds an error object, in which case its message wins
        // over the text RaisedMessage returns. A call that raises nothing gives "<no error>".
        std::optional<std::string> objectMessage;
        const std::string text = testsupport::RaisedMessage(
            [&] { Call(name, std::move(args), self); }, "<no error>", [&](const QvZSLException&) {
                // The thrown script value is kept in g_ScriptException, not in the C++ exception
                // handed to the callback, so it has to be read from there.
                const RValue& thrown = g_ScriptException.exception;
                if (thrown.Kind() == VALUE_OBJECT && thrown.obj != nullptr) {
                    RValue message;
                    GetOwnProperty(thrown.obj, &message, "message");
                    objectMessage = Text(message);
                }
                // Must come after the message has been read, and must happen at all: otherwise the
                // next Error call in the same test could pick up this exception again.
                ScriptException_Reset();
            });
        return objectMessage.value_or(text);
    }

    std::vector<RValue> held_;
    vmtest::Harness h;
    InstanceLookupServices savedLookup_;
};

TEST_F(InternalBuiltinsTest, RegisteredInTheirFixedOrderWithTheCompilersCounts)
{
    // SetUp has also registered probe and swap_self, which would throw off the count, so the list
    // is rebuilt with the internal built-ins alone.
    ClearBuiltinFunctions();
    RegisterInternalBuiltins();
    const std::pair<const char*, int32_t> expected[] = {
        {"$PRINT", 1},          {"$FAIL", 1},           {"$ERROR", 1},          {"ERROR", 1},
        {"testFailed", 1},      {"@@typeof@@", 1},      {"@@new@@", 1},         {"@@delete@@", 1},
        {"@@try_hook@@", 2},    {"@@try_unhook@@", 0},  {"exception_unhandled_handler", 1},
        {"@@throw@@", 1},       {"@@finish_catch@@", 0}, {"@@finish_finally@@", 0},
        {"@@script_ref@@", 0},  {"@@instanceof@@", 2},  {"@@This@@", 0},        {"@@Null@@", 0},
        {"@@NullObject@@", 0},  {"@@Other@@", 0},       {"@@Global@@", 0},      {"@@GetInstance@@", 1},
        {"@@GlobalScope@@", 0}, {"@@NewZSLArray@@", 0}, {"@@NewArray@@", 0},    {"@@NewObject@@", 0},
        {"@@NewZSLObject@@", 0}, {"@@NewProperty@@", 0}, {"@@CopyStatic@@", 1}, {"@@ForInIterator@@", 0},
        {"@@ForInIteratorGetNext@@", 0}, {"@@ForInIteratorDelete@@", 0},
    };
    // This has to stop the test on a mismatch, because the loop below indexes expected by the
    // registry's count.
    ASSERT_EQ(BuiltinFunctionCount(), static_cast<int32_t>(std::size(expected)));
    for (int32_t i = 0; i < BuiltinFunctionCount(); ++i) {
        EXPECT_STREQ(BuiltinFunctionAt(i)->name, expected[i].first);
        // A recorded count of 0 does not mean that no arguments are taken: @@NewArray@@ is listed
        // with 0 and is called with two elements in a later test.
        EXPECT_EQ(BuiltinFunctionAt(i)->argumentCount, expected[i].second) << expected[i].first;
    }
}

// Guards the format fault: a script's "%s%n" must be printed and raised as text.
TEST_F(InternalBuiltinsTest, ScriptTextIsNeverAFormat)
{
    RecordingConsole console;
    {
        // The capture lives in its own block, so it has ended before the text is compared.
        testsupport::ConsoleCapture swap(DebugConsole, console);
        Call("$PRINT", {Str("%s%n%d")});
    }
    EXPECT_EQ(console.text, "%s%n%d");
    // Used as a format, this text would make %s and %n fetch arguments that nobody passed. Getting
    // it back character for character shows it was treated as data.
    for (const char* name : {"$FAIL", "$ERROR", "ERROR", "testFailed"})
        EXPECT_EQ(Error(name, {Str("bad %s%n")}), "bad %s%n") << name;
}

TEST_F(InternalBuiltinsTest, TypeofAndInstanceof)
{
    // Unset is a kind of its own, distinct from undefined, and typeof must report both cases under
    // the one name scripts know.
    RValue unset = Undefined();
    unset.kind = VALUE_UNSET;
    EXPECT_EQ(Text(Call("@@typeof@@", {unset})), "undefined");
    EXPECT_EQ(Text(Call("@@typeof@@", {Real(1)})), "number");
    EXPECT_EQ(Text(Call("@@typeof@@", {Obj(NewPlainObject())})), "object");

    CFunctionObject* constructor = NewFunctionObject(0);
    QvObjectBase* prototype = NewPlainObject();
    *GetSlotValue(constructor, 0) = Obj(prototype, 6);
    QvObjectBase* instance = NewPlainObject();
    instance->prototype = prototype;
    // The right-hand side comes first: the constructor is argument 0 and the tested value argument
    // 1. The two "does not exist" errors below depend on this, since an unset argument 1 is
    // reported as the lhs and an unset argument 0 as the rhs.
    RValue yes = Call("@@instanceof@@", {Obj(constructor), Obj(instance)});
    EXPECT_EQ(yes.Kind(), VALUE_BOOL);
    EXPECT_EQ(yes.real, 1.0);
    EXPECT_EQ(Call("@@instanceof@@", {Obj(constructor), Obj(NewPlainObject())}).real, 0.0);
    EXPECT_EQ(Call("@@instanceof@@", {Obj(nullptr), Obj(instance)}).real, 0.0);  // no object: false, no error
    EXPECT_EQ(Error("@@instanceof@@", {Obj(constructor), unset}), "lhs of instanceof does not exist");
    EXPECT_EQ(Error("@@instanceof@@", {unset, Obj(instance)}), "rhs of instanceof does not exist");
    // From here the right-hand side passes one check and fails the next: a number exists but is no
    // object, and a plain object is an object but no function.
    EXPECT_EQ(Error("@@instanceof@@", {Real(1), Obj(instance)}),
              "Trying to look for instances of something which isn't an object");
    EXPECT_EQ(Error("@@instanceof@@", {Obj(NewPlainObject()), Obj(instance)}),
              "Trying to find instances of something which isn't a function (2)");
    EXPECT_EQ(Error("@@new@@", {unset}), "Trying to find a constructor which does not exist");
    EXPECT_EQ(Error("@@new@@", {Real(3)}), "Trying to construct something which isn't an object");
    // The value is a function object, but this test never gave it a constructEntry, and being a
    // function is not enough for construction.
    EXPECT_EQ(Error("@@new@@", {Obj(constructor)}), "Trying to construct something that does not have a constructor");
}

TEST_F(InternalBuiltinsTest, ForInWalksEnumerableNamesAndChecksTheIterator)
{
    QvObjectBase* prototype = NewPlainObject();
    prototype->AddRealMember("c", 3);
    prototype->AddRealMember("hidden", 4, 6);  // not enumerable
    QvObjectBase* object = NewPlainObject();
    object->prototype = prototype;
    object->AddRealMember("a", 1);
    object->AddRealMember("b", 2);

    RValue iterator = Call("@@ForInIterator@@", {Obj(object)});
    ASSERT_EQ(iterator.Kind(), VALUE_ITERATOR);
    std::vector<std::string> names;
    // The bound keeps the test finite should the iterator never report its end. Three names take
    // four calls, the fourth returning undefined.
    for (int i = 0; i < 10; ++i) {
        RValue name = Call("@@ForInIteratorGetNext@@", {iterator});
        if (name.Kind() == VALUE_UNDEFINED) break;
        names.push_back(Text(name));
    }
    // Sorting leaves the order of enumeration open; the test fixes only which names appear,
    // including the inherited "c".
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
    Call("@@ForInIteratorDelete@@", {iterator});

    // Looping over undefined makes no iterator, and the undefined value stands in its place.
    // Delete accepts it, so the start and end of such a loop still pair up, while a value of
    // another kind, such as the number below, is an imbalance.
    EXPECT_EQ(Call("@@ForInIterator@@", {Undefined()}).Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(Error("@@ForInIteratorDelete@@", {Undefined()}), "<no error>");
    const char* imbalance =
        "For-in loop stack inbalance - expecting the iterator to be on top of the stack at this point";
    EXPECT_EQ(Error("@@ForInIteratorDelete@@", {Real(1)}), imbalance);
    EXPECT_EQ(Error("@@ForInIteratorGetNext@@", {Real(1)}), imbalance);
}

// Bytecode can copy the iterator value: a copy kept past the delete, or
// deleted a second time, is refused instead of reaching a freed iterator.
TEST_F(InternalBuiltinsTest, ForInIteratorCopiesDieWithTheirDelete)
{
    QvObjectBase* object = NewPlainObject();
    object->AddRealMember("a", 1);
    const char* imbalance =
        "For-in loop stack inbalance - expecting the iterator to be on top of the stack at this point";
    RValue iterator = Call("@@ForInIterator@@", {Obj(object)});
    // Carries the same kind and payload as the original, as a duplicate made by bytecode would.
    const RValue copy = iterator;
    Call("@@ForInIteratorDelete@@", {iterator});
    EXPECT_EQ(Error("@@ForInIteratorGetNext@@", {copy}), imbalance);
    EXPECT_EQ(Error("@@ForInIteratorDelete@@", {copy}), imbalance);
    // A new loop may reuse the slot; the old copy still names nothing.
    RValue next = Call("@@ForInIterator@@", {Obj(object)});
    // Checked while a new iterator is alive, because that is when a stale copy could reach
    // somebody else's loop.
    EXPECT_EQ(Error("@@ForInIteratorGetNext@@", {copy}), imbalance);
    // Also shows that the refused call did not advance the new iterator: its first name is still
    // waiting.
    EXPECT_EQ(Text(Call("@@ForInIteratorGetNext@@", {next})), "a");
    Call("@@ForInIteratorDelete@@", {next});
    // A forged value of the iterator kind is no iterator either.
    RValue forged{};
    // The kind alone is correct here; the payload was not handed out by @@ForInIterator@@, and the
    // lookup has to notice.
    forged.kind = VALUE_ITERATOR;
    forged.i64 = 0x4141414141;
    EXPECT_EQ(Error("@@ForInIteratorGetNext@@", {forged}), imbalance);
}

// A struct literal compiled as call.i @@NewObject@@ makes what the handler
// makes, whether the call path makes it itself (every name a string) or
// calls the handler (a name to convert, or the profiler running, which counts
// the call): members in pair order with all attributes, a later pair of a
// name replacing an earlier one, a trailing name ignored, the arguments'
// references released.
ScriptDebugServices g_savedDebugServices;
std::vector<std::pair<int32_t, int32_t>> g_profiled;  // (kind, index) of each measurement opened

TEST_F(InternalBuiltinsTest, StructLiteralCallsMakeWhatTheHandlerMakes)
{
    // Reads a member without the test releasing it afterwards. The reference count of 1 expected
    // for "b" leaves no room for a reference held by this read.
    const auto member = [](const RValue& object, const char* name) {
        RValue v = Undefined();
        GetOwnProperty(object.obj, &v, name);
        return v;
    };
    // {a: 1, b: "text", a: 3}, the pairs pushed last first as compiled code does.
    const std::string pairs = R"(
        push.i 3
        conv.i.v
        push.s "a"
        conv.s.v
        push.s "text"
        conv.s.v
        push.s "b"
        conv.s.v
        push.i 1
        conv.i.v
        push.s "a"
        conv.s.v
    )";
    // Six arguments make three pairs. The last value pushed is the first argument, so the call
    // sees "a", 1, "b", "text", "a", 3.
    CCode* literal = h.Code(pairs + "call.i @@NewObject@@, 6\nret.v\n");
    // The same code object runs twice. With the profiler off the call path builds the struct
    // itself, and with it on the handler does, so identical expectations cover both.
    for (const bool profiled : {false, true}) {
        SCOPED_TRACE(profiled ? "profiled" : "direct");
        g_profiled.clear();
        g_savedDebugServices = g_ScriptDebugServices;
        // Records into the namespace-level g_profiled, which is cleared at the start of each pass,
        // so the direct pass can demand that it stays empty.
        g_ScriptDebugServices.profileBegin = [](int32_t kind, int32_t index) { g_profiled.emplace_back(kind, index); };
        g_ScriptDebugServices.profileEnd = [] {};
        ProfilerOn = profiled;
        RValue object = h.Run(literal);
        // The profiler flag and the hooks are put back before the first ASSERT, which returns from
        // the test on failure and would otherwise leave them switched for later tests.
        ProfilerOn = false;
        g_ScriptDebugServices = g_savedDebugServices;
        held_.push_back(object);
        ASSERT_EQ(object.Kind(), VALUE_OBJECT);
        EXPECT_STREQ(object.obj->className, "Object");
        ASSERT_NE(object.obj->members, nullptr);
        // Three pairs but two names: the second "a" overwrote the first and added no member.
        EXPECT_EQ(object.obj->members->Count(), 2);
        const RValue a = member(object, "a");
        EXPECT_EQ(a.real, 3.0);
        EXPECT_EQ(a.flags, 7u);
        const RValue b = member(object, "b");
        EXPECT_EQ(Text(b), "text");
        EXPECT_EQ(b.flags, 7u);
        // The member holds the pushed record alone: the argument's reference
        // is gone.
        EXPECT_EQ(b.str->refCount, 1);
        int32_t index = -1;
        ASSERT_TRUE(FindFunctionByName("@@NewObject@@", &index));
        // The measurement tells which route was taken. The handler's call is counted under its
        // built-in index, while the direct route opens no measurement at all.
        if (profiled) {
            EXPECT_NE(std::find(g_profiled.begin(), g_profiled.end(), std::make_pair(kProfileKindBuiltin, index)),
                      g_profiled.end());
        } else {
            EXPECT_TRUE(g_profiled.empty());
        }
    }

    // A number as a name is converted to its text by the handler.
    RValue numbered = h.Run(h.Code("push.i 2\nconv.i.v\npush.i 7\nconv.i.v\ncall.i @@NewObject@@, 2\nret.v\n"));
    held_.push_back(numbered);
    ASSERT_EQ(numbered.Kind(), VALUE_OBJECT);
    // 7 was pushed last and is therefore the name, with 2 as its value, giving the member "7" = 2.
    EXPECT_EQ(member(numbered, "7").real, 2.0);

    // A trailing name without a value is left out; no pairs make an empty object.
    RValue trailing = h.Run(h.Code(R"(
        push.s "dangling"
        conv.s.v
        push.i 4
        conv.i.v
        push.s "c"
        conv.s.v
        call.i @@NewObject@@, 3
        ret.v
    )"));
    held_.push_back(trailing);
    ASSERT_EQ(trailing.Kind(), VALUE_OBJECT);
    ASSERT_NE(trailing.obj->members, nullptr);
    // The arguments arrive as "c", 4, "dangling": one full pair and a name with nothing after it,
    // hence one member.
    EXPECT_EQ(trailing.obj->members->Count(), 1);
    EXPECT_EQ(member(trailing, "c").real, 4.0);
    RValue empty = h.Run(h.Code("call.i @@NewObject@@, 0\nret.v\n"));
    held_.push_back(empty);
    ASSERT_EQ(empty.Kind(), VALUE_OBJECT);
    EXPECT_STREQ(empty.obj->className, "Object");
    // An object without members may have no member table at all, so both forms count as empty.
    EXPECT_TRUE(empty.obj->members == nullptr || empty.obj->members->Count() == 0);
}

TEST_F(InternalBuiltinsTest, LiteralsHoldTheirArguments)
{
    // Called directly, the arguments stand in source order, name before value, with no reversal by
    // the stack.
    RValue object = Call("@@NewObject@@", {Str("k"), Real(5), Str("s"), Str("t")});
    ASSERT_EQ(object.Kind(), VALUE_OBJECT);
    EXPECT_STREQ(object.obj->className, "Object");
    RValue k;
    GetOwnProperty(object.obj, &k, "k");
    EXPECT_EQ(k.real, 5.0);
    EXPECT_EQ(k.flags, 7u);

    RValue array = Call("@@NewArray@@", {Real(1), Str("two")});
    ASSERT_EQ(array.Kind(), VALUE_OBJECT);
    // The elements live in a separate store object and not in the array object's own slots.
    QvObjectBase* store = ArrayElementStore(array.obj);
    ASSERT_NE(store, nullptr);
    // Stops the test on a wrong size, before the slots are indexed.
    ASSERT_EQ(store->slotCount, 2);
    EXPECT_EQ(store->slots[0].real, 1.0);
    EXPECT_EQ(Text(store->slots[1]), "two");
    EXPECT_EQ(store->slots[1].flags, 7u);

    // A nonzero owner makes two things visible: the literal must not take it as its own owner, and
    // it must still be in place after the call. It is set back to 0 ahead of the ASSERT lines, so
    // an early return cannot leak it into another test.
    CurrentArrayOwner = 1234;
    RValue script = Call("@@NewZSLArray@@", {Real(1), Real(2), Real(3)});
    EXPECT_EQ(CurrentArrayOwner, 1234);
    CurrentArrayOwner = 0;
    ASSERT_EQ(script.Kind(), VALUE_ARRAY);
    ASSERT_EQ(script.arr->length, 3);
    EXPECT_EQ(script.arr->owner, 0);  // nobody owns a literal
    EXPECT_EQ(script.arr->items[0].real, 1.0);
    EXPECT_EQ(script.arr->items[2].real, 3.0);

    CFunctionObject* getter = NewFunctionObject(0);
    // The order turns round between call and object: the second argument, the getter, lands in
    // slot 0, and the undefined first argument leaves slot 1 unset, not undefined.
    RValue accessor = Call("@@NewProperty@@", {Undefined(), Obj(getter)});
    ASSERT_EQ(accessor.Kind(), VALUE_OBJECT);
    EXPECT_EQ(accessor.obj->kindTag, OBJECT_KIND_ACCESSOR);
    EXPECT_EQ(accessor.obj->slots[0].Kind(), VALUE_ACCESSOR);
    EXPECT_EQ(accessor.obj->slots[0].obj, getter);
    EXPECT_EQ(accessor.obj->slots[1].Kind(), VALUE_UNSET);
}

TEST_F(InternalBuiltinsTest, StructConstructionMakesTheScriptsGlobalMemberOnce)
{
    // The constructor is stored as a member of the global object, so one has to exist before the
    // first construction.
    GlobalObject = NewPlainObject();
    // A code with statics is the compiler's mark of a constructor.
    h.Script(0, "zsl_Script_Point", "call.i probe, 0\npopz.v\npush.i 0\nconv.i.v\nret.v\n", 0, kCodeFlagHasStatics);
    QvObjectBase* caller = NewPlainObject();
    auto* callerSelf = reinterpret_cast<CInstance*>(caller);

    // kScriptFunctionBase plus 0 names script 0. That script calls probe, which is how the test
    // learns that the new object was self and the constructing instance other during the call.
    RValue made = Call("@@NewZSLObject@@", {Real(kScriptFunctionBase), Real(7)}, callerSelf);
    ASSERT_EQ(made.Kind(), VALUE_OBJECT);
    EXPECT_STREQ(made.obj->className, "zsl_Script_Point");
    EXPECT_EQ(g_internalProbe.self, made.obj);
    EXPECT_EQ(g_internalProbe.other, caller);
    // The member's name is the script's name without its "zsl_Script_" prefix, whereas the new
    // object's class name above keeps the whole of it.
    RValue* member = GlobalObject->FindMember("Point");
    ASSERT_NE(member, nullptr);
    ASSERT_EQ(member->Kind(), VALUE_OBJECT);
    QvObjectBase* constructor = member->obj;
    // Instances take the constructor's static object as their prototype, so they reach the statics
    // through it.
    EXPECT_EQ(made.obj->prototype, AsScriptRef(constructor)->staticObject);

    RValue again = Call("@@NewZSLObject@@", {Real(kScriptFunctionBase)}, callerSelf);
    EXPECT_EQ(GlobalObject->FindMember("Point")->obj, constructor);  // found, not made again
    EXPECT_NE(again.obj, made.obj);

    // Takes the mark off the very object that worked a moment ago, so the refusal can only come
    // from the flag. The object is passed directly here, where the calls above passed a script
    // number.
    constructor->flags &= ~kObjectFlagConstructor;
    EXPECT_EQ(Error("@@NewZSLObject@@", {Obj(constructor)}, callerSelf),
              "target function for 'new' must be a constructor");
    EXPECT_EQ(Error("@@NewZSLObject@@", {Real(2)}), "Trying to construct something that isn't a function");
}

TEST_F(InternalBuiltinsTest, CopyStaticCopiesUntilTheStaticsAreInitialised)
{
    h.Script(0, "holder", "push.i 0\nconv.i.v\nret.v\n");
    // Relies on the script made just above being the last entry in h.codes.
    QvObjectBase* statics = h.codes.back()->GetStatics();
    statics->AddRealMember("count", 9);
    // Marks the source as initialised. If this slot were copied along, the prototype would wrongly
    // pass for initialised itself.
    statics->GetOrAddSlot(kStaticsInitialisedId)->kind = VALUE_REAL;

    QvObjectBase* prototype = NewPlainObject();
    QvObjectBase* self = NewPlainObject();
    self->prototype = prototype;
    // The statics go to the prototype of self, not to self.
    Call("@@CopyStatic@@", {Real(kScriptFunctionBase)}, reinterpret_cast<CInstance*>(self));
    RValue count;
    GetOwnProperty(prototype, &count, "count");
    EXPECT_EQ(count.real, 9.0);
    EXPECT_EQ(prototype->FindOwnSlot(kStaticsInitialisedId), nullptr);  // the marker is not copied

    // The second case carries the marker on the receiving prototype from the start, so the call
    // must leave it without "count".
    QvObjectBase* initialised = NewPlainObject();
    initialised->GetOrAddSlot(kStaticsInitialisedId)->kind = VALUE_REAL;
    self->prototype = initialised;
    Call("@@CopyStatic@@", {Real(0)}, reinterpret_cast<CInstance*>(self));
    EXPECT_FALSE(initialised->HasMember("count"));
}

// A function made inside a script call captures that call's Locals: after
// the call returned (its Locals would otherwise be freed), the captured object
// is still registered with the collector and still holds the call's local.
TEST_F(InternalBuiltinsTest, LocalsCapturedInsideACallOutliveTheReturn)
{
    // Script 0 is the target of the reference; the scripts below name it as 100000, and its body
    // is never run here.
    h.Script(0, "f", "push.i 0\nconv.i.v\nret.v\n", 0);
    h.DeclareScript("maker", 1);
    h.Script(1, "maker", R"(
        push.i 41
        pop.v.i local.kept
        push.i 100000
        conv.i.v
        call.i @@script_ref@@, 1
        ret.v
    )");
    RValue r = h.Run(h.Code("call.i maker, 0\nret.v\n"));
    ASSERT_EQ(r.Kind(), VALUE_OBJECT);
    CFunctionObject* f = AsFunctionObject(r.obj);
    ASSERT_NE(f, nullptr);
    // The function keeps the captured Locals in boundValue, which is what the following checks
    // follow.
    ASSERT_EQ(f->boundValue.Kind(), VALUE_OBJECT);
    QvObjectBase* captured = f->boundValue.obj;
    EXPECT_STREQ(captured->className, "Locals");
    ASSERT_GE(captured->tableIndex, 0);
    // A valid index is not enough, as it could be stale. The table must give back this same
    // object.
    EXPECT_EQ(ObjectTable_Get(captured->tableIndex), captured);
    // h.locals maps a local's name to its slot id, so the test finds the slot the script wrote to.
    const RValue* kept = captured->FindOwnSlot(h.locals.at("kept"));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->real, 41.0);

    // A call that made the function before it used any local of its own
    // captures Locals all the same, which later writes of the call fill.
    h.DeclareScript("early", 2);
    // The function is made first and the 7 is stored after. It shows up only if the call goes on
    // writing to the captured object itself; a snapshot taken at capture would lack it.
    h.Script(2, "early", R"(
        push.i 100000
        conv.i.v
        call.i @@script_ref@@, 1
        push.i 7
        pop.v.i local.kept
        ret.v
    )");
    RValue early = h.Run(h.Code("call.i early, 0\nret.v\n"));
    // Turns a result of the wrong kind into null, so the ASSERT below covers both a non-object and
    // an object that is no function.
    CFunctionObject* g = early.Kind() == VALUE_OBJECT ? AsFunctionObject(early.obj) : nullptr;
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->boundValue.Kind(), VALUE_OBJECT);
    QvObjectBase* late = g->boundValue.obj;
    ASSERT_GE(late->tableIndex, 0);
    EXPECT_EQ(ObjectTable_Get(late->tableIndex), late);
    const RValue* written = late->FindOwnSlot(h.locals.at("kept"));
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->real, 7.0);
}

TEST_F(InternalBuiltinsTest, ScriptRefCapturesTheRunningLocals)
{
    h.Script(0, "f", "push.i 0\nconv.i.v\nret.v\n", 2);
    // Here the reference is made by the outermost code and not inside a script call, and Locals
    // must be captured all the same.
    RValue r = h.Run(h.Code("push.i 100000\nconv.i.v\ncall.i @@script_ref@@, 1\nret.v\n"));
    ASSERT_EQ(r.Kind(), VALUE_OBJECT);
    CFunctionObject* f = AsFunctionObject(r.obj);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->constructEntry, ScriptFunctionConstruct);
    EXPECT_EQ(f->hasInstance, ScriptFunctionHasInstance);
    // A script-backed function has no native routine; its construct and instanceof entries are the
    // shared script ones.
    EXPECT_EQ(f->nativeFunction, nullptr);
    RValue length;
    GetOwnProperty(f, &length, "length");
    // The 2 is the last number given to h.Script above.
    EXPECT_EQ(length.real, 2.0);
    // The locals outlive the run that made the function.
    ASSERT_EQ(f->boundValue.Kind(), VALUE_OBJECT);
    EXPECT_STREQ(f->boundValue.obj->className, "Locals");
    // Slot 0 is where ScriptFunctionConstruct and ScriptFunctionHasInstance look for the
    // prototype, so a new function needs it filled before either is used.
    const RValue* prototype = FindSlotValue(f, 0);
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->flags, 6u);
    EXPECT_STREQ(prototype->obj->className, "FunctionPrototype");
    RValue constructor;
    GetOwnProperty(prototype->obj, &constructor, "constructor");
    // The prototype points back at its function, closing the usual loop between the two.
    EXPECT_EQ(constructor.obj, f);
}

// Nested try blocks: each unhook restores the self its hook saw.
TEST_F(InternalBuiltinsTest, TryUnhookRestoresTheSelfOfItsHook)
{
    QvObjectBase* self = NewPlainObject();
    g_otherSelf = reinterpret_cast<CInstance*>(NewPlainObject());
    // The hook sees self, swap_self then puts g_otherSelf in its place, and the unhook must undo
    // that before @@This@@ reads it. Without the restore the script would return the other object.
    RValue r = h.Run(h.Code(R"(
        push.i -1
        conv.i.v
        push.i 4
        conv.i.v
        call.i @@try_hook@@, 2
        popz.v
        call.i swap_self, 0
        popz.v
        call.i @@try_unhook@@, 0
        popz.v
        call.i @@This@@, 0
        ret.v
    )"),
                     {}, reinterpret_cast<CInstance*>(self));
    ASSERT_EQ(r.Kind(), VALUE_OBJECT);
    EXPECT_EQ(r.obj, self);
}

TEST_F(InternalBuiltinsTest, ReferencesAndTargets)
{
    GlobalObject = NewPlainObject();
    EXPECT_EQ(Call("@@Global@@").obj, GlobalObject);
    EXPECT_EQ(Call("@@GlobalScope@@").obj, GlobalObject);
    EXPECT_EQ(Call("@@Null@@").Kind(), VALUE_NULL);
    // Two different nothings: @@Null@@ has the null kind, while @@NullObject@@ has the object kind
    // with a null pointer, so code that checks the kind alone must still check the pointer.
    RValue none = Call("@@NullObject@@");
    EXPECT_EQ(none.Kind(), VALUE_OBJECT);
    EXPECT_EQ(none.obj, nullptr);
    g_found = NewPlainObject();
    // Replaces a global hook; TearDown puts the saved services back.
    g_InstanceLookupServices.findFirstTarget = FindTarget;
    EXPECT_EQ(Call("@@GetInstance@@", {Real(100001)}).obj, g_found);
    // A target that is not found gives the null object form, not undefined and not an error.
    RValue missing = Call("@@GetInstance@@", {Real(100002)});
    EXPECT_EQ(missing.Kind(), VALUE_OBJECT);
    EXPECT_EQ(missing.obj, nullptr);
}

TEST_F(InternalBuiltinsTest, UnhandledHandlerAnswersThePreviousOne)
{
    int32_t probe = -1;
    ASSERT_TRUE(FindFunctionByName("probe", &probe));
    // A built-in's index is accepted as a callable and stored as an object. The answer is
    // undefined because no handler was installed before.
    EXPECT_EQ(Call("exception_unhandled_handler", {Real(probe)}).Kind(), VALUE_UNDEFINED);
    ASSERT_EQ(UnhandledExceptionHandler.Kind(), VALUE_OBJECT);
    QvObjectBase* installed = UnhandledExceptionHandler.obj;
    // Passing undefined removes the handler and still answers the one that was in place, so a
    // caller can put it back later.
    RValue previous = Call("exception_unhandled_handler", {Undefined()});
    EXPECT_EQ(previous.obj, installed);
    EXPECT_EQ(UnhandledExceptionHandler.Kind(), VALUE_UNDEFINED);
    // A number that names no function and a value that cannot be called are refused with different
    // messages.
    EXPECT_EQ(Error("exception_unhandled_handler", {Real(99999)}),
              "attempting to call invalid function with script index 99999");
    EXPECT_EQ(Error("exception_unhandled_handler", {Str("x")}), "argument needs to be callable");
}

}  // namespace
