#include "net/startup_seam.h"

bool Extension_Prepare() { return true; }
void Achievements_SavePending() {}
void Sockets_Shutdown() {}
void Steam_Shutdown() {}
