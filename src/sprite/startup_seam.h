// The start-up's view of the sprite area: skeleton load errors (counted by the skeleton sprites); the background
// steps of start-up and shutdown are the background table's.
#pragma once

#include <cstdint>

#include "sprite/background_table.h"

// Errors the skeletal-animation kit reported while loading, and the last text.
int32_t Skeleton_LoadErrorCount();
const char* Skeleton_LastLoadError();
