// Stand-in until extensions' script callbacks are built: nothing queued to
// service each frame.
#pragma once

void Platform_Update();
void ScriptCallbacks_Process();
