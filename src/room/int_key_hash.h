// The hash of the room's three id maps (layer, element, instance element).
#pragma once

#include <cstdint>

// (key x 0x1E3779B1 + 1) with the top bit cleared, in 32-bit arithmetic. The
// maps' own policy multiplies by 0x9E3779B1; the two differ only in bit 31,
// which the maps clear, so both place every key in the same slot.
uint32_t IntKeyHash(int32_t key);
