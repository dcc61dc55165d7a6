// Sprite draws on the null device: 10,000 Sprite_DrawExt calls per
// iteration (one "frame") with every sprite in view and with 90 % of them
// outside it (culled before any vertex work), and 10,000 instances drawn
// through Sprite_DrawInstance. Reports microseconds per sprite.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "game/instance.h"
#include "gfx/draw_primitives.h"
#include "gfx/gpu_device.h"
#include "gfx/gpu_state.h"
#include "gfx/texture_table.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "sprite/sprite.h"
#include "sprite/sprite_draw.h"

namespace {

// Measures two ways of drawing the same sprite, each against a fresh Scene that sets up the
// device, the texture page and the view, and takes them down again on destruction. RunDrawExt and
// BM_SpriteDrawInstance issue kSprites draws, then call EndFrame, so flushing the batch is part of
// the measured time. PerSprite divides the elapsed time by iterations times kSprites, which is why
// both loops must draw exactly that many.
constexpr int kSprites = 10000;

// A four-frame sprite over one 128 x 32 page, and a 640 x 480 view.
struct Scene {
    // The device has to be in place before the state defaults and the texture are made on it. The
    // sprite's frames point into this object's own entries array, so a Scene must stay where it
    // was built: a copy would still point at the first one's entries.
    Scene()
    {
        Graphics::SetDevice(gpu::CreateNullDevice());
        GPUState_SetDefaults();
        std::vector<uint32_t> pixels(128 * 32, 0xFFFFFFFF);
        page = Texture_CreateFromData(128, 32, pixels.data(), pixels.size() * 4);
        for (int i = 0; i < 4; ++i) {
            // The array order must follow TPageField, since the loop below turns each position
            // into a field. Frame 2, for example, starts at x = 64 on the page and is 32 by 32.
            const int16_t fields[11] = {int16_t(32 * i), 0, 32, 32, 0, 0, 32, 32, 32, 32, int16_t(page)};
            for (int k = 0; k < 11; ++k) TPageEntry_Set(&entries[i], TPageField(k), fields[k]);
            sprite.frames.push_back(&entries[i]);
        }
        sprite.frameCount = 4;
        sprite.width = sprite.height = 32;
        sprite.xOrigin = sprite.yOrigin = 16;
        // With the origin at the centre, a corner is sqrt(16 * 16 + 16 * 16), about 22.6 pixels
        // away, rounded up to 23 so the circle covers the whole sprite.
        sprite.cullRadius = 23;
        g_WorldBounds = WorldBounds{0, 0, 640, 480};
        // Marks the bounds just written by hand as current.
        g_ViewState.boundsDirty = false;
    }
    ~Scene()
    {
        // Drops the pointers to the entries before the textures are freed, and the textures go
        // while their device is still set.
        sprite.frames.clear();
        Texture_FreeAll();
        Graphics::SetDevice(nullptr);
    }
    int32_t page = -1;
    TPageEntry entries[4] = {};
    CSprite sprite;
};

void EndFrame()
{
    // Pending vertices have to be flushed before the batch is reset for the next frame.
    Graphics::Flush();
    Graphics::ResetBatchForFrame();
}

// Seconds per sprite, shown in microseconds.
void PerSprite(benchmark::State& state, double seconds)
{
    const double sprites = static_cast<double>(state.iterations()) * kSprites;
    // Two seconds over 100 iterations is 1,000,000 sprites, so 2 us each; zero iterations report 0
    // instead of dividing by zero.
    state.counters["us/sprite"] = sprites > 0 ? seconds / sprites * 1e6 : 0.0;
}

double Now()
{
    // A steady clock gives elapsed time that changes to the system clock cannot disturb.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void RunDrawExt(benchmark::State& state, int outsidePercent)
{
    Scene scene;
    const double start = Now();
    for (auto _ : state) {
        for (int i = 0; i < kSprites; ++i) {
            // With 90, sprites 0 to 89 of each hundred go to x = 2000, far beyond the 640-wide
            // view even with the radius of 23, and 90 to 99 stay inside. With 0, none go outside.
            const bool outside = (i % 100) < outsidePercent;
            const float x = outside ? 2000.0f : static_cast<float>(i % 640);
            // The frame number rises by a quarter per sprite and reaches 2499.75, well past the
            // four frames.
            Sprite_DrawExt(scene.sprite, i * 0.25, x, static_cast<float>(i % 480), 1, 1, 0, 0xFFFFFF, 1);
        }
        EndFrame();
    }
    PerSprite(state, Now() - start);
}

void BM_SpriteDrawExtAllInView(benchmark::State& state) { RunDrawExt(state, 0); }
void BM_SpriteDrawExtNinetyPercentCulled(benchmark::State& state) { RunDrawExt(state, 90); }

void BM_SpriteDrawInstance(benchmark::State& state)
{
    Scene scene;
    std::vector<std::unique_ptr<CInstance>> instances;
    for (int i = 0; i < kSprites; ++i) {
        // Instances are built before the clock starts, so their allocation is not counted; each
        // gets its own id, from 100001 up.
        instances.push_back(std::make_unique<CInstance>(static_cast<float>(i % 640), static_cast<float>(i % 480),
                                                        100001 + i, -1, false));
        instances.back()->i_imageindex = static_cast<float>(i % 4);
    }
    const double start = Now();
    for (auto _ : state) {
        for (auto& instance : instances) Sprite_DrawInstance(scene.sprite, instance.get());
        EndFrame();
    }
    PerSprite(state, Now() - start);
}

BENCHMARK(BM_SpriteDrawExtAllInView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpriteDrawExtNinetyPercentCulled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpriteDrawInstance)->Unit(benchmark::kMillisecond);

}  // namespace
