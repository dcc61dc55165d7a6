/*
 * Emits object records behind an offset table, with the event lists nested at the end of a record.
 * SetObjectsChunk registers the emitter, which picks the record layout by version and calls
 * WriteEvents, which in turn appends an action through WriteAction where an event has one. Nested
 * parts are reached by offsets: the slot is reserved first and patched once the target's position
 * is known.
 */
#include "objects_chunk_writer.h"

namespace kvtool {

namespace {

// An action record: the code index sits at +32.
size_t WriteAction(ChunkBuilder& c, int32_t codeIndex)
{
    const size_t at = c.Size();
    // 32 + 4 + 20 bytes make a 56-byte record.
    c.Zeros(32);
    c.I32(codeIndex);
    c.Zeros(20);
    return at;
}

void WriteEvents(ChunkBuilder& c, const std::vector<ObjectEventSpec>& events)
{
    constexpr int kTypes = 15;
    const size_t table = c.Size();
    c.U32(kTypes);
    c.Zeros(4 * kTypes);
    // All 15 types get a list, an empty one being a count of 0, so no events at all still take 4 +
    // 60 + 15 x 4 = 124 bytes. Events of one type keep their given order; a type outside 0 to 14
    // is not written.
    for (int k = 0; k < kTypes; ++k) {
        std::vector<const ObjectEventSpec*> mine;
        for (const ObjectEventSpec& e : events)
            if (e.type == k) mine.push_back(&e);
        c.PatchLocalOffset(table + 4 + 4 * size_t(k), c.Size());
        const size_t list = c.Size();
        c.U32(uint32_t(mine.size()));
        c.Zeros(4 * mine.size());
        for (size_t j = 0; j < mine.size(); ++j) {
            c.PatchLocalOffset(list + 4 + 4 * j, c.Size());
            c.I32(mine[j]->subtype);
            c.U32(mine[j]->hasAction ? 1 : 0);
            if (!mine[j]->hasAction) continue;
            const size_t offsetAt = c.Size();
            c.U32(0);
            // WriteAction runs before the patch and returns where its record starts, right behind
            // this word.
            c.PatchLocalOffset(offsetAt, WriteAction(c, mine[j]->codeIndex));
        }
    }
}

}  // namespace

void SetObjectsChunk(DataFileWriter& writer, std::vector<ObjectSpec> objects, int32_t layoutVersion)
{
    // The emitter keeps this pointer, so the writer must still exist when it runs.
    DataFileWriter* w = &writer;
    writer.SetChunkEmitter("OBJT", [w, layoutVersion, objects = std::move(objects)](ChunkBuilder& c, std::string*) {
        const uint32_t version = layoutVersion >= 0 ? uint32_t(layoutVersion) : w->header.version;
        c.U32(uint32_t(objects.size()));
        const size_t table = c.Size();
        c.Zeros(4 * objects.size());
        for (size_t i = 0; i < objects.size(); ++i) {
            const ObjectSpec& o = objects[i];
            if (!o.present) continue;
            c.PatchLocalOffset(table + 4 * i, c.Size());
            c.StringOffset(o.name);
            c.I32(o.sprite);
            c.U32(o.visible);
            c.U32(o.solid);
            c.I32(o.depth);
            c.U32(o.persistent);
            c.I32(o.parent);
            c.I32(o.mask);
            if (version >= 6) {
                c.U32(o.physics);
                c.U32(o.sensor);
                c.I32(o.shape);
                c.F32(o.density);
                c.F32(o.restitution);
                c.I32(o.group);
                c.F32(o.linearDamping);
                c.F32(o.angularDamping);
                // The count comes before the version 9 fields but the vertices after them: 32 + 36
                // bytes, 12 more from version 9, then 8 per vertex.
                c.I32(int32_t(o.vertices.size()));
                if (version >= 9) {
                    c.F32(o.friction);
                    c.U32(o.awake);
                    c.U32(o.kinematic);
                }
                for (const auto& v : o.vertices) {
                    c.F32(v.first);
                    c.F32(v.second);
                }
            }
            WriteEvents(c, o.events);
        }
        return true;
    });
}

}  // namespace kvtool
