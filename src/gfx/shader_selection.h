// Which game shader draws: the pending selection the game last asked for,
// the current one in effect, and the changed flag between them. Applying is
// lazy: a selection takes effect at Shader_Apply, which flushes the batch and
// uploads the built-in uniforms into the new shader.
#pragma once

#include <cstdint>

#include "core/builtin_handler.h"

struct ShaderRecord;

const ShaderRecord* Shader_GetCurrent();
const ShaderRecord* Shader_GetPending();
bool Shader_Changed();
// Makes `shader` pending when it differs from the pending one; nothing else.
void Shader_SetPending(const ShaderRecord* shader);
// Flushes, makes the pending shader current and uploads its built-in
// uniforms; a shader that failed to build raises its error text here.
void Shader_Apply();
// Applies a pending change (before a uniform write, so the value lands in the
// shader that draws next).
void Shader_ApplyIfChanged();
// No selection at all, nothing flushed (the table is going away).
void Shader_ForgetSelection();

// shader_set (index; -1 none) and shader_reset; the room draw calls them
// around a layer with a shader.
void F_Shader_Set(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_Shader_Reset(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
