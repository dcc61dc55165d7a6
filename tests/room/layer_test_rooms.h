// The layer built-in tests' clean-up: the running room's layers, the layers
// of every stored room the tests made or targeted, then the room table.
#pragma once

#include "room/layer_operations.h"
#include "room/room.h"
#include "room/room_table.h"

inline void FreeTestRoomsAndLayers(CRoom* running)
{
    FreeRoomLayers(running);
    for (int32_t r = 0; r < Room_Count(); ++r)
        if (CRoom* stored = Room_Data(r)) FreeRoomLayers(stored);
    Room_Free();
}
