// Writes SPRT chunks with the data-file writer and loads them through the
// program's own chunk walk.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/data_file_support.h"
#include "sprite/skeleton.h"
#include "sprite/sprite.h"
#include "sprite/sprite_table.h"
#include "sprites_chunk_writer.h"

class SpriteFileTest : public DataFileTest {
protected:
    void TearDown() override
    {
        Sprite_Free();
        // Skeleton draws and collision tests turn the world y axis down;
        // the runtime's own tests work in its y-up space.
        spBone_setYDown(false);
        DataFileTest::TearDown();
    }
    // Pages that frames may name: index i is a 4 x 4 entry.
    static void AddPages(kvtool::DataFileWriter& w, int count)
    {
        for (int i = 0; i < count; ++i) w.AddTexturePage(kvtool::MakeTexturePage(0, 0, 4, 4, 0, 0, 4, 4, 4, 4, 0));
    }
    bool LoadSprites(std::vector<kvtool::SpriteSpec> sprites, bool version2 = true, std::string* error = nullptr)
    {
        kvtool::DataFileWriter w;
        w.header.majorVersion = version2 ? 2 : 1;
        AddPages(w, 8);
        kvtool::SetSpritesChunk(w, std::move(sprites));
        Load(Build(w));
        if (patch) patch(g_GameData.image, ChunkData("SPRT"));
        std::string out, err;
        const bool ok = ScanAndWalk(&out, &err);
        if (error) *error = out + err;
        return ok;
    }
    // File offset of the data of the first chunk with the tag.
    static size_t ChunkData(const char* tag)
    {
        ChunkWalker walker(g_GameData.image, g_GameData.size);
        ChunkRef c;
        std::string error;
        while (walker.Next(&c, &error))
            if (std::memcmp(c.tag, tag, 4) == 0) return c.data;
        return 0;
    }
    // The texture-page entry `index` of the loaded file.
    static const TPageEntry* Page(size_t index)
    {
        const size_t tpag = ChunkData("TPAG");
        return reinterpret_cast<const TPageEntry*>(g_GameData.image + ReadLE32(g_GameData.image + tpag + 4 + 4 * index));
    }
    std::function<void(uint8_t* image, size_t sprt)> patch;
};

inline kvtool::SpriteSpec NamedSprite(const std::string& name, int32_t width = 10, int32_t height = 20)
{
    kvtool::SpriteSpec s;
    s.name = name;
    s.width = width;
    s.height = height;
    return s;
}
