#include "room/startup_seam.h"

bool Room_Prepare() { return true; }
void Rooms_Shutdown() {}
