#include "room/room_table.h"

// Minimal until the ROOM reader is built: the chunk is accepted and nothing is read.
bool ROOM_Load(uint8_t*, size_t, size_t, uint32_t, std::string*) { return true; }
