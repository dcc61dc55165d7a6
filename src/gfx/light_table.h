// The game's eight lights and ambient colour as the light built-ins set them.
// The back end's lit program gets every change through the Graphics light
// calls; game shaders read the table itself (LightTable_ShaderColours).
#pragma once

#include <cstdint>

constexpr int kLightTableSlots = 8;

struct LightTable {
    int32_t type[kLightTableSlots] = {};          // 0 directional, 1 point
    float enabled[kLightTableSlots] = {};         // 1.0 on, 0.0 off
    // Contiguous, in this order: the layout game shaders receive.
    float direction[kLightTableSlots * 4] = {};   // (-x, -y, -z, 1) of a directional light
    float posRange[kLightTableSlots * 4] = {};    // (x, y, z, range) of a point light
    float colour[kLightTableSlots * 4] = {};      // r, g, b / 255 and 1.0
    uint32_t ambient = 0xFFFFFFFFu;               // red in bits 0-7
    bool lighting = false;
};

extern LightTable g_LightTable;

// Back to the load-time table.
void LightTable_Reset();
// The colours as game shaders receive them: each light's colour times its
// enabled factor, so a light that is off contributes black.
void LightTable_ShaderColours(float out[kLightTableSlots * 4]);
