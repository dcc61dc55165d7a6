// Stand-in until room drawing is built: Room_Draw does nothing. The layer
// motion the frame step also calls is the real one (layer_motion.h).
#pragma once

#include "room/layer_motion.h"

class CRoom;

void Room_Draw(CRoom* room);

// The room draw's GUI pass: whether it is running, and the restore of its
// view when a surface reset empties the stack during it. Minimal until the
// room draw is built: the pass never runs, so nothing is restored.
bool RoomDraw_InGUIPass();
void RoomDraw_RestoreGUIView();
