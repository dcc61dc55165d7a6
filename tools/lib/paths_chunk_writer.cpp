/*
 * Registers an emitter that owns the paths and writes the PATH body: a count, a table of offsets,
 * then the records. The table starts zeroed and each slot is patched as its record begins.
 */
#include "paths_chunk_writer.h"

namespace kvtool {

void SetPathsChunk(DataFileWriter& writer, std::vector<PathSpec> paths)
{
    writer.SetChunkEmitter("PATH", [paths = std::move(paths)](ChunkBuilder& c, std::string*) {
        c.U32(uint32_t(paths.size()));
        const size_t table = c.Size();
        c.Zeros(4 * paths.size());
        for (size_t i = 0; i < paths.size(); ++i) {
            const PathSpec& p = paths[i];
            // The slot keeps its zero, so later paths keep their indices.
            if (!p.present) continue;
            c.PatchLocalOffset(table + 4 * i, c.Size());
            c.StringOffset(p.name, true);
            c.I32(p.kind);
            c.U32(p.closed);
            c.I32(p.precision);
            c.U32(uint32_t(p.points.size()));
            for (const PathPointSpec& point : p.points) {
                c.F32(point.x);
                c.F32(point.y);
                c.F32(point.speed);
            }
        }
        return true;
    });
}

}  // namespace kvtool
