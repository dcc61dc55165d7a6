// The asset tables' lookup by name.
#pragma once

#include <cstdint>

// Asset index by name over the asset tables, -1 when none; kind receives the
// asset's table (untouched when nothing is found; may be null).
int32_t FindAssetByName(const char* name, int32_t* kind);
