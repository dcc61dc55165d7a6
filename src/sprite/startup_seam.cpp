/*
 * Answers start-up's skeleton error queries with constants, keeping no state.
 */
#include "sprite/startup_seam.h"

int32_t Skeleton_LoadErrorCount() { return 0; }
const char* Skeleton_LastLoadError() { return ""; }
