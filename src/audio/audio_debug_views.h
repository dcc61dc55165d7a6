// The audio panels of the debug overlay: the mixer's sources (one row per
// started source with its buffer, counts, gain, play position and a bar per
// queued buffer) and the selected sync group (its source's queue and one line
// per layer). The overlay calls them while it draws, with its render state
// set up.
#pragma once

// Draws nothing without a current mixer context; holds the context's mutex
// while it reads the sources.
void DrawAudioDebug();
// Draws nothing while no sync group is selected.
void Audio_DrawSyncGroupDebug();
