// The render-target stack: what drawing goes into (up to four colour textures
// and the depth buffer of one texture, or the back buffer when no slot holds
// a texture), kept in nine levels so drawing into a surface can come back.
// Also the viewport and scissor, clears, and pixel transfer between textures
// and the CPU.
#pragma once

#include <cstdint>

#include "gfx/gpu_texture.h"

constexpr int kRenderTargetLevels = 9;

struct RenderTargetLevel {
    GPUTexture* colour[gpu::kColourTargets] = {};
    GPUTexture* depth = nullptr;
};

struct RenderTargetStack {
    RenderTargetLevel levels[kRenderTargetLevels];
    int current = 0;
};
extern RenderTargetStack g_RenderTargets;

struct ViewportRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
};
extern ViewportRect g_Viewport;

namespace Graphics {
bool PushRenderTarget();
bool PopRenderTarget();
bool SetRenderTarget(int slot, GPUTexture* texture);
void RemoveFromRenderTargets(GPUTexture* texture);
void ApplyRenderTargets();
// Back to level 0 with empty slots (start-up, tests).
void ResetRenderTargets();
// What drawing goes into when no slot holds a texture: a render target of the
// window's size, made on first use.
GPUTexture* BackBufferTexture();
// Frees the back-buffer target; the next use makes it at the window's size.
void ReleaseBackBuffer();
void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height);
// Flags: bit 0 colour, bit 1 depth and stencil; colour 0xAABBGGRR.
void Clear(uint32_t colour, float depth, uint32_t flags);
// A new zero-filled block of width x height pixels (MemoryManager; the caller
// frees it) holding the visible part of the rectangle; null when none of it
// lies on the texture.
uint32_t* ReadSurfacePixels(GPUTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height);
uint32_t* GetTexturePixels(GPUTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height);
uint32_t* GrabScreenPixels(int32_t, int32_t, int32_t x, int32_t y, int32_t* width, int32_t* height);
void WriteTexturePixels(const uint32_t* pixels, GPUTexture* texture, int32_t x, int32_t y, int32_t width,
                        int32_t height);
void CopySurfacePart(GPUTexture* destination, int32_t x, int32_t y, GPUTexture* source, int32_t sourceX,
                     int32_t sourceY, int32_t width, int32_t height);
// A draw of a whole texture that changes no texel, done as a device copy:
// copies `texture` onto colour target 0 when drawing it with texture
// coordinates (0, 0) to (u1, v1) over the rectangle (x, y, width, height) at
// depth z, through the current matrices and viewport, in white at full alpha,
// would give exactly its pixels there, the batch flushed first; false, with
// nothing done, when that draw would give anything else or the device cannot
// copy. Such a quad lays one texel on each pixel, every sample on a texel
// centre of its one level, whatever the filter, so only what comes after the
// fetch could change a value (blending, fog, alpha test, write mask, stencil,
// depth test, culling, a game shader): with all of them off it is the copy. A
// software rasteriser pays a full-screen pass for that draw each frame.
bool CopyTextureIfDrawIsExact(GPUTexture* texture, float u1, float v1, float x, float y, float width, float height,
                              float z);
}  // namespace Graphics

uint32_t Graphics_GetScreenPixel(int32_t x, int32_t y);
void Graphics_GetRenderSize(int32_t* width, int32_t* height);
// One textured quad into the batch (a quad of the 24-byte format, see AllocQuads):
// corners top-left, top-right, bottom-right, bottom-left; (u0, v0) at the
// top-left to (u1, v1) at the bottom-right.
void Graphics_EmitQuad(GPUTexture* texture, const float corners[4][2], float u0, float v0, float u1, float v1,
                       const uint32_t colours[4]);
