#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "core/object_base.h"
#include "core/script_ref.h"
#include "vm/builtin_variables.h"
#include "vm/calls.h"
#include "vm/plain_argument.h"
#include "vm/string_values.h"
#include "vm/variable_names.h"
#include "support/vm_harness.h"

using vmtest::ErrorText;
using vmtest::Real;

namespace {

class CallsTest : public vmtest::LoopTest {};

struct SeenCall {
    std::vector<double> reals;
    CInstance* self = nullptr;
};
SeenCall g_seenCall;

void RecordBuiltin(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    g_seenCall = SeenCall{};
    g_seenCall.self = self;
    for (int32_t i = 0; i < argc; ++i) g_seenCall.reals.push_back(args[i].real);
    result = Real(argc);
}

CInstance* g_selfAfter = nullptr;
void SelfBuiltin(RValue& result, CInstance* self, CInstance*, int32_t, RValue*)
{
    g_selfAfter = self;
    result = Real(0);
}

RValue g_callee{};
void CalleeBuiltin(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    result = g_callee;
}

QvObjectBase* SlotObject(int32_t n)
{
    QvObjectBase* o = QvObjectBase::Alloc(n, VALUE_UNSET, OBJECT_KIND_STRUCT, true);
    return o;
}

RValue ObjectValue(QvObjectBase* o)
{
    RValue v{};
    v.obj = o;
    v.kind = VALUE_OBJECT;
    return v;
}

// A method on script 0 bound to a struct with the bound arguments 10 and 20.
struct BoundMethod {
    CScriptRef* method;
    QvObjectBase* structSelf;
    QvObjectBase* holder;
    QvObjectBase* list;

    explicit BoundMethod(CScript* script)
    {
        structSelf = SlotObject(0);
        list = SlotObject(2);
        list->slots[0] = Real(10);
        list->slots[1] = Real(20);
        holder = SlotObject(2);
        holder->slots[1] = ObjectValue(list);
        method = new CScriptRef(0, VALUE_UNSET);
        method->script = script;
        method->boundSelf = ObjectValue(structSelf);
        *method->GetOrAddMember("[[BoundArgs]]") = ObjectValue(holder);
    }
    ~BoundMethod()
    {
        method->FreeNow(false);
        holder->FreeNow(false);
        list->FreeNow(false);
        structSelf->FreeNow(false);
    }
};

TEST_P(CallsTest, BoundMethodGetsBoundArgumentsFirstAndRunsWithTheStructAsSelf)
{
    RegisterBuiltinFunction("record", RecordBuiltin, -1, 0);
    RegisterBuiltinFunction("callee", CalleeBuiltin, 0, 0);
    RegisterBuiltinFunction("whoami", SelfBuiltin, 0, 0);
    CScript* script = h.Script(0, "m", R"(
        push.v argument.arg2
        push.v argument.arg1
        push.v argument.arg0
        call.i record, 3
        ret.v
    )", 3);
    BoundMethod bound(script);
    g_callee = ObjectValue(bound.method);
    QvObjectBase* callerSelf = SlotObject(0);
    CCode* main = h.Code(R"(
        push.i 30
        conv.i.v
        push.i -1
        conv.i.v
        call.i callee, 0
        call.v 1
        pop.v.v local.r
        call.i whoami, 0
        popz.v
        push.l.v local.r
        ret.v
    )");
    RValue r = h.Run(main, {}, reinterpret_cast<CInstance*>(callerSelf));
    EXPECT_EQ(r.real, 3.0);
    EXPECT_EQ(g_seenCall.reals, (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(g_seenCall.self, reinterpret_cast<CInstance*>(bound.structSelf));
    EXPECT_EQ(g_selfAfter, reinterpret_cast<CInstance*>(callerSelf));
    callerSelf->FreeNow(false);
}

// Calls the method value the "callee" built-in gives, with self (-1) as the
// self value.
constexpr const char* kCallTheCallee = "push.i -1\nconv.i.v\ncall.i callee, 0\ncall.v 0\n";

// Calls read a method's "[[BoundArgs]]" and "length" without giving the
// method those members when it lacks them.
TEST_P(CallsTest, MethodCallLeavesTheMethodsMembersAsTheyWere)
{
    ResetVariableTables(0, 0);
    ASSERT_GE(FindOrAddInstanceVariable(nullptr, "[[BoundArgs]]"), 0);
    ASSERT_GE(FindOrAddInstanceVariable(nullptr, "length"), 0);
    RegisterBuiltinFunction("callee", CalleeBuiltin, 0, 0);
    CScript* script = h.Script(0, "m", "push.i 5\nconv.i.v\nret.v\n");
    QvObjectBase* structSelf = SlotObject(0);
    auto* method = new CScriptRef(0, VALUE_UNSET);
    method->script = script;
    method->boundSelf = ObjectValue(structSelf);
    g_callee = ObjectValue(method);
    CCode* main = h.Code(std::string(kCallTheCallee) + "popz.v\n" + kCallTheCallee + "ret.v\n");
    EXPECT_EQ(h.Run(main).real, 5.0);
    EXPECT_EQ(method->members ? method->members->Count() : 0, 0);
    method->FreeNow(false);
    structSelf->FreeNow(false);
    ResetVariableTables(0, 0);
}

// The member ids a call keeps follow the name map: after a reset gives
// "[[BoundArgs]]" another id, the bound arguments are found under the new one.
TEST_P(CallsTest, BoundArgumentsAreFoundAfterTheNameMapIsReset)
{
    RegisterBuiltinFunction("record", RecordBuiltin, -1, 0);
    RegisterBuiltinFunction("callee", CalleeBuiltin, 0, 0);
    CScript* script = h.Script(0, "m", "push.v argument.arg1\npush.v argument.arg0\ncall.i record, 2\nret.v\n", 2);
    CCode* main = h.Code(std::string(kCallTheCallee) + "ret.v\n");
    for (const int32_t namesBefore : {0, 3}) {
        SCOPED_TRACE(namesBefore);
        ResetVariableTables(0, 0);
        for (int32_t i = 0; i < namesBefore; ++i) FindOrAddInstanceVariable(nullptr, ("n" + std::to_string(i)).c_str());
        BoundMethod bound(script);
        g_callee = ObjectValue(bound.method);
        g_seenCall = SeenCall{};
        EXPECT_EQ(h.Run(main).real, 2.0);
        EXPECT_EQ(g_seenCall.reals, (std::vector<double>{10, 20}));
    }
    ResetVariableTables(0, 0);
}

// What note_call saw at each call: the self, the first argument and the
// running script's argument count.
struct NotedCall {
    CInstance* self;
    double first;
    int32_t count;
    bool operator==(const NotedCall&) const = default;
};
std::vector<NotedCall> g_notedCalls;
void NoteCallBuiltin(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    g_notedCalls.push_back({self, argc > 0 ? args[0].real : -1.0, VM_CurrentArgCount()});
    result = Real(0);
}

// A script's method values: without a bound self, bound to target, and with
// a "length" of 3 (bound to lengthSelf when given).
struct MethodForms {
    CScriptRef* unbound = new CScriptRef(0, VALUE_UNSET);
    CScriptRef* bound = new CScriptRef(0, VALUE_UNSET);
    CScriptRef* withLength = new CScriptRef(0, VALUE_UNSET);

    MethodForms(CScript* script, QvObjectBase* target, QvObjectBase* lengthSelf)
    {
        for (CScriptRef* m : {unbound, bound, withLength}) m->script = script;
        bound->boundSelf = ObjectValue(target);
        if (lengthSelf) withLength->boundSelf = ObjectValue(lengthSelf);
        *withLength->GetOrAddMember("length") = Real(3);
    }
    ~MethodForms()
    {
        for (CScriptRef* m : {unbound, bound, withLength}) m->FreeNow(false);
    }
};

RValue g_selfValue{};
void SelfValueBuiltin(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    result = g_selfValue;
}

// The same method value called three times (with 1, 2 and 3) gets at each
// call what its form says, the first call taking the general call and the
// later ones whatever path the loop finds for them.
TEST_P(CallsTest, RepeatedMethodCallsEachGetTheSelfAndArgumentsOfTheirForm)
{
    RegisterBuiltinFunction("note_call", NoteCallBuiltin, -1, 0);
    RegisterBuiltinFunction("callee", CalleeBuiltin, 0, 0);
    RegisterBuiltinFunction("self_value", SelfValueBuiltin, 0, 0);
    ResetVariableTables(0, 0);
    CScript* script = h.Script(0, "m", "push.v argument.arg0\ncall.i note_call, 1\nret.v\n", 1);
    QvObjectBase* callerSelf = SlotObject(0);
    QvObjectBase* target = SlotObject(0);
    QvObjectBase* other = SlotObject(0);
    auto* caller = reinterpret_cast<CInstance*>(callerSelf);
    auto self = [](QvObjectBase* o) { return reinterpret_cast<CInstance*>(o); };
    const MethodForms forms(script, target, target);
    CScriptRef* const unbound = forms.unbound;
    CScriptRef* const boundToTarget = forms.bound;
    CScriptRef* const withLength = forms.withLength;
    BoundMethod withArguments(script);  // bound arguments 10 and 20

    const std::string minusOne = "push.i -1\nconv.i.v\n";
    const std::string object = "call.i self_value, 0\n";  // `other` as the self value
    const std::string text = "push.s \"x\"\nconv.s.v\n";
    struct Case {
        const char* what;
        CScriptRef* method;
        std::string selfValue;  // code pushing the self value
        CInstance* self;        // the callee's self
        bool boundFirst;        // the first argument is the bound 10, else the call's own
        int32_t count;
    };
    const std::vector<Case> cases = {
        {"bound self", boundToTarget, minusOne, self(target), false, 1},
        {"bound self, object self value", boundToTarget, object, self(target), false, 1},
        // A string self value is let go of by the call (the leak check sees it).
        {"bound self, string self value", boundToTarget, text, self(target), false, 1},
        {"caller's self", unbound, minusOne, caller, false, 1},
        {"object self value", unbound, object, self(other), false, 1},
        {"bound arguments", withArguments.method, minusOne, self(withArguments.structSelf), true, 3},
        {"length", withLength, minusOne, self(target), false, 3},
    };
    g_selfValue = ObjectValue(other);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_callee = ObjectValue(c.method);
        std::string source;
        for (int i = 1; i <= 3; ++i)
            source += "push.i " + std::to_string(i) + "\nconv.i.v\n" + c.selfValue +
                      "call.i callee, 0\ncall.v 1\npopz.v\n";
        g_notedCalls.clear();
        h.Run(h.Code(source + "exit.i\n"), {}, caller);
        std::vector<NotedCall> expected;
        for (int i = 1; i <= 3; ++i) expected.push_back({c.self, c.boundFirst ? 10.0 : i, c.count});
        EXPECT_EQ(g_notedCalls, expected);
    }
    for (QvObjectBase* o : {target, other, callerSelf}) o->FreeNow(false);
    ResetVariableTables(0, 0);
}

// self.m(i) as compiled code calls it (push.i -1, conv.i.v, push.v self.m,
// call.v), three times, with a value below the calls: each call gets the
// self and arguments of the method's form and leaves its result where the
// call leaves it, whichever path the loop takes (a method's code entered at
// once, or the four instructions one by one for a native method or a test's
// barrier hook, which must see the member's copy once a call).
TEST_P(CallsTest, SelfMethodCallsGetTheSelfArgumentsAndResultOfTheirForm)
{
    RegisterBuiltinFunction("note_call", NoteCallBuiltin, -1, 0);
    ResetVariableTables(0, 0);
    // The method answers its first argument.
    CScript* script =
        h.Script(0, "m", "push.v argument.arg0\ncall.i note_call, 1\npopz.v\npush.v argument.arg0\nret.v\n", 1);
    QvObjectBase* callerSelf = SlotObject(0);
    QvObjectBase* target = SlotObject(0);
    auto* caller = reinterpret_cast<CInstance*>(callerSelf);
    auto self = [](QvObjectBase* o) { return reinterpret_cast<CInstance*>(o); };
    const MethodForms forms(script, target, nullptr);
    CScriptRef* const unbound = forms.unbound;
    CScriptRef* const boundToTarget = forms.bound;
    CScriptRef* const withLength = forms.withLength;
    BoundMethod withArguments(script);  // bound arguments 10 and 20
    auto* native = new CScriptRef(0, VALUE_UNSET);
    native->nativeFunction = NoteCallBuiltin;  // answers 0

    static int32_t barrierCalls = 0;
    const ValueWriteBarrier savedHook = ValueWriteBarrierHook;
    constexpr int32_t kMember = 100004;
    struct Case {
        const char* what;
        CScriptRef* method;
        CInstance* self;  // the callee's self
        double first;     // the first argument it gets (0: the call's own)
        int32_t count;    // its argument count (the native runs in the caller's count)
        double sum;       // 7 and the three results
        bool testHook;
    };
    const std::vector<Case> cases = {
        {"caller's self", unbound, caller, 0, 1, 13, false},
        {"bound self", boundToTarget, self(target), 0, 1, 13, false},
        {"length", withLength, caller, 0, 3, 13, false},
        {"bound arguments", withArguments.method, self(withArguments.structSelf), 10, 3, 37, false},
        {"native method", native, caller, 0, 0, 7, false},
        {"a test's barrier hook", unbound, caller, 0, 1, 13, true},
    };
    std::string source = "push.i 7\nconv.i.v\n";
    for (int i = 1; i <= 3; ++i)
        source += "push.i " + std::to_string(i) + "\nconv.i.v\npush.i -1\nconv.i.v\npush.v self.#" +
                  std::to_string(kMember) + "\ncall.v 1\nadd.v.v\n";
    CCode* code = h.Code(source + "ret.v\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        *callerSelf->GetOrAddSlot(kMember) = ObjectValue(c.method);
        if (c.testHook) ValueWriteBarrierHook = [](const RValue&) { ++barrierCalls; };
        barrierCalls = 0;
        g_notedCalls.clear();
        const RValue r = h.Run(code, {}, caller);
        ValueWriteBarrierHook = savedHook;
        EXPECT_EQ(r.real, c.sum);
        std::vector<NotedCall> expected;
        for (int i = 1; i <= 3; ++i) expected.push_back({c.self, c.first != 0 ? c.first : i, c.count});
        EXPECT_EQ(g_notedCalls, expected);
        if (c.testHook) {
            EXPECT_EQ(barrierCalls, 3);
        }
    }
    // A member that is no method fails as the call through it fails.
    *callerSelf->GetOrAddSlot(kMember) = ObjectValue(target);
    try {
        h.Run(code, {}, caller);
        ADD_FAILURE() << "no error";
    } catch (const QvZSLException& e) {
        EXPECT_EQ(ErrorText(e), "Invalid callv target #2");
    }
    *callerSelf->GetOrAddSlot(kMember) = Real(0);
    native->FreeNow(false);
    for (QvObjectBase* o : {target, callerSelf}) o->FreeNow(false);
    ResetVariableTables(0, 0);
}

TEST_P(CallsTest, NumericCalleeCallsTheBuiltinOfThatIndex)
{
    RegisterBuiltinFunction("record", RecordBuiltin, -1, 0);
    CCode* main = h.Code(R"(
        push.i 5
        conv.i.v
        push.i -1
        conv.i.v
        push.i 0
        conv.i.v
        call.v 1
        ret.v
    )");
    // The self value -1 names the caller's self, so the run needs one.
    QvObjectBase* callerSelf = SlotObject(0);
    EXPECT_EQ(h.Run(main, {}, reinterpret_cast<CInstance*>(callerSelf)).real, 1.0);
    EXPECT_EQ(g_seenCall.reals, std::vector<double>{5});
    EXPECT_EQ(g_seenCall.self, reinterpret_cast<CInstance*>(callerSelf));
    callerSelf->FreeNow(false);
}

TEST_P(CallsTest, NumericCalleeThatNamesNothingIsAnError)
{
    CCode* main = h.Code("push.i -1\nconv.i.v\npush.i 77\nconv.i.v\ncall.v 0\nret.v\n");
    try {
        h.Run(main);
        FAIL();
    } catch (const QvZSLException& e) {
        EXPECT_EQ(ErrorText(e), "attempting to call invalid function with script index 77");
    }
}

int32_t g_extensionId = -1;
void ExtensionCall(CInstance*, CInstance*, int32_t id, int32_t, RValue*, RValue* result)
{
    g_extensionId = id;
    *result = Real(8);
}

TEST_P(CallsTest, Index500000IsExtensionFunctionZero)
{
    ExtensionCallFunctionHook = ExtensionCall;
    h.Script(0, "s0", "push.i 1\nconv.i.v\nret.v\n");  // must not be reached
    CCode* main = h.Code("call.i 500000, 0\nret.v\n");
    g_extensionId = -1;
    EXPECT_EQ(h.Run(main).real, 8.0);
    EXPECT_EQ(g_extensionId, 0);
    ExtensionCallFunctionHook = nullptr;
}

TEST_P(CallsTest, ScriptWithoutCodeLeavesUndefined)
{
    auto empty = std::make_unique<CScript>();
    Script_Install(0, empty.get());
    CCode* main = h.Code("push.i 1\nconv.i.v\ncall.i 100000, 1\nret.v\n");
    EXPECT_EQ(h.Run(main).Kind(), VALUE_UNDEFINED);
    Script_Install(0, nullptr);
}

TEST_P(CallsTest, CallOfAnEmptyScriptSlotIsAnError)
{
    Script_Install(1, nullptr);
    CCode* main = h.Code("call.i 100000, 0\nret.v\n");
    try {
        h.Run(main);
        FAIL();
    } catch (const QvZSLException& e) {
        EXPECT_EQ(ErrorText(e), "call to non-existent script\n");
    }
}

TEST_P(CallsTest, CallWordOfAnotherTypeIsAnError)
{
    CCode* main = h.CodeFromBytes({0x00, 0x00, 0x00, 0x99});  // call with data type 0
    try {
        h.Run(main);
        FAIL();
    } catch (const QvZSLException& e) {
        EXPECT_EQ(ErrorText(e), "DoCall :: Execution Engine type error");
    }
}

INSTANTIATE_TEST_SUITE_P(Loops, CallsTest,
                         ::testing::Values(VMLoopKind::Threaded, VMLoopKind::Switch, VMLoopKind::Decode),
                         vmtest::LoopName);

TEST(CallMethod, RunsAScriptMethodWithBoundSelfAndArguments)
{
    vmtest::Harness h;
    RegisterBuiltinFunction("record", RecordBuiltin, -1, 0);
    CScript* script = h.Script(0, "m", R"(
        push.v argument.arg2
        push.v argument.arg1
        push.v argument.arg0
        call.i record, 3
        ret.v
    )", 3);
    BoundMethod bound(script);
    RValue callee = ObjectValue(bound.method);
    RValue arg = Real(30);
    RValue* args[] = {&arg};
    RValue result = Real(-1);
    CallMethod(nullptr, nullptr, result, 1, callee, args);
    EXPECT_EQ(result.real, 3.0);
    EXPECT_EQ(g_seenCall.reals, (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(g_seenCall.self, reinterpret_cast<CInstance*>(bound.structSelf));
}

TEST(CallMethod, RefusesAValueThatIsNotAMethod)
{
    RValue result{};
    result.kind = VALUE_UNDEFINED;
    RValue text{};
    text.kind = VALUE_UNDEFINED;
    try {
        CallMethod(nullptr, nullptr, result, 0, text, nullptr);
        FAIL();
    } catch (const QvZSLException& e) {
        EXPECT_EQ(ErrorText(e), "argument is not a method, unable to call");
    }
}

}  // namespace

// ---- arguments used by the instruction after their push ----------------------------
//
// An argument pushed for what uses it (n - 1, n < 2 and its branch, return
// n), and two values' sum returned, as a recursive script does them, under
// every loop: each inline case must give what the handlers alone give (the
// decoding loop), in a script call and at the run's base, and fall back to
// them on every value it does not prove.

namespace {

RValue ArgumentTestText(const char* text)
{
    RValue v{};
    v.kind = VALUE_UNDEFINED;
    CreateStringValue(&v, text);
    return v;
}

// What a run gave: its value (a string by its text) or its error's text.
struct RunOutcome {
    uint32_t kind = 0, flags = 0;
    int64_t bits = 0;
    std::string text;

    bool operator==(const RunOutcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const RunOutcome& o)
{
    return out << "{kind " << o.kind << ", flags " << o.flags << ", bits " << o.bits << ", \"" << o.text << "\"}";
}

class ArgumentUsesTest : public vmtest::LoopTest {
protected:
    void SetUp() override
    {
        vmtest::LoopTest::SetUp();
        BuiltinVar_Init();
    }

    // The source with ARG0 and ARG1 naming builtin.argument0 and argument1.
    static std::string WithArguments(std::string source)
    {
        const std::string refs[2] = {"builtin.#" + std::to_string(VMArgumentRowBase),
                                     "builtin.#" + std::to_string(VMArgumentRowBase + 1)};
        for (int k = 0; k < 2; ++k)
            for (size_t at; (at = source.find("ARG" + std::to_string(k))) != std::string::npos;)
                source.replace(at, 4, refs[k]);
        return source;
    }

    RunOutcome RunUnder(VMLoopKind loop, CCode* code, const std::vector<RValue>& args)
    {
        VMLoop = loop;
        RunOutcome o;
        try {
            RValue result = h.Run(code, args);
            o.kind = result.kind;
            o.flags = result.flags;
            if (result.Kind() == VALUE_STRING && result.str)
                o.text = result.str->text;
            else
                std::memcpy(&o.bits, &result, 8);
            ReleaseValue(&result);
        } catch (const QvZSLException& e) {
            o.text = std::string("error: ") + e.Message();
        }
        VMLoop = GetParam();
        return o;
    }

    // The test's loop must give what the decoding loop gives.
    void ExpectAsTheHandlersGive(CCode* code, const std::vector<RValue>& args, const char* what)
    {
        const RunOutcome want = RunUnder(VMLoopKind::Decode, code, args);
        EXPECT_EQ(RunUnder(GetParam(), code, args), want) << what;
    }
};

// Each use of an argument as a script of its own, run as a call (from a
// caller passing its two arguments on) and as the run itself.
const char* const kUses[] = {
    "push.v ARG0\npush.i 3\nadd.i.v\nret.v",
    "push.v ARG0\npush.i 3\nsub.i.v\nret.v",
    "push.v ARG0\npush.i 3\nmul.i.v\nret.v",
    "push.v ARG0\npush.i 2\nset.i.v lt\nbf no\npush.i 1\nconv.i.v\nret.v\nno:\npush.i 0\nconv.i.v\nret.v",
    "push.v ARG0\npush.i 2\nset.i.v eq\nbt yes\npush.i 0\nconv.i.v\nret.v\nyes:\npush.i 1\nconv.i.v\nret.v",
    "push.v ARG0\nret.v",
    "push.v ARG0\npush.v ARG1\nadd.v.v\nret.v",
    "push.v ARG0\npush.v ARG1\nsub.v.v\nret.v",
    "push.v ARG0\npush.v ARG1\nmul.v.v\nret.v",
};

TEST_P(ArgumentUsesTest, EveryArgumentGivesWhatTheHandlersGive)
{
    RValue flagged = Real(2);
    flagged.flags = 6;
    RValue int32{};
    int32.i32 = 2;
    int32.kind = VALUE_INT32;
    RValue big{};
    big.i64 = 5;
    big.kind = VALUE_INT64;
    RValue boolean = Real(1);
    boolean.kind = VALUE_BOOL;
    RValue nan = Real(0);
    nan.i64 = 0x7FF8000000000000ll;
    RValue undefined{};
    undefined.kind = VALUE_UNDEFINED;
    RValue text = ArgumentTestText("2");
    const RValue values[] = {Real(2), Real(-7.5), flagged, int32, big, boolean, nan, undefined, text};
    for (size_t u = 0; u < std::size(kUses); ++u) {
        h.Script(static_cast<int32_t>(u), "use" + std::to_string(u), WithArguments(kUses[u]), 2);
        CCode* callee = h.scripts.back()->code;
        CCode* caller = h.Code("push.v argument.arg1\npush.v argument.arg0\ncall.i use" + std::to_string(u) +
                               ", 2\nret.v");
        for (const RValue& a : values)
            for (const RValue& b : {Real(0.5), int32, text}) {
                const std::string what = std::string(kUses[u]) + " with kinds " + std::to_string(a.kind) + ", " +
                                         std::to_string(b.kind);
                ExpectAsTheHandlersGive(caller, {a, b}, what.c_str());
                ExpectAsTheHandlersGive(callee, {a, b}, what.c_str());
            }
        // Too few arguments for the call's own reads: the run's base.
        ExpectAsTheHandlersGive(callee, {}, kUses[u]);
    }
    EXPECT_EQ(text.str->refCount, 1);  // every copy let go
    ReleaseValue(&text);
}

TEST_P(ArgumentUsesTest, RecursionReturnsWhatTheHandlersReturn)
{
    // fib(n): if n < 2 return n; return fib(n - 1) + fib(n - 2)
    h.Script(0, "fib", WithArguments(R"(
        push.v ARG0
        push.i 2
        set.i.v lt
        bf recurse
        push.v ARG0
        ret.v
    recurse:
        push.v ARG0
        push.i 1
        sub.i.v
        call.i fib, 1
        push.v ARG0
        push.i 2
        sub.i.v
        call.i fib, 1
        add.v.v
        ret.v
    )"),
             1);
    CCode* fib = h.scripts.back()->code;
    EXPECT_EQ(h.Run(fib, {Real(15)}).real, 610.0);
    RValue int32{};
    int32.i32 = 10;
    int32.kind = VALUE_INT32;
    ExpectAsTheHandlersGive(fib, {Real(15)}, "real");
    ExpectAsTheHandlersGive(fib, {int32}, "int32");
}

INSTANTIATE_TEST_SUITE_P(Loops, ArgumentUsesTest,
                         ::testing::Values(VMLoopKind::Threaded, VMLoopKind::Switch, VMLoopKind::Decode),
                         vmtest::LoopName);

}  // namespace
