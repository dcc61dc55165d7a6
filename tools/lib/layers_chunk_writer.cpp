/*
 * Serialises a room's layers as a list of offsets followed by records of varying length.
 * WriteLayerRecords reserves the offset table, then appends the records and patches their slots;
 * WriteLayer writes the common fields and branches on the layer's type. LayerRecordsEmitter wraps
 * this in the callback the room writer takes, picking the layers by room index. Offsets are taken
 * from the builder's current size, so the order of the writes matters.
 */
#include "layers_chunk_writer.h"

#include <utility>

namespace kvtool {

namespace {

// An asset list with no records stays absent (a 0 offset) rather than a
// list of count 0.
template <class T, class Write>
void WriteAssetList(ChunkBuilder& c, size_t slot, const std::vector<T>& items, Write write)
{
    if (!items.empty()) WriteRecordList(c, slot, items, write);
}

// The head that sprite and sequence records share: name, asset, position,
// scale and colour.
template <class Spec>
void WritePlacement(ChunkBuilder& c, const Spec& s, int32_t assetIndex)
{
    c.StringOffset(s.name, true);
    c.I32(assetIndex);
    c.I32(s.x);
    c.I32(s.y);
    c.F32(s.xScale);
    c.F32(s.yScale);
    c.U32(s.colour);
}

void WriteLayer(ChunkBuilder& c, const LayerSpec& l)
{
    // Kept for the asset slots below, which are addressed from the record's start.
    const size_t record = c.Size();
    c.StringOffset(l.name, true);
    c.I32(l.id);
    c.I32(l.type);
    c.I32(l.depth);
    c.F32(l.x);
    c.F32(l.y);
    c.F32(l.hspeed);
    c.F32(l.vspeed);
    c.I32(l.visible);
    // The nine fields above make the 36 bytes. A type without a case, such as the default 5, ends
    // here.
    switch (l.type) {
    case 1: {
        const LayerBackgroundSpec& b = l.background;
        for (int32_t v : {b.visible, b.foreground, b.spriteIndex, b.tiledHorizontally, b.tiledVertically, b.stretch})
            c.I32(v);
        c.U32(b.colour);
        c.F32(b.imageIndex);
        c.F32(b.imageSpeed);
        c.I32(b.speedType);
        break;
    }
    case 2:
        c.U32(static_cast<uint32_t>(l.instanceIds.size()));
        for (int32_t id : l.instanceIds) c.I32(id);
        break;
    case 3:
        // Reserves the three list offsets at +36, +40 and +44. They must exist before the lists
        // are appended behind them, and a slot whose list is empty keeps its 0.
        c.Zeros(12);
        WriteAssetList(c, record + 36, l.tiles, [&c](const LayerTileSpec& t) {
            for (int32_t v : {t.x, t.y, t.spriteIndex, t.sourceLeft, t.sourceTop, t.width, t.height, t.unused1,
                              t.unused2})
                c.I32(v);
            c.F32(t.xScale);
            c.F32(t.yScale);
            c.U32(t.colour);
        });
        WriteAssetList(c, record + 40, l.sprites, [&c](const LayerSpriteSpec& s) {
            WritePlacement(c, s, s.spriteIndex);
            c.F32(s.imageSpeed);
            c.I32(s.speedType);
            c.F32(s.imageIndex);
            c.F32(s.angle);
        });
        WriteAssetList(c, record + 44, l.sequences, [&c](const LayerSequenceSpec& s) {
            WritePlacement(c, s, s.sequenceIndex);
            c.F32(s.speedScale);
            c.F32(s.recordFloat);
            c.F32(s.headPosition);
            c.F32(s.angle);
        });
        break;
    case 4:
        c.I32(l.tilesetIndex);
        c.I32(l.width);
        c.I32(l.height);
        // No count is stored and none is checked: cells must hold width x height words, 6 for a 3
        // x 2 layer.
        for (uint32_t w : l.cells) c.U32(w);
        break;
    case 6:
        c.StringOffset(l.effectType, true);
        c.U32(static_cast<uint32_t>(l.triples.size()));
        for (const LayerEffectTripleSpec& t : l.triples) {
            c.I32(t.kind);
            c.StringOffset(t.name, true);
            c.StringOffset(t.value, true);
        }
        break;
    default: break;
    }
}

}  // namespace

size_t WriteLayerRecords(ChunkBuilder& c, const std::vector<LayerSpec>& layers)
{
    const size_t list = c.Size();
    const size_t table = BeginOffsetTable(c, layers.size());
    for (size_t i = 0; i < layers.size(); ++i) {
        // The slot is skipped but not removed, so later layers keep their index.
        if (!layers[i].present) continue;
        c.PatchLocalOffset(table + 4 * i, c.Size());
        WriteLayer(c, layers[i]);
    }
    return list;
}

RoomRecordsEmitter LayerRecordsEmitter(std::vector<std::vector<LayerSpec>> layersOfRoom)
{
    return [layersOfRoom = std::move(layersOfRoom)](ChunkBuilder& c, size_t index, int part, size_t* position,
                                                    std::string*) {
        // Otherwise *position is left untouched and the answer is still true, as a room without
        // layers is no error.
        if (part == 0 && index < layersOfRoom.size()) *position = WriteLayerRecords(c, layersOfRoom[index]);
        return true;
    };
}

}  // namespace kvtool
