// The shutdown steps of the vertex formats and textures. The display itself
// is gfx/display.h and the application-surface words gfx/surface.h (both
// included for the callers).
#pragma once

#include <cstdint>

#include "gfx/display.h"
#include "gfx/draw_state.h"
#include "gfx/surface.h"

void VertexFormats_Shutdown();
void Textures_Shutdown();
