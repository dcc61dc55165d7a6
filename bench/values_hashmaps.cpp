// Measures the value and member-map hot paths: PropertyMap insert, find
// (hits and misses) and remove over a typical struct-sized and a large member
// set; string value create / copy / release; and the inline copy and release
// of a plain real, which should cost a few instructions.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/hash_map.h"
#include "core/value.h"
#include "vm/string_values.h"

#include "bench_wiring.h"

namespace {

// Each benchmark sets up its data, times one kind of operation on the real map or value functions,
// and reports items per second. Map ids run upward from 100000, and the pointers stored under them
// come from Slot, which builds an address from the number: 0 gives 16 and 1 gives 32, so they are
// distinct and non-null. No RValue lives there, so they may be stored and compared but not
// dereferenced.
RValue* Slot(int32_t n) { return reinterpret_cast<RValue*>(static_cast<uintptr_t>(n + 1) * 16); }

void BM_PropertyMapInsert(benchmark::State& state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        // Building and destroying the map is inside the timing, so that cost is shared among 8
        // inserts in one run and 1024 in the other.
        PropertyMap map;
        for (int32_t id = 0; id < n; ++id) map.Insert(100000 + id, Slot(id));
        benchmark::DoNotOptimize(map.Count());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PropertyMapInsert)->Arg(8)->Arg(1024);

void BM_PropertyMapFind(benchmark::State& state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    const bool hits = state.range(1) != 0;
    PropertyMap map;
    for (int32_t id = 0; id < n; ++id) map.Insert(100000 + id, Slot(id));
    // Misses look up ids from 200000, well past the last stored one, which is 101023 for n = 1024.
    const int32_t base = hits ? 100000 : 200000;
    int32_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.Find(base + i));
        if (++i == n) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PropertyMapFind)->Args({8, 1})->Args({1024, 1})->Args({1024, 0});

void BM_PropertyMapInsertRemove(benchmark::State& state) {
    PropertyMap map;
    for (int32_t id = 0; id < 512; ++id) map.Insert(100000 + id, Slot(id));
    int32_t i = 0;
    for (auto _ : state) {
        // Removing and reinserting the same id brings the map back to 512 entries, so its size
        // does not drift with the iteration count.
        map.Remove(100000 + i);
        map.Insert(100000 + i, Slot(i));
        if (++i == 512) i = 0;
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_PropertyMapInsertRemove);

void BM_StringCreateRelease(benchmark::State& state) {
    RValue v{};
    v.kind = VALUE_UNDEFINED;
    for (auto _ : state) {
        CreateStringValue(&v, "a typical short string");
        benchmark::DoNotOptimize(v.str);
    }
    ReleaseValue(&v);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StringCreateRelease);

void BM_StringCopyRelease(benchmark::State& state) {
    RValue src{};
    src.kind = VALUE_UNDEFINED;
    NewStringRecord(&src, "shared text");
    RValue dst{};
    dst.kind = VALUE_UNDEFINED;
    for (auto _ : state) {
        CopyValue(&dst, &src);
        ReleaseValue(&dst);
        // Marks dst as holding nothing before the next copy, whatever ReleaseValue left in it.
        dst.kind = VALUE_UNDEFINED;
        benchmark::DoNotOptimize(dst);
    }
    ReleaseValue(&src);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StringCopyRelease);

void BM_RealCopyRelease(benchmark::State& state) {
    std::vector<RValue> values(256);
    for (size_t i = 0; i < values.size(); ++i) {
        values[i].kind = VALUE_REAL;
        values[i].real = static_cast<double>(i);
    }
    RValue dst{};
    dst.kind = VALUE_UNDEFINED;
    size_t i = 0;
    for (auto _ : state) {
        CopyValue(&dst, &values[i]);
        ReleaseValue(&dst);
        benchmark::DoNotOptimize(dst);
        // The mask wraps 255 to 0 without a division; it works because the vector's size, 256, is
        // a power of two, and must change with it.
        i = (i + 1) & 255;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RealCopyRelease);

}  // namespace
