// Vertex batch throughput on the null device: 100,000 six-vertex quads of the
// textured format through Graphics::AllocVerts per iteration (one "frame"),
// with one texture throughout, with two textures alternating every quad, and
// with the blend mode toggled every 16 quads. Reports quads per second and
// draw calls per frame: the cost of the merge test, the staging copy and the
// flushes that breaking a batch brings.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "gfx/gpu_device.h"
#include "gfx/gpu_state.h"
#include "gfx/gpu_texture.h"
#include "gfx/vertex_batch.h"

namespace {

constexpr int kQuads = 100000;

struct V24 {
    float u, v;
    uint32_t colour;
    float x, y, z;
};

enum class Pattern { OneTexture, AlternatingTextures, BlendToggle };

void RunQuads(benchmark::State& state, Pattern pattern)
{
    Graphics::SetDevice(gpu::CreateNullDevice());
    GPUState_SetDefaults();
    Graphics::Flush();
    const uint32_t white = 0xFFFFFFFF;
    GPUTexture* textures[2] = {Graphics::CreateTextureFromPixels(&white, 1, 1, nullptr),
                               Graphics::CreateTextureFromPixels(&white, 1, 1, nullptr)};
    for (auto _ : state) {
        Graphics::ResetFrameCounters();
        for (int q = 0; q < kQuads; ++q) {
            GPUTexture* texture = textures[pattern == Pattern::AlternatingTextures ? (q & 1) : 0];
            if (pattern == Pattern::BlendToggle && q % 16 == 0) GPUState_SetBlendMode((q / 16) & 1);
            auto* v = static_cast<V24*>(Graphics::AllocVerts(kPrimTriangleList, texture, kFormatTextured, 6));
            const float x = static_cast<float>(q & 1023);
            for (int i = 0; i < 6; ++i) v[i] = {0.0f, 1.0f, 0xFFFFFFFFu, x + static_cast<float>(i & 1), 1.0f, 0.0f};
        }
        Graphics::Flush();
        Graphics::ResetBatchForFrame();
        state.counters["draws/frame"] = Graphics::DrawCallCount;
    }
    state.counters["quads/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kQuads,
                                                   benchmark::Counter::kIsRate);
    Graphics::FreeTexture(textures[0]);
    Graphics::FreeTexture(textures[1]);
    Graphics::SetDevice(nullptr);
}

void BM_QuadsOneTexture(benchmark::State& state) { RunQuads(state, Pattern::OneTexture); }
void BM_QuadsAlternatingTextures(benchmark::State& state) { RunQuads(state, Pattern::AlternatingTextures); }
void BM_QuadsBlendToggleEvery16(benchmark::State& state) { RunQuads(state, Pattern::BlendToggle); }

BENCHMARK(BM_QuadsOneTexture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuadsAlternatingTextures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuadsBlendToggleEvery16)->Unit(benchmark::kMillisecond);

}  // namespace
