// The room definition built-ins (room_exists ... room_instance_clear): they
// read and change the definitions of the room table, so a change shows when
// the room is next entered. The view and camera built-ins register only for
// games with layers.
#pragma once

void InitRoomFunctions();
