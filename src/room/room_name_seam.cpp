// Room_GetName is answered by the room table (room_table.cpp).
