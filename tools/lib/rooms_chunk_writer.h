// The ROOM chunk for DataFileWriter: room records with their background,
// view, instance and legacy tile lists, laid out as the runtime's ROOM reader
// reads them. Records of layer format 2 and above end in the layer-records
// offset (and, from 3, the sequence-records offset); their bodies come from
// an emitter the layer tooling supplies, so rooms without layers need none.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data_file_writer.h"

namespace kvtool {

struct RoomBackgroundSpec {
    int32_t visible = 0, foreground = 0, index = -1, x = 0, y = 0;
    int32_t tileHorizontally = 1, tileVertically = 1, speedHorizontal = 0, speedVertical = 0, stretch = 0;
};

struct RoomViewSpec {
    int32_t visible = 0, viewX = 0, viewY = 0, viewWidth = 640, viewHeight = 480;
    int32_t portX = 0, portY = 0, portWidth = 640, portHeight = 480;
    int32_t borderHorizontal = 32, borderVertical = 32, speedHorizontal = -1, speedVertical = -1, followObject = -1;
};

struct RoomInstanceSpec {
    int32_t x = 0, y = 0, objectIndex = 0, id = 0, creationCode = -1;
    float xScale = 1.0f, yScale = 1.0f, imageSpeed = 1.0f;
    int32_t imageIndex = 0;
    uint32_t colour = 0xFFFFFFFFu;
    float angle = 0.0f;
    int32_t preCreateCode = -1;
};

struct RoomTileSpec {
    int32_t x = 0, y = 0, backgroundIndex = 0, sourceLeft = 0, sourceTop = 0, width = 16, height = 16;
    int32_t depth = 0, id = 0;
    float xScale = 1.0f, yScale = 1.0f;
    uint32_t colour = 0xFFFFFFFFu;
};

struct RoomSpec {
    bool present = true;  // false: a zero offset in the room table
    std::string name = "room";
    std::string caption;  // empty: no caption
    int32_t width = 640, height = 480, speed = 30, persistent = 0;
    int32_t colour = 0xC0C0C0, showColour = 1, creationCode = -1;
    uint16_t flags = 0;
    int16_t layerFormat = 0;
    std::vector<RoomBackgroundSpec> backgrounds;
    std::vector<RoomViewSpec> views;
    std::vector<RoomInstanceSpec> instances;  // none: the list holds a count of 0
    std::vector<RoomTileSpec> tiles;
    // Sequence indices of the room's sequence list (layer format 3 or more);
    // written when not empty and no records emitter writes part 1.
    std::vector<int32_t> sequences;
    int32_t physics = 0;
    float gravityX = 0.0f, gravityY = 10.0f, pixelsToMetres = 0.1f;
};

// Writes the layer (part 0) or sequence (part 1) records of room `index` and
// sets *position to where they start in the chunk; leaving it 0 writes a
// zero offset. False with *error set when they cannot be encoded.
using RoomRecordsEmitter =
    std::function<bool(ChunkBuilder& chunk, size_t index, int part, size_t* position, std::string* error)>;

// Starts a list {u32 count, count u32 offsets} with the offsets zeroed;
// where the offsets begin (offset i at +4*i).
inline size_t BeginOffsetTable(ChunkBuilder& chunk, size_t count)
{
    chunk.U32(static_cast<uint32_t>(count));
    const size_t table = chunk.Size();
    chunk.Zeros(4 * count);
    return table;
}

// A list {count, record offsets} followed by its records, each written by
// `write`; the slot that points at the list is patched to it (a list of no
// records still has its count).
template <class T, class WriteRecord>
void WriteRecordList(ChunkBuilder& chunk, size_t slot, const std::vector<T>& items, WriteRecord write)
{
    chunk.PatchLocalOffset(slot, chunk.Size());
    const size_t table = BeginOffsetTable(chunk, items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        chunk.PatchLocalOffset(table + 4 * i, chunk.Size());
        write(items[i]);
    }
}

// Writes the chunk body for the rooms.
bool WriteRoomsChunk(ChunkBuilder& chunk, const std::vector<RoomSpec>& rooms, const RoomRecordsEmitter& layers,
                     std::string* error);
// Registers the ROOM chunk with the writer.
void AddRoomsChunk(DataFileWriter& writer, std::vector<RoomSpec> rooms, RoomRecordsEmitter layers = nullptr);

}  // namespace kvtool
