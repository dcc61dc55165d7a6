// The layer records of ROOM records (layer format 2 and above), written
// through the room writer's RoomRecordsEmitter as the runtime's layer reader
// reads them: a list {count, offsets} of layer records, each the 36-byte
// common part followed by the fields of its type.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rooms_chunk_writer.h"

namespace kvtool {

struct LayerBackgroundSpec {
    int32_t visible = 1, foreground = 0, spriteIndex = -1, tiledHorizontally = 0, tiledVertically = 0, stretch = 0;
    uint32_t colour = 0xFFFFFFFFu;
    float imageIndex = 0.0f, imageSpeed = 1.0f;
    int32_t speedType = 0;
};

struct LayerTileSpec {
    int32_t x = 0, y = 0, spriteIndex = 0, sourceLeft = 0, sourceTop = 0, width = 16, height = 16;
    int32_t unused1 = 0, unused2 = 0;
    float xScale = 1.0f, yScale = 1.0f;
    uint32_t colour = 0xFFFFFFFFu;
};

struct LayerSpriteSpec {
    std::string name;
    int32_t spriteIndex = 0, x = 0, y = 0;
    float xScale = 1.0f, yScale = 1.0f;
    uint32_t colour = 0xFFFFFFFFu;
    float imageSpeed = 1.0f;
    int32_t speedType = 0;
    float imageIndex = 0.0f, angle = 0.0f;
};

struct LayerSequenceSpec {
    std::string name;
    int32_t sequenceIndex = 0, x = 0, y = 0;
    float xScale = 1.0f, yScale = 1.0f;
    uint32_t colour = 0xFFFFFFFFu;
    float speedScale = 1.0f, recordFloat = 0.0f, headPosition = 0.0f, angle = 0.0f;
};

// kind 0 float, 1 colour, 2 text; equal names share one string offset.
struct LayerEffectTripleSpec {
    int32_t kind = 0;
    std::string name;
    std::string value;
};

struct LayerSpec {
    bool present = true;  // false: a zero offset in the layer list
    std::string name;     // empty: no name
    int32_t id = 0, type = 5, depth = 0;
    float x = 0.0f, y = 0.0f, hspeed = 0.0f, vspeed = 0.0f;
    int32_t visible = 1;
    LayerBackgroundSpec background;                 // type 1
    std::vector<int32_t> instanceIds;               // type 2
    std::vector<LayerTileSpec> tiles;               // type 3; an empty list is written as absent
    std::vector<LayerSpriteSpec> sprites;
    std::vector<LayerSequenceSpec> sequences;
    int32_t tilesetIndex = 0, width = 0, height = 0;  // type 4
    std::vector<uint32_t> cells;                    // width x height words, row by row
    std::string effectType;                         // type 6
    std::vector<LayerEffectTripleSpec> triples;
};

// Writes one layer list at the chunk's end; its position.
size_t WriteLayerRecords(ChunkBuilder& chunk, const std::vector<LayerSpec>& layers);
// An emitter writing the layer list of room i from layersOfRoom[i] (rooms
// beyond the vector, and the sequence part, get a zero offset).
RoomRecordsEmitter LayerRecordsEmitter(std::vector<std::vector<LayerSpec>> layersOfRoom);

}  // namespace kvtool
