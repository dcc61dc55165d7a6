// One 16 x 16 box sprite (index 0), read from a written data file, for the
// benchmarks of rooms of instances. Loaded once per program.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "core/memory_manager.h"
#include "data_file_writer.h"
#include "game/chunk_dispatch.h"
#include "game/data_file.h"
#include "sprites_chunk_writer.h"

inline void LoadBoxSprite()
{
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    kvtool::DataFileWriter w;
    w.header.majorVersion = 2;
    w.AddTexturePage(kvtool::MakeTexturePage(0, 0, 4, 4, 0, 0, 4, 4, 4, 4, 0));
    kvtool::SpriteSpec s;
    s.name = "spr_box";
    s.width = s.height = 16;
    s.bboxRight = s.bboxBottom = 15;
    s.frames = {0};
    kvtool::SetSpritesChunk(w, {s});
    std::vector<uint8_t> bytes;
    std::string error;
    if (!w.Build(&bytes, &error)) return;
    g_GameData.image = static_cast<uint8_t*>(KV_ALLOC(bytes.size() + 1, false));
    std::memcpy(g_GameData.image, bytes.data(), bytes.size());
    g_GameData.size = bytes.size();
    if (!ScanGameHeader(g_GameData.image, g_GameData.size) || !LoadGameData()) return;
}
