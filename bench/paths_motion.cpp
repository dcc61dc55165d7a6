// Paths and motion planning at the sizes games reach:
//   BM_PathPositions1000: the positions of 1,000 followers on one smooth
//                        closed path of about 1,000 samples, as one frame of
//                        path following asks them (a walk over the samples
//                        from the first and one interpolation each);
//   BM_GridSearch:       one grid search corner to corner across an empty
//                        grid of the argument's size squared (100 and 1,000),
//                        with and without diagonals; the shared queue is
//                        grown by the first search, so the measured ones
//                        allocate nothing.
#include <benchmark/benchmark.h>

#include <cmath>

#include "physics/motion_grid.h"
#include "physics/path.h"

#include "bench_wiring.h"

namespace {

void BM_PathPositions1000(benchmark::State& state)
{
    CPath path;
    path.SetKind(1);
    path.SetPrecision(7);
    // 8 corners of a wide octagon: 2^7 - 1 samples a corner and the closing one.
    for (int32_t k = 0; k < 8; ++k) {
        const float a = 3.1415927f * float(k) / 4;
        path.AddPoint(4000 * std::cos(a), 4000 * std::sin(a), 100);
    }
    state.counters["samples"] = float(path.GetSampleCount());
    float sum = 0;
    for (auto _ : state) {
        for (int32_t i = 0; i < 1000; ++i) {
            float x, y, speed;
            path.GetPosition(float(i) / 1000.0f, &x, &y, &speed);
            sum += x + y;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PathPositions1000);

void BM_GridSearch(benchmark::State& state)
{
    const int32_t n = int32_t(state.range(0));
    const bool diagonal = state.range(1) != 0;
    const int32_t grid = MotionGrid_Create(0, 0, n, n, 16, 16);
    CPath path;
    MotionGrid_Path(grid, &path, 8, 8, n * 16 - 8, n * 16 - 8, diagonal);
    for (auto _ : state) benchmark::DoNotOptimize(MotionGrid_Path(grid, &path, 8, 8, n * 16 - 8, n * 16 - 8, diagonal));
    state.counters["points"] = float(path.GetNumber());
    MotionGrid_FreeAll();
}
BENCHMARK(BM_GridSearch)->Args({100, 0})->Args({100, 1})->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
