#include "room/frame_room_seam.h"

void UpdateRoomLayers(CRoom*) {}
void Room_Draw(CRoom*) {}
