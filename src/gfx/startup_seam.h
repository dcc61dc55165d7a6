// Stand-ins until layer effects are built. The display itself is
// gfx/display.h and the application-surface words gfx/surface.h (both
// included for the callers).
#pragma once

#include <cstdint>

#include "gfx/display.h"
#include "gfx/draw_state.h"
#include "gfx/surface.h"

void EffectsManager_Init();
void EffectsManager_Shutdown();
void VertexFormats_Shutdown();
void Textures_Shutdown();
