#include "sprite/startup_seam.h"

void Fonts_Shutdown() {}
int32_t Skeleton_LoadErrorCount() { return 0; }
const char* Skeleton_LastLoadError() { return ""; }
