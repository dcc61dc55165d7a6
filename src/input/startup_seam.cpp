/*
 * Both high-score hooks are empty, so calling them changes nothing.
 */
#include "input/startup_seam.h"

void HighScore_Reset() {}
void HighScore_SaveIfChanged() {}
