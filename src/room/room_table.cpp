/*
 * Owns the room definitions in one table with a parallel list of names, and answers lookups by
 * index, by name and by place in the room order. ROOM_Load fills the table; Room_Add and
 * Room_Duplicate then append to it, and Room_Assign swaps the definition in an existing slot. A
 * room index is a position in the table, so it holds until the next load, Room_Init or Room_Free.
 * The two id counters are separate from the table and survive its resets.
 */
#include "room/room_table.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "game/data_file.h"
#include "game/gen8.h"
#include "game/run_state.h"
#include "gfx/camera.h"
#include "room/room.h"
#include "room/room_draw.h"
#include "room/room_reader.h"

namespace {

// Slots and names stay parallel; an empty slot has no name.
struct RoomTable {
    std::vector<std::unique_ptr<CRoom>> rooms;
    std::vector<std::optional<std::string>> names;
};
RoomTable s_rooms;
int32_t s_lastInstanceId = 0;
int32_t s_lastTileId = 0;

bool InTable(int32_t index) { return index >= 0 && static_cast<size_t>(index) < s_rooms.rooms.size(); }

std::string NewRoomName(size_t index)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "__newroom%d", static_cast<int>(index));
    return buffer;
}

// Appends a room under the next "__newroom<n>" name; its index.
int32_t Append(std::unique_ptr<CRoom> room)
{
    // Taken before either push, so the index matches the number in the generated name: with 5
    // slots the new room gets index 5 and "__newroom5". The name goes to the name table; the
    // room's own name field is left as it is.
    const size_t index = s_rooms.rooms.size();
    s_rooms.names.push_back(NewRoomName(index));
    s_rooms.rooms.push_back(std::move(room));
    return static_cast<int32_t>(index);
}

const std::vector<int32_t>& Order() { return GEN8_RoomOrder(); }

}  // namespace

bool ROOM_Load(uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error)
{
    Room_Init();
    DataImage file{image, imageSize};
    if (!file.Has(data, size) || size < 4) {
        if (error) *error = DataFile_Error("ROOM", data, "count missing");
        return false;
    }
    const uint32_t count = ReadLE32(image + data);
    // Dividing avoids the overflow that 4 * count could have in 32 bits. A chunk of 12 bytes
    // leaves (12 - 4) / 4 = 2 offsets after the count, so a count of 3 is refused.
    if (count > (size - 4) / 4) {
        if (error) *error = DataFile_Error("ROOM", data, "count exceeds the chunk");
        return false;
    }
    // Read into a table of our own: a bad entry leaves no half-read table.
    RoomTable table;
    table.rooms.resize(count);
    table.names.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t record = ReadLE32(image + data + 4 + 4 * size_t(i));
        if (record == 0) continue;
        auto room = std::make_unique<CRoom>();
        if (!Room_LoadEntry(room.get(), image, imageSize, record, error)) return false;
        table.names[i] = room->name;
        table.rooms[i] = std::move(room);
    }
    s_rooms = std::move(table);
    CameraManager_NoteLastFoundCamera();
    DefaultCamera_Fetch();
    return true;
}

void Room_Init()
{
    s_rooms = RoomTable{};
    g_RoomDraw.gui = GUISettings{};
}

bool Room_Prepare() { return true; }

void Room_Free()
{
    SetCurrentRoom(nullptr);
    s_rooms = RoomTable{};
    Room_ForgetSavedElementNames();
    g_RunState.cursorFrame = 0;
}

// The pointer stays good while rooms are appended, because the vector moves only the unique_ptrs,
// but Room_Assign on this index, a load or a reset deletes the room behind it.
CRoom* Room_Data(int32_t index) { return InTable(index) ? s_rooms.rooms[size_t(index)].get() : nullptr; }

bool Room_Exists(int32_t index) { return Room_Data(index) != nullptr; }

// The text belongs to the name table, so the pointer must not be kept across a call that adds
// rooms or replaces the table.
const char* Room_GetName(int32_t index)
{
    if (!Room_Exists(index) || !s_rooms.names[size_t(index)]) return "<undefined>";
    return s_rooms.names[size_t(index)]->c_str();
}

int32_t Room_Find(const char* name)
{
    if (!name) return -1;
    for (size_t i = 0; i < s_rooms.rooms.size(); ++i) {
        if (s_rooms.rooms[i] && s_rooms.names[i] && *s_rooms.names[i] == name) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t Room_Count() { return static_cast<int32_t>(s_rooms.rooms.size()); }

int32_t Room_CountUsed()
{
    int32_t used = 0;
    for (const auto& room : s_rooms.rooms) used += room ? 1 : 0;
    return used;
}

int32_t Room_First() { return Order().empty() ? -1 : Order().front(); }
int32_t Room_Last() { return Order().empty() ? -1 : Order().back(); }

int32_t Room_Next(int32_t room)
{
    const auto& order = Order();
    // An empty order has to leave here: size() - 1 below would wrap around to the largest size_t.
    if (order.size() < 2) return -1;
    // Downwards from the second-to-last: a room listed twice takes the room
    // after its last occurrence below the end.
    for (size_t i = order.size() - 1; i-- > 0;)
        if (order[i] == room) return order[i + 1];
    return -1;
}

int32_t Room_Previous(int32_t room)
{
    const auto& order = Order();
    if (order.size() < 2) return -1;
    // Searches upwards from the second entry, so a repeated room gets the room before its first
    // occurrence past the start. In the order 3, 5, 3, 7 the answer for 3 is 5.
    for (size_t i = 1; i < order.size(); ++i)
        if (order[i] == room) return order[i - 1];
    return -1;
}

int32_t Room_Add()
{
    auto room = std::make_unique<CRoom>();
    room->CreateEmptyRecord();
    return Append(std::move(room));
}

bool Room_Assign(int32_t index, int32_t source)
{
    if (!Room_Exists(index) || !Room_Exists(source)) return false;
    // Definitions hold no live instances: copying them in would make them
    // twice when the room is entered.
    auto room = std::make_unique<CRoom>();
    // Only the definition changes; the name table keeps its entry for index, so Room_Find still
    // finds the slot under its old name.
    room->CopyFrom(s_rooms.rooms[size_t(source)].get(), false, false);
    // The replaced room is deleted only after the copy (index may be source).
    s_rooms.rooms[size_t(index)] = std::move(room);
    return true;
}

int32_t Room_Duplicate(int32_t source)
{
    if (!Room_Exists(source)) return -1;
    auto room = std::make_unique<CRoom>();
    room->SetOwnsRecord(true);
    room->CopyFrom(s_rooms.rooms[size_t(source)].get(), false, false);
    return Append(std::move(room));
}

bool IsInGameFile(const void* address)
{
    const auto* p = static_cast<const uint8_t*>(address);
    return g_GameData.image && p >= g_GameData.image && p <= g_GameData.image + g_GameData.size;
}

void SetLastInstanceId(int32_t id) { s_lastInstanceId = id; }
void SetLastTileId(int32_t id) { s_lastTileId = id; }
int32_t Room_LastInstanceId() { return s_lastInstanceId; }
int32_t Room_LastTileId() { return s_lastTileId; }
// The counters wrap rather than overflow.
int32_t Room_NextInstanceId() { return s_lastInstanceId = static_cast<int32_t>(static_cast<uint32_t>(s_lastInstanceId) + 1); }
int32_t Room_NextTileId() { return s_lastTileId = static_cast<int32_t>(static_cast<uint32_t>(s_lastTileId) + 1); }
