// Saved-game bytes shared by save_file_fuzz and its seed writer: the records
// a save is made of, little-endian as the buffer writes them, and a whole
// saved game that loads (one global member, a camera, a room table whose
// running room holds a tilemap layer and an instance with a member saved by
// id and one saved by name). No mode byte.
#pragma once

#include <cstdint>
#include <string>

namespace savefuzz {

inline void Put32(std::string& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b += char(v >> (8 * i));
}

inline std::string EmptyRoom()
{
    std::string b;
    b += "room";
    b += '\0';
    for (uint32_t v : {640u, 480u, 30u, 0u, 0xC0C0C0u, 1u}) Put32(b, v);
    b += '\0';
    for (int k = 0; k < 8 * 13; ++k) Put32(b, 0);
    Put32(b, 0);
    for (int k = 0; k < 8 * 17; ++k) Put32(b, 0);
    for (int k = 0; k < 4; ++k) Put32(b, 0);
    return b;
}

inline std::string InstanceRecord()
{
    std::string b;
    Put32(b, 100001);
    for (int k = 0; k < 42; ++k) Put32(b, 0);
    Put32(b, 1);
    for (int k = 0; k < 13; ++k) Put32(b, 0);
    Put32(b, 0xFFFFFFFFu);
    Put32(b, 2);
    Put32(b, 3);
    Put32(b, 7);  // an int32 value
    Put32(b, 5);
    Put32(b, 0xFFFFFFFFu);  // a member saved by name
    b += std::string("made_0") + '\0';
    Put32(b, 7);
    Put32(b, 9);
    return b;
}

inline std::string Camera()
{
    std::string b;
    Put32(b, 0);
    for (int k = 0; k < 96 + 9; ++k) Put32(b, 0x3F800000u);
    for (uint32_t v : {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 1u, 0u}) Put32(b, v);
    return b;
}

// A room with one tilemap layer and one instance.
inline std::string RoomWithThings()
{
    std::string b = EmptyRoom();
    b.resize(b.size() - 3 * 4);  // the layer and both instance counts follow
    Put32(b, 1);
    Put32(b, 7);
    b += std::string("Tiles") + '\0';
    for (uint32_t v : {100u, 0u, 0u, 0u, 0u, 1u, 0u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}) Put32(b, v);
    Put32(b, 0);  // backgrounds
    Put32(b, 1);  // one tilemap: tileset, name, x, y, 1 x 1 cells, frame, the cell, mask
    Put32(b, 0);
    b += std::string("Tiles") + '\0';
    for (uint32_t v : {0u, 0u, 1u, 1u, 0u, 5u, 0xFFFFFFFFu}) Put32(b, v);
    Put32(b, 0);  // sprites
    Put32(b, 0);  // tiles
    Put32(b, 1);
    b += InstanceRecord();
    Put32(b, 0);
    return b;
}

inline std::string WholeGame()
{
    std::string b;
    for (uint32_t v : {852u, 0u, 0u, 0xFFFFFFFFu, 0u, 42u, 1u, 0u}) Put32(b, v);
    b += '\0';
    for (uint32_t v : {0xFFFFFFFFu, 0u}) Put32(b, v);
    b += '\0';
    for (uint32_t v : {0u, 0x40590000u, 0u}) Put32(b, v);  // health 100.0, hidden
    b += '\0';
    for (uint32_t v : {0xFFFFFFFFu, 0u, 1u}) Put32(b, v);
    Put32(b, 0);  // globals: no slots, no flags, one member
    Put32(b, 0);
    Put32(b, 1);
    b += std::string("g_a") + '\0';
    Put32(b, 0);  // a real
    Put32(b, 0);
    Put32(b, 0x3FF80000u);
    Put32(b, 1);  // one camera
    Put32(b, 1);
    b += Camera();
    Put32(b, 2);  // two room slots, the first running
    Put32(b, 100001);
    Put32(b, 10000000);
    Put32(b, 1);
    b += RoomWithThings();
    Put32(b, 0);
    Put32(b, 852);  // no virtual keys
    Put32(b, 0);
    return b;
}

}  // namespace savefuzz
