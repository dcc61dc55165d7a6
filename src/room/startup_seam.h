// The room table's steps in the game preparation and the shutdown.
#pragma once

// The rooms' preparation step: nothing to prepare; always succeeds.
bool Room_Prepare();
// Frees the room table at shutdown (Room_Free).
void Rooms_Shutdown();
