// Stand-in until Steam and extensions are built: no Steam
// client, push notifications or queued script callbacks to service each frame.
#pragma once

void Steam_Update();
void Platform_Update();
void PushNotifications_Process();
void ScriptCallbacks_Process();
