// A debugger-style walk of the script call stack, from inside the innermost
// call, sees each frame's Locals object alive and holding that call's local
// variables, under every loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/object_base.h"
#include "core/object_table.h"
#include "core/hash_map.h"
#include "vm/call_frame.h"
#include "vm/call_stack_walk.h"
#include "vm/code.h"
#include "vm/vm_buffer.h"
#include "vm/builtin_registry.h"
#include "support/vm_harness.h"

using vmtest::Real;

namespace {

class CallFrameLocalsTest : public vmtest::LoopTest {};

int32_t g_slot = -1;
std::vector<double> g_seen;  // local "depth" of the running call, then of each caller
int32_t g_positions = 0;
std::vector<std::string> g_positionNames;  // innermost first

double DepthOf(const QvObjectBase* locals)
{
    if (locals == nullptr || locals->tableIndex < 0 || ObjectTable_Get(locals->tableIndex) != locals) return -1;
    const RValue* v = const_cast<QvObjectBase*>(locals)->FindOwnSlot(g_slot);
    return v ? v->real : -2;
}

void InspectBuiltin(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    g_seen.clear();
    VMExecContext* c = VMCurrentContext;
    g_seen.push_back(DepthOf(c->locals));
    VMCallFrame* f = c->frame;
    for (int32_t depth = 0; f && f->code && depth < c->callDepth; ++depth) {
        g_seen.push_back(DepthOf(f->locals));  // the caller's Locals, saved by the frame
        f = f->callerFrame;
    }
    g_positions = 0;
    g_positionNames.clear();
    CallStack_Walk([](const CallStackPosition& p) {
        ++g_positions;
        g_positionNames.emplace_back(p.name);
    });
    result = Real(0);
}

TEST_P(CallFrameLocalsTest, WalkFromTheInnermostCallSeesEveryFramesLocals)
{
    RegisterBuiltinFunction("inspect", InspectBuiltin, 0, 0);
    h.DeclareScript("middle", 0);
    h.DeclareScript("inner", 1);
    h.Script(1, "inner", R"(
        push.i 3
        pop.v.i local.depth
        call.i inspect, 0
        popz.v
        push.l.v local.depth
        ret.v
    )");
    h.Script(0, "middle", R"(
        push.i 2
        pop.v.i local.depth
        call.i inner, 0
        popz.v
        push.l.v local.depth
        ret.v
    )");
    CCode* outer = h.Code(R"(
        push.i 1
        pop.v.i local.depth
        call.i middle, 0
        popz.v
        push.l.v local.depth
        ret.v
    )");
    g_slot = h.locals.at("depth");
    const RValue r = h.Run(outer);
    EXPECT_EQ(r.real, 1.0);  // the outer run's own local, untouched by the calls
    EXPECT_EQ(g_seen, (std::vector<double>{3, 2, 1}));
    EXPECT_EQ(g_positions, 3);  // inner's instruction, then middle's and outer's call sites
    ASSERT_EQ(g_positionNames.size(), 3u);
    EXPECT_EQ(g_positionNames[0], "inner");
    EXPECT_EQ(g_positionNames[1], "middle");  // named by the code its frame saved
    EXPECT_EQ(g_positionNames[2], outer->name);
}

// Lets go of the dispatch tables of the running call's caller.
void ReleaseCallerTablesBuiltin(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    VMCurrentContext->frame->code->codeBuffer->ReleaseDispatch();
    result = Real(0);
}

// A caller whose tables were let go while its callee ran gets them back at
// the return and goes on after its call, with the argument it had.
TEST_P(CallFrameLocalsTest, CallerGoesOnAfterItsTablesWereLetGoDuringTheCall)
{
    RegisterBuiltinFunction("release_caller", ReleaseCallerTablesBuiltin, 0, 0);
    h.DeclareScript("callee", 0);
    h.Script(0, "callee", R"(
        call.i release_caller, 0
        popz.v
        push.i 10
        conv.i.v
        ret.v
    )");
    CCode* outer = h.Code(R"(
        call.i callee, 0
        push.v argument.arg0
        add.v.v
        push.i 100
        conv.i.v
        add.v.v
        ret.v
    )", 1);
    const RValue r = h.Run(outer, {Real(5)});
    EXPECT_EQ(r.real, 115.0);
    EXPECT_NE(outer->codeBuffer->handlerTable, nullptr);
}

QvObjectBase* g_probedLocals = nullptr;
bool g_probedHadX = false;
bool g_probedRegistered = false;
RValue g_kept{};

// Records the running call's Locals, whether it holds "x", and a reference
// of its own to the value of "x" when it does.
void LocalsProbeBuiltin(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    QvObjectBase* locals = VM_ContextLocals(VMCurrentContext);
    g_probedLocals = locals;
    g_probedRegistered = locals && locals->tableIndex >= 0 && ObjectTable_Get(locals->tableIndex) == locals;
    PropertyMap::Entry* e = locals && locals->members ? locals->members->Find(g_slot) : nullptr;
    g_probedHadX = e != nullptr;
    if (e) CopyValue(&g_kept, e->value);
    result = Real(0);
}

// A call's Locals that nothing captured is reused by the next call: the
// values the first call left in it are released at its return, and the next
// call starts without them, as with a new object.
TEST_P(CallFrameLocalsTest, ReturnedLocalsAreReleasedAndReusedEmpty)
{
    RegisterBuiltinFunction("probe", LocalsProbeBuiltin, 0, 0);
    h.DeclareScript("setter", 0);
    h.DeclareScript("reader", 1);
    h.Script(0, "setter", R"(
        push.s "local text"
        pop.v.s local.x
        call.i probe, 0
        popz.v
        push.i 0
        conv.i.v
        ret.v
    )");
    h.Script(1, "reader", R"(
        call.i probe, 0
        popz.v
        push.i 0
        conv.i.v
        ret.v
    )");
    CCode* outer = h.Code(R"(
        call.i setter, 0
        popz.v
        call.i reader, 0
        popz.v
        push.i 1
        conv.i.v
        ret.v
    )");
    g_slot = h.locals.at("x");
    g_kept = RValue{};
    g_kept.kind = VALUE_UNDEFINED;

    h.Run(outer);
    ASSERT_EQ(g_kept.Kind(), uint32_t(VALUE_STRING));
    EXPECT_EQ(g_kept.str->refCount, 1);  // the setter's Locals gave its reference back
    EXPECT_FALSE(g_probedHadX);          // the reader's Locals starts empty
    ReleaseValue(&g_kept);

    // Between the calls the setter's Locals waited on the free list: the
    // reader ran in the same object, registered again.
    auto runCalling = [&](const std::string& script) {
        h.Run(h.Code("call.i " + script + ", 0\npopz.v\npush.i 1\nconv.i.v\nret.v\n"));
    };
    runCalling("setter");
    QvObjectBase* const setterLocals = g_probedLocals;
    ReleaseValue(&g_kept);
    runCalling("reader");
    EXPECT_EQ(g_probedLocals, setterLocals);
    EXPECT_TRUE(g_probedRegistered);
}

// A call makes its Locals object when it first uses it: a caller that had
// not used its own before a call still gets one afterwards, which the walk
// from a later call sees.
TEST_P(CallFrameLocalsTest, ACallersLocalsMadeAfterItsCalleeReturnedAreSeenByTheWalk)
{
    RegisterBuiltinFunction("inspect", InspectBuiltin, 0, 0);
    h.DeclareScript("middle", 0);
    h.DeclareScript("leaf", 1);
    h.Script(1, "leaf", "push.i 7\nconv.i.v\nret.v\n");
    h.Script(0, "middle", R"(
        call.i leaf, 0
        push.i 2
        pop.v.i local.depth
        call.i inspect, 0
        popz.v
        push.l.v local.depth
        add.v.v
        ret.v
    )");
    CCode* outer = h.Code(R"(
        push.i 1
        pop.v.i local.depth
        call.i middle, 0
        ret.v
    )");
    g_slot = h.locals.at("depth");
    const RValue r = h.Run(outer);
    EXPECT_EQ(r.real, 9.0);
    EXPECT_EQ(g_seen, (std::vector<double>{2, 1}));
}

std::vector<bool> g_made;  // whether the running context held a Locals object, at each call
std::vector<int32_t> g_objects;  // the object table's count then

void MadeBuiltin(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    g_made.push_back(VMCurrentContext->locals != nullptr);
    g_objects.push_back(g_ObjectTable.count);
    result = Real(0);
}

// Code that declares no locals (most events) runs without a Locals object
// until it asks for one; then it gets one, and its local works as always.
TEST_P(CallFrameLocalsTest, CodeDeclaringNoLocalsMakesItsLocalsOnlyWhenItUsesThem)
{
    RegisterBuiltinFunction("made", MadeBuiltin, 0, 0);
    CCode* code = h.Code(R"(
        call.i made, 0
        popz.v
        push.i 4
        pop.v.i local.depth
        call.i made, 0
        popz.v
        push.l.v local.depth
        ret.v
    )", 0, 0);
    g_made.clear();
    g_objects.clear();
    const int32_t before = g_ObjectTable.count;
    const RValue r = h.Run(code);
    EXPECT_EQ(r.real, 4.0);
    EXPECT_EQ(g_made, (std::vector<bool>{false, true}));
    ASSERT_EQ(g_objects.size(), 2u);
    EXPECT_EQ(g_objects[0], before);  // nothing registered for the unused Locals
    EXPECT_EQ(g_objects[1], before + 1);
    EXPECT_EQ(g_ObjectTable.count, before);  // and the one made is let go at the end

    // Code declaring locals still has its object from the start.
    g_made.clear();
    h.Run(h.Code("call.i made, 0\npopz.v\n", 0, 1));
    EXPECT_EQ(g_made, (std::vector<bool>{true}));
}

INSTANTIATE_TEST_SUITE_P(Loops, CallFrameLocalsTest,
                         ::testing::Values(VMLoopKind::Threaded, VMLoopKind::Switch, VMLoopKind::Decode),
                         vmtest::LoopName);

}  // namespace
