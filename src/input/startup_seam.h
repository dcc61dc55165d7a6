// Stand-in until the high-score table and the dialogs are built: no scores or
// open-file dialog at start-up and shutdown.
#pragma once

void HighScore_Reset();
void HighScore_SaveIfChanged();
// The open-file dialog for the game data file: false when cancelled or, as
// here, when there is no display to show it on.
bool ShowOpenGameDialog(char* path, int capacity);
