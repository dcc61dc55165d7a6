// The back end's state block: the requested GPU states translated to device
// terms, a dirty word, and the device state objects made from them. Just
// before each draw Graphics::UpdateConstantBuffers re-creates and binds what
// is dirty, so a run of draws with unchanged state costs one word test.
#pragma once

#include <cstdint>

#include "platform/gpu.h"

// Dirty word bits.
constexpr uint32_t kSMDirtyMatrices = 0x1;
constexpr uint32_t kSMDirtyBlend = 0x2;
constexpr uint32_t kSMDirtyDepthStencil = 0x4;
constexpr uint32_t kSMDirtyRasterizer = 0x8;
constexpr uint32_t kSMDirtySampler0 = 0x10;  // << stage, stages 0-7
constexpr uint32_t kSMDirtySamplers = 0xFF0;
constexpr uint32_t kSMDirtyPixelMaterial = 0x1000;
constexpr uint32_t kSMDirtyVertexMaterial = 0x2000;
constexpr uint32_t kSMDirtyLighting = 0x4000;
constexpr uint32_t kSMDirtyAll = 0x7FFF;

// The device-side values; Save/RestoreStateManager copy this block whole.
struct StateValues {
    uint32_t srcBlend = 0, destBlend = 0, srcBlendAlpha = 0, destBlendAlpha = 0;
    uint32_t colourWriteMask = 0;
    bool blendEnable = false;
    bool depthEnable = false;
    uint32_t depthFunc = 0;
    bool depthWrite = false;
    bool lighting = false;
    uint32_t cullMode = 0;
    uint32_t fillMode = 0;
    uint32_t magFilter[gpu::kTextureStages] = {};
    uint32_t minFilter[gpu::kTextureStages] = {};
    uint32_t mipFilter[gpu::kTextureStages] = {};
    uint32_t addressU[gpu::kTextureStages] = {};
    uint32_t addressV[gpu::kTextureStages] = {};
    float minLod[gpu::kTextureStages] = {};
    float maxLod[gpu::kTextureStages] = {};
    float lodBias[gpu::kTextureStages] = {};
    uint32_t maxAnisotropy[gpu::kTextureStages] = {};
    bool alphaTest = false;
    uint32_t alphaRef = 0;
    bool fogEnable = false;
    uint32_t fogColour = 0;
    float fogStart = 0.0f, fogEnd = 0.0f;
    bool stencilEnable = false;
    uint32_t stencilRef = 0, stencilReadMask = 0, stencilWriteMask = 0;
    uint32_t stencilFunc = 0, stencilFail = 0, stencilDepthFail = 0, stencilPass = 0;
};

struct StateManager {
    StateValues values;
    uint32_t dirty = kSMDirtyAll;
    gpu::Handle blendState = 0, rasterizerState = 0, depthStencilState = 0;
    gpu::Handle samplerStates[gpu::kTextureStages] = {};
};

extern StateManager g_StateManager;

namespace Graphics {
void SetRenderState(int index, uint32_t value);
void SetSamplerState(int stage, int word, uint32_t value);
// The nine sampler words of one stage at once, as SetSamplerState with each
// word 0..8 in turn leaves them.
void SetSamplerStage(int stage, const uint32_t* words);
void ResetRenderStates();
void SaveStateManager();
void RestoreStateManager();
// Re-creates and binds the dirty state objects; `builtin` when a built-in
// program draws (then the built-in constant buffers are its to fill).
void UpdateConstantBuffers(bool builtin);
void ReleaseStateObjects();
// The descriptions sent for the current values (exposed for the tests).
gpu::BlendDesc DescribeBlend(const StateValues& v);
gpu::DepthStencilDesc DescribeDepthStencil(const StateValues& v);
gpu::RasterizerDesc DescribeRasterizer(const StateValues& v);
gpu::SamplerDesc DescribeSampler(const StateValues& v, int stage);
}  // namespace Graphics
