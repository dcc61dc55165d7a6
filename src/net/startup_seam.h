// Stand-in until Steam and achievements are built: nothing to close and
// save at shutdown.
#pragma once

void Achievements_SavePending();
void Steam_Shutdown();
