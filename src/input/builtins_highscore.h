// The script's high-score built-ins: highscore_add, highscore_clear,
// highscore_name, highscore_value and draw_highscore.
#pragma once

void RegisterHighScoreBuiltins();
// The "HighScore.." family: loads the table from "hiscore.dat".
void InitHighScoreFunctions();
