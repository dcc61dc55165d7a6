// Stand-in until layer motion and room drawing are built: both do nothing.
#pragma once

class CRoom;

void UpdateRoomLayers(CRoom* room);
void Room_Draw(CRoom* room);
