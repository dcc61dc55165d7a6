/*
 * Empty effects manager hooks, and shutdown steps that free the vertex formats and textures.
 */
#include <cstddef>

#include "gfx/startup_seam.h"
#include "gfx/texture_table.h"

#include "gfx/vertex_format.h"

void EffectsManager_Init() {}
void EffectsManager_Shutdown() {}
void VertexFormats_Shutdown() { VertexFormat_FreeAll(); }
void Textures_Shutdown() { Texture_FreeAll(); }
