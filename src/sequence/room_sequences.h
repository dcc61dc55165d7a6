// The sequences a room shows from its start: the room record's sequence list
// becomes sequence elements on a "Sequence" layer.
#pragma once

#include <cstdint>
#include <string>

class CRoom;
struct DataImage;

// Reads the list {s32 count, count x s32 sequence index} at `listOffset` (0:
// none) and adds the elements. False with *error naming ROOM and the offset
// when the list leaves the file.
[[nodiscard]] bool SequenceManager_LoadRoomSequences(CRoom* room, const DataImage& file, uint32_t listOffset,
                                                     std::string* error);
