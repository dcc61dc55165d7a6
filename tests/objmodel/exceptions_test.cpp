/*
 * Runs small assembled programs in each of the VM's loops and follows thrown values from the throw
 * through script calls and nested runs to a catch, a finally or the unhandled error. The scripts
 * reach the try machinery through built-ins registered by the fixture, and a probe built-in
 * records what a handler received. Services, prototypes, the loop choice and the pending exception
 * are global, so set-up and tear-down put them into a known state around each test. The error
 * object tests at the end call the constructors and throw helpers directly, without bytecode.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembler.h"
#include "core/memory_manager.h"
#include "objmodel/objmodel_test_support.h"
#include "vm/arg_getters.h"
#include "vm/interpreter.h"
#include "vm/unhandled_exception.h"
#include "support/vm_harness.h"

using namespace omtest;

namespace {

// A pushed integer arrives as whichever number kind the conversion makes.
double NumberOf(const RValue& v)
{
    // Any other kind gives -1, a number no script here hands to the probe, so a wrong kind fails
    // the comparison.
    switch (v.Kind()) {
    case VALUE_REAL: return v.real;
    case VALUE_INT32: return v.i32;
    case VALUE_INT64: return static_cast<double>(v.i64);
    default: return -1;
    }
}

// ---- the try built-ins as the compiler's "@@" built-ins will use them --------

void TryHook(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // Argument 0 is the catch offset and argument 1 the finally offset, with -1 for a missing
    // block. The last value pushed becomes argument 0, so scripts push the finally offset first.
    // args + argc points just past the arguments, which is the stack position without them.
    VM_PushTryRecord(VMCurrentContext, GetArgInt32(args, 0), GetArgInt32(args, 1),
                     reinterpret_cast<uint8_t*>(args + argc));
}
void TryUnhook(RValue&, CInstance*, CInstance*, int32_t, RValue*) { VM_PopTryRecord(VMCurrentContext); }
void Throw(RValue&, CInstance*, CInstance*, int32_t, RValue* args) { ThrowValue(args[0]); }
void FinishCatch(RValue&, CInstance*, CInstance*, int32_t, RValue*) { ScriptException_FinishCatch(); }
// Ends a finally block. If a throw led into the block, the exception travels on from here and the
// instructions after the call are not reached.
void FinishFinally(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    ScriptException_FinishFinally(&result);
}

// Records the probe calls of a test. values and depths grow together, so equal indexes belong to
// the same call. The values are owned copies and have to be released before the vector is emptied.
struct Probe {
    std::vector<RValue> values;
    std::vector<int32_t> depths;
    ~Probe() { Clear(); }
    void Clear()
    {
        for (RValue& v : values) ReleaseValue(&v);
        values.clear();
        depths.clear();
    }
} g_probe;

void ProbeBuiltin(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // The argument is copied because the record must outlive the call and the script's stack.
    // Without an argument the entry stays undefined, and without a running context the depth is
    // -1.
    RValue copy = Undefined();
    if (argc > 0) CopyValue(&copy, &args[0]);
    g_probe.values.push_back(copy);
    g_probe.depths.push_back(VMCurrentContext ? VMCurrentContext->callDepth : -1);
    // Scripts that return the probe's result give 7, which tells the handler's path from the 99 or
    // 98 of the path that should not be taken.
    result = Real(7);
}

void RaiseBuiltin(RValue&, CInstance*, CInstance*, int32_t, RValue*) { RaiseRuntimeError("boom %d", 5); }

std::string g_callstackAtThrow;
void ThrowTypeErrorBuiltin(RValue&, CInstance*, CInstance*, int32_t, RValue*)
{
    // Taken from the same call frames just before the throw, so a test can compare it with the
    // callstack in the final report. The text is owned here and freed once copied.
    char* text = GetCallstackText();
    g_callstackAtThrow = text ? text : "";
    KV_FREE(text);
    ThrowTypeError("boom");
}

QvObjectBase* g_function = nullptr;
int g_callCode = -1;
void CallFunctionBuiltin(RValue& result, CInstance* self, CInstance*, int32_t, RValue*)
{
    auto* s = reinterpret_cast<QvObjectBase*>(self);
    // Starts a nested run from within a built-in. The function comes from a global because the
    // scripts pass no arguments, and the return code is kept so the test can see how the inner run
    // ended.
    g_callCode = CallFunctionObject(s, s, &result, g_function, 0, nullptr);
}

// The error prototypes' "toString" until the standard objects exist: "name: message".
void ErrorToString(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t, RValue**)
{
    RValue name, message;
    GetPropertyValue(self, &name, "name");
    GetPropertyValue(self, &message, "message");
    const std::string text = Text(name) + ": " + Text(message);
    ReleaseValue(&name);
    ReleaseValue(&message);
    CreateStringValue(result, text.c_str());
}

// The parameter is the VM loop to use, so each TEST_P body runs once for each loop and must behave
// the same in all of them.
class ExceptionsTest : public ::testing::TestWithParam<VMLoopKind> {
protected:
    void SetUp() override
    {
        // Saved before the install below replaces the services; TearDown puts both saved values
        // back.
        savedServices = g_ObjectModelServices;
        savedFlag = InfoFlag15;
        ObjectModel_InstallServices();
        InfoFlag15 = true;
        ScriptException_Reset();
        VMLoop = GetParam();
        g_probe.Clear();
        // These names must be registered before a test assembles its scripts, which call them by
        // name.
        RegisterBuiltinFunction("try_hook", TryHook, 2, 0);
        RegisterBuiltinFunction("try_unhook", TryUnhook, 0, 0);
        RegisterBuiltinFunction("throw", Throw, 1, 0);
        RegisterBuiltinFunction("finish_catch", FinishCatch, 0, 0);
        RegisterBuiltinFunction("finish_finally", FinishFinally, 0, 0);
        RegisterBuiltinFunction("probe", ProbeBuiltin, 1, 0);
        RegisterBuiltinFunction("raise", RaiseBuiltin, 0, 0);
        RegisterBuiltinFunction("throw_type_error", ThrowTypeErrorBuiltin, 0, 0);
        RegisterBuiltinFunction("call_function", CallFunctionBuiltin, 0, 0);
    }
    void TearDown() override
    {
        // Recorded values are released while the installed services are still in place; the old
        // services return further down.
        g_probe.Clear();
        ScriptException_Reset();
        // Prototypes belong to the test that installed them, so the next one must not find them.
        for (QvObjectBase*& p : g_ErrorPrototypes) p = nullptr;
        g_ObjectModelServices = savedServices;
        InfoFlag15 = savedFlag;
        VMLoop = VMLoopKind::Threaded;
    }

    // Assembles source whose "{NAME}" marks are replaced by the byte offsets
    // of the lines "NAME:" (every push.i is one word, whatever its value).
    CCode* CodeWithLabels(std::string source, const std::vector<std::string>& labels)
    {
        // For each label the source before it is assembled on its own, and the size of that code
        // is the label's offset. Marks that are still open become 0 meanwhile; this works only
        // because a push.i takes the same room for 0 as for the final offset. The offset then
        // replaces the mark throughout the source, and the finished text is assembled at the end.
        for (const std::string& label : labels) {
            // The colon keeps the search from stopping at a mark such as {outer} or at a call to a
            // script of the same name.
            const size_t at = source.find(label + ":");
            EXPECT_NE(at, std::string::npos) << label;
            std::string prefix = source.substr(0, at);
            for (const std::string& l : labels) Replace(prefix, "{" + l + "}", "0");
            // The trial assembly gets a copy, so strings it adds do not end up in the harness's
            // table.
            std::vector<std::string> strings = h.strings;
            asmtool::Assembly a = asmtool::Assemble(prefix, h.resolvers, &strings);
            EXPECT_TRUE(a.ok) << a.error;
            Replace(source, "{" + label + "}", std::to_string(a.code.size()));
        }
        return h.Code(source);
    }
    static void Replace(std::string& s, const std::string& from, const std::string& to)
    {
        // The search goes on behind the inserted text, so a replacement that contains the searched
        // text cannot loop forever.
        for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
            s.replace(at, from.size(), to);
    }
    // The unhandled error report prints an error object through its toString. With this prototype
    // it reads like "TypeError: boom".
    void InstallErrorPrototype(ErrorKind kind)
    {
        QvObjectBase* proto = NewPlainObject();
        proto->AddObjectMember("toString", g_ObjectModelServices.newNativeFunction(ErrorToString, 0), 6);
        g_ErrorPrototypes[kind] = proto;
    }
    // Turns an unexpected error into a test failure that shows its message, instead of letting it
    // leave the test as a C++ exception.
    RValue RunExpectingNoError(CCode* code)
    {
        try {
            return h.Run(code);
        } catch (const QvZSLException& e) {
            ADD_FAILURE() << "runtime error: " << e.Message();
            return Undefined();
        }
    }

    vmtest::Harness h;
    ObjectModelServices savedServices;
    bool savedFlag = false;
};

// The first script throws 42 and the second calls the first. The values 0 and 1 behind the calls
// would be returned only if a script went on after the throw.
constexpr const char* kThrowingScripts[] = {
    "push.i 42\nconv.i.v\ncall.i throw, 1\npopz.v\npush.i 0\nconv.i.v\nret.v\n",
    "call.i inner, 0\npopz.v\npush.i 1\nconv.i.v\nret.v\n",
};

void AddThrowingScripts(vmtest::Harness& h)
{
    // inner goes in first because the source of outer calls it by name.
    h.Script(1, "inner", kThrowingScripts[0]);
    h.Script(0, "outer", kThrowingScripts[1]);
}

// A number thrown two script calls deep inside the outer code's try resumes in
// its catch with the number on the stack; the inner frames are gone.
TEST_P(ExceptionsTest, ANumberThrownThroughTwoScriptCallsReachesTheOuterCatch)
{
    AddThrowingScripts(h);
    // The throw skips everything behind the call of outer, so 99 is never returned. The catch
    // block starts with the exception on the stack, removes its try record, marks the catch as
    // finished, and then passes the value that is still on the stack to the probe.
    CCode* code = CodeWithLabels(R"(
        push.i -1
        conv.i.v
        push.i {catch}
        conv.i.v
        call.i try_hook, 2
        popz.v
        call.i outer, 0
        popz.v
        call.i try_unhook, 0
        popz.v
        push.i 99
        conv.i.v
        ret.v
    catch:
        call.i try_unhook, 0
        popz.v
        call.i finish_catch, 0
        popz.v
        call.i probe, 1
        ret.v
    )", {"catch"});
    RValue r = RunExpectingNoError(code);
    EXPECT_EQ(r.real, 7.0);
    ASSERT_EQ(g_probe.values.size(), 1u);
    EXPECT_EQ(NumberOf(g_probe.values[0]), 42.0);
    // Depth 0 shows that the frames of outer and inner were gone when the catch block ran.
    EXPECT_EQ(g_probe.depths[0], 0);
    EXPECT_FALSE(ScriptExceptionUnwinding);
    EXPECT_FALSE(g_ScriptException.pending);
}

// A try with only finally runs it, and the exception then goes on to the next
// handler with its value intact.
TEST_P(ExceptionsTest, AFinallyRunsAndTheExceptionContinues)
{
    AddThrowingScripts(h);
    // Two records are pushed: first one with a catch at {outer}, then one with only a finally at
    // {fin}. The throw goes to the newer one. Its block drops the value from the stack, removes
    // its record and probes 5; finish_finally then sends 42 on to the older record, so neither 98
    // nor 99 is returned.
    CCode* code = CodeWithLabels(R"(
        push.i -1
        conv.i.v
        push.i {outer}
        conv.i.v
        call.i try_hook, 2
        popz.v
        push.i {fin}
        conv.i.v
        push.i -1
        conv.i.v
        call.i try_hook, 2
        popz.v
        call.i outer, 0
        popz.v
        push.i 99
        conv.i.v
        ret.v
    fin:
        popz.v
        call.i try_unhook, 0
        popz.v
        push.i 5
        conv.i.v
        call.i probe, 1
        popz.v
        call.i finish_finally, 0
        popz.v
        push.i 98
        conv.i.v
        ret.v
    outer:
        call.i try_unhook, 0
        popz.v
        call.i finish_catch, 0
        popz.v
        call.i probe, 1
        ret.v
    )", {"fin", "outer"});
    RValue r = RunExpectingNoError(code);
    EXPECT_EQ(r.real, 7.0);
    ASSERT_EQ(g_probe.values.size(), 2u);
    EXPECT_EQ(NumberOf(g_probe.values[0]), 5.0);   // the finally block ran first
    EXPECT_EQ(NumberOf(g_probe.values[1]), 42.0);  // then the catch got the same value
}

TEST_P(ExceptionsTest, AFinallyWithoutOuterHandlerEndsInTheUnhandledError)
{
    AddThrowingScripts(h);
    // Here no record is left once the finally block has removed its own. finish_finally therefore
    // has nowhere to send 42, and the error leaves h.Run as a QvZSLException.
    CCode* code = CodeWithLabels(R"(
        push.i {fin}
        conv.i.v
        push.i -1
        conv.i.v
        call.i try_hook, 2
        popz.v
        call.i outer, 0
        ret.v
    fin:
        popz.v
        call.i try_unhook, 0
        popz.v
        call.i finish_finally, 0
        ret.v
    )", {"fin"});
    try {
        h.Run(code);
        FAIL() << "the throw was not reported";
    } catch (const QvZSLException& e) {
        EXPECT_STREQ(e.Message(), "Unable to find a handler for exception 42\nNO CALLSTACK\n");
    }
}

// A script that returns from inside its try, called again and again: each
// return frees its frame's record, so nothing is left to catch a later throw
// of the caller (nor to leak).
TEST_P(ExceptionsTest, ReturnsFromInsideATryLeaveNoHandlerBehind)
{
    // Returns 5 with its try record still pushed, since it never calls try_unhook. The catch
    // offset 0 is only a filler, as nothing is thrown while the record exists.
    h.Script(0, "leaver", R"(
        push.i -1
        conv.i.v
        push.i 0
        conv.i.v
        call.i try_hook, 2
        popz.v
        push.i 5
        conv.i.v
        ret.v
    )");
    // Three calls add up to 5 + 5 + 5 = 15, which the probe records. If a return had left its
    // record behind, the throw of 42 would jump to that handler instead of being reported as
    // unhandled.
    CCode* code = h.Code(R"(
        call.i leaver, 0
        call.i leaver, 0
        add.v.v
        call.i leaver, 0
        add.v.v
        call.i probe, 1
        popz.v
        push.i 42
        conv.i.v
        call.i throw, 1
        ret.v
    )");
    try {
        h.Run(code);
        FAIL() << "the throw was not reported";
    } catch (const QvZSLException& e) {
        EXPECT_STREQ(e.Message(), "Unable to find a handler for exception 42\nNO CALLSTACK\n");
    }
    ASSERT_EQ(g_probe.values.size(), 1u);
    EXPECT_EQ(NumberOf(g_probe.values[0]), 15.0);
}

TEST_P(ExceptionsTest, AnUncaughtStringReportsNoCallstack)
{
    CCode* code = h.Code("push.s \"oops\"\nconv.s.v\ncall.i throw, 1\nret.v\n");
    try {
        h.Run(code);
        FAIL() << "the throw was not reported";
    } catch (const QvZSLException& e) {
        EXPECT_STREQ(e.Message(), "Unable to find a handler for exception oops\nNO CALLSTACK\n");
    }
}

TEST_P(ExceptionsTest, AnUncaughtErrorObjectReportsItsTextAndCallstack)
{
    // Has to be in place before the run, because the error object is created during it and gets
    // its toString from this prototype.
    InstallErrorPrototype(ERROR_KIND_TYPE);
    h.Script(0, "thrower", "call.i throw_type_error, 0\nret.v\n");
    CCode* code = h.Code("call.i thrower, 0\nret.v\n");
    try {
        h.Run(code);
        FAIL() << "the throw was not reported";
    } catch (const QvZSLException& e) {
        // An empty text would let the comparison below succeed without showing that a callstack is
        // reported.
        ASSERT_FALSE(g_callstackAtThrow.empty());
        EXPECT_NE(g_callstackAtThrow.find("thrower"), std::string::npos);
        EXPECT_EQ(std::string(e.Message()),
                  "Unable to find a handler for exception TypeError: boom\n" + g_callstackAtThrow + "\n");
    }
}

TEST_P(ExceptionsTest, ARuntimeErrorInsideATryIsCaughtAsItsExceptionValue)
{
    CCode* code = CodeWithLabels(R"(
        push.i -1
        conv.i.v
        push.i {catch}
        conv.i.v
        call.i try_hook, 2
        popz.v
        call.i raise, 0
        ret.v
    catch:
        call.i try_unhook, 0
        popz.v
        call.i finish_catch, 0
        popz.v
        call.i probe, 1
        ret.v
    )", {"catch"});
    RValue r = RunExpectingNoError(code);
    EXPECT_EQ(r.real, 7.0);
    ASSERT_EQ(g_probe.values.size(), 1u);
    const RValue& caught = g_probe.values[0];
    ASSERT_EQ(caught.Kind(), VALUE_OBJECT);
    // This points into the object held by g_probe, so it is not released here.
    RValue* message = caught.obj->FindMember("message");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(Text(*message), "boom 5");
}

// A throw inside a function object called by a built-in ends the inner run,
// the call answers 2, and the outer run's catch takes the value.
TEST_P(ExceptionsTest, AThrowInANestedRunResumesInTheOuterRun)
{
    AddThrowingScripts(h);
    CFunctionObject* f = NewFunctionObject(0);
    // h.scripts follows the order of the Script calls, not the script numbers: inner was added
    // first, so outer is at index 1 although its number is 0.
    f->script = h.scripts[1].get();  // "outer"
    g_function = f;
    g_callCode = -1;
    // The try record belongs to the outer run, while 42 is thrown in the run started by
    // call_function. The built-in itself returns normally with code 2, and the outer run must then
    // go to its catch instead of continuing with the push of 99.
    CCode* code = CodeWithLabels(R"(
        push.i -1
        conv.i.v
        push.i {catch}
        conv.i.v
        call.i try_hook, 2
        popz.v
        call.i call_function, 0
        popz.v
        push.i 99
        conv.i.v
        ret.v
    catch:
        call.i try_unhook, 0
        popz.v
        call.i finish_catch, 0
        popz.v
        call.i probe, 1
        ret.v
    )", {"catch"});
    RValue r = RunExpectingNoError(code);
    EXPECT_EQ(g_callCode, 2);
    EXPECT_EQ(r.real, 7.0);
    ASSERT_EQ(g_probe.values.size(), 1u);
    EXPECT_EQ(NumberOf(g_probe.values[0]), 42.0);
    // Both runs have ended, so no context may be left as the current one.
    EXPECT_EQ(VMCurrentContext, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Loops, ExceptionsTest,
                         ::testing::Values(VMLoopKind::Threaded, VMLoopKind::Switch, VMLoopKind::Decode),
                         vmtest::LoopName);

// ---- error objects ------------------------------------------------------------------

class ErrorObjectsTest : public ObjectModelTest {};

TEST_F(ErrorObjectsTest, CallingAndConstructingRangeErrorGiveTheSameShape)
{
    QvObjectBase* proto = NewPlainObject();
    RValue x{};
    CreateStringValue(&x, "out of range");
    for (int pass = 0; pass < 2; ++pass) {
        RValue made = Undefined();
        ErrorConstruct("RangeError", proto, made, nullptr, nullptr, 1, &x);
        ASSERT_EQ(made.Kind(), VALUE_OBJECT);
        QvObjectBase* e = made.obj;
        EXPECT_STREQ(e->className, "Error");
        EXPECT_EQ(e->prototype, proto);
        RValue v;
        GetOwnProperty(e, &v, "name");
        EXPECT_EQ(Text(v), "RangeError");
        // The name carries no flags, unlike the value in slot 0 checked below.
        EXPECT_EQ(v.flags, 0u);
        GetOwnProperty(e, &v, "message");
        EXPECT_EQ(Text(v), "out of range");
        GetOwnProperty(e, &v, "callstack");
        EXPECT_EQ(v.Kind(), VALUE_STRING);
        // Slot 0 holds a further object whose "constructor" is the error itself, so the two refer
        // to each other.
        const RValue* holder = FindSlotValue(e, 0);
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->flags, 6u);
        GetOwnProperty(holder->obj, &v, "constructor");
        EXPECT_EQ(v.obj, e);
    }
    ReleaseValue(&x);
    RValue empty = Undefined();
    // Without arguments the message is an empty string, not an unset member, and a null prototype
    // is accepted.
    ErrorConstruct("Error", nullptr, empty, nullptr, nullptr, 0, nullptr);
    RValue v;
    GetOwnProperty(empty.obj, &v, "message");
    EXPECT_EQ(Text(v), "");
}

TEST_F(ErrorObjectsTest, ThrowHelpersMakeErrorsOfTheirKind)
{
    struct Case {
        void (*thrower)(const char*);
        ErrorKind kind;
    } cases[] = {
        {ThrowRangeError, ERROR_KIND_RANGE},
        {ThrowReferenceError, ERROR_KIND_REFERENCE},
        {ThrowSyntaxError, ERROR_KIND_SYNTAX},
        {ThrowTypeError, ERROR_KIND_TYPE},
    };
    for (const Case& c : cases) {
        QvObjectBase* proto = NewPlainObject();
        proto->AddObjectMember("toString", g_ObjectModelServices.newNativeFunction(ErrorToString, 0), 6);
        // Installed before the helper runs, since the helper takes the prototype for its kind from
        // this table.
        g_ErrorPrototypes[c.kind] = proto;
        try {
            c.thrower("bad");
            FAIL() << kErrorKindNames[c.kind];
        } catch (const QvZSLException& e) {
            const std::string expected =
                std::string("Unable to find a handler for exception ") + kErrorKindNames[c.kind] + ": bad\n";
            // Only the beginning is compared, because callstack text follows it.
            EXPECT_EQ(std::string(e.Message()).substr(0, expected.size()), expected);
        }
        // No script handler took the error, so it is still stored and pending after the C++ catch.
        ASSERT_EQ(g_ScriptException.exception.Kind(), VALUE_OBJECT);
        EXPECT_EQ(g_ScriptException.exception.obj->prototype, proto);
        EXPECT_TRUE(g_ScriptException.pending);
    }
}

}  // namespace
