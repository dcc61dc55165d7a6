/*
 * Installs an emitter that writes a count, a table of offsets and one two-string record per
 * effect, keeping the list inside the emitter.
 */
#include "effects_chunk_writer.h"

namespace kvtool {

void SetEffectsChunk(DataFileWriter& writer, std::vector<EffectSpec> effects)
{
    writer.SetChunkEmitter("FEDS", [effects = std::move(effects)](ChunkBuilder& c, std::string*) {
        c.U32(1);  // a word the runtime does not read
        c.U32(uint32_t(effects.size()));
        const size_t table = c.Size();
        // Reserved first, because record positions are known only as they are written.
        c.Zeros(4 * effects.size());
        for (size_t i = 0; i < effects.size(); ++i) {
            c.PatchLocalOffset(table + 4 * i, c.Size());
            c.StringOffset(effects[i].name);
            c.StringOffset(effects[i].json);
        }
        return true;
    });
}

}  // namespace kvtool
