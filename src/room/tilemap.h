// Tilemap cell storage.
#pragma once

#include <cstdint>

struct TilemapElement;

// Resizes the cells to width x height (each at least 1), keeping the
// overlapping rectangle and zeroing the rest; nothing when the size is
// unchanged. The old cells are freed unless they lie in the data file.
void TilemapElement_Resize(TilemapElement* element, int32_t width, int32_t height);
// Owned, zeroed cells for width x height (both at least 0); null for 0 cells.
uint32_t* TilemapCells_Alloc(int32_t width, int32_t height);
// Frees owned cells; cells in the data file are left alone.
void TilemapCells_Free(uint32_t* cells);
