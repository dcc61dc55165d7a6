#include "net/startup_seam.h"

bool Extension_Prepare() { return true; }
void Achievements_SavePending() {}
void Steam_Shutdown() {}
