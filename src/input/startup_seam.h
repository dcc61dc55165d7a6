// Stand-in until input is built: no devices, recording, scores or open-file
// dialog at start-up and shutdown.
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
