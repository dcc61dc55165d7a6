/*
 * Draws nothing and reports that no GUI pass is running.
 */
#include "room/frame_room_seam.h"

void Room_Draw(CRoom*) {}

bool RoomDraw_InGUIPass() { return false; }
void RoomDraw_RestoreGUIView() {}
