/*
 * Writes the ROOM body as a table of offsets followed by one record per present room, each with
 * its four lists behind it. WriteRoom lays down a fixed head with zeroed offset slots, then
 * patches each slot once the position of its list or layer records is known. The slots are
 * addressed by fixed distances from the start of the record, so the order and size of the head
 * fields must match those numbers.
 */
#include "rooms_chunk_writer.h"

#include <utility>

namespace kvtool {

namespace {

bool WriteRoom(ChunkBuilder& c, const RoomSpec& r, size_t index, const RoomRecordsEmitter& layers, std::string* error)
{
    // Nine 4-byte fields and two 2-byte ones come first, 9 * 4 + 2 * 2 = 40, so the list slots lie
    // at 40, 44, 48 and 52. The fields after them end at 88.
    const size_t record = c.Size();
    c.StringOffset(r.name);
    c.StringOffset(r.caption, true);
    c.I32(r.width);
    c.I32(r.height);
    c.I32(r.speed);
    c.I32(r.persistent);
    c.I32(r.colour);
    c.I32(r.showColour);
    c.I32(r.creationCode);
    c.U16(r.flags);
    c.U16(static_cast<uint16_t>(r.layerFormat));
    c.Zeros(16);  // the four list offsets, patched below
    c.I32(r.physics);
    c.Zeros(16);
    c.F32(r.gravityX);
    c.F32(r.gravityY);
    c.F32(r.pixelsToMetres);
    // These are the slots at 88 and 92. A lower format lacks them, and the background list starts
    // there instead.
    if (r.layerFormat >= 2) c.U32(0);
    if (r.layerFormat >= 3) c.U32(0);

    WriteRecordList(c, record + 40, r.backgrounds, [&c](const RoomBackgroundSpec& b) {
        for (int32_t v : {b.visible, b.foreground, b.index, b.x, b.y, b.tileHorizontally, b.tileVertically,
                          b.speedHorizontal, b.speedVertical, b.stretch})
            c.I32(v);
    });
    WriteRecordList(c, record + 44, r.views, [&c](const RoomViewSpec& v) {
        for (int32_t x : {v.visible, v.viewX, v.viewY, v.viewWidth, v.viewHeight, v.portX, v.portY, v.portWidth,
                          v.portHeight, v.borderHorizontal, v.borderVertical, v.speedHorizontal, v.speedVertical,
                          v.followObject})
            c.I32(x);
    });
    WriteRecordList(c, record + 48, r.instances, [&c](const RoomInstanceSpec& i) {
        for (int32_t v : {i.x, i.y, i.objectIndex, i.id, i.creationCode}) c.I32(v);
        c.F32(i.xScale);
        c.F32(i.yScale);
        c.F32(i.imageSpeed);
        c.I32(i.imageIndex);
        c.U32(i.colour);
        c.F32(i.angle);
        c.I32(i.preCreateCode);
    });
    WriteRecordList(c, record + 52, r.tiles, [&c](const RoomTileSpec& t) {
        for (int32_t v : {t.x, t.y, t.backgroundIndex, t.sourceLeft, t.sourceTop, t.width, t.height, t.depth, t.id})
            c.I32(v);
        c.F32(t.xScale);
        c.F32(t.yScale);
        c.U32(t.colour);
    });
    bool sequencesWritten = false;
    for (int part = 0; part < 2; ++part) {
        // Part 0 needs format 2 and part 1 format 3, the same limits as for the slots; a patch
        // without its slot would overwrite list data.
        if (r.layerFormat < 2 + part || !layers) continue;
        size_t position = 0;
        if (!layers(c, index, part, &position, error)) return false;
        // No records can start at 0, as the room's own record comes before them, so 0 can mean
        // that nothing was written.
        if (position != 0) c.PatchLocalOffset(record + 88 + 4 * size_t(part), position);
        if (part == 1) sequencesWritten = position != 0;
    }
    // Falls back to the plain index list only when the emitter left part 1 empty, as both use the
    // slot at 92.
    if (r.layerFormat >= 3 && !r.sequences.empty() && !sequencesWritten) {
        c.PatchLocalOffset(record + 92, c.Size());
        c.U32(uint32_t(r.sequences.size()));
        for (int32_t index : r.sequences) c.I32(index);
    }
    return true;
}

}  // namespace

bool WriteRoomsChunk(ChunkBuilder& c, const std::vector<RoomSpec>& rooms, const RoomRecordsEmitter& layers,
                     std::string* error)
{
    const size_t table = BeginOffsetTable(c, rooms.size());
    for (size_t i = 0; i < rooms.size(); ++i) {
        if (!rooms[i].present) continue;
        c.PatchLocalOffset(table + 4 * i, c.Size());
        // The emitter gets the position in the full list, absent rooms included.
        if (!WriteRoom(c, rooms[i], i, layers, error)) return false;
    }
    return true;
}

void AddRoomsChunk(DataFileWriter& writer, std::vector<RoomSpec> rooms, RoomRecordsEmitter layers)
{
    writer.SetChunkEmitter("ROOM", [rooms = std::move(rooms), layers = std::move(layers)](ChunkBuilder& c,
                                                                                          std::string* error) {
        return WriteRoomsChunk(c, rooms, layers, error);
    });
}

}  // namespace kvtool
