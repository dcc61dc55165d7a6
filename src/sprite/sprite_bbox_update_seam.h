// Minimal until the asset built-ins are built: instances that show a sprite
// whose frames changed are not yet marked for a bounding-box update.
#pragma once

#include <cstdint>

inline void Sprite_MarkInstancesForBBoxUpdate(int32_t) {}
