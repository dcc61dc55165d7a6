#include "gfx/shader_selection_seam.h"

namespace {
const ShaderRecord* s_pending = nullptr;
const ShaderRecord* s_current = nullptr;
}  // namespace

const ShaderRecord* Shader_GetCurrent() { return s_current; }
void Shader_SetPending(const ShaderRecord* shader) { s_pending = shader; }
void Shader_Apply() { s_current = s_pending; }
