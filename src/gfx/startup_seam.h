// Stand-ins until surfaces and layer effects are
// built. The display itself is gfx/display.h (included for the callers).
#pragma once

#include <cstdint>

#include "gfx/display.h"
#include "gfx/draw_state.h"

// Application-surface words (surface id, size, automatic draw, resize).
struct AppSurfaceWords {
    uint32_t surfaceId = 0xFEEEDEAD;  // not made yet
    int32_t width = -1;
    int32_t height = -1;
    bool autoDraw = true;
    int32_t resizePending = 0;
    int32_t pendingWidth = -1;
    int32_t pendingHeight = -1;
};
extern AppSurfaceWords g_AppSurface;
void AppSurface_ResetWords();

void EffectsManager_Init();
void EffectsManager_Shutdown();
void VertexFormats_Shutdown();
void Textures_Shutdown();
