// Frames: the scene bracket, the copy of the application surface to the back
// buffer, the present with its pacing, and the refresh-rate tracking.
#include <algorithm>

#include "debug/debug_overlay.h"
#include "debug/overlay_timing.h"
#include "debug/profiler.h"
#include "game/main_loop.h"
#include "gfx/display.h"
#include "gfx/draw_vertices.h"
#include "gfx/frame_pacing.h"
#include "gfx/gpu_device.h"
#include "gfx/gpu_texture.h"
#include "gfx/render_targets.h"
#include "gfx/shader_selection.h"
#include "gfx/state_manager.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "platform/gpu.h"

namespace {

constexpr int kShowPumpsOnce = 1;
constexpr int kShowPumps = 10;
constexpr int32_t kInvalidCallPauseMs = 1000;

// The monitor's mode wins when it and the pacing rate differ by over 1 %;
// a compositor's rate (when there is one) wins when it is the lower.
void TrackRefreshRate()
{
    DisplayHost& host = Graphics_Host();
    const double composition = host.CompositionRate();
    if (composition > 0.0) {
        g_Pacing.compositionRate = static_cast<float>(composition);
        DisplayRefreshRate = g_Pacing.compositionRate;
    }
    const int32_t monitor = host.Monitor();
    if (monitor != g_Pacing.monitor) {
        g_Pacing.monitor = monitor;
        VsyncTimingFailed = 0;
        Pacing_ResetStatistics();
    }
    DisplayMode mode;
    if (host.MonitorMode(&mode) && mode.refreshRate > 0) {
        const float f = static_cast<float>(mode.refreshRate);
        const float rate = DisplayRefreshRate;
        if (std::max(f / rate, rate / f) > 1.01f) DisplayRefreshRate = f;
    }
    if (composition > 0.0 && !(g_Pacing.compositionRate > DisplayRefreshRate))
        DisplayRefreshRate = g_Pacing.compositionRate;
}

void HandlePresentStatus(uint32_t status)
{
    if (status == gpu::kStatusOk) return;
    if (status == gpu::kStatusDeviceRemoved || status == gpu::kStatusDeviceReset) {
        Graphics::RecoverDevice();
    } else if (status == gpu::kStatusInvalidCall) {
        DisplayHost& host = Graphics_Host();
        if (!host.HasFocus()) return;
        Graphics::CreateSwapChain(g_Display.window, g_Display.backBufferWidth, g_Display.backBufferHeight,
                                  g_Display.flags);
        Graphics::RecreateAppSurface();
        host.SleepMilliseconds(kInvalidCallPauseMs);
    } else {
        Graphics::CheckHResult(status, "g_SwapChain->Present", __FILE__, __LINE__);
    }
}

// The whole surface over the back buffer, in clip space, with the state set
// straight in the state manager (the game's GPU state stays as it is).
void DrawToBackBuffer(GPUTexture* surface)
{
    Graphics::IdentityMatricesScope clipSpace;
    Graphics::SaveStateManager();
    StateValues& v = g_StateManager.values;
    v.blendEnable = false;
    v.colourWriteMask = 15;
    v.alphaTest = false;
    v.cullMode = 0;
    v.depthEnable = false;
    g_StateManager.dirty |= kSMDirtyBlend | kSMDirtyDepthStencil | kSMDirtyRasterizer | kSMDirtyPixelMaterial;
    const ShaderRecord* shader = Shader_GetCurrent();
    Shader_SetPending(nullptr);
    Shader_Apply();
    Graphics::SetViewport(0, 0, g_Display.backBufferWidth, g_Display.backBufferHeight);
    auto* q = static_cast<Vertex24*>(Graphics::AllocVerts(kPrimTriangleStrip, surface, kFormatTextured, 4));
    if (q) {
        constexpr uint32_t kWhite = 0xFFFFFFFFu;
        q[0] = {0.0f, 1.0f, kWhite, -1.0f, -1.0f, 0.0f};
        q[1] = {0.0f, 0.0f, kWhite, -1.0f, 1.0f, 0.0f};
        q[2] = {1.0f, 1.0f, kWhite, 1.0f, -1.0f, 0.0f};
        q[3] = {1.0f, 0.0f, kWhite, 1.0f, 1.0f, 0.0f};
    }
    Graphics::Flush();
    Graphics::RestoreStateManager();
    Shader_SetPending(shader);
    Shader_Apply();
}

// The copy of the whole surface onto a back buffer of its own size is the
// surface pixel for pixel (texel centres of its one level sampled, no
// blending, white vertex colour), unless fog tints it; then the surface is
// shown as it is, without the copy, which spares a full-surface pass each
// frame (the back buffer is only ever shown, and is drawn whole again
// whenever a frame draws it).
bool PresentsAsItIs(GPUTexture* surface)
{
    GPUTexture* back = Graphics::BackBufferTexture();
    const GPUTextureDevice* from = surface->device;
    const GPUTextureDevice* to = back ? back->device : nullptr;
    return Graphics::Device() != nullptr && from != nullptr && to != nullptr && !(from->flags & kDevMultisampled) &&
           from->mipLevels <= 1 && from->width == to->width && from->height == to->height &&
           to->width == g_Display.backBufferWidth && to->height == g_Display.backBufferHeight &&
           !g_StateManager.values.fogEnable;
}

}  // namespace

bool Graphics_StartFrame()
{
    if (Graphics::Device() == nullptr) return false;
    ProfileMarkerScope marker(kProfileMarkerStartFrame);
    Graphics::BeginScene();
    return true;
}

bool Graphics_EndFrame(bool present)
{
    if (Graphics::Device() == nullptr) return false;
    ProfileMarkerScope marker(kProfileMarkerEndFrame);
    Graphics::EndScene();
    const FrameClock& clock = MainLoop_Clock();
    if (present) {
        g_Pacing.lastWaitMicros = 0;
        const int64_t start = clock.now();
        Graphics::Present();
        g_Display.presentMicros = clock.now() - start - g_Pacing.lastWaitMicros;
    } else {
        Graphics::WaitForVBlank();
        g_Display.presentMicros = 0;
    }
    return true;
}

namespace Graphics {

void BeginScene()
{
    if (g_Display.inScene > 0 || Device() == nullptr) return;
    UnbindTextures();
    SetRenderTarget(0, g_ApplicationSurface);
    ++g_Display.inScene;
    TimingBar_StartFrame();
}

void EndScene()
{
    if (g_Display.inScene == 0) return;
    Overlay_Draw();
    Flush();
    ResetBatchForFrame();
    g_Display.inScene = 0;
}

void Present()
{
    DisplayHost& host = Graphics_Host();
    if (!g_Display.windowShown) {
        const int pumps = (g_Display.flags & kDisplayFlagShowOnce) ? kShowPumpsOnce : kShowPumps;
        for (int i = 0; i < pumps; ++i) {
            host.ShowWindow();
            host.PumpMessages();
        }
        g_Display.windowShown = true;
    }
    GPUTexture* shown = BlitApplicationSurface();
    gpu::Device* device = Device();
    if (WindowSizeCountdown != 1 && device) {
        int interval;
        if (SleepTimingFlag || VsyncTimingFailed) {
            interval = VsyncEnabled ? 1 : 0;
        } else {
            const FrameClock& clock = MainLoop_Clock();
            const int64_t start = clock.now();
            const bool noWait = WaitForVBlank();
            g_Pacing.lastWaitMicros = clock.now() - start;
            interval = !noWait ? 1 : (PresentInterval != 0 ? 1 : 0);
        }
        const gpu::Handle handle = shown && shown->device ? shown->device->texture : 0;
        HandlePresentStatus(device->Present(handle, interval));
    }
    TrackRefreshRate();
}

GPUTexture* BlitApplicationSurface()
{
    GPUTexture* surface = g_ApplicationSurface;
    if (surface == nullptr || Device() == nullptr) return BackBufferTexture();
    if (PresentsAsItIs(surface)) {
        Flush();
        // The draw it replaces binds the surface at stage 0, without a game shader.
        StandInForDraw(0, surface);
        SetViewport(0, 0, g_Display.clientWidth, g_Display.clientHeight);
        return surface;
    }
    PushRenderTarget();
    for (int slot = gpu::kColourTargets - 1; slot >= 0; --slot) SetRenderTarget(slot, nullptr);
    DrawToBackBuffer(surface);
    SetViewport(0, 0, g_Display.clientWidth, g_Display.clientHeight);
    PopRenderTarget();
    return BackBufferTexture();
}

}  // namespace Graphics
