/*
 * Forwards start-up's clearing of the flags to the global scope.
 */
#include "vm/startup_seam.h"

#include "vm/global_scope.h"

void Variables_ClearGlobalFlags() { GlobalVarFlags_Reset(); }
