/*
 * Installs emitters for two chunks that open with a version and a count. Texture groups are
 * reached through an offset table and hold five lists behind offsets of their own, while embedded
 * images follow the count directly as pairs of words.
 */
#include "texture_groups_chunk_writer.h"

namespace kvtool {

void SetTextureGroupsChunk(DataFileWriter& writer, std::vector<TextureGroupSpec> groups, uint32_t version)
{
    writer.SetChunkEmitter("TGIN", [groups = std::move(groups), version](ChunkBuilder& c, std::string*) {
        c.U32(version);
        c.U32(uint32_t(groups.size()));
        const size_t table = c.Size();
        c.Zeros(4 * groups.size());
        for (size_t i = 0; i < groups.size(); ++i) {
            const TextureGroupSpec& g = groups[i];
            c.PatchLocalOffset(table + 4 * i, c.Size());
            c.StringOffset(g.name, true);
            // The position in this array decides which offset slot a list gets, so the order is
            // part of the format.
            const std::vector<uint32_t>* lists[5] = {&g.textures, &g.sprites, &g.skeletonSprites, &g.fonts,
                                                     &g.tilesets};
            const size_t listOffsets = c.Size();
            c.Zeros(4 * 5);
            for (int k = 0; k < 5; ++k) {
                // Empty lists get an offset too, pointing at a count of 0. A group with two
                // textures and nothing else takes 4 + 20 + 12 + 4 x 4 = 52 bytes.
                c.PatchLocalOffset(listOffsets + 4 * size_t(k), c.Size());
                c.U32(uint32_t(lists[k]->size()));
                for (uint32_t v : *lists[k]) c.U32(v);
            }
        }
        return true;
    });
}

void SetEmbeddedImagesChunk(DataFileWriter& writer, std::vector<EmbeddedImageSpec> images, uint32_t version)
{
    // Page positions are asked for only when the emitter runs, so the writer must still exist
    // then.
    const DataFileWriter* owner = &writer;
    writer.SetChunkEmitter("EMBI", [images = std::move(images), version, owner](ChunkBuilder& c, std::string*) {
        c.U32(version);
        c.U32(uint32_t(images.size()));
        for (const EmbeddedImageSpec& e : images) {
            c.StringOffset(e.name, true);
            if (e.page < 0)
                c.U32(0);
            else
                c.ChunkOffset("TPAG", owner->TexturePagePosition(size_t(e.page)));
        }
        return true;
    });
}

}  // namespace kvtool
