// The step pass tests once, before its first run, what no run can change (a
// context current, handles of typed items in use, code switched off), and
// keeps what it found of a code between the runs of an object's instances.
// Whatever a run does or leaves must then reach the next instance's run as
// it would have reached it through the event entry's every test.
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/header_flags.h"
#include "frame_test_support.h"
#include "game/event_passes.h"
#include "objmodel/exceptions.h"
#include "objmodel/internal_builtins.h"
#include "objmodel/services.h"
#include "support/entry_switch_cases.h"
#include "vm/code.h"
#include "vm/event_entry.h"
#include "vm/script_debug_hooks.h"
#include "vm/string_handles.h"

namespace passentrytest {

using frametest::FrameTest;

constexpr int32_t kStep = 3;

// What a probe's run found as it began.
struct Seen {
    CInstance* self;
    int32_t liveStrings, liveTargets, nesting, stackSize;
    const VMExecContext* context;
    const VMExecContext* previous;
    const QvObjectBase* locals;  // made already
    int64_t arrayOwner;
};
std::vector<Seen> g_seen;
void Probe(RValue& result, CInstance* self, CInstance*, int32_t, RValue*)
{
    const VMExecContext* c = VMCurrentContext;
    g_seen.push_back({self, StringHandle_LiveCount(), VM_WithTargetsLiveCount(), VMNestingDepth,
                      c ? c->stackSize : 0, c, c ? c->previous : nullptr, c ? c->locals : nullptr,
                      CurrentArrayOwner});
    result.kind = VALUE_UNDEFINED;
}

void Zero(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    result = testvals::Real(0);
}

void EndHere(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    result.kind = VALUE_UNDEFINED;
    VM_EndRun(VMCurrentContext);
}
void RaiseAsAsked(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    result.kind = VALUE_UNDEFINED;
    RaiseRuntimeError("raised as asked");
}

CCode* g_nested = nullptr;
void NestEvent(RValue& result, CInstance* self, CInstance*, int32_t, RValue*)
{
    RValue inner{};
    inner.kind = VALUE_UNDEFINED;
    ExecuteCodeReportingErrors(self, self, g_nested, &inner, true);
    ReleaseValue(&inner);
    result.kind = VALUE_UNDEFINED;
}

class EventPassEntryTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // The cases expect runs without Locals: a game loaded by an earlier
        // test may have left every run an arguments slot.
        savedArgumentsSlot_ = InfoFlag15;
        InfoFlag15 = false;
        savedServices_ = g_ObjectModelServices;
        ObjectModel_InstallServices();
        ScriptException_Reset();
        RegisterInternalBuiltins();
        RegisterBuiltinFunction("probe", Probe, 0, 0);
        RegisterBuiltinFunction("end_here", EndHere, 0, 0);
        RegisterBuiltinFunction("zero", Zero, 0, 0);
        RegisterBuiltinFunction("raise", RaiseAsAsked, 0, 0);
        RegisterBuiltinFunction("nest_event", NestEvent, 0, 0);
        g_seen.clear();
        g_nested = h.Code("call.i probe, 0\npopz.v\nexit.i\n");
    }
    void TearDown() override
    {
        ScriptException_Reset();
        g_ObjectModelServices = savedServices_;
        g_nested = nullptr;
        InfoFlag15 = savedArgumentsSlot_;
        FrameTest::TearDown();
    }
    // Object `index` with a step event of that code and `count` instances.
    std::vector<CInstance*> Object(int32_t index, CCode* code, int count)
    {
        code_ = code;
        On(Def(index, "obj"), kStep, kStepNormal);
        std::vector<CInstance*> made;
        for (int n = 0; n < count; ++n) made.push_back(Make(index));
        return made;
    }
    ObjectModelServices savedServices_;
    bool savedArgumentsSlot_ = false;
};

// The first object's runs end in every way a run can; the second object's
// runs find, each time, no handle in use, no outer context and the event
// entry's own context. The first object's first run (general: the entry is
// not marked yet) and later ones (the event entry's) both come before them.
TEST_F(EventPassEntryTest, WhateverARunLeavesTheNextRunOfThePassStartsClean)
{
    const char* caught = R"(
        push.s "held"
        push.i -1
        conv.i.v
        push.i {catch}
        conv.i.v
        call.i @@try_hook@@, 2
        popz.v
        call.i raise, 0
        popz.v
        exit.i
    catch:
        call.i @@try_unhook@@, 0
        popz.v
        call.i @@finish_catch@@, 0
        popz.v
        popz.v
        exit.i
    )";
    struct Case {
        const char* what;
        std::string source;
        int32_t locals = 0;
    };
    const Case cases[] = {
        {"an exit", "push.i 1\nconv.i.v\npopz.v\nexit.i\n"},
        {"an exit with Locals declared", "push.i 1\nconv.i.v\npopz.v\nexit.i\n", 8},
        {"a typed string left below a value", "push.s \"left\"\npush.i 2\nconv.i.v\nret.v\n"},
        {"a typed string left by an exit", "push.s \"left\"\nexit.i\n"},
        {"an end request with a typed string left", "push.s \"left\"\ncall.i end_here, 0\npopz.v\nexit.i\n"},
        {"a caught error with a typed string left", vmtest::WithCatchOffset(h, caught)},
        {"Locals made for a local", "push.i 1\nconv.i.v\npop.v.v local.x\nexit.i\n"},
        {"a grown stack", "push.i 3000\nconv.i.v\ncall.i down, 1\npopz.v\nexit.i\n"},
        {"a nested event run with a typed string left", "push.s \"outer\"\ncall.i nest_event, 0\npopz.v\nexit.i\n"},
    };
    vmtest::DeclareDown(h, "zero");
    // Case k: object 2k ends its runs so, object 2k + 1 probes after it.
    const int32_t count = static_cast<int32_t>(std::size(cases));
    for (int32_t k = 0; k < count; ++k) {
        Object(2 * k, h.Code(cases[k].source, 0, cases[k].locals), 3);
        Object(2 * k + 1, h.Code("call.i probe, 0\npopz.v\nexit.i\n", 0, 0), 3);
    }
    const int64_t owner = CurrentArrayOwner;
    for (int frame = 0; frame < 2; ++frame) HandleStepEvents(kStepNormal);
    EXPECT_EQ(CurrentArrayOwner, owner);
    std::vector<int> probes(static_cast<size_t>(count), 0);
    for (const Seen& s : g_seen) {
        const int32_t object = s.self->i_objindex;
        if (object % 2 == 0) continue;  // the nested runs
        const Case& c = cases[object / 2];
        ++probes[static_cast<size_t>(object / 2)];
        EXPECT_EQ(s.liveStrings, 0) << c.what;
        EXPECT_EQ(s.liveTargets, 0) << c.what;
        EXPECT_EQ(s.nesting, 1) << c.what;
        EXPECT_EQ(s.previous, nullptr) << c.what;
        EXPECT_EQ(s.stackSize, kStackBlockSize) << c.what;
        EXPECT_EQ(s.locals, nullptr) << c.what;
        EXPECT_EQ(s.arrayOwner, static_cast<int64_t>(reinterpret_cast<intptr_t>(s.self))) << c.what;
    }
    for (int32_t k = 0; k < count; ++k) EXPECT_EQ(probes[static_cast<size_t>(k)], 6) << cases[k].what;
    EXPECT_EQ(g_seen.back().context, &g_EventRunContext);
    EXPECT_EQ(VMCurrentContext, nullptr);
    EXPECT_EQ(VMNestingDepth, 0);
    EXPECT_EQ(StringHandle_LiveCount(), 0);
}

// A switch set by one instance's run sends the next instances' runs of the
// same code to the general entry until a run clears it; so does a debugger
// link made during a run.
TEST_F(EventPassEntryTest, ASwitchSetDuringARunReachesTheNextRunOfTheSameCode)
{
    DbgServer* const fakeLink = reinterpret_cast<DbgServer*>(&g_seen);
    const std::vector<vmtest::EntrySwitch> switches = vmtest::EntrySwitchCases(&fakeLink);
    CCode* code = h.Code("call.i probe, 0\npopz.v\ncall.i record, 0\npopz.v\nexit.i\n", 0, 0);
    const std::vector<CInstance*> made = Object(0, code, 4);
    const int64_t owner = CurrentArrayOwner;
    HandleStepEvents(kStepNormal);  // the first run marks the entry ready
    for (const vmtest::EntrySwitch& sw : switches) {
        SCOPED_TRACE(sw.name);
        g_seen.clear();
        // The second instance's run sets it, the third's clears it.
        frametest::g_onEvent = [&](CInstance* self) {
            if (self == made[1]) sw.set(true);
            if (self == made[2]) sw.set(false);
        };
        HandleStepEvents(kStepNormal);
        frametest::g_onEvent = nullptr;
        sw.set(false);
        ASSERT_EQ(g_seen.size(), 4u);
        EXPECT_EQ(g_seen[0].context, &g_EventRunContext);
        EXPECT_EQ(g_seen[1].context, &g_EventRunContext);
        EXPECT_NE(g_seen[2].context, &g_EventRunContext) << "set: the general entry's context";
        for (const Seen& s : g_seen) EXPECT_EQ(s.arrayOwner, static_cast<int64_t>(reinterpret_cast<intptr_t>(s.self)));
        EXPECT_EQ(g_seen[3].context, &g_EventRunContext) << "cleared: the event entry's again";
        EXPECT_EQ(VM_EntrySwitchWord(), 0u);
        EXPECT_EQ(CurrentArrayOwner, owner);
    }
}

// A pass run from inside a run, or with code switched off, tests every
// event as the plain dispatch does.
TEST_F(EventPassEntryTest, APassInsideARunOrWithoutCodeRunsEachEventAsThePlainDispatch)
{
    CCode* code = h.Code("call.i probe, 0\npopz.v\ncall.i record, 0\npopz.v\nexit.i\n", 0, 0);
    const std::vector<CInstance*> made = Object(0, code, 2);
    HandleStepEvents(kStepNormal);
    ASSERT_EQ(g_seen.size(), 2u);

    CodeExecutionEnabled = false;
    HandleStepEvents(kStepNormal);
    CodeExecutionEnabled = true;
    EXPECT_EQ(g_seen.size(), 2u) << "no code runs";

    // The first instance's run runs the pass again, inside itself.
    g_seen.clear();
    bool inner = false;
    frametest::g_onEvent = [&](CInstance* self) {
        if (self != made[0] || inner) return;
        inner = true;
        HandleStepEvents(kStepNormal);
    };
    HandleStepEvents(kStepNormal);
    frametest::g_onEvent = nullptr;
    ASSERT_EQ(g_seen.size(), 4u);
    // Outer first, then the inner pass's two runs (chained to the outer
    // run's context), then the outer pass's second.
    EXPECT_EQ(g_seen[0].context, &g_EventRunContext);
    for (size_t k = 1; k < 3; ++k) {
        EXPECT_EQ(g_seen[k].previous, &g_EventRunContext) << k;
        EXPECT_EQ(g_seen[k].nesting, 2) << k;
    }
    EXPECT_EQ(g_seen[3].context, &g_EventRunContext);
    EXPECT_EQ(g_seen[3].nesting, 1);
    EXPECT_EQ(VMCurrentContext, nullptr);
}

}  // namespace passentrytest
