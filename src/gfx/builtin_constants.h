// The constant buffers of the built-in programs and the lights they read.
//
//   matrices        vertex slot 0, 192 bytes: world, world x view,
//                   world x view x projection (16 floats each, row by row);
//   vertex material vertex slot 1, 16 bytes: lightingenable (int),
//                   fogenable (int), fogstart, rcpfogrange;
//   lighting        vertex slot 2, 528 bytes: ambient (4 floats), then 8
//                   directional and 8 point entries of {posdir (3 floats),
//                   range, diffuse (4 floats)};
//   pixel material  pixel slot 0, 32 bytes: fogenable (int), fog colour
//                   (3 floats), alphatestenable (int), alpharef, 2 pad floats.
#pragma once

#include <cstdint>

#include "gfx/state_manager.h"

constexpr int kLightSlots = 8;
constexpr uint32_t kMatrixConstantsSize = 192;
constexpr uint32_t kVertexMaterialConstantsSize = 16;
constexpr uint32_t kLightingConstantsSize = 528;
constexpr uint32_t kPixelMaterialConstantsSize = 32;

struct LightSlot {
    uint32_t type = 0;  // 0 directional, 1 point
    bool enabled = false;
    float posdir[3] = {0, 0, 0};
    float range = 0;
    float colour[4] = {0, 0, 0, 0};
};

struct Lights {
    LightSlot slots[kLightSlots];
    float ambient[4] = {0, 0, 0, 1};
};
extern Lights g_Lights;

namespace Graphics {
// Each marks the lighting buffer dirty; a slot outside 0-7 is ignored.
// Colours are words with red in the low byte.
void SetDirectionalLight(int slot, float dx, float dy, float dz, uint32_t colour);
void SetPointLight(int slot, float x, float y, float z, float range, uint32_t colour);
void EnableLight(int slot, bool on);
void SetAmbientColour(uint32_t colour);
void ResetLights();

// The bytes of each buffer for the current matrices, values and lights.
void BuildMatrixConstants(uint8_t out[kMatrixConstantsSize]);
void BuildVertexMaterialConstants(const StateValues& v, uint8_t out[kVertexMaterialConstantsSize]);
void BuildLightingConstants(uint8_t out[kLightingConstantsSize]);
void BuildPixelMaterialConstants(const StateValues& v, uint8_t out[kPixelMaterialConstantsSize]);

// Uploads and binds the built-in buffers whose bits are set in `dirty`,
// making each on first use.
void UploadBuiltinConstants(uint32_t dirty);
void ReleaseBuiltinConstants();
}  // namespace Graphics
