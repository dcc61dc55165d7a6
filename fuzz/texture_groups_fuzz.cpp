// libFuzzer target over the TGIN and EMBI readers: the input is a data file
// whose texture-group and embedded-image chunks are read and then looked up
// by name, by texture and by part of a name. Nothing may be read outside the
// input, whatever its offsets and counts say.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "core/console.h"
#include "game/data_file.h"
#include "gfx/texture_groups.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static DummyConsole quiet;
    DebugConsole = &quiet;
    OutputConsole = &quiet;
    StartupConsole = &quiet;
    // A block of exactly the input's length, so a read past it is caught.
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(bytes.get(), data, size);
    ChunkWalker walker(bytes.get(), size);
    ChunkRef chunk;
    std::string error;
    while (walker.Next(&chunk, &error)) {
        if (std::memcmp(chunk.tag, "TGIN", 4) == 0 && TGIN_Load(bytes.get(), size, chunk.data, chunk.size, &error)) {
            for (const TextureGroup& g : TextureGroups()) {
                if (g.name) TextureGroup_Find(g.name);
                const uint8_t* lists[4] = {g.sprites, g.skeletonSprites, g.fonts, g.tilesets};
                const int32_t counts[4] = {g.spriteCount, g.skeletonSpriteCount, g.fontCount, g.tilesetCount};
                for (int k = 0; k < 4; ++k)
                    for (int32_t i = 0; i < counts[k]; ++i) TextureGroup_ListItem(lists[k], i);
            }
            const int32_t remap[3] = {7, 8, 9};
            TextureGroup_RemapTextures(remap, 3);
            TextureGroup_FindByTexture(8);
        }
        if (std::memcmp(chunk.tag, "EMBI", 4) == 0 && EMBI_Load(bytes.get(), size, chunk.data, chunk.size, &error)) {
            for (const EmbeddedImage& e : EmbeddedImages())
                if (e.name) EMBI_Find(e.name, false);
            EMBI_Find("pt_shape", true);
        }
    }
    TextureGroup_Clear();  // both point into the input
    EMBI_Clear();
    return 0;
}
