// Stand-in until the display, the window and layer effects are built: nothing to
// resize, reset, flush or step; vsync stays off and the refresh rate 60 Hz.
#pragma once

#include <cstdint>

extern bool VsyncEnabled;
extern float DisplayRefreshRate;
// Frames left before the window size is applied (the main window sets 10
// after a change); 0 when nothing is pending.
extern int32_t WindowSizeCountdown;

void Graphics_UpdateWindowSize();
void Graphics_ResetDisplay();
// The step callbacks of layer effects.
void EffectsManager_StepLayerEffects();
