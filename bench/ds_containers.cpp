// The container built-ins at the sizes games reach:
//   BM_DsMapWriteRead:   ds_map_write, then ds_map_read into a second map, of a
//                        100,000-entry map (real keys, real values);
//   BM_DsMapFindValue:   one ds_map_find_value of a present key; argument: the
//                        key count. Maps have a fixed number of buckets (256
//                        unless created with a size), so a lookup walks a chain
//                        of about count / 256 entries and the curve grows
//                        linearly with the count;
//   BM_DsMapFindValueSized: the same into a map created with 131,072 buckets,
//                        where chains stay short;
//   BM_DsMapWalk:        a whole ds_map_find_first / ds_map_find_next walk; each
//                        step finds its key again, so the walk grows with
//                        count x chain length;
//   BM_DsGridSetRegion / BM_DsGridGetSum: one call over a 1,000 x 1,000 grid.
#include <benchmark/benchmark.h>

#include <vector>

#include "data/builtins_ds.h"
#include "data/ds_pools.h"
#include "vm/builtin_registry.h"

#include "bench_wiring.h"

namespace {

RValue Real(double d)
{
    RValue v{};
    v.real = d;
    v.kind = VALUE_REAL;
    return v;
}

// Calls a registered built-in; the result is the caller's to release.
RValue Run(const char* name, std::vector<RValue> args)
{
    static const bool registered = (InitDsFunctions(), true);
    (void)registered;
    int32_t index = -1;
    RValue result{};
    result.kind = VALUE_UNDEFINED;
    if (!FindFunctionByName(name, &index)) return result;
    RunningBuiltinName = name;
    BuiltinFunctionAt(index)->handler(result, nullptr, nullptr, int32_t(args.size()), args.data());
    return result;
}

RValue FilledMap(int64_t count, std::vector<RValue> createArgs = {})
{
    const RValue map = Run("ds_map_create", std::move(createArgs));
    for (int64_t i = 0; i < count; ++i) Run("ds_map_add", {map, Real(double(i)), Real(double(i) * 0.5)});
    return map;
}

void BM_DsMapWriteRead(benchmark::State& state)
{
    const RValue map = FilledMap(100000);
    const RValue other = Run("ds_map_create", {});
    for (auto _ : state) {
        RValue text = Run("ds_map_write", {map});
        Run("ds_map_read", {other, text});
        ReleaseValue(&text);
    }
    Ds_FreeAll();
}

void FindValue(benchmark::State& state, std::vector<RValue> createArgs)
{
    const int64_t count = state.range(0);
    const RValue map = FilledMap(count, std::move(createArgs));
    int64_t key = 0;
    for (auto _ : state) {
        RValue v = Run("ds_map_find_value", {map, Real(double(key))});
        benchmark::DoNotOptimize(v.real);
        key = (key + 7919) % count;
    }
    Ds_FreeAll();
}

void BM_DsMapFindValue(benchmark::State& state) { FindValue(state, {}); }
void BM_DsMapFindValueSized(benchmark::State& state) { FindValue(state, {Real(131072)}); }

void BM_DsMapWalk(benchmark::State& state)
{
    const RValue map = FilledMap(state.range(0));
    for (auto _ : state) {
        int64_t steps = 0;
        for (RValue k = Run("ds_map_find_first", {map}); k.Kind() != VALUE_UNDEFINED;
             k = Run("ds_map_find_next", {map, k}))
            ++steps;
        benchmark::DoNotOptimize(steps);
    }
    Ds_FreeAll();
}

void BM_DsGridSetRegion(benchmark::State& state)
{
    const RValue grid = Run("ds_grid_create", {Real(1000), Real(1000)});
    for (auto _ : state) Run("ds_grid_set_region", {grid, Real(0), Real(0), Real(999), Real(999), Real(1.5)});
    Ds_FreeAll();
}

void BM_DsGridGetSum(benchmark::State& state)
{
    const RValue grid = Run("ds_grid_create", {Real(1000), Real(1000)});
    Run("ds_grid_set_region", {grid, Real(0), Real(0), Real(999), Real(999), Real(1.5)});
    for (auto _ : state) {
        RValue sum = Run("ds_grid_get_sum", {grid, Real(0), Real(0), Real(999), Real(999)});
        benchmark::DoNotOptimize(sum.real);
    }
    Ds_FreeAll();
}

}  // namespace

BENCHMARK(BM_DsMapWriteRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DsMapFindValue)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_DsMapFindValueSized)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_DsMapWalk)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DsGridSetRegion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DsGridGetSum)->Unit(benchmark::kMillisecond);
