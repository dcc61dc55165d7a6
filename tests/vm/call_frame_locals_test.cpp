// A debugger-style walk of the script call stack, from inside the innermost
// call, sees each frame's Locals object alive and holding that call's local
// variables, under every loop.
#include <gtest/gtest.h>

#include <vector>

#include "core/object_base.h"
#include "core/object_table.h"
#include "vm/call_frame.h"
#include "vm/call_stack_walk.h"
#include "vm/builtin_registry.h"
#include "support/vm_harness.h"

using vmtest::Real;

namespace {

class CallFrameLocalsTest : public vmtest::LoopTest {};

int32_t g_slot = -1;
std::vector<double> g_seen;  // local "depth" of the running call, then of each caller
int32_t g_positions = 0;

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
    for (int32_t depth = 0; f && f->buffer && depth < c->callDepth; ++depth) {
        g_seen.push_back(DepthOf(f->locals));  // the caller's Locals, saved by the frame
        f = f->framePosition < 0 ? nullptr : reinterpret_cast<VMCallFrame*>(VM_StackAt(c, f->framePosition));
    }
    g_positions = 0;
    CallStack_Walk([](const CallStackPosition&) { ++g_positions; });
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
}

INSTANTIATE_TEST_SUITE_P(Loops, CallFrameLocalsTest,
                         ::testing::Values(VMLoopKind::Threaded, VMLoopKind::Switch, VMLoopKind::Decode),
                         vmtest::LoopName);

}  // namespace
