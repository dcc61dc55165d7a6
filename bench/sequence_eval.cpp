// The two hot questions of sequence playback: a curve channel's value
// (catmull-rom, 8 points, 16 iterations; sampled once, then only searched)
// and the keyframes a head move crossed, over stores of 10 and 1,000
// keyframes. One evaluation or one search per iteration.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench_wiring.h"
#include "sequence/anim_curve.h"
#include "sequence/keyframe_store.h"

namespace {

void BM_CurveChannelEvaluate(benchmark::State& state)
{
    auto* channel = new CAnimCurveChannel();
    channel->type = 1;
    channel->iterations = 16;
    const float values[8] = {0, 3, -1, 4, 4.5f, 2, 8, 1};
    for (int i = 0; i < 8; ++i) {
        auto* p = new CCurvePoint();
        p->posx = float(i) / 7.0f;
        p->value = values[i];
        channel->AddPoint(p);
    }
    channel->Evaluate(0.0f);  // the one rebuild
    float x = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(channel->Evaluate(x));
        x += 0.000123f;
        if (x > 1.0f) x -= 1.0f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CurveChannelEvaluate);

void BM_FindKeyframesInRange(benchmark::State& state)
{
    const int32_t n = int32_t(state.range(0));
    auto* store = new CKeyFrameStore<CMessageEventKey>();
    for (int32_t i = 0; i < n; ++i) store->AddKeyframe(float(i) * 2.0f, 1.0f, false, false, nullptr);
    const float length = float(n) * 2.0f;
    // Head moves of one frame at a time around the loop, wrapping at the end.
    float head = 0.0f;
    int32_t first[2], last[2];
    for (auto _ : state) {
        float next = head + 1.0f;
        const bool wrapped = next >= length;
        if (wrapped) next -= length;
        IKeyframeStore* s = store;
        benchmark::DoNotOptimize(s->FindKeyframesInRange(1, 1.0f, length, head, next, 1.0f, first, last, false, wrapped));
        head = next;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindKeyframesInRange)->Arg(10)->Arg(1000);

}  // namespace
