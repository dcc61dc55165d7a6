#include "net/frame_net_seam.h"

void Steam_Update() {}
void Platform_Update() {}
void ScriptCallbacks_Process() {}
