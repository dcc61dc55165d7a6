#include "audio/startup_seam.h"

void Audio_Init() {}
bool Audio_Prepare() { return true; }
void Audio_PostAvailableEvent() {}
