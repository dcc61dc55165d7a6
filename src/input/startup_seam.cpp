#include "input/startup_seam.h"

void IO_ClearInputBlock() {}
void IO_CopyInputBlock() {}
void HighScore_Reset() {}
void IO_Init() {}
void IO_Shutdown() {}
void Gestures_Shutdown() {}
void HighScore_SaveIfChanged() {}
bool ShowOpenGameDialog(char* path, int capacity)
{
    if (path && capacity > 0) path[0] = '\0';
    return false;
}
