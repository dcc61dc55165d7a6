// Stand-in until extensions, Steam and achievements are built: nothing
// to prepare at start-up or to close and save at shutdown.
#pragma once

// True: there are no extension packages.
bool Extension_Prepare();
void Achievements_SavePending();
void Steam_Shutdown();
