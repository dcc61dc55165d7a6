// Minimal: the room services the frame step calls that the room code does
// not offer yet: moving the layers by their speeds and drawing the room.
// Without layer motion or a drawing device, both do nothing.
#pragma once

class CRoom;

void UpdateRoomLayers(CRoom* room);
void Room_Draw(CRoom* room);
