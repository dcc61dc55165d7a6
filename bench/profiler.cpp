// The profiler's cost: one Profiler_Begin / Profiler_End pair inside a
// running frame, on a record that already exists (the common case: the same
// call from the same caller every frame) and as a child of a deeper call.
#include <benchmark/benchmark.h>

#include "debug/profiler.h"

namespace {

void BeginEndPair(benchmark::State& state)
{
    Profiler_Init(nullptr, 0);
    Profiler_SetRequested(true);
    Profiler_StartFrame();
    const int depth = static_cast<int>(state.range(0));
    for (int i = 0; i < depth; ++i) Profiler_Begin(1, i);
    for (auto _ : state) {
        Profiler_Begin(0, 42);
        Profiler_End();
    }
    for (int i = 0; i < depth; ++i) Profiler_End();
    Profiler_EndFrame();
    Profiler_Free();
}

}  // namespace

BENCHMARK(BeginEndPair)->Arg(0)->Arg(8)->ArgName("depth");
