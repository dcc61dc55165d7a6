// The room table's name lookup (the room table lives in room_table.h).
#pragma once

#include <cstdint>

// "<undefined>" when out of range or empty.
const char* Room_GetName(int32_t index);
