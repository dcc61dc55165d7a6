// The sprite-against-sprite precise test at its worst: two 256 x 256 sprites
// whose masks hold no solid pixel, placed over each other, so every pixel of
// the shared 256 x 256 box is sampled on the first sprite and none ends the
// loop early.
//   BM_MasksOverlapUnit:    both at scale 1, angle 0 (integer offsets);
//   BM_MasksOverlapScaled:  x scale 2 and y scale 1.5, angle 0;
//   BM_MasksOverlapRotated: scale 1.5 and angle 30 (the rotated mapping).
#include <benchmark/benchmark.h>

#include <vector>

#include "sprite/sprite.h"

#include "bench_wiring.h"

namespace {

constexpr int32_t kSize = 256;

struct EmptySprites {
    std::vector<uint8_t> packed = std::vector<uint8_t>(size_t(kSize) * (kSize + 7) / 8, 0);
    CSprite a, b;
    EmptySprites()
    {
        for (CSprite* s : {&a, &b}) {
            s->width = s->height = kSize;
            s->frameCount = 1;
            s->precise = true;
            s->storedMasks = packed.data();
            s->storedMaskCount = 1;
            s->UnpackMasks(0);
        }
    }
};

SpritePlacement Placement(float scale, float yscale, float angle)
{
    SpritePlacement p;
    p.x = 100;
    p.y = 100;
    p.box[0] = 100;
    p.box[1] = 100;
    p.box[2] = 100 + kSize - 1;
    p.box[3] = 100 + kSize - 1;
    p.xscale = scale;
    p.yscale = yscale;
    p.angle = angle;
    return p;
}

void Run(benchmark::State& state, float xscale, float yscale, float angle)
{
    EmptySprites sprites;
    const SpritePlacement p = Placement(xscale, yscale, angle);
    for (auto _ : state) benchmark::DoNotOptimize(sprites.a.MasksOverlap(p, &sprites.b, p));
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
}

void BM_MasksOverlapUnit(benchmark::State& state) { Run(state, 1, 1, 0); }
void BM_MasksOverlapScaled(benchmark::State& state) { Run(state, 2, 1.5f, 0); }
void BM_MasksOverlapRotated(benchmark::State& state) { Run(state, 1.5f, 1.5f, 30); }

BENCHMARK(BM_MasksOverlapUnit);
BENCHMARK(BM_MasksOverlapScaled);
BENCHMARK(BM_MasksOverlapRotated);

}  // namespace
