/*
 * Builds the BGND chunk as a slot count, a table of record offsets and the records.
 * SetBackgroundsChunk only stores a closure holding a pointer to the writer and the list; the
 * header and page positions are read when Build runs it, so the writer must still exist at the
 * same address then.
 */
#include "backgrounds_chunk_writer.h"

namespace kvtool {

namespace {

void WriteBackgroundRecord(ChunkBuilder& c, const DataFileWriter& w, const BackgroundSpec& b, bool v2)
{
    c.StringOffset(b.name);
    c.U32(b.transparent);
    c.U32(b.smooth);
    c.U32(b.preload);
    if (b.page < 0) c.U32(0);
    else c.ChunkOffset("TPAG", w.TexturePagePosition(size_t(b.page)));
    c.U32(b.recordVersion);
    if (!v2 || b.recordVersion < 2) return;
    c.I32(b.tileWidth);
    c.I32(b.tileHeight);
    c.I32(b.borderX);
    c.I32(b.borderY);
    c.I32(b.columns);
    c.I32(b.framesPerTile);
    c.I32(b.tileCount);
    c.U32(b.unread);
    c.U32(uint32_t(uint64_t(b.frameTime)));
    c.U32(uint32_t(uint64_t(b.frameTime) >> 32));
    for (uint32_t id : b.tileIds) c.U32(id);
}

}  // namespace

void SetBackgroundsChunk(DataFileWriter& writer, std::vector<BackgroundSpec> backgrounds)
{
    DataFileWriter* w = &writer;
    writer.SetChunkEmitter("BGND", [w, backgrounds = std::move(backgrounds)](ChunkBuilder& c, std::string*) {
        const bool v2 = w->header.majorVersion >= 2;
        c.U32(uint32_t(backgrounds.size()));
        const size_t table = c.Size();
        c.Zeros(4 * backgrounds.size());
        for (size_t i = 0; i < backgrounds.size(); ++i) {
            // An absent slot is still counted and keeps its zero table word: with slot 1 of 3
            // absent, the last record stays at index 2.
            if (!backgrounds[i].present) continue;
            c.PatchLocalOffset(table + 4 * i, c.Size());
            WriteBackgroundRecord(c, *w, backgrounds[i], v2);
        }
        return true;
    });
}

}  // namespace kvtool
