// Frames on the GL back end under software GL (llvmpipe, as the peer
// benchmarks run): N rotated 32 x 32 quads a frame into a 1280 x 720 target,
// some across its edges, through the vertex batch; and the end of a frame,
// a screen clear under a copy of the whole surface. Each frame ends in a
// one-pixel read, so the rasteriser's work is in the time (wall time, in
// milliseconds per frame).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "gfx/gpu_device.h"
#include "gfx/gpu_state.h"
#include "gfx/vertex_batch.h"
#include "platform/gpu.h"

namespace {

constexpr int32_t kWidth = 1280, kHeight = 720;

struct ColourVertex {
    float x, y, z;
    uint32_t colour;
};

// The GL device on a hidden window with a colour target of the frame's size.
struct Frame {
    Frame()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("GALLIUM_DRIVER", "llvmpipe", 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        std::string error;
        std::unique_ptr<gpu::Device> made = gpu::CreateGLDevice(nullptr, &error);
        device = made.get();
        if (device == nullptr) return;
        Graphics::SetDevice(std::move(made));
        GPUState_SetDefaults();
        target = device->CreateTexture(kWidth, kHeight, gpu::TextureFormat::RGBA8, true, nullptr, 0);
        other = device->CreateTexture(kWidth, kHeight, gpu::TextureFormat::RGBA8, true, nullptr, 0);
        const gpu::Handle colour[gpu::kColourTargets] = {target, 0, 0, 0};
        device->SetRenderTargets(colour, 0);
        device->SetViewport({0, 0, kWidth, kHeight, 0.0f, 1.0f});
        device->SetScissor({0, 0, kWidth, kHeight});
    }
    ~Frame()
    {
        Graphics::ResetBatchForFrame();
        Graphics::FreeVertexBufferRing();
        Graphics::SetDevice(nullptr);
    }
    // Waits for the frame: a read needs every draw before it done.
    void Finish()
    {
        uint32_t pixel = 0;
        device->ReadPixels(0, 0, 1, 1, &pixel);
        benchmark::DoNotOptimize(pixel);
    }
    gpu::Device* device = nullptr;
    gpu::Handle target = 0, other = 0;
};

// Rotated quads spread over the target as the peer game spreads its sprites;
// the second argument 0 writes each as six vertices of a triangle list, 1 as
// the four corners of a quad (AllocQuads), as sprites are.
void Quads(benchmark::State& state)
{
    Frame frame;
    if (frame.device == nullptr) {
        state.SkipWithError("no GL device");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    const bool four = state.range(1) != 0;
    int turn = 0;
    for (auto _ : state) {
        static constexpr float kGrey[4] = {0.25f, 0.25f, 0.25f, 1.0f};
        frame.device->ClearColour(0, kGrey);
        for (int i = 0; i < count; ++i) {
            auto* v = static_cast<ColourVertex*>(four ? Graphics::AllocQuads(nullptr, kFormatColour, 1)
                                                      : Graphics::AllocVerts(kPrimTriangleList, nullptr, kFormatColour, 6));
            const float cx = static_cast<float>((i * 13) % kWidth), cy = static_cast<float>((i * 7) % kHeight);
            const float angle = static_cast<float>((i + turn) % 360) * 3.14159265f / 180.0f;
            const float c = std::cos(angle) * 16.0f, s = std::sin(angle) * 16.0f;
            // The corners in pixels, then in clip space (row 0 at the top).
            const float px[4] = {cx - c + s, cx + c + s, cx + c - s, cx - c - s};
            const float py[4] = {cy - s - c, cy + s - c, cy + s + c, cy - s + c};
            static constexpr int kOrder[6] = {0, 1, 2, 2, 3, 0};
            for (int k = 0; k < (four ? 4 : 6); ++k) {
                const int corner = four ? k : kOrder[k];
                v[k] = {px[corner] * (2.0f / kWidth) - 1.0f, 1.0f - py[corner] * (2.0f / kHeight), 0.5f, 0x80FFFFFFu};
            }
        }
        Graphics::Flush();
        frame.Finish();
        Graphics::ResetBatchForFrame();
        ++turn;
    }
}
BENCHMARK(Quads)->ArgsProduct({{5000, 20000}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

// The end of a frame: the screen cleared, then the whole surface copied over it.
void ClearUnderCopy(benchmark::State& state)
{
    Frame frame;
    if (frame.device == nullptr) {
        state.SkipWithError("no GL device");
        return;
    }
    const gpu::Handle colour[gpu::kColourTargets] = {frame.other, 0, 0, 0};
    frame.device->SetRenderTargets(colour, 0);
    for (auto _ : state) {
        static constexpr float kBlack[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        frame.device->ClearColour(0, kBlack);
        frame.device->CopyTexture(frame.target, frame.other);
        frame.Finish();
    }
}
BENCHMARK(ClearUnderCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
