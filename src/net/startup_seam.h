// Minimal: what start-up and shutdown ask of extensions, sockets, Steam and
// the achievement queue, until they are built: no packages to prepare, no
// sockets or Steam session to close, no posts to save.
#pragma once

// Minimal: true, there are no extension packages.
bool Extension_Prepare();
void Achievements_SavePending();
void Sockets_Shutdown();
void Steam_Shutdown();
