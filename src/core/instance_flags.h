// The instance flag bit that the core's instance services read as well as
// the game layer: one definition for both.
#pragma once

#include <cstdint>

inline constexpr uint32_t kInstanceFlagDeactivated = 1u << 1;
