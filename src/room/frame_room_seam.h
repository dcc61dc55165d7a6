// Stand-in until room drawing is built: Room_Draw does nothing. The layer
// motion the frame step also calls is the real one (layer_motion.h).
#pragma once

#include "room/layer_motion.h"

class CRoom;

void Room_Draw(CRoom* room);
