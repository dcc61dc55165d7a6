// Stand-in until the high-score table is built: no scores at start-up and
// shutdown.
#pragma once

void HighScore_Reset();
void HighScore_SaveIfChanged();
