// Minimal: the background table as the room reader asks it, until
// backgrounds are built: no background exists.
#pragma once

#include <cstdint>

// The size of an existing background's image; false when there is none.
bool Background_ImageSize(int32_t index, int32_t* width, int32_t* height);
