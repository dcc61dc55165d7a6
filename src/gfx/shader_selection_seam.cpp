/*
 * Remembers a pending shader, which Shader_Apply copies to the current one, and separately a
 * selected index, -1 meaning none; neither is derived from the other.
 */
#include "gfx/shader_selection_seam.h"

namespace {
const ShaderRecord* s_pending = nullptr;
const ShaderRecord* s_current = nullptr;
}  // namespace

const ShaderRecord* Shader_GetCurrent() { return s_current; }
void Shader_SetPending(const ShaderRecord* shader) { s_pending = shader; }
void Shader_Apply() { s_current = s_pending; }

namespace {
int32_t s_selectedIndex = -1;
}
void Shader_SelectIndex(int32_t index) { s_selectedIndex = index; }
void Shader_ResetSelection() { s_selectedIndex = -1; }
int32_t Shader_SelectedIndex() { return s_selectedIndex; }
