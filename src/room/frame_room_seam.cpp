#include "room/frame_room_seam.h"

void Room_Draw(CRoom*) {}
