// Minimal: the room-layer operations the room record calls, until layers are
// built. Without layers a room's layer list and maps stay empty, so each
// does its "nothing" case; the ROOM reader still checks that a layer-list
// offset lies inside the file and keeps it in the room's record.
#pragma once

#include <cstdint>
#include <string>

class CRoom;
struct DataImage;

// Reads the layer records at `listOffset` (0: none) into a definition room.
// False with *error naming the chunk and offset when they are malformed.
bool ReadRoomLayers(CRoom* room, const DataImage& file, uint32_t listOffset, std::string* error);
// Fills a running room's layers from its definition; nothing when either is null.
void BuildRoomLayers(CRoom* room, const CRoom* definition);
// Gives every layer and element of the room back to its pool and empties
// the three maps.
void FreeRoomLayers(CRoom* room);
