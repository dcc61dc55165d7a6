// Stand-in until the game-shader selection is built: the current game shader
// is remembered and applying it does nothing more, so a clear that deselects
// it and selects it again after keeps the caller's choice.
#pragma once

struct ShaderRecord;

const ShaderRecord* Shader_GetCurrent();
void Shader_SetPending(const ShaderRecord* shader);
void Shader_Apply();
