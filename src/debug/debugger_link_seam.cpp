#include "debug/debugger_link_seam.h"

const char* DebugErrorText = nullptr;
int32_t DebugStepMode = -1;

bool Debug_IsConnected() { return false; }
void Debug_PausedLoop() {}
void Debug_Tick() {}
bool Debug_HoldsGameStart() { return false; }
