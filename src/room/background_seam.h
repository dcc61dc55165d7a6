// Stand-in until backgrounds are built: the room reader finds no background.
#pragma once

#include <cstdint>

// The size of an existing background's image; false when there is none.
bool Background_ImageSize(int32_t index, int32_t* width, int32_t* height);
