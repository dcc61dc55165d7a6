// The GPU state block: the render states and sampler words the game asks for,
// each held twice (requested, and last sent to the back end) with dirty bits,
// plus the push/pop stack of the state built-ins.
//
// Invariants: a dirty bit is set exactly when requested != applied for that
// state (or after SetDefaults / Flush forced everything); `anyDirty` is the
// render mask with bit 0 also set while any sampler bit is set, so the vertex
// batch tests one word per request. Requested values reach the back end only
// through GPUState_ApplyDirty, which the batch runs after each draw.
#pragma once

#include <cstdint>

constexpr int kGPURenderStates = 36;
constexpr int kGPUSamplerStages = 8;
constexpr int kGPUSamplerWords = 10;
constexpr int kGPUStackLevels = 32;

// Render-state indices the engine itself uses.
enum GPURenderStateIndex : int {
    kRS_ZTestEnable = 1,
    kRS_FillMode = 2,
    kRS_ZWriteEnable = 4,
    kRS_AlphaTestEnable = 5,
    kRS_SrcBlend = 6,
    kRS_DestBlend = 7,
    kRS_CullMode = 8,
    kRS_ZFunc = 9,
    kRS_AlphaRef = 10,
    kRS_BlendEnable = 12,
    kRS_FogEnable = 13,
    kRS_FogColour = 15,
    kRS_FogStart = 17,
    kRS_FogEnd = 18,
    kRS_Lighting = 21,
    kRS_ColourWriteEnable = 24,
    kRS_StencilEnable = 25,
    kRS_SrcBlendAlpha = 34,
    kRS_DestBlendAlpha = 35,
};

// Sampler words of a stage.
enum GPUSamplerWord : int {
    kSS_MagFilter = 0,
    kSS_MinFilter = 1,
    kSS_AddressU = 2,
    kSS_AddressV = 3,
    kSS_MipFilter = 4,
    kSS_MinMip = 5,
    kSS_MaxMip = 6,
    kSS_MipBias = 7,
    kSS_MaxAniso = 8,
    kSS_MipEnable = 9,
};

struct GPUState {
    uint64_t renderDirty = 0;
    uint64_t samplerDirty[2] = {};
    uint32_t appliedRender[kGPURenderStates] = {};
    uint32_t appliedSampler[kGPUSamplerStages][kGPUSamplerWords] = {};
    uint32_t requestedRender[kGPURenderStates] = {};
    uint32_t requestedSampler[kGPUSamplerStages][kGPUSamplerWords] = {};
    uint64_t anyDirty = 0;
    uint32_t stack[kGPUStackLevels][kGPURenderStates + kGPUSamplerStages * kGPUSamplerWords] = {};
    int32_t stackDepth = 0;
};

extern GPUState g_GPUState;

void GPUState_SetRenderState(int index, uint32_t value);
void GPUState_SetSamplerState(int stage, int word, uint32_t value);
uint32_t GPUState_GetRenderState(int index);
uint32_t GPUState_GetSamplerState(int stage, int word);
uint32_t GPUState_GetAppliedSamplerState(int stage, int word);
void GPUState_Push();
void GPUState_Pop();
void GPUState_SetDefaults();
void GPUState_ApplyDirty();
void GPUState_Flush();

void GPUState_SetBlendMode(int mode);
void GPUState_SetTexFilter(bool on);
void GPUState_SetTexRepeat(bool on);
bool GPUState_GetTexFilter();
bool GPUState_GetTexRepeat();
void GPUState_SetLighting(bool on);
// Back to the drawing defaults on the device; nothing without a device.
void GPUState_ResetRenderStates();
