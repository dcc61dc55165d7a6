/*
 * Keeps the requested render and sampler states as plain values and turns them into device state
 * objects only when a draw needs them. The setters store a value and set a bit in the shared dirty
 * word; UpdateConstantBuffers reads that word, rebuilds the objects concerned through the Describe
 * functions, binds them and clears their bits. Out-of-range factors and operations are stored as
 * given and replaced only when described. Code that changes the values directly must set the
 * matching bits too, or the device keeps the old state.
 */
#include "gfx/state_manager.h"

#include <bit>

#include "core/header_flags.h"
#include "gfx/builtin_constants.h"
#include "gfx/gpu_device.h"
#include "gfx/gpu_texture.h"

StateManager g_StateManager;

namespace Graphics {

namespace {

// There is one slot, not a stack: a second save overwrites the first, so saves do not nest.
StateValues s_saved;

// Float states arrive as their bit pattern in an integer word: 0x3F800000 becomes 1.0f.
float AsFloat(uint32_t bits) { return std::bit_cast<float>(bits); }

// Accepts 2 to 11, 14 and 15; the rest, such as 0, 12 or 13, becomes 1.
uint32_t ColourFactor(uint32_t f) { return (f >= 2 && f <= 11) || f == 14 || f == 15 ? f : 1; }

// Colour factors are not allowed for alpha: each becomes its alpha form.
uint32_t AlphaFactor(uint32_t f)
{
    switch (f) {
    case 3: return 5;
    case 4: return 6;
    case 9: return 7;
    case 10: return 8;
    case 2: case 5: case 6: case 7: case 8: case 11: case 14: case 15: return f;
    default: return 1;
    }
}

uint32_t Comparison(uint32_t f) { return f >= 1 && f <= 7 ? f : 8; }
uint32_t StencilOp(uint32_t op) { return op >= 2 && op <= 8 ? op : 1; }

// Takes ownership of `made` and releases the handle it replaces. Callers create the new object in
// the argument, so it exists before the old one is released.
void Replace(gpu::Handle& slot, gpu::Handle made)
{
    if (gpu::Device* d = Device(); d && slot) d->Release(slot);
    slot = made;
}

}  // namespace

void SetRenderState(int index, uint32_t value)
{
    StateValues& v = g_StateManager.values;
    uint32_t bit = 0;
    switch (index) {
    case 1:
        v.depthEnable = value != 0;
        // Without the flag, switching the depth test also switches depth writes, so a differing
        // write state (index 4) has to be set after index 1.
        if (!GameVersion2Flag) v.depthWrite = v.depthEnable;
        bit = kSMDirtyDepthStencil;
        break;
    case 2: v.fillMode = value; bit = kSMDirtyRasterizer; break;
    case 4: v.depthWrite = value != 0; bit = kSMDirtyDepthStencil; break;
    case 5: v.alphaTest = value != 0; bit = kSMDirtyPixelMaterial; break;
    case 6: v.srcBlend = value; bit = kSMDirtyBlend; break;
    case 7: v.destBlend = value; bit = kSMDirtyBlend; break;
    case 8: v.cullMode = value; bit = kSMDirtyRasterizer; break;
    case 9: v.depthFunc = value; bit = kSMDirtyDepthStencil; break;
    case 10: v.alphaRef = value; bit = kSMDirtyPixelMaterial; break;
    case 12: v.blendEnable = value != 0; bit = kSMDirtyBlend; break;
    case 13: v.fogEnable = value != 0; bit = kSMDirtyPixelMaterial | kSMDirtyVertexMaterial; break;
    case 15: v.fogColour = value; bit = kSMDirtyPixelMaterial; break;
    case 17: v.fogStart = AsFloat(value); bit = kSMDirtyVertexMaterial; break;
    case 18: v.fogEnd = AsFloat(value); bit = kSMDirtyVertexMaterial; break;
    case 21: v.lighting = value != 0; bit = kSMDirtyVertexMaterial; break;
    case 24: v.colourWriteMask = value; bit = kSMDirtyBlend; break;
    case 25: v.stencilEnable = value != 0; bit = kSMDirtyDepthStencil; break;
    case 26: v.stencilFail = value; bit = kSMDirtyDepthStencil; break;
    case 27: v.stencilDepthFail = value; bit = kSMDirtyDepthStencil; break;
    case 28: v.stencilPass = value; bit = kSMDirtyDepthStencil; break;
    case 29: v.stencilFunc = value; bit = kSMDirtyDepthStencil; break;
    case 30: v.stencilRef = value; bit = kSMDirtyDepthStencil; break;
    case 31: v.stencilReadMask = value; bit = kSMDirtyDepthStencil; break;
    case 32: v.stencilWriteMask = value; bit = kSMDirtyDepthStencil; break;
    case 34: v.srcBlendAlpha = value; bit = kSMDirtyBlend; break;
    case 35: v.destBlendAlpha = value; bit = kSMDirtyBlend; break;
    // An unknown index leaves before the dirty word is touched.
    default: return;
    }
    g_StateManager.dirty |= bit;
}

void SetSamplerState(int stage, int word, uint32_t value)
{
    if (stage < 0 || stage >= gpu::kTextureStages) return;
    StateValues& v = g_StateManager.values;
    switch (word) {
    case 0: v.magFilter[stage] = value; break;
    case 1: v.minFilter[stage] = value; break;
    case 2: v.addressU[stage] = value; break;
    case 3: v.addressV[stage] = value; break;
    case 4: v.mipFilter[stage] = value; break;
    case 5: v.minLod[stage] = AsFloat(value); break;
    case 6: v.maxLod[stage] = AsFloat(value); break;
    case 7: v.lodBias[stage] = AsFloat(value); break;
    case 8: v.maxAnisotropy[stage] = value; break;
    default: return;
    }
    // The value is kept for an unbound stage too, but does not mark it dirty, so no sampler is
    // rebuilt for it at this point.
    if (IsTextureBound(stage)) g_StateManager.dirty |= kSMDirtySampler0 << stage;
}

// `words` must hold nine entries; entries 5 to 7 are float bit patterns.
void SetSamplerStage(int stage, const uint32_t* words)
{
    if (stage < 0 || stage >= gpu::kTextureStages) return;
    StateValues& v = g_StateManager.values;
    v.magFilter[stage] = words[0];
    v.minFilter[stage] = words[1];
    v.addressU[stage] = words[2];
    v.addressV[stage] = words[3];
    v.mipFilter[stage] = words[4];
    v.minLod[stage] = AsFloat(words[5]);
    v.maxLod[stage] = AsFloat(words[6]);
    v.lodBias[stage] = AsFloat(words[7]);
    v.maxAnisotropy[stage] = words[8];
    if (IsTextureBound(stage)) g_StateManager.dirty |= kSMDirtySampler0 << stage;
}

void ResetRenderStates()
{
    StateValues& v = g_StateManager.values;
    // 0x3FFE covers blend, depth-stencil, rasterizer, the samplers and both material bits, but not
    // matrices (0x1) or lighting (0x4000). Values not assigned below, such as stencil and fog,
    // stay as they are.
    g_StateManager.dirty |= 0x3FFE;
    v.lighting = true;
    v.blendEnable = false;
    v.depthEnable = true;
    v.fillMode = 3;
    v.srcBlend = 2;
    v.destBlend = 1;
    v.srcBlendAlpha = 2;
    v.destBlendAlpha = 1;
    v.cullMode = 0;
}

void SaveStateManager() { s_saved = g_StateManager.values; }

void RestoreStateManager()
{
    g_StateManager.values = s_saved;
    // The device objects still match the values just replaced, so their bits must be set for the
    // next draw to rebuild them.
    g_StateManager.dirty |= 0x3FFE;
}

gpu::BlendDesc DescribeBlend(const StateValues& v)
{
    gpu::BlendDesc d;
    d.enable = v.blendEnable;
    d.srcColour = ColourFactor(v.srcBlend);
    d.destColour = ColourFactor(v.destBlend);
    // A colour factor is mapped here, for example 9 to 7, since the alpha side does not accept it.
    d.srcAlpha = AlphaFactor(v.srcBlendAlpha);
    d.destAlpha = AlphaFactor(v.destBlendAlpha);
    d.writeMask = v.colourWriteMask & 15;
    return d;
}

gpu::DepthStencilDesc DescribeDepthStencil(const StateValues& v)
{
    gpu::DepthStencilDesc d;
    d.depthEnable = v.depthEnable;
    d.depthWrite = v.depthWrite;
    d.depthFunc = Comparison(v.depthFunc);
    d.stencilEnable = v.stencilEnable;
    // Only the low 8 bits of a mask are used: 0xFFFFFFFF becomes 0xFF. The reference value is not
    // part of the description; it is passed when the state is bound.
    d.readMask = static_cast<uint8_t>(v.stencilReadMask);
    d.writeMask = static_cast<uint8_t>(v.stencilWriteMask);
    d.front = {StencilOp(v.stencilFail), StencilOp(v.stencilDepthFail), StencilOp(v.stencilPass), Comparison(v.stencilFunc)};
    d.back = d.front;
    return d;
}

gpu::RasterizerDesc DescribeRasterizer(const StateValues& v)
{
    gpu::RasterizerDesc d;
    // Fill modes other than 1 and 2, including an unset 0, give solid.
    d.fill = v.fillMode == 1 || v.fillMode == 2 ? gpu::FillMode::Wireframe : gpu::FillMode::Solid;
    d.cull = v.cullMode == 1 ? gpu::CullMode::Front : v.cullMode == 2 ? gpu::CullMode::Back : gpu::CullMode::None;
    d.scissorEnable = true;
    return d;
}

gpu::SamplerDesc DescribeSampler(const StateValues& v, int stage)
{
    gpu::SamplerDesc d;
    // A mip filter of 2 selects anisotropic whatever the other two say. Otherwise each filter
    // equal to 1 adds its own bit: mag 1, min 0, mip 1 gives 0x4 | 0x1 = 0x5.
    if (v.mipFilter[stage] == 2) {
        d.filter = static_cast<uint32_t>(gpu::SamplerFilter::Anisotropic);
    } else {
        d.filter = (v.magFilter[stage] == 1 ? 0x4u : 0u) | (v.minFilter[stage] == 1 ? 0x10u : 0u) |
                   (v.mipFilter[stage] == 1 ? 0x1u : 0u);
    }
    d.addressU = v.addressU[stage] == 0 ? gpu::AddressMode::Wrap : gpu::AddressMode::Clamp;
    d.addressV = v.addressV[stage] == 0 ? gpu::AddressMode::Wrap : gpu::AddressMode::Clamp;
    d.lodBias = v.lodBias[stage];
    d.maxAnisotropy = v.maxAnisotropy[stage];
    d.minLod = v.minLod[stage];
    d.maxLod = v.maxLod[stage];
    return d;
}

void UpdateConstantBuffers(bool builtin)
{
    StateManager& sm = g_StateManager;
    if (sm.dirty == 0) return;
    gpu::Device* device = Device();
    // The dirty bits survive a missing device, so the work is done on a later call.
    if (device == nullptr) return;
    // This has to run while the dirty word is still whole, as it is told from those bits what
    // changed.
    if (builtin) UploadBuiltinConstants(sm.dirty);
    const StateValues& v = sm.values;
    if (sm.dirty & kSMDirtyBlend) {
        Replace(sm.blendState, device->CreateBlendState(DescribeBlend(v)));
        static constexpr float kZero[4] = {0, 0, 0, 0};
        device->SetBlendState(sm.blendState, kZero);
    }
    if (sm.dirty & kSMDirtyDepthStencil) {
        Replace(sm.depthStencilState, device->CreateDepthStencilState(DescribeDepthStencil(v)));
        device->SetDepthStencilState(sm.depthStencilState, v.stencilRef);
    }
    if (sm.dirty & kSMDirtyRasterizer) {
        Replace(sm.rasterizerState, device->CreateRasterizerState(DescribeRasterizer(v)));
        device->SetRasterizerState(sm.rasterizerState);
    }
    if (sm.dirty & kSMDirtySamplers) {
        int count = 0;
        for (int stage = 0; stage < gpu::kTextureStages; ++stage) {
            const uint32_t bit = kSMDirtySampler0 << stage;
            if (!(sm.dirty & bit)) continue;
            Replace(sm.samplerStates[stage], device->CreateSamplerState(DescribeSampler(v, stage)));
            sm.dirty &= ~bit;
            // Ends as the highest dirty stage plus one. With stages 2 and 5 dirty it is 6, and
            // stages 0 to 5 are bound again, the unchanged ones with their existing handles.
            count = stage + 1;
        }
        if (count > 0) device->SetSamplers(0, count, sm.samplerStates);
    }
    // When a game shader draws, the built-in constants were not uploaded, so their bits stay for
    // the next built-in draw: 0x7FFF becomes 0x7001.
    sm.dirty &= builtin ? kSMDirtySamplers : (kSMDirtyLighting | kSMDirtyVertexMaterial | kSMDirtyPixelMaterial | kSMDirtyMatrices);
}

// Call this while the device still exists: without one, Replace zeroes the handles but releases
// nothing.
void ReleaseStateObjects()
{
    StateManager& sm = g_StateManager;
    Replace(sm.blendState, 0);
    Replace(sm.rasterizerState, 0);
    Replace(sm.depthStencilState, 0);
    for (gpu::Handle& s : sm.samplerStates) Replace(s, 0);
    ReleaseBuiltinConstants();
}

}  // namespace Graphics
