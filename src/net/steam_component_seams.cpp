// Stand-in until the statistics service of the store is built: its
// component has nothing to start, stop or store.
#include "net/steam.h"

void Steam_UserStats_Init() {}
void Steam_UserStats_Shutdown() {}
void Steam_UserStats_Update() {}
