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
#include "vm/builtin_variables.h"
#include "vm/code.h"
#include "vm/dispatch.h"
#include "vm/entry_switches.h"
#include "vm/event_entry.h"
#include "vm/opcode_handlers.h"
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

// The step's joined front (x = x + 1; if (x >= 1280) x = 0;, a mover's
// whole step) leaves out the test of self's kind only for the runs of a
// pass, whose self is an instance its walk found. Every other self (a
// struct run on its own, one run in a nested run, one run after a pass's
// runs ended in the same context) takes the test and the general path: each
// gives what the decoding loop, which joins nothing, gives.
QvObjectBase* g_struct = nullptr;
CCode* g_structCode = nullptr;
void RunOnStruct(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    RValue inner{};
    inner.kind = VALUE_UNDEFINED;
    ExecuteCodeReportingErrors(reinterpret_cast<CInstance*>(g_struct), reinterpret_cast<CInstance*>(g_struct),
                               g_structCode, &inner, true);
    ReleaseValue(&inner);
    result.kind = VALUE_UNDEFINED;
}

TEST_F(EventPassEntryTest, TheStepFrontTestsSelfUnlessARunOfThePassStartsIt)
{
    // The rows, for this test only: other tests here expect none.
    const bool rowsMade = BuiltinVar_Find("x") < 0;
    if (rowsMade) BuiltinVar_Init();
    struct RowsGo {
        bool made;
        ~RowsGo()
        {
            if (made) BuiltinVar_Free();
        }
    } rowsGo{rowsMade};
    const int32_t slot = BuiltinVar_Find("x");
    ASSERT_GE(slot, 0);
    const std::string x = "self.#" + std::to_string(slot);
    const std::string mover = "push.v " + x + "\npush.i 1\nadd.i.v\npop.v.v " + x + "\npush.v " + x +
                              "\npush.i 1280\nset.i.v ge\nbf done\npush.i 0\npop.v.i " + x + "\ndone:\n";
    CCode* step = h.Code(mover, 0, 0);
    step->codeBuffer->PrepareDispatch();
    ASSERT_EQ(static_cast<const DispatchEntry*>(step->codeBuffer->handlerTable)[0].fast, kFastSelfRowStepJump);
    g_structCode = step;
    RegisterBuiltinFunction("run_on_struct", RunOnStruct, 0, 0);
    CCode* read = h.Code("push.v " + x + "\nret.v\n", 0, 0);
    CCode* within = h.Code("call.i probe, 0\npopz.v\ncall.i run_on_struct, 0\npopz.v\nexit.i\n", 0, 0);

    // The instances' runs: the front's own store.
    const float starts[] = {5.0f, 1279.0f, -3.5f, 1278.5f};
    const std::vector<CInstance*> movers = Object(0, step, 4);
    for (size_t k = 0; k < movers.size(); ++k) movers[k]->i_x = starts[k];
    HandleStepEvents(kStepNormal);
    const float after[] = {6.0f, 0.0f, -2.5f, 1279.5f};
    for (size_t k = 0; k < movers.size(); ++k) EXPECT_EQ(movers[k]->i_x, after[k]) << k;

    // What the code leaves in a struct's x and hands out, under the loop the
    // test sets.
    struct Left {
        std::string x;
        bool ok = false;
    };
    const auto xOf = [&](QvObjectBase* o) {
        RValue out{};
        out.kind = VALUE_UNDEFINED;
        const VMLoopKind loop = VMLoop;
        VMLoop = VMLoopKind::Decode;
        ExecuteCodeReportingErrors(reinterpret_cast<CInstance*>(o), reinterpret_cast<CInstance*>(o), read, &out, true);
        VMLoop = loop;
        const std::string text = out.Kind() == VALUE_REAL ? std::to_string(out.real) : "kind " + std::to_string(out.Kind());
        ReleaseValue(&out);
        return text;
    };
    enum class Way { Alone, AfterThePass, NestedInARun };
    struct Case {
        const char* what;
        Way way;
        double x;
    };
    const Case cases[] = {
        {"a struct run alone", Way::Alone, 5},
        {"a struct run alone, to the wrap", Way::Alone, 1279},
        {"a struct run after the pass's runs", Way::AfterThePass, 5},
        {"a struct run in an instance's run", Way::NestedInARun, 1279},
        {"a struct run in an instance's run", Way::NestedInARun, -3.5},
    };
    Object(1, within, 1);
    for (const Case& c : cases) {
        std::string left[2];
        for (int general = 0; general < 2; ++general) {
            QvObjectBase* o = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
            o->AddRealMember("x", c.x);
            g_struct = reinterpret_cast<QvObjectBase*>(o);
            const VMLoopKind loop = VMLoop;
            if (general) VMLoop = VMLoopKind::Decode;
            RValue out{};
            out.kind = VALUE_UNDEFINED;
            switch (c.way) {
            case Way::Alone:
                ExecuteCodeReportingErrors(reinterpret_cast<CInstance*>(o), reinterpret_cast<CInstance*>(o), step,
                                           &out, true);
                break;
            case Way::AfterThePass:
                HandleStepEvents(kStepNormal);
                ExecuteCodeReportingErrors(reinterpret_cast<CInstance*>(o), reinterpret_cast<CInstance*>(o), step,
                                           &out, true);
                break;
            case Way::NestedInARun: HandleStepEvents(kStepNormal); break;
            }
            VMLoop = loop;
            ReleaseValue(&out);
            left[general] = xOf(o);
        }
        EXPECT_EQ(left[0], left[1]) << c.what << " from " << c.x;
        EXPECT_NE(left[0], "kind " + std::to_string(VALUE_UNDEFINED)) << c.what;
    }
    g_struct = nullptr;
    g_structCode = nullptr;
}

// An event that changes the object of an instance the walk has yet to reach
// (it stays in its old object's list until the step settles) sends that
// instance to its new object's event, or to none when the new index names
// no object; changed back, to its own again. The dispatch keeps the record
// found for the walk's object only for instances of that object.
TEST_F(EventPassEntryTest, AnInstanceWhoseObjectAnEventChangedRunsItsNewObjectsEvent)
{
    On(Def(0, "walked"), kStep, kStepNormal);
    On(Def(1, "other"), kStep, kStepNormal);
    Def(2, "without");
    struct Case {
        const char* what;
        std::vector<int32_t> changes;  // applied in turn to the third instance by the first one's event
        int32_t object;                // whose event the third instance runs (-1: none)
    };
    const Case cases[] = {
        {"no change", {}, 0},
        {"to an object with the event", {1}, 1},
        {"to an object without it", {2}, -1},
        {"to an index that names no object", {7}, -1},
        {"away and back", {1, 0}, 0},
    };
    for (const Case& c : cases) {
        std::vector<CInstance*> made;
        for (int n = 0; n < 4; ++n) made.push_back(Make(0));
        frametest::g_fired.clear();
        frametest::g_onEvent = [&](CInstance* self) {
            if (self != made[0]) return;
            for (const int32_t to : c.changes) made[2]->Instance_ChangeObject(to);
        };
        HandleStepEvents(kStepNormal);
        frametest::g_onEvent = nullptr;
        std::vector<std::pair<CInstance*, int32_t>> runs;
        for (const frametest::Fired& f : frametest::g_fired) runs.emplace_back(f.self, f.object);
        std::vector<std::pair<CInstance*, int32_t>> expected = {{made[0], 0}, {made[1], 0}};
        if (c.object >= 0) expected.emplace_back(made[2], c.object);
        expected.emplace_back(made[3], 0);
        EXPECT_EQ(runs, expected) << c.what;
        ProcessPendingChanges();
        for (CInstance* i : made) room->RemoveInstance(i, true);
        ProcessPendingChanges();
    }
}

}  // namespace passentrytest
