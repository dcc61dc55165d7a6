// Stand-in until extensions, sockets, Steam and achievements are built: nothing
// to prepare at start-up or to close and save at shutdown.
#pragma once

// True: there are no extension packages.
bool Extension_Prepare();
void Achievements_SavePending();
void Sockets_Shutdown();
void Steam_Shutdown();
