// Stand-in until networking, Steam and extensions are built: no sockets, Steam
// client, push notifications or queued script callbacks to service each frame.
#pragma once

void Network_Update();
void Steam_Update();
void Platform_Update();
void PushNotifications_Process();
void ScriptCallbacks_Process();
