// The collector's costs:
//  - ShortLivedStructs: making and collecting 1 million structs that die young
//    (one member each), a frame step after every 1,667 of them;
//  - FrameStep: the time of one per-frame GC_Collect(-1) while the game makes
//    100,000 short-lived structs a second at 60 frames a second (paced) over a
//    live heap of 100,000 objects, with the collector thread on; reports the
//    mean, the 99th percentile and the maximum against the 100 microsecond
//    budget, and how many steps went over it (steps that finish a collection
//    sweep its whole window, which the budget does not bound);
//  - TwoMemberStructFrames: frames of 16,667 two-member structs, each frame
//    ending with a collection step and the idle deletion of the pooled dead,
//    with the collector thread off and on, and handed over with no thread
//    running (thread:2; the free pass then runs at the next collection's
//    wait);
//  - FullCollect1M: a full collection of a live heap of 1 million objects;
//  - WriteBarrier: storing young objects into an old one (remembered-set
//    insert), and for comparison the fast path of a young owner.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/gc_collect.h"
#include "core/gc_settings.h"
#include "core/gc_thread.h"
#include "core/memory_manager.h"
#include "core/object_table.h"
#include "core/timing.h"
#include "vm/variable_names.h"

#include "bench_wiring.h"

namespace {

QvObjectBase* NewStruct() { return QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false); }

std::vector<int32_t>& MemberIds(int32_t n) {
    static std::vector<int32_t> ids;
    while (int32_t(ids.size()) < n) {
        ids.push_back(FindOrAddInstanceVariable(nullptr, ("m" + std::to_string(ids.size())).c_str()));
    }
    return ids;
}

// Stores the object into the owner's member id, with the barrier.
void Store(QvObjectBase* owner, int32_t id, QvObjectBase* object) {
    RValue* m = owner->GetOrAddSlot(id);
    m->kind = VALUE_OBJECT;
    m->flags = kAllPropertyFlags;
    m->obj = object;
    GC_RecordReference(owner, object);
}

// A clean collector with a global object rooted in generation 4.
QvObjectBase* FreshHeap(bool threadOn) {
    MemoryManager::EnableBuckets();  // as the runtime's initialisation does
    ObjectTable_Reset();
    GC_ResetBarrierState();
    GC_ResetCollectorState();
    AutoCollect = true;
    CollectorThreadOn = CollectorThreadWanted = threadOn;
    GCBudgetMicroseconds = 100;
    GC_SetCurrentAllocGeneration(4);
    QvObjectBase* global = NewStruct();
    GC_SetCurrentAllocGeneration(0);
    GC_Generation(4).AddObject(global);
    GlobalObject = global;
    return global;
}

void TearDownHeap() {
    GC_Shutdown();
    GC_FullCollect();
    GC_ClearGenerations();
    GC_ResetBarrierState();
    QvObjectBase::PurgeFreePools();
}

// Hubs of 1,000 members each, hung on the global object.
void BuildLiveHeap(QvObjectBase* global, int32_t objects) {
    const std::vector<int32_t>& ids = MemberIds(1000);
    for (int32_t h = 0; h * 1000 < objects; ++h) {
        QvObjectBase* hub = NewStruct();
        Store(global, FindOrAddInstanceVariable(nullptr, ("hub" + std::to_string(h)).c_str()), hub);
        for (int32_t i = 0; i < 1000 && h * 1000 + i < objects; ++i) Store(hub, ids[size_t(i)], NewStruct());
    }
}

void ShortLivedStructs(benchmark::State& state) {
    const int32_t total = 1000000;
    const int32_t perFrame = 1667;
    const int32_t id = MemberIds(1)[0];
    for (auto _ : state) {
        state.PauseTiming();
        FreshHeap(false);
        state.ResumeTiming();
        for (int32_t made = 0; made < total; made += perFrame) {
            for (int32_t i = 0; i < perFrame; ++i) {
                RValue* m = NewStruct()->GetOrAddSlot(id);
                m->kind = VALUE_REAL;
                m->real = double(i);
            }
            GC_Collect(-1);
        }
        state.PauseTiming();
        TearDownHeap();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * total);
}
BENCHMARK(ShortLivedStructs)->Unit(benchmark::kMillisecond)->Iterations(1);

// The bench game's struct row at the object level: 16,667 structs of two
// members a frame (`last = {a: 1, b: 2}`), a collection step after each
// frame. Mode 0 (collector thread off) and 1 (thread on) then do the idle
// deletion of the pooled dead, which a frame with time to spare does before
// it sleeps. Mode 2 hands over with no thread running and keeps the pools:
// each collection's wait runs the previous frame's free pass on this
// thread, so the sweep and the pass are measured one after the other, the
// same every run (under callgrind: GC_CollectGenerations less
// QvObjectBase::FreeHandedOver is the sweep side).
void TwoMemberStructFrames(benchmark::State& state) {
    const int32_t perFrame = 16667;
    const int32_t frames = 60;
    const int64_t mode = state.range(0);
    const std::vector<int32_t>& ids = MemberIds(2);
    for (auto _ : state) {
        state.PauseTiming();
        FreshHeap(mode != 0);
        if (mode == 1) StartGCThread();
        if (mode == 2) GC_StopThread();
        state.ResumeTiming();
        for (int32_t f = 0; f < frames; ++f) {
            for (int32_t i = 0; i < perFrame; ++i) {
                QvObjectBase* o = NewStruct();
                for (int32_t m = 0; m < 2; ++m) {
                    RValue* v = o->GetOrAddSlot(ids[size_t(m)]);
                    v->kind = VALUE_REAL;
                    v->real = double(m + 1);
                }
            }
            GC_Collect(-1);
            if (mode != 2) QvObjectBase::PurgeFreePools();
        }
        state.PauseTiming();
        TearDownHeap();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * perFrame * frames);
}
BENCHMARK(TwoMemberStructFrames)->Arg(0)->Arg(1)->Arg(2)->ArgName("thread")->Unit(benchmark::kMillisecond)->Iterations(3);

void FrameStep(benchmark::State& state) {
    const int32_t perFrame = 100000 / 60;
    const int32_t frames = 300;  // 5 seconds of game time, paced at 60 frames a second
    const int32_t id = MemberIds(1)[0];
    std::vector<double> times;
    times.reserve(frames);
    int32_t collections[kGCGenerationCount] = {};
    for (auto _ : state) {
        state.PauseTiming();
        QvObjectBase* global = FreshHeap(true);
        GameFrameTimer.SetFps(60.0);
        StartGCThread();
        BuildLiveHeap(global, 100000);
        // Three full collections promote the live heap to generation 3, where
        // the game's long-lived data ends up.
        for (int k = 0; k < 3; ++k) GC_FullCollect();
        times.clear();
        for (int32_t& n : collections) n = 0;
        state.ResumeTiming();
        int64_t frameStart = Timing_Microseconds();
        for (int32_t f = 0; f < frames; ++f) {
            for (int32_t i = 0; i < perFrame; ++i) {
                RValue* m = NewStruct()->GetOrAddSlot(id);
                m->kind = VALUE_REAL;
                m->real = double(i);
            }
            const int64_t start = Timing_Microseconds();
            GC_Collect(-1);
            times.push_back(double(Timing_Microseconds() - start));
            if (GCFinishedThisStep) collections[GCCollectedGeneration] += 1;
            frameStart += 16667;
            Timing_Sleep(frameStart - Timing_Microseconds(), false);
        }
        state.PauseTiming();
        TearDownHeap();
        GameFrameTimer.SetFps(0.0);
        state.ResumeTiming();
    }
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times) sum += t;
    state.counters["mean_us"] = sum / double(times.size());
    state.counters["p99_us"] = times[size_t(double(times.size()) * 0.99)];
    state.counters["max_us"] = times.back();
    state.counters["over_budget_frames"] =
        double(std::count_if(times.begin(), times.end(), [](double t) { return t > double(GCBudgetMicroseconds); }));
    state.counters["budget_us"] = double(GCBudgetMicroseconds);
    for (int g = 0; g < 4; ++g) state.counters["gen" + std::to_string(g) + "_collections"] = collections[g];
}
BENCHMARK(FrameStep)->Unit(benchmark::kMillisecond)->Iterations(1);

void FullCollect1M(benchmark::State& state) {
    QvObjectBase* global = FreshHeap(false);
    BuildLiveHeap(global, 1000000);
    GC_Collect(4);  // first pass promotes and compacts; the timed ones trace
    for (auto _ : state) GC_Collect(4);
    state.counters["touched"] = double(GC_Generation(4).touched);
    state.SetItemsProcessed(state.iterations() * 1000000);
    TearDownHeap();
}
BENCHMARK(FullCollect1M)->Unit(benchmark::kMillisecond);

void WriteBarrierYoungIntoOld(benchmark::State& state) {
    FreshHeap(false);
    GC_SetCurrentAllocGeneration(3);
    QvObjectBase* old = NewStruct();
    GC_SetCurrentAllocGeneration(0);
    std::vector<QvObjectBase*> young(4096);
    for (QvObjectBase*& y : young) y = NewStruct();
    size_t i = 0;
    for (auto _ : state) {
        GC_RecordReference(old, young[i++ & 4095]);
        benchmark::ClobberMemory();
    }
    TearDownHeap();
}
BENCHMARK(WriteBarrierYoungIntoOld);

void WriteBarrierFastPath(benchmark::State& state) {
    FreshHeap(false);
    QvObjectBase* owner = NewStruct();
    QvObjectBase* target = NewStruct();
    for (auto _ : state) {
        GC_RecordReference(owner, target);
        benchmark::ClobberMemory();
    }
    TearDownHeap();
}
BENCHMARK(WriteBarrierFastPath);

}  // namespace
