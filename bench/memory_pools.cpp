// Measures the tracked allocator's small-block pools against the C heap
// (glibc malloc/free) in the same run:
//   *_Pair:  allocate and free one block per iteration (the free-list hot path);
//   *_Batch: allocate 1,000 blocks, then free them all (free lists far longer
//            than malloc's per-thread cache);
//   *_New:   operator new/delete (routed to the manager, zero-filling) against
//            calloc/free, the same contract on the C heap;
//   BM_ManagerLock: one take and release of a re-entrant global lock like the
//            manager's, which every allocation and every free pays once.
// Argument: the request size in bytes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "core/memory_manager.h"
#include "platform/mutex.h"

#include "bench_wiring.h"

namespace {

void EnsurePools()
{
    MemoryManager::EnableBuckets();
}

void BM_Pool_Pair(benchmark::State& state)
{
    EnsurePools();
    size_t size = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        void* p = KV_ALLOC(size, false);
        benchmark::DoNotOptimize(p);
        KV_FREE(p);
    }
}

void BM_Malloc_Pair(benchmark::State& state)
{
    size_t size = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        void* p = std::malloc(size);
        benchmark::DoNotOptimize(p);
        std::free(p);
    }
}

constexpr int kBatch = 1000;

void BM_Pool_Batch(benchmark::State& state)
{
    EnsurePools();
    size_t size = static_cast<size_t>(state.range(0));
    std::vector<void*> blocks(kBatch);
    for (auto _ : state) {
        for (void*& p : blocks) p = KV_ALLOC(size, false);
        benchmark::DoNotOptimize(blocks.data());
        for (void* p : blocks) KV_FREE(p);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_Malloc_Batch(benchmark::State& state)
{
    size_t size = static_cast<size_t>(state.range(0));
    std::vector<void*> blocks(kBatch);
    for (auto _ : state) {
        for (void*& p : blocks) p = std::malloc(size);
        benchmark::DoNotOptimize(blocks.data());
        for (void* p : blocks) std::free(p);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_Pool_New(benchmark::State& state)
{
    EnsurePools();
    size_t size = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        void* p = ::operator new(size);
        benchmark::DoNotOptimize(p);
        ::operator delete(p);
    }
}

void BM_Calloc_New(benchmark::State& state)
{
    size_t size = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        void* p = std::calloc(1, size);
        benchmark::DoNotOptimize(p);
        std::free(p);
    }
}

constinit GlobalMutex g_benchLock("MemoryManagerMutex");

void BM_ManagerLock(benchmark::State& state)
{
    for (auto _ : state) {
        g_benchLock.Lock();
        g_benchLock.Unlock();
    }
}

}  // namespace

BENCHMARK(BM_ManagerLock);
BENCHMARK(BM_Pool_Pair)->Arg(16)->Arg(64)->Arg(256);
BENCHMARK(BM_Malloc_Pair)->Arg(16)->Arg(64)->Arg(256);
BENCHMARK(BM_Pool_Batch)->Arg(16)->Arg(64)->Arg(256);
BENCHMARK(BM_Malloc_Batch)->Arg(16)->Arg(64)->Arg(256);
BENCHMARK(BM_Pool_New)->Arg(16)->Arg(64)->Arg(256);
BENCHMARK(BM_Calloc_New)->Arg(16)->Arg(64)->Arg(256);
