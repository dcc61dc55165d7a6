/*
 * Preparation succeeds at once; shutdown hands over to the room table's release.
 */
#include "room/startup_seam.h"

#include "room/room_table.h"

bool Room_Prepare() { return true; }
void Rooms_Shutdown() { Room_Free(); }
