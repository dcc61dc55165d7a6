// Writes the TGIN chunk (named texture groups with their texture, sprite,
// skeleton sprite, font and tileset lists) and the EMBI chunk (named images
// pointing at texture-page entries).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data_file_writer.h"

namespace kvtool {

struct TextureGroupSpec {
    std::string name;  // empty writes a zero name offset
    std::vector<uint32_t> textures, sprites, skeletonSprites, fonts, tilesets;
};

void SetTextureGroupsChunk(DataFileWriter& writer, std::vector<TextureGroupSpec> groups, uint32_t version = 1);

struct EmbeddedImageSpec {
    std::string name;
    int32_t page = -1;  // texture-page entry index; -1 writes a zero data offset
};

void SetEmbeddedImagesChunk(DataFileWriter& writer, std::vector<EmbeddedImageSpec> images, uint32_t version = 1);

}  // namespace kvtool
