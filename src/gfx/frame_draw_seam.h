// Minimal: what the frame loop asks of the display and the drawing layer
// beyond start-up, until the display, the window and layer effects are built.
// With no device there is nothing to resize, reset, flush or step. The vsync
// flag and refresh rate are the display's state the frame pacing reads; they
// keep their start values (vsync off, 60 Hz) until the display measures them.
#pragma once

#include <cstdint>

extern bool VsyncEnabled;
extern float DisplayRefreshRate;
// Frames left before the window size is applied (the main window sets 10
// after a change); 0 when nothing is pending.
extern int32_t WindowSizeCountdown;

void Graphics_UpdateWindowSize();
void Graphics_ResetDisplay();
// Sends the dirty render and sampler states.
void GPUState_Flush();
// The step callbacks of layer effects.
void EffectsManager_StepLayerEffects();
