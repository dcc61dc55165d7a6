/*
 * Holds the pending and the current game shader and, on apply, passes the choice to the drawing
 * code through g_CurrentGameShader and the batch's texture stage. The changed flag is true exactly
 * while the two differ, so callers can skip an apply that would do nothing. The records belong to
 * the shader table, so the selection must be forgotten before they are freed.
 */
#include "gfx/shader_selection.h"

#include "core/value.h"
#include "gfx/game_shaders.h"
#include "gfx/light_table.h"
#include "gfx/shader_table.h"
#include "gfx/shader_uniforms.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "vm/arg_getters.h"
#include "vm/runtime_error.h"

namespace {

const ShaderRecord* s_current = nullptr;
const ShaderRecord* s_pending = nullptr;
bool s_changed = false;

// Indexes ShaderRecord::uniformIndices, so the order must stay the same as the names listed there.
enum UniformSlot { kMatrices = 0, kLightsDirection, kLightsPosRange, kLightsColour, kAmbient, kLightingEnabled };

void UploadBuiltinUniforms(const ShaderRecord& r)
{
    const int32_t* u = r.uniformIndices;
    Graphics::SetShaderConstantsMatrix(u[kMatrices], kMatrixCount, g_Matrices);
    // The lowest byte is the first component: 0xFF804020 gives 32/255, 64/255, 128/255 and 1.
    const uint32_t a = g_LightTable.ambient;
    const float ambient[4] = {float(a & 0xFF) / 255.0f, float((a >> 8) & 0xFF) / 255.0f,
                              float((a >> 16) & 0xFF) / 255.0f, float(a >> 24) / 255.0f};
    Graphics::SetShaderConstantsF(u[kAmbient], 4, ambient);
    Graphics::SetShaderConstantsF(u[kLightsDirection], kLightTableSlots * 4, g_LightTable.direction);
    float colours[kLightTableSlots * 4];
    LightTable_ShaderColours(colours);
    Graphics::SetShaderConstantsF(u[kLightsColour], kLightTableSlots * 4, colours);
    Graphics::SetShaderConstantsF(u[kLightsPosRange], kLightTableSlots * 4, g_LightTable.posRange);
    const double enabled[4] = {g_LightTable.lighting ? 1.0 : 0.0, 0, 0, 0};
    Graphics::SetEffectUniformI(u[kLightingEnabled], 1, enabled);
}

}  // namespace

const ShaderRecord* Shader_GetCurrent() { return s_current; }
const ShaderRecord* Shader_GetPending() { return s_pending; }
bool Shader_Changed() { return s_changed; }

void Shader_SetPending(const ShaderRecord* shader)
{
    if (shader == s_pending) return;
    s_pending = shader;
    // Compared with the current shader, not the old pending one: with A current and B pending,
    // asking for A again clears the flag and no apply is needed.
    s_changed = shader != s_current;
}

void Shader_Apply()
{
    // Queued vertices belong to the outgoing shader and must be drawn before the switch.
    Graphics::Flush();
    s_current = s_pending;
    s_changed = false;
    g_CurrentGameShader = Graphics::ShaderOf(s_current);
    // The failed record stays current with the flag cleared, so its error is not raised again
    // until the selection changes.
    if (s_current && s_current->hasError) {
        // The built-in programs draw rather than a shader that never built.
        g_CurrentGameShader = nullptr;
        Graphics::RaiseShaderError(*s_current);
        return;
    }
    if (s_current == nullptr) {
        g_VertexBatch.textureStage = 0;
        return;
    }
    g_VertexBatch.textureStage = s_current->baseTextureSampler;
    // Comes after g_CurrentGameShader is set, so the values go to the new shader.
    UploadBuiltinUniforms(*s_current);
}

void Shader_ApplyIfChanged()
{
    if (s_changed) Shader_Apply();
}

void Shader_ForgetSelection()
{
    s_current = s_pending = nullptr;
    s_changed = false;
    g_CurrentGameShader = nullptr;
    g_VertexBatch.textureStage = 0;
}

void F_Shader_Set(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const int32_t index = GetArgInt32(args, 0);
    const ShaderRecord* record = nullptr;
    // An unknown index raises and leaves the selection untouched.
    if (index != -1) {
        record = Shader_Get(index);
        if (record == nullptr) {
            RaiseRuntimeError("Illegal shader handle");
            return;
        }
    }
    Shader_SetPending(record);
    if (s_changed) Shader_Apply();
}

void F_Shader_Reset(RValue&, CInstance*, CInstance*, int32_t, RValue*)
{
    // Flushes even when no shader was selected.
    Graphics::Flush();
    if (s_pending) {
        s_pending = nullptr;
        s_changed = s_current != nullptr;
    }
    if (s_changed) Shader_Apply();
}
