/*
 * Gives callers a Steam_Shutdown that returns at once and touches nothing.
 */
#include "net/startup_seam.h"

void Steam_Shutdown() {}
