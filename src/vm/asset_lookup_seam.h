// Minimal stand-in for the asset tables' lookup by name, until sprites,
// sounds, objects, rooms and the other asset tables are built: there are no
// assets, so nothing is ever found.
#pragma once

#include <cstdint>

// Asset index by name over the asset tables, -1 when none; kind receives the
// asset's table (untouched when nothing is found; may be null).
int32_t FindAssetByName(const char* name, int32_t* kind);
