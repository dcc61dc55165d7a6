// Minimal: the per-frame platform services, until networking, Steam and the
// extension interface are built: no sockets, no Steam client, no push
// notifications and no queued script callbacks.
#pragma once

void Network_Update();
void Steam_Update();
void Platform_Update();
void PushNotifications_Process();
void ScriptCallbacks_Process();
