#include "input/startup_seam.h"

void HighScore_Reset() {}
void HighScore_SaveIfChanged() {}
bool ShowOpenGameDialog(char* path, int capacity)
{
    if (path && capacity > 0) path[0] = '\0';
    return false;
}
