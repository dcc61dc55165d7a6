/*
 * Allocates, releases and resizes a tilemap element's cells. A resize fills the new block before
 * releasing the old one, then stores pointer and size together so they keep matching.
 */
#include "room/tilemap.h"

#include <algorithm>
#include <cstring>

#include "core/memory_manager.h"
#include "room/layer_elements.h"
#include "room/room_table.h"

uint32_t* TilemapCells_Alloc(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0) return nullptr;
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    return static_cast<uint32_t*>(KV_ALLOC(n * sizeof(uint32_t), true));
}

void TilemapCells_Free(uint32_t* cells)
{
    if (cells && !IsInGameFile(cells)) KV_FREE(cells);
}

void TilemapElement_Resize(TilemapElement* element, int32_t width, int32_t height)
{
    if (!element) return;
    if (width == element->width && height == element->height) return;
    width = std::max(width, 1);
    height = std::max(height, 1);
    uint32_t* cells = TilemapCells_Alloc(width, height);
    if (element->cells) {
        const int32_t rowWords = std::min(width, element->width);
        const int32_t rows = std::min(height, element->height);
        // Rows are copied one by one because the stride changes: going from 4 x 3 to 6 x 2 copies
        // 4 words for each of 2 rows, the second from word 4 to word 6.
        for (int32_t y = 0; y < rows; ++y)
            std::memcpy(cells + size_t(y) * size_t(width), element->cells + size_t(y) * size_t(element->width),
                        size_t(rowWords) * sizeof(uint32_t));
        TilemapCells_Free(element->cells);
    }
    element->cells = cells;
    element->width = width;
    element->height = height;
}
