/*
 * Keeps track of which textures drawing goes into and passes that to the device. Changes are made
 * to the current level of g_RenderTargets, and ApplyRenderTargets turns that level into device
 * handles, with the back buffer as the fallback. Queued vertices belong to the targets they were
 * batched for, so PopRenderTarget and SetRenderTarget call Flush before they change anything.
 * Clear uses the device's own clear when the viewport covers the whole target and draws a quad
 * otherwise.
 */
#include "gfx/render_targets.h"

#include <algorithm>

#include "gfx/display.h"
#include "gfx/gpu_device.h"
#include "gfx/shader_selection.h"
#include "gfx/state_manager.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"

RenderTargetStack g_RenderTargets;
ViewportRect g_Viewport;

namespace {
GPUTexture* s_backBuffer = nullptr;

RenderTargetLevel& CurrentLevel() { return g_RenderTargets.levels[g_RenderTargets.current]; }

// Unbinds `texture` from every stage that holds it, the white texture going
// there instead (no render-target check: it is becoming the target).
void UnbindFromStages(GPUTexture* texture)
{
    for (int stage = 0; stage < gpu::kTextureStages; ++stage)
        if (Graphics::BoundTexture(stage) == texture) Graphics::SetTextureStage(stage, nullptr, false);
}
}  // namespace

namespace Graphics {

// The new level starts as a copy, so the bound targets stay right without a device call. It fails
// on level 8, the last of nine; a caller that got false must not pop, or it drops a level pushed
// by someone else.
bool PushRenderTarget()
{
    if (g_RenderTargets.current >= kRenderTargetLevels - 1) return false;
    g_RenderTargets.levels[g_RenderTargets.current + 1] = CurrentLevel();
    ++g_RenderTargets.current;
    return true;
}

bool PopRenderTarget()
{
    Flush();
    // On level 0 nothing is dropped, but the targets are applied again and the result is still
    // true.
    if (g_RenderTargets.current > 0) --g_RenderTargets.current;
    ApplyRenderTargets();
    return true;
}

bool SetRenderTarget(int slot, GPUTexture* texture)
{
    Flush();
    if (slot < 0 || slot >= gpu::kColourTargets) return false;
    CurrentLevel().colour[slot] = texture;
    // The depth buffer follows colour slot 0, so a null there clears both.
    if (slot == 0) CurrentLevel().depth = texture;
    ApplyRenderTargets();
    return true;
}

void RemoveFromRenderTargets(GPUTexture* texture)
{
    if (texture == nullptr) return;
    // Levels above the current one may keep the pointer, since PushRenderTarget overwrites a level
    // before it is used. The device's own bindings do not change until ApplyRenderTargets runs.
    for (int l = 0; l <= g_RenderTargets.current; ++l) {
        RenderTargetLevel& level = g_RenderTargets.levels[l];
        for (GPUTexture*& c : level.colour)
            if (c == texture) c = nullptr;
        if (level.depth == texture) level.depth = nullptr;
    }
    if (texture == s_backBuffer) s_backBuffer = nullptr;
}

void ResetRenderTargets()
{
    g_RenderTargets = RenderTargetStack{};
    g_Viewport = ViewportRect{};
}

GPUTexture* BackBufferTexture()
{
    // The window's size is read only when the texture is made, so a resize takes effect after
    // ReleaseBackBuffer.
    if (s_backBuffer == nullptr) {
        int32_t w = 0, h = 0;
        Graphics_WindowSize(&w, &h);
        if (w <= 0 || h <= 0) {
            // Until the window reports its client size, the screen target's.
            w = std::max(g_Display.appSurfaceWidth, 1);
            h = std::max(g_Display.appSurfaceHeight, 1);
        }
        s_backBuffer = CreateTexture(w, h, 0, kCreateRenderTarget | kCreateKeep, 6);
    }
    EnsureTexture(s_backBuffer, false, 0);
    return s_backBuffer;
}

void ReleaseBackBuffer()
{
    // The local copy is needed because RemoveFromRenderTargets sets s_backBuffer to null. That
    // call comes before the free so that no level in use keeps a dangling pointer.
    GPUTexture* back = s_backBuffer;
    if (back == nullptr) return;
    RemoveFromRenderTargets(back);
    FreeTexture(back);
}

void ApplyRenderTargets()
{
    gpu::Device* device = Device();
    if (device == nullptr) return;
    gpu::Handle colour[gpu::kColourTargets] = {};
    bool any = false;
    RenderTargetLevel& level = CurrentLevel();
    for (int i = 0; i < gpu::kColourTargets; ++i) {
        GPUTexture* t = level.colour[i];
        if (t == nullptr) continue;
        EnsureTexture(t, false, 0);
        if (t->device == nullptr) continue;
        if (t->device->flags & kDevMultisampled) t->device->flags |= kDevDrawnSinceResolve;
        colour[i] = t->device->texture;
        any = true;
        UnbindFromStages(t);
    }
    gpu::Handle depth = 0;
    if (level.depth) {
        EnsureTexture(level.depth, false, 0);
        if (level.depth->device) depth = level.depth->device->depth;
    }
    // A depth buffer alone is accepted as a target, so the back buffer comes in only when colour
    // and depth are both missing.
    if (!any && depth == 0) {
        GPUTexture* back = BackBufferTexture();
        colour[0] = back && back->device ? back->device->texture : 0;
    }
    device->SetRenderTargets(colour, depth);
}

void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    g_Viewport = ViewportRect{x, y, width, height};
    gpu::Device* device = Device();
    if (device == nullptr) return;
    device->SetViewport({x, y, width, height, 0.0f, 1.0f});
    device->SetScissor({x, y, width, height});
}

namespace {
// Written straight into the batch as kFormatColour, so the member order and the 16-byte size must
// match that format.
struct V16 {
    float x, y, z;
    uint32_t colour;
};

// The partial-viewport clear: a quad over the viewport in clip space per
// colour target, with the state set directly and restored after.
void ClearByDrawing(uint32_t colour, float depth, uint32_t flags, int colourTargets)
{
    IdentityMatricesScope clipSpace;
    SaveStateManager();
    StateValues& v = g_StateManager.values;
    v.cullMode = 0;  // none
    v.alphaTest = false;
    v.blendEnable = false;
    v.colourWriteMask = (flags & 1) ? 15u : 0u;
    v.depthEnable = (flags & 2) != 0;
    v.depthFunc = 8;  // always
    v.depthWrite = (flags & 2) != 0;
    // The values were set directly, so the dirty bits must be raised by hand or the device would
    // keep its old state.
    g_StateManager.dirty |= kSMDirtyBlend | kSMDirtyDepthStencil | kSMDirtyRasterizer | kSMDirtyPixelMaterial;
    const ShaderRecord* shader = Shader_GetCurrent();
    Shader_SetPending(nullptr);
    Shader_Apply();
    const bool pushed = colourTargets >= 2 && PushRenderTarget();
    // A copy, not a reference: the loop empties the pushed level's slots and still needs the
    // textures they held.
    RenderTargetLevel targets = CurrentLevel();
    const int passes = std::max(colourTargets, 1);
    for (int i = 0; i < passes; ++i) {
        if (pushed) {
            RenderTargetLevel& level = CurrentLevel();
            for (GPUTexture*& c : level.colour) c = nullptr;
            level.colour[0] = targets.colour[i];
            ApplyRenderTargets();
        }
        auto* q = static_cast<V16*>(AllocVerts(kPrimTriangleStrip, nullptr, kFormatColour, 4));
        if (q) {
            q[0] = {-1.0f, -1.0f, depth, colour};
            q[1] = {-1.0f, 1.0f, depth, colour};
            q[2] = {1.0f, -1.0f, depth, colour};
            q[3] = {1.0f, 1.0f, depth, colour};
        }
        // Each pass must be flushed before the next one changes the target.
        Flush();
    }
    if (pushed) PopRenderTarget();
    RestoreStateManager();
    Shader_SetPending(shader);
    Shader_Apply();
}
}  // namespace

void Clear(uint32_t colour, float depth, uint32_t flags)
{
    gpu::Device* device = Device();
    if (device == nullptr || flags == 0) return;
    Flush();
    RenderTargetLevel& level = CurrentLevel();
    int colourTargets = 0;
    int32_t width = 0, height = 0;
    bool targetSlots[gpu::kColourTargets] = {};
    for (int i = 0; i < gpu::kColourTargets; ++i) {
        GPUTexture* t = level.colour[i];
        if (t == nullptr) continue;
        EnsureTexture(t, false, 0);
        if (t->device == nullptr) continue;
        if (colourTargets == 0) width = t->device->width, height = t->device->height;
        targetSlots[i] = true;
        ++colourTargets;
    }
    bool depthView = false;
    if (level.depth) {
        EnsureTexture(level.depth, false, 0);
        depthView = level.depth->device && level.depth->device->depth != 0;
    }
    if (colourTargets == 0) {
        GPUTexture* back = BackBufferTexture();
        if (back) width = back->width, height = back->height;
        targetSlots[0] = true;
    }
    // The device's clears cover a whole target, so they serve only when the viewport matches it
    // exactly: on a 640x480 target a 320x480 viewport goes to ClearByDrawing.
    if (g_Viewport.x == 0 && g_Viewport.y == 0 && g_Viewport.width == width && g_Viewport.height == height) {
        // For example, 0xFF0000FF unpacks to red 1, green 0, blue 0 and alpha 1.
        if (flags & 1) {
            const float rgba[4] = {static_cast<float>(colour & 0xFF) / 255.0f,
                                   static_cast<float>((colour >> 8) & 0xFF) / 255.0f,
                                   static_cast<float>((colour >> 16) & 0xFF) / 255.0f,
                                   static_cast<float>(colour >> 24) / 255.0f};
            // The device's clears ignore the write mask, as clears of a view do.
            for (int i = 0; i < gpu::kColourTargets; ++i)
                if (targetSlots[i]) device->ClearColour(i, rgba);
        }
        // Depth goes to 1.0 on this path; the depth argument reaches only the quad.
        if ((flags & 2) && depthView) device->ClearDepthStencil(true, 1.0f, true, 0);
        return;
    }
    ClearByDrawing(colour, depth, flags, colourTargets);
}

}  // namespace Graphics

// The size comes from g_ViewState, not from the bound targets or g_Viewport.
void Graphics_GetRenderSize(int32_t* width, int32_t* height)
{
    *width = g_ViewState.renderWidth;
    *height = g_ViewState.renderHeight;
}
