// Texture groups and embedded images read from written game files: the
// groups' lists, their texture entries remapped to the slots made for the
// file's textures, the lookups, and refusals of bad chunks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "game/data_file_support.h"
#include "gfx/texture_groups.h"
#include "texture_groups_chunk_writer.h"

namespace {

// The content of the textures plays no part in these tests, so one pixel is enough.
const std::vector<uint32_t> kPixel{0xFFFFFFFF};

// Occupies the first n slots, so that a texture's index in the file differs from the slot it gets
// and a missed remap shows.
void TakeSlots(int n)
{
    const uint32_t white = 0xFFFFFFFF;
    for (int i = 0; i < n; ++i) Texture_CreateFromData(1, 1, &white, 4);
}

// Reads a list in place through TextureGroup_ListItem, so that it can be compared as a vector.
std::vector<int32_t> ListItems(const uint8_t* list, int32_t count)
{
    std::vector<int32_t> out;
    for (int32_t i = 0; i < count; ++i) out.push_back(TextureGroup_ListItem(list, i));
    return out;
}

class TextureGroupFile : public DataFileTest {
protected:
    void AddTextures(kvtool::DataFileWriter& w, int n)
    {
        for (int i = 0; i < n; ++i) w.AddTexture(0, 0, kvtool::MakeRawTextureBlock(1, 1, kPixel));
        // Page entry i lies on texture i, so an entry's index and its texture's index agree.
        for (int i = 0; i < n; ++i)
            w.AddTexturePage(kvtool::MakeTexturePage(0, 0, 1, 1, 0, 0, 1, 1, 1, 1, int16_t(i)));
    }
    // Builds, loads and walks the file, and returns whether the walk succeeded. Both output
    // streams are joined in all, so a test finds a refusal's text whichever of them carries it.
    bool Walk(kvtool::DataFileWriter& w, std::string* all = nullptr)
    {
        Load(Build(w));
        std::string out, err;
        const bool ok = ScanAndWalk(&out, &err);
        if (all) *all = out + err;
        return ok;
    }
};

TEST_F(TextureGroupFile, GroupsKeepTheirListsAndTheirTexturesBecomeTheSlotsMade)
{
    kvtool::DataFileWriter w;
    AddTextures(w, 4);
    // The five lists are textures, sprites, skeleton sprites, fonts and tilesets. With two slots
    // taken, textures 0 and 3 of the file become slots 2 and 5.
    kvtool::SetTextureGroupsChunk(w, {{"Default", {0, 3}, {1, 2}, {}, {5}, {6, 7, 8}},
                                      {"Other", {1, 9}, {}, {}, {}, {}},
                                      {"", {}, {}, {}, {}, {}}});
    TakeSlots(2);  // the file's textures land in slots 2 to 5
    ASSERT_TRUE(Walk(w));
    const std::vector<TextureGroup>& groups = TextureGroups();
    ASSERT_EQ(groups.size(), 3u);
    const TextureGroup& g = groups[0];
    EXPECT_STREQ(g.name, "Default");
    EXPECT_EQ(g.textureCount, 2);
    EXPECT_EQ(g.textures, (std::vector<int32_t>{2, 5}));
    EXPECT_EQ(ListItems(g.sprites, g.spriteCount), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(g.skeletonSpriteCount, 0);
    EXPECT_EQ(ListItems(g.fonts, g.fontCount), (std::vector<int32_t>{5}));
    EXPECT_EQ(ListItems(g.tilesets, g.tilesetCount), (std::vector<int32_t>{6, 7, 8}));
    // An index past the file's textures is left as it is.
    EXPECT_EQ(groups[1].textures, (std::vector<int32_t>{3, 9}));
    EXPECT_EQ(groups[2].name, nullptr);

    EXPECT_EQ(TextureGroup_Find("Other"), &TextureGroups()[1]);
    // The name has to match in case as well.
    EXPECT_EQ(TextureGroup_Find("other"), nullptr);
    // The third group's name is null too, yet a null query does not find it.
    EXPECT_EQ(TextureGroup_Find(nullptr), nullptr);
    // The lookup takes slots, not the file's indices.
    EXPECT_EQ(TextureGroup_FindByTexture(5), &TextureGroups()[0]);
    EXPECT_EQ(TextureGroup_FindByTexture(3), &TextureGroups()[1]);
    // Slot 0 was taken before the load. The file's own texture 0 is in "Default", so a list left
    // without its remap would give a match here.
    EXPECT_EQ(TextureGroup_FindByTexture(0), nullptr);
}

TEST_F(TextureGroupFile, AGroupWithoutSkeletonsHasItsListAsTexturesBeforeTheRemap)
{
    kvtool::DataFileWriter w;
    kvtool::SetTextureGroupsChunk(w, {{"G", {4, 1, 7}, {}, {}, {}, {}}});
    ASSERT_TRUE(Walk(w));  // no TXTR: nothing remapped
    ASSERT_EQ(TextureGroups().size(), 1u);
    EXPECT_EQ(TextureGroups()[0].textures, (std::vector<int32_t>{4, 1, 7}));
}

TEST_F(TextureGroupFile, VersionsZeroAndOneAreReadAndALargerOneStopsTheLoad)
{
    // Versions 0 and 1 load alike; 2 has to fail the walk, name the chunk in the output and leave
    // no groups behind.
    for (uint32_t version : {0u, 1u, 2u}) {
        SCOPED_TRACE(version);
        kvtool::DataFileWriter w;
        kvtool::SetTextureGroupsChunk(w, {{"G", {0}, {}, {}, {}, {}}}, version);
        std::string all;
        EXPECT_EQ(Walk(w, &all), version < 2);
        if (version == 2) {
            EXPECT_NE(all.find("TGIN chunk at offset"), std::string::npos) << all;
            EXPECT_TRUE(TextureGroups().empty());
        }
    }
}

TEST_F(TextureGroupFile, EmbeddedImagesAreFoundByExactNameOrByPartOfIt)
{
    kvtool::DataFileWriter w;
    AddTextures(w, 2);
    // The number is the image's page entry; with -1 the image is kept, but its data stays null.
    kvtool::SetEmbeddedImagesChunk(w, {{"builtin_pt_shape_disk_image", 1}, {"pt_shape_star", 0}, {"none", -1}});
    ASSERT_TRUE(Walk(w));
    ASSERT_EQ(EmbeddedImages().size(), 3u);
    // With true the query may be any part of the stored name; with false the whole name must be
    // equal, so the same query finds nothing below.
    const EmbeddedImage* disk = EMBI_Find("pt_shape_disk", true);
    ASSERT_NE(disk, nullptr);
    EXPECT_STREQ(disk->name, "builtin_pt_shape_disk_image");
    EXPECT_EQ(EMBI_Find("pt_shape_disk", false), nullptr);
    ASSERT_NE(EMBI_Find("pt_shape_star", false), nullptr);
    EXPECT_NE(EMBI_Find("pt_shape_star", false)->data, nullptr);
    EXPECT_EQ(EMBI_Find("none", false)->data, nullptr);
    EXPECT_EQ(EMBI_Find(nullptr, true), nullptr);
    EXPECT_EQ(EMBI_Find("missing", true), nullptr);
}

TEST_F(TextureGroupFile, EmbeddedImagesOfAVersionOtherThanOneStopTheLoad)
{
    // Unlike the texture groups, embedded images are refused at version 0 too.
    for (uint32_t version : {0u, 2u}) {
        kvtool::DataFileWriter w;
        kvtool::SetEmbeddedImagesChunk(w, {{"a", -1}}, version);
        std::string all;
        EXPECT_FALSE(Walk(w, &all)) << version;
        EXPECT_NE(all.find("EMBI chunk at offset"), std::string::npos) << all;
    }
}

// Hand-made chunks at offset 16 of a 64-byte image.
struct BadChunk {
    const char* what;
    std::vector<uint32_t> words;  // from offset 16
    uint32_t size;                // the chunk's size
};

// Lays the words out little-endian from offset 16 and fills the last four bytes with 'n', so a
// string at 60 reaches the end of the image without a zero. At most twelve words fit; the longest
// case has ten and ends at 56.
std::vector<uint8_t> ImageWith(const BadChunk& c)
{
    std::vector<uint8_t> image(64, 0);
    for (size_t i = 0; i < c.words.size(); ++i) WriteLE32(image.data() + 16 + 4 * i, c.words[i]);
    std::memset(image.data() + 60, 'n', 4);  // a name without its terminator at the very end
    return image;
}

TEST(TextureGroupReader, OffsetsAndCountsOutsideTheImageAreRefused)
{
    // An entry is six words, the name and five list offsets, so one at 44 would end at 68, past
    // the 64 bytes. A count of 3 needs 8 + 3 * 4 = 20 bytes of a 12-byte chunk. The list at 52
    // holds the count 1000, far more than the image has room for.
    const BadChunk cases[] = {
        {"chunk too short", {1}, 4},
        {"count past the chunk", {1, 3, 24}, 12},
        {"entry outside", {1, 1, 60}, 12},
        {"entry runs off the end", {1, 1, 44}, 12},
        {"name without end", {1, 1, 28, 60, 0, 0, 0, 0, 0}, 36},
        {"list outside", {1, 1, 28, 0, 200, 0, 0, 0, 0}, 36},
        {"list count too large", {1, 1, 28, 0, 52, 0, 0, 0, 0, 1000}, 40},
        {"chunk past the image", {1, 0}, 100},
    };
    for (const BadChunk& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> image = ImageWith(c);
        std::string error;
        EXPECT_FALSE(TGIN_Load(image.data(), image.size(), 16, c.size, &error));
        // rfind from position 0 matches only at the start, so the message must begin with the
        // chunk's name.
        EXPECT_EQ(error.rfind("TGIN chunk at offset", 0), 0u) << error;
        EXPECT_TRUE(TextureGroups().empty());
    }
    // The same layout with offsets that fit: zero for the name and the lists is accepted, and so
    // is a null error pointer.
    const std::vector<uint8_t> good = ImageWith({"", {1, 1, 28, 0, 0, 0, 0, 0, 0}, 36});
    EXPECT_TRUE(TGIN_Load(good.data(), good.size(), 16, 36, nullptr));
    EXPECT_EQ(TextureGroups().size(), 1u);
    // The groups are global and this test has no fixture to clear them.
    TextureGroup_Clear();
}

TEST(EmbeddedImageReader, OffsetsAndCountsOutsideTheImageAreRefused)
{
    // An image takes two words, name and data, so a count of 2 needs 8 + 16 = 24 bytes and the
    // chunk has 16. Offset 64 is the first byte past the image.
    const BadChunk cases[] = {
        {"chunk too short", {1}, 4},
        {"count past the chunk", {1, 2, 0, 0}, 16},
        {"name without end", {1, 1, 60, 0}, 16},
        {"data outside", {1, 1, 0, 64}, 16},
    };
    for (const BadChunk& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> image = ImageWith(c);
        std::string error;
        EXPECT_FALSE(EMBI_Load(image.data(), image.size(), 16, c.size, &error));
        EXPECT_EQ(error.rfind("EMBI chunk at offset", 0), 0u) << error;
        EXPECT_TRUE(EmbeddedImages().empty());
    }
    // A count of zero is valid, and version and count alone make a complete chunk.
    const std::vector<uint8_t> none = ImageWith({"", {1, 0}, 8});
    EXPECT_TRUE(EMBI_Load(none.data(), none.size(), 16, 8, nullptr));
}

}  // namespace
