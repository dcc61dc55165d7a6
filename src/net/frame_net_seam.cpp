#include "net/frame_net_seam.h"

void Platform_Update() {}
void ScriptCallbacks_Process() {}
