// Frame step throughput: frame steps per second ("fps") of a headless room of
// 10,000 instances whose object has a small step event: a counted local loop
// of a few instructions and one built-in call that moves the instance
// (BM_FrameStep), or the move written in the event itself on the built-in x,
// x = x + 1 and its wrap at 1280 (BM_FrameStepBuiltinMove). Each
// step runs every pass of the frame in order: instance preparation and the
// image step, begin step, alarms, step, motion, the "other" passes, the
// asynchronous pass, end step and the settles between them. "events/s"
// counts step events run.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "assembler.h"
#include "core/gc_settings.h"
#include "core/object_table.h"
#include "game/event_dispatch.h"
#include "game/frame_step.h"
#include "game/instance.h"
#include "game/object_definitions.h"
#include "game/run_state.h"
#include "room/room.h"
#include "room/room_instances.h"
#include "room/room_table.h"
#include "vm/builtin_registry.h"
#include "vm/builtin_variables.h"
#include "vm/code.h"

#include "bench_code.h"
#include "bench_wiring.h"

namespace {

constexpr int kInstances = 10000;
int64_t g_events = 0;

void Nudge(RValue& result, CInstance* self, CInstance*, int32_t, RValue*)
{
    ++g_events;
    self->i_x += 1.0f;
    if (self->i_x > 600.0f) self->i_x = 0.0f;
    result.kind = VALUE_UNDEFINED;
}

// The loop and call form.
constexpr const char* kLoopAndCall = R"(
        push.i 0
        pop.v.i local.n
    loop:
        push.l.v local.n
        push.i 1
        add.i.v
        pop.v.v local.n
        push.l.v local.n
        push.i 4
        set.i.v lt
        bt loop
        call.i nudge, 0
        popz.v
        exit.i
    )";

// The move on the built-in x, counted by a call only when it wraps.
constexpr const char* kBuiltinMove = R"(
        push.v self.x
        push.i 1
        add.i.v
        pop.v.v self.x
        push.v self.x
        push.i 1280
        set.i.v ge
        bf done
        push.i 0
        pop.v.i self.x
    done:
        exit.i
    )";

std::unique_ptr<CCode> StepCode(const char* source)
{
    asmtool::Resolvers resolvers;
    resolvers.function = [](const std::string& name, int32_t* index) { return FindFunctionByName(name.c_str(), index); };
    resolvers.variable = [](const std::string& name, int32_t, int32_t* slot) {
        *slot = name == "x" ? BuiltinVar_Find("x") : 100000;
        return *slot >= 0;
    };
    asmtool::Assembly a = asmtool::Assemble(source, resolvers);
    return Bench_MakeCode(a, 0, "step");
}

void RunFrameSteps(benchmark::State& state, const char* source)
{
    const bool savedAutoCollect = AutoCollect;
    AutoCollect = false;  // no root container: the collector must not take the room's instances
    ObjectTable_Reset();
    RoomInstances_Install();
    SetLastInstanceId(100000);
    BuiltinVar_Init();  // the built-in x of the move
    RegisterBuiltinFunction("nudge", Nudge, -1, 0);
    std::unique_ptr<CCode> code = StepCode(source);
    auto* object = new CObjectDef(0);
    object->SetName("obj_bench");
    ObjectTable_Insert(object);
    ObjectTable_SetCount(1);
    CObjectEvent* event = ObjectTable_NewEvent(code.get(), 0);
    object->events.Insert(MakeObjectEventKey(3, 0), event);
    Object_BuildEventLists();
    auto room = std::make_unique<CRoom>();
    SetCurrentRoom(room.get());
    for (int k = 0; k < kInstances; ++k) room->CreateInstance(static_cast<float>(k % 640), static_cast<float>(k % 480), 0);

    g_events = 0;
    for (auto _ : state) MainLoop_Step();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (g_events > 0)
        state.counters["events/s"] = benchmark::Counter(static_cast<double>(g_events), benchmark::Counter::kIsRate);

    SetCurrentRoom(nullptr);
    room.reset();
    event->code = nullptr;  // the benchmark owns the code object
    Objects_Free();
    EventObjectLists_Free();
    ObjectTable_Reset();
    ClearBuiltinFunctions();
    AutoCollect = savedAutoCollect;
}
void BM_FrameStep(benchmark::State& state) { RunFrameSteps(state, kLoopAndCall); }
void BM_FrameStepBuiltinMove(benchmark::State& state) { RunFrameSteps(state, kBuiltinMove); }
BENCHMARK(BM_FrameStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameStepBuiltinMove)->Unit(benchmark::kMillisecond);

}  // namespace
