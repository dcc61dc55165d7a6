// Writes the BGND chunk: background records of 24 bytes (name, transparent,
// smooth, preload, texture-page entry, record version), and, when the
// writer's header has the version-2 flag and the record version is 2 or
// more, the tileset part (tile size, borders, columns, frames per tile, tile
// count, an unread word, the 64-bit frame time low word first) followed by
// the tile-id table. The entry names one of the writer's texture-page
// entries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data_file_writer.h"

namespace kvtool {

struct BackgroundSpec {
    bool present = true;  // false leaves a zero record offset (an empty slot)
    std::string name;
    bool transparent = false, smooth = false, preload = true;
    int32_t page = -1;  // texture-page entry index of the writer; -1 writes offset 0
    uint32_t recordVersion = 2;
    int32_t tileWidth = 0, tileHeight = 0, borderX = 0, borderY = 0, columns = 0;
    int32_t framesPerTile = 0, tileCount = 0;
    uint32_t unread = 0;
    int64_t frameTime = 0;  // microseconds
    // Written as given (normally tile count x frames per tile words).
    std::vector<uint32_t> tileIds;
};

// Installs the BGND emitter; the tileset part follows the header's major
// version at Build.
void SetBackgroundsChunk(DataFileWriter& writer, std::vector<BackgroundSpec> backgrounds);

}  // namespace kvtool
