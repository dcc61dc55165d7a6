/*
 * Defines resting values for the pacing globals and empty display hooks.
 */
#include "gfx/frame_draw_seam.h"

bool VsyncEnabled = false;
float DisplayRefreshRate = 60.0f;
int32_t WindowSizeCountdown = 0;

void Graphics_UpdateWindowSize() {}
void Graphics_ResetDisplay() {}
void EffectsManager_StepLayerEffects() {}
