/*
 * Turns skeleton texts and page images into the version, words and data that the sprite writer
 * copies out unchanged. The words carry the sizes a reader needs to split the data, so both must
 * be built from the same inputs.
 */
#include "skeleton_block_writer.h"

#include "sprite/skeleton_sprite.h"

namespace kvtool {

namespace {
void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
}  // namespace

void SetSkeletonBlock(SpriteSpec& sprite, const std::string& json, const std::string& atlas,
                      const std::vector<SkeletonPageSpec>& pages, uint32_t version)
{
    // Only the extended layout writes a kind, so without this flag the skeleton fields would be
    // ignored.
    sprite.extended = true;
    sprite.kind = 2;
    sprite.skeletonVersion = version;
    std::vector<uint8_t> data(json.begin(), json.end());
    Skeleton_Scramble(data.data(), data.size());
    std::vector<uint8_t> atlasBytes(atlas.begin(), atlas.end());
    // The atlas is scrambled in a call of its own before joining, and the images are added
    // unscrambled.
    Skeleton_Scramble(atlasBytes.data(), atlasBytes.size());
    data.insert(data.end(), atlasBytes.begin(), atlasBytes.end());
    if (version <= 1) {
        // With no pages an empty default page is used, which gives zero sizes and adds no image
        // bytes.
        const SkeletonPageSpec page = pages.empty() ? SkeletonPageSpec{} : pages[0];
        sprite.skeletonWords = {uint32_t(json.size()), uint32_t(atlas.size()), uint32_t(page.image.size()),
                                uint32_t(page.width), uint32_t(page.height)};
        data.insert(data.end(), page.image.begin(), page.image.end());
    } else {
        sprite.skeletonWords = {uint32_t(json.size()), uint32_t(atlas.size()), uint32_t(pages.size())};
        // Each page carries its own 12-byte prefix of width, height and image size, so the words
        // need only the page count.
        for (const SkeletonPageSpec& page : pages) {
            PutU32(data, uint32_t(page.width));
            PutU32(data, uint32_t(page.height));
            PutU32(data, uint32_t(page.image.size()));
            data.insert(data.end(), page.image.begin(), page.image.end());
        }
    }
    sprite.skeletonData = std::move(data);
}

}  // namespace kvtool
