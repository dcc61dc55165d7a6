// Script calls under the profiler: each call opens a measurement and its
// return closes it, under both interpreter loops.
#include <gtest/gtest.h>

#include "debug/profiler.h"
#include "support/vm_harness.h"

namespace {

using namespace vmtest;

class ProfiledCalls : public LoopTest {};

// The calls of a script the profiler recorded.
uint64_t CallsRecorded(const ProfilerState& s, const CScript* script)
{
    uint64_t calls = 0;
    for (const ProfileRecord& record : s.records)
        if (record.id == Profiler_RecordId(kProfileKindCode, static_cast<uint32_t>(script->code->index)))
            calls += record.calls;
    return calls;
}

TEST_P(ProfiledCalls, EveryScriptCallIsClosedByItsReturn)
{
    CScript* leaf = h.Script(3, "leaf", "push.i 1\nconv.i.v\nret.v\n");
    CCode* top = h.Code("call.i leaf, 0\npopz.v\ncall.i leaf, 0\nret.v\n");
    Profiler_Free();  // no pause or request left by another test
    Profiler_Init(nullptr, 0);
    Profiler_SetRequested(true);
    Profiler_StartFrame();
    ASSERT_TRUE(ProfilerOn);
    const RValue r = h.Run(top);
    EXPECT_EQ(r.real, 1.0);
    const ProfilerState& s = Profiler_State();
    EXPECT_TRUE(s.callStack.empty());
    EXPECT_EQ(s.currentRecord, 0);
    EXPECT_EQ(CallsRecorded(s, leaf), 2u);
    Profiler_EndFrame();
    Profiler_Free();
}

TEST_P(ProfiledCalls, CallsMadeBeforeTheProfilerStartedDoNotHideLaterOnes)
{
    CScript* leaf = h.Script(3, "leaf", "push.i 1\nconv.i.v\nret.v\n");
    CCode* top = h.Code("call.i leaf, 0\npopz.v\ncall.i leaf, 0\nret.v\n");
    Profiler_Free();
    h.Run(top);  // unprofiled runs first
    h.Run(top);
    Profiler_Init(nullptr, 0);
    Profiler_SetRequested(true);
    Profiler_StartFrame();
    ASSERT_TRUE(ProfilerOn);
    h.Run(top);
    const ProfilerState& s = Profiler_State();
    EXPECT_TRUE(s.callStack.empty());
    EXPECT_EQ(CallsRecorded(s, leaf), 2u);
    Profiler_EndFrame();
    Profiler_Free();
}

TEST_P(ProfiledCalls, WithTheProfilerOffNothingIsRecorded)
{
    h.Script(3, "leaf", "push.i 1\nconv.i.v\nret.v\n");
    CCode* top = h.Code("call.i leaf, 0\nret.v\n");
    Profiler_Free();  // no pause or request left by another test
    Profiler_Init(nullptr, 0);
    Profiler_StartFrame();
    ASSERT_FALSE(ProfilerOn);
    h.Run(top);
    EXPECT_EQ(Profiler_State().records.size(), 1u);
    Profiler_Free();
}

INSTANTIATE_TEST_SUITE_P(Loops, ProfiledCalls,
                         ::testing::Values(VMLoopKind::Threaded, VMLoopKind::Switch, VMLoopKind::Decode),
                         vmtest::LoopName);

}  // namespace
