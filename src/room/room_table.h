// The room table, its parallel name table and the room order; the ROOM chunk.
//
// The table owns one CRoom definition per entry of the ROOM chunk (a slot is
// empty for a zero record offset) and grows by room_add and room_duplicate;
// rooms are always appended, never reused. The room order is the header's
// list of room indices (GEN8_RoomOrder). The two id counters hand out the
// ids of new instances and legacy tiles. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CRoom;

// Reads the ROOM chunk (data offset and size inside the image), replacing
// the table. False with *error naming the chunk and offset when an offset or
// count does not fit the file; the table is then left empty.
[[nodiscard]] bool ROOM_Load(uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error);

// Empties the table and the names.
void Room_Init();
// The rooms' preparation step of start-up: nothing to prepare; always succeeds.
bool Room_Prepare();
// At shutdown: deletes every room, frees the names, clears the current room
// pointer and the cursor frame counter.
void Room_Free();

CRoom* Room_Data(int32_t index);
bool Room_Exists(int32_t index);
// "<undefined>" when out of range or empty.
const char* Room_GetName(int32_t index);
// The first filled slot whose name equals the text byte for byte; -1 when none.
int32_t Room_Find(const char* name);
int32_t Room_Count();
int32_t Room_CountUsed();

// First and last room of the order; -1 when the order is empty.
int32_t Room_First();
int32_t Room_Last();
// Neighbours in the order; -1 at the ends, for rooms outside the order and
// when the order has fewer than two rooms.
int32_t Room_Next(int32_t room);
int32_t Room_Previous(int32_t room);

// room_add: a new room with an empty record of its own, named "__newroom<n>";
// its index. Not added to the order.
int32_t Room_Add();
// room_assign: the slot at index gets a copy of the source room; false when
// either slot is out of range or empty.
bool Room_Assign(int32_t index, int32_t source);
// room_duplicate: a copy owning its record, appended; its index, -1 when the
// source slot is out of range or empty.
int32_t Room_Duplicate(int32_t source);

// The address lies inside the loaded data file (both ends included).
bool IsInGameFile(const void* address);

// The id counters: the last ids handed out.
void SetLastInstanceId(int32_t id);
void SetLastTileId(int32_t id);
int32_t Room_LastInstanceId();
int32_t Room_LastTileId();
// Raise the counter and answer the new id.
int32_t Room_NextInstanceId();
int32_t Room_NextTileId();
