// Reading one ROOM record of the game data file into a room definition.
//
// ROOM record (little-endian; offsets absolute in the file, 0 none):
//   +0 name  +4 caption  +8 width  +12 height  +16 speed  +20 persistent
//   +24 colour  +28 show colour  +32 creation code index (-1 none)
//   +36 u16 flags (1 views on, 2 clear with window colour, 4 keep display)
//   +38 i16 layer format  +40 backgrounds  +44 views  +48 instances
//   +52 legacy tiles  +56 physics (format 6+)  +60 16 bytes unread
//   +76 gravity x  +80 gravity y  +84 pixels to metres (float32)
//   +88 layer records (layer format 2+)  +92 sequence records (3+)
// Every list is {u32 count, count u32 record offsets}; background records
// are 40 bytes, views 56, instances and tiles 48 (room.h).
//
// The record is checked whole before anything is read from it, so a bad
// record changes neither the room nor the loaded data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CRoom;

// Fills the room from the record at recordOffset. Instance records get their
// two code indices replaced in place by code-entry positions. False with
// *error naming the chunk and offset when the record does not fit the file.
[[nodiscard]] bool Room_LoadEntry(CRoom* room, uint8_t* image, size_t imageSize, uint32_t recordOffset, std::string* error);
