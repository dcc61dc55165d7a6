// Minimal: the room table's name lookup, until rooms are built: no rooms.
#pragma once

#include <cstdint>

// "<undefined>" when out of range or empty.
const char* Room_GetName(int32_t index);
