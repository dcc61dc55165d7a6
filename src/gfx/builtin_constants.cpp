/*
 * Packs the transform matrices, fog, alpha test and light state into byte blocks and sends them to
 * the GPU as the constant buffers of the built-in programs. The light setters change g_Lights and
 * raise the lighting bit in g_StateManager.dirty; nothing reaches the device until
 * UploadBuiltinConstants runs with that bit in its mask. The upload makes a missing buffer, has
 * the matching Build function fill a scratch block, then updates and binds the buffer. The mask is
 * only read there, so clearing the dirty bits is left to the caller.
 */
#include "gfx/builtin_constants.h"

#include <cstring>

#include "gfx/gpu_device.h"
#include "gfx/transform.h"

Lights g_Lights;

namespace {

// Indexed like kBuffers in UploadBuiltinConstants; 0 means not created yet.
gpu::Handle s_buffers[4] = {};

void PutFloat(uint8_t* out, size_t offset, float value) { std::memcpy(out + offset, &value, 4); }
void PutInt(uint8_t* out, size_t offset, int32_t value) { std::memcpy(out + offset, &value, 4); }

// Red comes from the low byte and the top byte is ignored, so alpha is 1 whatever the word holds.
// 0x00FF8000 gives red 0, green 128 / 255 = about 0.502 and blue 1.
void ColourFloats(uint32_t colour, float out[4])
{
    out[0] = static_cast<float>(colour & 0xFF) / 255.0f;
    out[1] = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
    out[3] = 1.0f;
}

void MarkLighting() { g_StateManager.dirty |= kSMDirtyLighting; }

// A directional light keeps the range it had; a point light sets its own.
void SetLight(int slot, uint32_t type, float x, float y, float z, const float* range, uint32_t colour)
{
    if (slot < 0 || slot >= kLightSlots) return;
    LightSlot& l = g_Lights.slots[slot];
    l.type = type;
    l.posdir[0] = x;
    l.posdir[1] = y;
    l.posdir[2] = z;
    if (range) l.range = *range;
    ColourFloats(colour, l.colour);
    MarkLighting();
}

// A light entry: posdir, range, diffuse colour.
void PutLight(uint8_t* out, size_t offset, const float posdir[3], float range, const float colour[4])
{
    for (int i = 0; i < 3; ++i) PutFloat(out, offset + 4 * i, posdir[i]);
    PutFloat(out, offset + 12, range);
    for (int i = 0; i < 4; ++i) PutFloat(out, offset + 16 + 4 * i, colour[i]);
}

}  // namespace

namespace Graphics {

void SetDirectionalLight(int slot, float dx, float dy, float dz, uint32_t colour)
{
    SetLight(slot, 0, dx, dy, dz, nullptr, colour);
}

void SetPointLight(int slot, float x, float y, float z, float range, uint32_t colour)
{
    SetLight(slot, 1, x, y, z, &range, colour);
}

void EnableLight(int slot, bool on)
{
    // Returning before MarkLighting keeps a rejected slot from causing an upload.
    if (slot < 0 || slot >= kLightSlots) return;
    g_Lights.slots[slot].enabled = on;
    MarkLighting();
}

void SetAmbientColour(uint32_t colour)
{
    ColourFloats(colour, g_Lights.ambient);
    MarkLighting();
}

void ResetLights()
{
    g_Lights = Lights{};
    MarkLighting();
}

void BuildMatrixConstants(uint8_t out[kMatrixConstantsSize])
{
    // The two products are copied as stored, not computed here, so they must be up to date before
    // the call.
    std::memcpy(out, g_Matrices[kMatrixWorld].m, 64);
    std::memcpy(out + 64, g_Matrices[kMatrixWorldView].m, 64);
    std::memcpy(out + 128, g_Matrices[kMatrixWorldViewProjection].m, 64);
}

void BuildVertexMaterialConstants(const StateValues& v, uint8_t out[kVertexMaterialConstantsSize])
{
    PutInt(out, 0, v.lighting ? 1 : 0);
    PutInt(out, 4, v.fogEnable ? 1 : 0);
    PutFloat(out, 8, v.fogStart);
    // An empty or reversed fog range gives 1 instead of a division by zero. Start 100 and end 300
    // store 1 / 200 = 0.005.
    const float range = v.fogEnd - v.fogStart;
    PutFloat(out, 12, range > 0.0f ? 1.0f / range : 1.0f);
}

void BuildLightingConstants(uint8_t out[kLightingConstantsSize])
{
    for (int i = 0; i < 4; ++i) PutFloat(out, 4 * i, g_Lights.ambient[i]);
    static constexpr float kUnusedDir[3] = {0, 1, 0};
    static constexpr float kUnusedColour[4] = {0, 0, 0, 0};
    for (int s = 0; s < kLightSlots; ++s) {
        const LightSlot& l = g_Lights.slots[s];
        const size_t dir = 16 + 32 * static_cast<size_t>(s);
        const size_t point = 16 + 32 * kLightSlots + 32 * static_cast<size_t>(s);
        // A slot owns one entry in both halves of the buffer, and at most one of them is live.
        // Slot 3 has its directional entry at 16 + 96 = 112 and its point entry at 272 + 96 = 368;
        // the other one, or both for a disabled light, gets the zero-colour filler.
        const bool isDir = l.enabled && l.type == 0, isPoint = l.enabled && l.type == 1;
        if (isDir)
            PutLight(out, dir, l.posdir, l.range, l.colour);
        else
            PutLight(out, dir, kUnusedDir, 1.0f, kUnusedColour);
        if (isPoint)
            PutLight(out, point, l.posdir, l.range, l.colour);
        else
            PutLight(out, point, kUnusedDir, 1.0f, kUnusedColour);
    }
}

void BuildPixelMaterialConstants(const StateValues& v, uint8_t out[kPixelMaterialConstantsSize])
{
    PutInt(out, 0, v.fogEnable ? 1 : 0);
    for (int i = 0; i < 3; ++i) PutFloat(out, 4 + 4 * i, static_cast<float>((v.fogColour >> (8 * i)) & 0xFF) / 255.0f);
    PutInt(out, 16, v.alphaTest ? 1 : 0);
    PutFloat(out, 20, static_cast<float>(v.alphaRef) / 255.0f);
    // The padding is written too because the caller's scratch block is uninitialised and all 32
    // bytes are uploaded.
    PutFloat(out, 24, 0.0f);
    PutFloat(out, 28, 0.0f);
}

void UploadBuiltinConstants(uint32_t dirty)
{
    gpu::Device* device = Device();
    if (device == nullptr) return;
    static constexpr struct {
        uint32_t bit;
        uint32_t size;
        gpu::ShaderStage stage;
        int slot;
    } kBuffers[4] = {{kSMDirtyMatrices, kMatrixConstantsSize, gpu::ShaderStage::Vertex, 0},
                     {kSMDirtyVertexMaterial, kVertexMaterialConstantsSize, gpu::ShaderStage::Vertex, 1},
                     {kSMDirtyLighting, kLightingConstantsSize, gpu::ShaderStage::Vertex, 2},
                     {kSMDirtyPixelMaterial, kPixelMaterialConstantsSize, gpu::ShaderStage::Pixel, 0}};
    const StateValues& v = g_StateManager.values;
    // Sized for the largest of the four buffers, the lighting one; a bigger buffer would need this
    // to grow.
    uint8_t bytes[kLightingConstantsSize];
    for (int i = 0; i < 4; ++i) {
        if (!(dirty & kBuffers[i].bit)) continue;
        if (s_buffers[i] == 0) s_buffers[i] = device->CreateConstantBuffer(kBuffers[i].size);
        switch (i) {
        case 0: BuildMatrixConstants(bytes); break;
        case 1: BuildVertexMaterialConstants(v, bytes); break;
        case 2: BuildLightingConstants(bytes); break;
        default: BuildPixelMaterialConstants(v, bytes); break;
        }
        device->UpdateConstantBuffer(s_buffers[i], bytes, kBuffers[i].size);
        device->SetConstantBuffer(kBuffers[i].stage, kBuffers[i].slot, s_buffers[i]);
    }
}

void ReleaseBuiltinConstants()
{
    gpu::Device* device = Device();
    for (gpu::Handle& h : s_buffers) {
        if (device && h) device->Release(h);
        // Cleared even without a device, so a later upload makes a new buffer instead of using a
        // stale handle.
        h = 0;
    }
}

}  // namespace Graphics
