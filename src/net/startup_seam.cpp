#include "net/startup_seam.h"

void Achievements_SavePending() {}
