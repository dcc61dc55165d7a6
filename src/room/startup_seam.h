// Minimal: the room table's preparation and release, until rooms are built:
// no rooms, nothing to do.
#pragma once

// Always succeeds.
bool Room_Prepare();
void Rooms_Shutdown();
