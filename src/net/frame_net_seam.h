// Stand-in until Steam and extensions are built: no Steam client or queued
// script callbacks to service each frame.
#pragma once

void Steam_Update();
void Platform_Update();
void ScriptCallbacks_Process();
