// The light table and the light built-ins. A slot outside 0-7 raises and
// changes nothing.
#include "gfx/light_table.h"

#include <cmath>
#include <cstring>

#include "gfx/builtin_constants.h"
#include "gfx/builtins_3d.h"
#include "gfx/gpu_state.h"
#include "vm/arg_getters.h"
#include "vm/array_values.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"

LightTable g_LightTable;

void LightTable_Reset() { g_LightTable = LightTable{}; }

// The enabled factor scales all four components, so a light switched off yields 0, 0, 0, 0 while
// its stored colour survives for when it is switched on again.
void LightTable_ShaderColours(float out[kLightTableSlots * 4])
{
    for (int slot = 0; slot < kLightTableSlots; ++slot)
        for (int c = 0; c < 4; ++c) out[slot * 4 + c] = g_LightTable.colour[slot * 4 + c] * g_LightTable.enabled[slot];
}

namespace {

// Callers must return on false, before they touch the table, since the slot is used directly as an
// array index.
bool CheckSlot(int32_t slot)
{
    if (slot >= 0 && slot < kLightTableSlots) return true;
    RaiseRuntimeError("Light index out of range - must be between 0 and 7 (inclusive)");
    return false;
}

// The lowest byte becomes component 0 and the top byte is ignored: 0xFF8000 is stored as 0, 0.502,
// 1, 1.
void StoreColour(int32_t slot, uint32_t colour)
{
    float* c = &g_LightTable.colour[slot * 4];
    c[0] = float(colour & 0xFF) / 255.0f;
    c[1] = float((colour >> 8) & 0xFF) / 255.0f;
    c[2] = float((colour >> 16) & 0xFF) / 255.0f;
    c[3] = 1.0f;
}

void F_DrawLightDefineDirection(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc < 5) return;
    const int32_t slot = GetArgInt32(args, 0);
    if (!CheckSlot(slot)) return;
    float x = GetArgFloat(args, 1), y = GetArgFloat(args, 2), z = GetArgFloat(args, 3);
    const uint32_t colour = GetArgUInt32(args, 4);
    // A zero vector has no direction; it stays zero rather than NaN.
    const float length = std::sqrt(x * x + y * y + z * z);
    // Scales to unit length: (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
    if (length > 0.0f) {
        x /= length;
        y /= length;
        z /= length;
    }
    g_LightTable.type[slot] = 0;
    float* d = &g_LightTable.direction[slot * 4];
    // The table keeps the reversed vector, (0, -0.6, -0.8) in that example, while
    // SetDirectionalLight below receives the unreversed one.
    d[0] = -x;
    d[1] = -y;
    d[2] = -z;
    d[3] = 1.0f;
    // A slot describes one kind of light at a time, so redefining a point light as directional
    // clears its position and range.
    std::memset(&g_LightTable.posRange[slot * 4], 0, 4 * sizeof(float));
    StoreColour(slot, colour);
    Graphics::SetDirectionalLight(slot, x, y, z, colour | 0xFF000000u);
}

void F_DrawLightDefinePoint(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc < 6) return;
    const int32_t slot = GetArgInt32(args, 0);
    if (!CheckSlot(slot)) return;
    const float x = GetArgFloat(args, 1), y = GetArgFloat(args, 2), z = GetArgFloat(args, 3);
    const float range = GetArgFloat(args, 4);
    const uint32_t colour = GetArgUInt32(args, 5);
    std::memset(&g_LightTable.direction[slot * 4], 0, 4 * sizeof(float));
    float* p = &g_LightTable.posRange[slot * 4];
    p[0] = x;
    p[1] = y;
    p[2] = z;
    p[3] = range;
    // The type decides which vector draw_light_get reports: 1 selects posRange, anything else
    // direction.
    g_LightTable.type[slot] = 1;
    StoreColour(slot, colour);
    Graphics::SetPointLight(slot, x, y, z, range, colour & 0xFFFFFFu);
}

void F_DrawLightEnable(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc < 2) return;
    const int32_t slot = GetArgInt32(args, 0);
    if (!CheckSlot(slot)) return;
    const bool on = GetArgBool(args, 1);
    // Stored as a float because LightTable_ShaderColours multiplies by it.
    g_LightTable.enabled[slot] = on ? 1.0f : 0.0f;
    Graphics::EnableLight(slot, on);
}

void F_DrawLightDefineAmbient(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc < 1) return;
    // The word is kept unmasked, and a double holds every 32-bit integer exactly, so
    // draw_light_get_ambient returns the same number.
    g_LightTable.ambient = GetArgUInt32(args, 0);
    Graphics::SetAmbientColour(g_LightTable.ambient);
}

void F_DrawLightGetAmbient(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, double(g_LightTable.ambient));
}

// Answers seven reals: enabled, type, the four vector components and the packed colour. For a
// directional light the vector is the stored one, normalised and reversed, with 1 as its fourth
// component.
void F_DrawLightGet(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc != 1) {
        RaiseRuntimeError("draw_light_get() - wrong number of arguments - should take light index");
        return;
    }
    const int32_t slot = GetArgInt32(args, 0);
    if (slot < 0 || slot >= kLightTableSlots) {
        RaiseRuntimeError("draw_light_get() - light index out of range");
        return;
    }
    const float* v = g_LightTable.type[slot] == 1 ? &g_LightTable.posRange[slot * 4] : &g_LightTable.direction[slot * 4];
    const float* c = &g_LightTable.colour[slot * 4];
    uint32_t word = 0;
    // Component 0 goes to the lowest byte. StoreColour sets component 3 to 1, so a light defined
    // with colour 0 reads back as 0xFF000000, not 0.
    for (int k = 0; k < 4; ++k) word |= (uint32_t(c[k] * 255.0f) & 0xFF) << (8 * k);
    const double reals[7] = {g_LightTable.enabled[slot], double(g_LightTable.type[slot]), v[0], v[1], v[2], v[3],
                             double(word)};
    NewArrayValue(&result, 7, reals);
}

void F_DrawSetLighting(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc < 1) return;
    // The table copy is what draw_get_lighting reports; the render state is written from it and
    // not read back here.
    g_LightTable.lighting = GetArgBool(args, 0);
    GPUState_SetRenderState(kRS_Lighting, g_LightTable.lighting ? 1 : 0);
}

void F_DrawGetLighting(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, g_LightTable.lighting ? 1.0 : 0.0);
}

}  // namespace

// The built-ins above are local to this file, so these registrations are the only way they are
// reached.
void RegisterLightBuiltins()
{
    RegisterBuiltinFunction("draw_light_define_direction", F_DrawLightDefineDirection, 5, 0);
    RegisterBuiltinFunction("draw_light_define_point", F_DrawLightDefinePoint, 6, 0);
    RegisterBuiltinFunction("draw_light_enable", F_DrawLightEnable, 2, 0);
    RegisterBuiltinFunction("draw_light_define_ambient", F_DrawLightDefineAmbient, 1, 0);
    RegisterBuiltinFunction("draw_light_get_ambient", F_DrawLightGetAmbient, 0, 0);
    RegisterBuiltinFunction("draw_light_get", F_DrawLightGet, 1, 0);
    RegisterBuiltinFunction("draw_set_lighting", F_DrawSetLighting, 1, 0);
    RegisterBuiltinFunction("draw_get_lighting", F_DrawGetLighting, 0, 0);
}
