// Stand-in until the statistics, cloud-file, screenshot and workshop services
// of the store are built: their components have nothing to start, stop or
// store.
#include "net/steam.h"

void Steam_RemoteStorage_Init() {}
void Steam_RemoteStorage_Shutdown() {}
void Steam_Screenshots_Init() {}
void Steam_Screenshots_Shutdown() {}
void Steam_UGC_Init() {}
void Steam_UGC_Shutdown() {}
