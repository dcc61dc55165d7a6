// The layer records at the end of a ROOM record (layer format 2 and above).
//
// Layer list: i32 count, count u32 offsets of layer records. Every layer
// record starts with 36 common bytes:
//   +0 name  +4 id  +8 type  +12 depth  +16 x  +20 y  +24 hspeed  +28 vspeed
//   +32 visible
// and continues by type: 1 background (40 bytes from +36), 2 instances (i32
// count, ids), 3 assets (offsets of the tile, sprite and sequence lists), 4
// tilemap (tileset, width, height, then the cells), 6 effect (type name,
// parameter count, 12-byte triples {kind, name, value text}). Any other type
// makes a layer without elements. Offsets are absolute in the file, 0 none.
//
// The whole list is checked before anything is made, so a malformed list
// leaves the room without layers and the load fails with an error naming the
// chunk and the offset. Names and tilemap cells of a definition point into
// the loaded file.
#pragma once

#include <cstdint>
#include <string>

class CRoom;
struct DataImage;

// Reads the layer records at listOffset (0: none) into the definition room.
// False with *error set when an offset, count or text does not fit the file
// or an effect value cannot be read.
[[nodiscard]] bool ReadRoomLayers(CRoom* room, const DataImage& file, uint32_t listOffset, std::string* error);
