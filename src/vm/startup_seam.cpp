#include "vm/startup_seam.h"

void Variables_ClearGlobalFlags() {}
