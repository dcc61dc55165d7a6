#include "vm/startup_seam.h"

void VM_ClearBreakpoints() {}
void Variables_ClearGlobalFlags() {}
