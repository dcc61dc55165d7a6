// Minimal: what start-up and shutdown ask of the input layer, until input is
// built: no devices, no recording, no scores, so each does nothing.
#pragma once

// Clears the block the window procedure fills.
void IO_ClearInputBlock();
// Copies it into the block the frame's input update reads.
void IO_CopyInputBlock();
void HighScore_Reset();
void IO_Init();
// Closes the input-record file and frees the virtual keys.
void IO_Shutdown();
void Gestures_Shutdown();
void HighScore_SaveIfChanged();
// The open-file dialog for the game data file: false when cancelled or, as
// here, when there is no display to show it on.
bool ShowOpenGameDialog(char* path, int capacity);
