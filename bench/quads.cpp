// Textured quads and primitives on the null device: TPageEntry_Draw of
// 100,000 quads from one page per iteration, unrotated and rotated;
// Draw_Circle at precision 24 and 64 (10,000 filled circles); and
// TPageEntry_DrawTiled of 16 x 16 tiles over a 1920 x 1080 view.
#include <benchmark/benchmark.h>

#include <vector>

#include "gfx/draw_primitives.h"
#include "gfx/draw_state.h"
#include "gfx/gpu_device.h"
#include "gfx/gpu_state.h"
#include "gfx/texture_draw.h"
#include "gfx/texture_table.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"

namespace {

// Each benchmark starts from SetUpPage, which installs a null device and one white 256 x 256 page,
// then repeats a batch of draws. Flush and ResetBatchForFrame close every iteration inside the
// timed loop, so the cost of submitting the batch is measured and the next iteration starts a new
// one. Textures, view and draw state are global, so each benchmark undoes what it changed.
constexpr int kQuads = 100000;
constexpr int kCircles = 10000;

// The white texture is forgotten after Texture_FreeAll and then made again, because the remembered
// one would name a freed texture.
int32_t SetUpPage()
{
    Graphics::SetDevice(gpu::CreateNullDevice());
    GPUState_SetDefaults();
    Graphics::Flush();
    Texture_FreeAll();
    Draw_ForgetWhiteTexture();
    Draw_EnsureWhiteTexture();
    std::vector<uint32_t> pixels(256 * 256, 0xFFFFFFFF);
    return Texture_CreateFromData(256, 256, pixels.data(), pixels.size() * 4);
}

TPageEntry PageEntry(int32_t page, int16_t size)
{
    TPageEntry e{};
    // The values are stored by position, so their order has to follow TPageField; the page index
    // comes last and must fit in 16 bits.
    const int16_t f[11] = {16, 16, size, size, 0, 0, size, size, size, size, int16_t(page)};
    for (int i = 0; i < 11; ++i) TPageEntry_Set(&e, TPageField(i), f[i]);
    return e;
}

void BM_PageQuads(benchmark::State& state)
{
    const float angle = state.range(0) ? 0.5f : 0.0f;
    TPageEntry e = PageEntry(SetUpPage(), 32);
    for (auto _ : state) {
        // Quads start one pixel apart in rows of 1,024, so they overlap heavily: quad 2,500 is at
        // (452, 2), and the last row is 97.
        for (int q = 0; q < kQuads; ++q)
            TPageEntry_Draw(&e, 16, 16, float(q & 1023), float(q >> 10), 1, 1, angle, 0xFFFFFF, 1.0f);
        Graphics::Flush();
        Graphics::ResetBatchForFrame();
    }
    state.counters["quads/s"] =
        benchmark::Counter(double(state.iterations()) * kQuads, benchmark::Counter::kIsRate);
    Texture_FreeAll();
}
BENCHMARK(BM_PageQuads)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Circles(benchmark::State& state)
{
    SetUpPage();
    Draw_SetCirclePrecision(int32_t(state.range(0)));
    for (auto _ : state) {
        // Rows of 512 centres one pixel apart; the last circle, 9,999, is at (271, 19).
        for (int c = 0; c < kCircles; ++c) Draw_Circle(float(c & 511), float(c >> 9), 8, false);
        Graphics::Flush();
        Graphics::ResetBatchForFrame();
    }
    state.counters["circles/s"] =
        benchmark::Counter(double(state.iterations()) * kCircles, benchmark::Counter::kIsRate);
    DrawState_Reset();
    Texture_FreeAll();
}
BENCHMARK(BM_Circles)->Arg(24)->Arg(64)->Unit(benchmark::kMillisecond);

void BM_TiledView(benchmark::State& state)
{
    TPageEntry e = PageEntry(SetUpPage(), 16);
    // At 16 pixels a tile this view is 120 tiles wide and 67.5 high, about 8,100 tiles a draw.
    g_ViewState.left = 0;
    g_ViewState.top = 0;
    g_ViewState.right = 1920;
    g_ViewState.bottom = 1080;
    for (auto _ : state) {
        TPageEntry_DrawTiled(&e, 0, 0, 3, 5, 1, 1, true, true, 0, 0, 0, 0, 0xFFFFFF, 1.0f);
        Graphics::Flush();
        Graphics::ResetBatchForFrame();
    }
    g_ViewState = ViewState{};
    Texture_FreeAll();
}
BENCHMARK(BM_TiledView)->Unit(benchmark::kMicrosecond);

}  // namespace
