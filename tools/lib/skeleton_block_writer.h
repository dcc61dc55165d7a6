// Writes the skeleton block of a SPRT record: the skeleton JSON and atlas
// texts, scrambled as the loader expects, and the atlas page images.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sprites_chunk_writer.h"

namespace kvtool {

struct SkeletonPageSpec {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> image;     // an encoded image block, or width x height x 4 raw pixels
};

// Fills the sprite's kind, skeleton version, words and data. Version 2 keeps
// every page; versions 0 and 1 keep exactly one texture (the first page).
void SetSkeletonBlock(SpriteSpec& sprite, const std::string& json, const std::string& atlas,
                      const std::vector<SkeletonPageSpec>& pages, uint32_t version = 2);

}  // namespace kvtool
