// Stand-in until networking, Steam and extensions are built: no sockets, Steam
// client or queued script callbacks to service each frame.
#pragma once

void Network_Update();
void Steam_Update();
void Platform_Update();
void ScriptCallbacks_Process();
