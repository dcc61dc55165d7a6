// Writes BGND chunks with the data-file writer and loads them through the
// program's own chunk walk.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "backgrounds_chunk_writer.h"
#include "sprite/background.h"
#include "sprite/background_table.h"
#include "sprite/sprite_support.h"

class BackgroundFileTest : public SpriteFileTest {
protected:
    void TearDown() override
    {
        Background_Free();
        SpriteFileTest::TearDown();
    }
    // Pages 0..7 are 4 x 4; page 8 is a 48 x 32 image cropped to 40 x 30.
    bool LoadBackgrounds(std::vector<kvtool::BackgroundSpec> backgrounds, bool version2 = true,
                         std::string* error = nullptr)
    {
        kvtool::DataFileWriter w;
        w.header.majorVersion = version2 ? 2 : 1;
        AddPages(w, 8);
        w.AddTexturePage(kvtool::MakeTexturePage(0, 0, 40, 30, 4, 2, 40, 30, 48, 32, 0));
        kvtool::SetBackgroundsChunk(w, std::move(backgrounds));
        if (extra) extra(w);
        Load(Build(w));
        if (patchBackgrounds) patchBackgrounds(g_GameData.image, ChunkData("BGND"));
        std::string out, err;
        const bool ok = ScanAndWalk(&out, &err);
        if (error) *error = out + err;
        return ok;
    }
    // The file offset of record i of the loaded BGND chunk.
    static size_t Record(size_t i)
    {
        return ReadLE32(g_GameData.image + ChunkData("BGND") + 4 + 4 * i);
    }
    std::function<void(uint8_t* image, size_t bgnd)> patchBackgrounds;
    std::function<void(kvtool::DataFileWriter& w)> extra;
};

inline kvtool::BackgroundSpec NamedBackground(const std::string& name, int32_t page = 8)
{
    kvtool::BackgroundSpec b;
    b.name = name;
    b.page = page;
    return b;
}

// A tileset of `tiles` tiles with `frames` frames each; word k holds 100 + k.
inline kvtool::BackgroundSpec Tileset(const std::string& name, int32_t tiles, int32_t frames)
{
    kvtool::BackgroundSpec b = NamedBackground(name);
    b.tileWidth = 16;
    b.tileHeight = 8;
    b.borderX = 2;
    b.borderY = 1;
    b.columns = 3;
    b.framesPerTile = frames;
    b.tileCount = tiles;
    b.frameTime = 0x100000002LL;
    for (int32_t k = 0; k < tiles * frames; ++k) b.tileIds.push_back(uint32_t(100 + k));
    return b;
}
