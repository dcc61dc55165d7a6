/*
 * Keeps two copies of the render and sampler states, the requested values and those last sent, so
 * that state changes can be gathered and sent together. The setters only store a request and
 * update its bit in the dirty masks. GPUState_ApplyDirty then sends the marked states, while
 * GPUState_Flush sends the whole set whatever the masks say. The stack saves requested values
 * only, and a pop puts them back through the same setters, so restored states also wait for the
 * next send.
 */
#include "gfx/gpu_state.h"

#include <bit>
#include <cstring>

#include "core/console.h"
#include "gfx/gpu_device.h"
#include "gfx/gpu_texture.h"
#include "gfx/state_manager.h"
#include "gfx/vertex_batch.h"

GPUState g_GPUState;

namespace {

constexpr float kOne = 1.0f;
constexpr float kSixteen = 16.0f;

// States are all 32-bit words, so a float travels as its bits: 1.0f is stored as 0x3F800000, not
// as 1.
constexpr uint32_t FloatBits(float f) { return std::bit_cast<uint32_t>(f); }

// The render-state defaults; float states hold their bit pattern.
constexpr uint32_t kRenderDefaults[kGPURenderStates] = {
    0, 0, 3, 2, 1, 0, 5, 6, 0, 4,                       // 0-9
    0, 5, 1, 0, 0, 0, 1, 0, FloatBits(kOne), 0,         // 10-19
    0, 0, 0, 3, 15, 0, 1, 1, 1, 8,                      // 20-29
    0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 5, 6,               // 30-35
};
constexpr uint32_t kSamplerDefaults[kGPUSamplerWords] = {1, 1, 1, 1, 1, 0, FloatBits(kSixteen), 0, 16, 2};

// Must follow every change to the masks, since anyDirty is kept as a separate value and not worked
// out when read.
void RecomputeAnyDirty(GPUState& s)
{
    s.anyDirty = s.renderDirty | ((s.samplerDirty[0] | s.samplerDirty[1]) != 0 ? 1u : 0u);
}

void SetSamplerBit(GPUState& s, int bit, bool on)
{
    // The sampler bits span two 64-bit words: bit 70 is bit 6 of word 1. The constant must be 64
    // bits wide before the shift.
    const uint64_t mask = uint64_t{1} << (bit & 63);
    if (on)
        s.samplerDirty[bit >> 6] |= mask;
    else
        s.samplerDirty[bit >> 6] &= ~mask;
}

// Sends the dirty states in ascending order, visiting only the set bits:
// most calls find nothing or one state to send.
void SendDirty(GPUState& s)
{
    // Clearing the lowest set bit each time visits the states in rising order: a mask of binary
    // 1010 sends state 1, then state 3.
    for (uint64_t bits = s.renderDirty; bits != 0; bits &= bits - 1) {
        const int i = std::countr_zero(bits);
        Graphics::SetRenderState(i, s.requestedRender[i]);
        s.appliedRender[i] = s.requestedRender[i];
    }
    s.renderDirty = 0;
    for (int w = 0; w < 2; ++w) {
        for (uint64_t bits = s.samplerDirty[w]; bits != 0; bits &= bits - 1) {
            // Undoes the numbering of GPUState_SetSamplerState, stage * words + word. With ten
            // words to a stage, 23 is stage 2, word 3.
            const int j = w * 64 + std::countr_zero(bits);
            // Bits come in rising order, so once one lies past the last sampler word, the rest of
            // this mask does too.
            if (j >= kGPUSamplerStages * kGPUSamplerWords) break;
            const int stage = j / kGPUSamplerWords, word = j % kGPUSamplerWords;
            Graphics::SetSamplerState(stage, word, s.requestedSampler[stage][word]);
            s.appliedSampler[stage][word] = s.requestedSampler[stage][word];
        }
    }
    s.samplerDirty[0] = s.samplerDirty[1] = 0;
    s.anyDirty = 0;
}

}  // namespace

void GPUState_SetRenderState(int index, uint32_t value)
{
    GPUState& s = g_GPUState;
    // Asking again for the value already requested leaves the masks alone, so a state still
    // waiting to be sent stays marked.
    if (index < 0 || index >= kGPURenderStates || s.requestedRender[index] == value) return;
    const uint64_t bit = uint64_t{1} << index;
    // A request that returns to the last sent value cancels itself: with 5 applied, asking for 2
    // sets the bit and asking for 5 again clears it, so nothing is sent.
    if (s.appliedRender[index] == value)
        s.renderDirty &= ~bit;
    else
        s.renderDirty |= bit;
    s.requestedRender[index] = value;
    RecomputeAnyDirty(s);
}

void GPUState_SetSamplerState(int stage, int word, uint32_t value)
{
    GPUState& s = g_GPUState;
    if (stage < 0 || stage >= kGPUSamplerStages || word < 0 || word >= kGPUSamplerWords) return;
    if (s.requestedSampler[stage][word] == value) return;
    SetSamplerBit(s, stage * kGPUSamplerWords + word, s.appliedSampler[stage][word] != value);
    s.requestedSampler[stage][word] = value;
    RecomputeAnyDirty(s);
}

uint32_t GPUState_GetRenderState(int index)
{
    // An index out of range reads as 0, which a caller cannot tell from a state whose value is 0.
    if (index < 0 || index >= kGPURenderStates) return 0;
    return g_GPUState.requestedRender[index];
}

uint32_t GPUState_GetSamplerState(int stage, int word)
{
    if (stage < 0 || stage >= kGPUSamplerStages || word < 0 || word >= kGPUSamplerWords) return 0;
    return g_GPUState.requestedSampler[stage][word];
}

uint32_t GPUState_GetAppliedSamplerState(int stage, int word)
{
    // Gives the value last recorded as sent, which differs from GPUState_GetSamplerState while a
    // change is waiting.
    if (stage < 0 || stage >= kGPUSamplerStages || word < 0 || word >= kGPUSamplerWords) return 0;
    return g_GPUState.appliedSampler[stage][word];
}

void GPUState_Push()
{
    GPUState& s = g_GPUState;
    // One level is a flat array: the render states, then the sampler words stage after stage.
    // GPUState_Pop reads it back with the same offsets.
    uint32_t* level = s.stack[s.stackDepth];
    std::memcpy(level, s.requestedRender, sizeof s.requestedRender);
    std::memcpy(level + kGPURenderStates, s.requestedSampler, sizeof s.requestedSampler);
    // The depth stops at kGPUStackLevels - 1, which keeps the write above inside the array. A push
    // at that depth stores its values but does not go deeper, so it has no pop of its own.
    if (s.stackDepth > kGPUStackLevels - 2) {
        DebugConsole->Output("GPU state stack has run out of space\n");
        return;
    }
    ++s.stackDepth;
}

void GPUState_Pop()
{
    GPUState& s = g_GPUState;
    // A pop with nothing pushed reports it and then applies level 0 again, leaving the depth at 0.
    if (s.stackDepth < 1) {
        DebugConsole->Output("Attempting to drop below bottom of GPU state stack\n");
        s.stackDepth = 0;
    } else {
        --s.stackDepth;
    }
    const uint32_t* level = s.stack[s.stackDepth];
    // Going through the setter marks only the states that differ from what was last sent, so a
    // push and pop with no change between them adds nothing to send.
    for (int i = 0; i < kGPURenderStates; ++i) GPUState_SetRenderState(i, level[i]);
    for (int stage = 0; stage < kGPUSamplerStages; ++stage)
        for (int word = 0; word < kGPUSamplerWords; ++word)
            GPUState_SetSamplerState(stage, word, level[kGPURenderStates + stage * kGPUSamplerWords + word]);
}

void GPUState_SetDefaults()
{
    GPUState& s = g_GPUState;
    std::memcpy(s.appliedRender, kRenderDefaults, sizeof kRenderDefaults);
    std::memcpy(s.requestedRender, kRenderDefaults, sizeof kRenderDefaults);
    for (int stage = 0; stage < kGPUSamplerStages; ++stage) {
        std::memcpy(s.appliedSampler[stage], kSamplerDefaults, sizeof kSamplerDefaults);
        std::memcpy(s.requestedSampler[stage], kSamplerDefaults, sizeof kSamplerDefaults);
    }
    // Every bit is set although both copies now agree, because the device itself has not been told
    // these values. Nothing is sent here; that waits for the next apply or flush.
    s.renderDirty = (uint64_t{1} << kGPURenderStates) - 1;
    s.samplerDirty[0] = ~uint64_t{0};
    // Covers the sampler words beyond the first 64. The total must lie between 64 and 127 for the
    // shift to be valid; with 80 words this sets bits 0 to 15.
    s.samplerDirty[1] = (uint64_t{1} << (kGPUSamplerStages * kGPUSamplerWords - 64)) - 1;
    RecomputeAnyDirty(s);
}

void GPUState_ApplyDirty() { SendDirty(g_GPUState); }

void GPUState_Flush()
{
    // Every state, as SendDirty sends them with every bit set: the render
    // states in order, then each sampler stage whole.
    GPUState& s = g_GPUState;
    static_assert(kGPUSamplerWords >= 9, "a stage's sampler words are 0..8 and the unused rest");
    for (int i = 0; i < kGPURenderStates; ++i) {
        Graphics::SetRenderState(i, s.requestedRender[i]);
        s.appliedRender[i] = s.requestedRender[i];
    }
    for (int stage = 0; stage < kGPUSamplerStages; ++stage) {
        Graphics::SetSamplerStage(stage, s.requestedSampler[stage]);
        // The applied copy must follow what was sent, or later setters would compare against old
        // values and mark the wrong states.
        std::memcpy(s.appliedSampler[stage], s.requestedSampler[stage], sizeof s.appliedSampler[stage]);
    }
    s.renderDirty = 0;
    s.samplerDirty[0] = s.samplerDirty[1] = 0;
    s.anyDirty = 0;
}

void GPUState_SetBlendMode(int mode)
{
    // Mode 0 and any unknown mode keep this pair, which matches the source and destination
    // defaults. Colour and alpha get the same factors, and blending itself is neither switched on
    // nor off.
    uint32_t src = 5, dest = 6;
    switch (mode) {
    case 1: src = 5; dest = 2; break;
    case 2: src = 5; dest = 4; break;
    case 3: src = 1; dest = 4; break;
    default: break;
    }
    GPUState_SetRenderState(kRS_SrcBlend, src);
    GPUState_SetRenderState(kRS_DestBlend, dest);
    GPUState_SetRenderState(kRS_SrcBlendAlpha, src);
    GPUState_SetRenderState(kRS_DestBlendAlpha, dest);
}

void GPUState_SetTexFilter(bool on)
{
    for (int stage = 0; stage < kGPUSamplerStages; ++stage) {
        GPUState_SetSamplerState(stage, kSS_MagFilter, on ? 1 : 0);
        GPUState_SetSamplerState(stage, kSS_MinFilter, on ? 1 : 0);
    }
}

void GPUState_SetTexRepeat(bool on)
{
    for (int stage = 0; stage < kGPUSamplerStages; ++stage) {
        // The address value runs opposite to the flag: 0 repeats and 1 does not, which is why
        // GPUState_GetTexRepeat compares with 0.
        GPUState_SetSamplerState(stage, kSS_AddressU, on ? 0 : 1);
        GPUState_SetSamplerState(stage, kSS_AddressV, on ? 0 : 1);
    }
}

// Both getters look at stage 0 alone and at one of the two words, so they do not notice another
// stage set separately through GPUState_SetSamplerState.
bool GPUState_GetTexFilter() { return g_GPUState.requestedSampler[0][kSS_MagFilter] == 1; }
bool GPUState_GetTexRepeat() { return g_GPUState.requestedSampler[0][kSS_AddressU] == 0; }
void GPUState_SetLighting(bool on) { GPUState_SetRenderState(kRS_Lighting, on ? 1 : 0); }

void GPUState_ResetRenderStates()
{
    // Without a device nothing changes, not even the requested values.
    if (Graphics::Device() == nullptr) return;
    g_VertexBatch.textureStage = 0;
    Graphics::ResetRenderStates();
    GPUState_SetRenderState(kRS_BlendEnable, 1);
    Graphics::SetTexture(0, nullptr);
    const bool interpolate = (Graphics_DisplayFlags & kDisplayFlagInterpolate) != 0;
    GPUState_SetTexFilter(interpolate);
    Graphics::Flush();
    // Comes last so that the blend and filter requests made above go out with all the other
    // states, whether marked or not.
    GPUState_Flush();
}
