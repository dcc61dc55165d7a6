// Stand-in until the game-shader selection is built: the current game shader
// is remembered and applying it does nothing more, so a clear that deselects
// it and selects it again after keeps the caller's choice.
#pragma once

struct ShaderRecord;

const ShaderRecord* Shader_GetCurrent();
void Shader_SetPending(const ShaderRecord* shader);
void Shader_Apply();

#include <cstdint>
// shader_set and shader_reset by shader index (a layer's shader). Minimal:
// the index is remembered (-1 after a reset), nothing is drawn differently.
void Shader_SelectIndex(int32_t index);
void Shader_ResetSelection();
int32_t Shader_SelectedIndex();
