// The platform layer's per-frame step and the pause event.
//
// A deactivation of the main window (focus to another program or to none)
// requests a pause event; the next platform update turns it into one frame
// during which os_is_paused answers 1.
#pragma once

// Once per frame, right after the input update: the platform's frame hook,
// the achievement queue step, then the pause step.
void Platform_Update();
void Platform_FrameHook();

void Platform_RequestPauseEvent();
// The pause step: a request becomes the paused frame; a paused frame clears.
void Platform_PauseStep();
bool Platform_IsPaused();
// For tests: both flags cleared.
void Platform_ResetPause();
