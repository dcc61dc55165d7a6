#include "data_file_support.h"
#include "game/debug_info.h"
#include "gfx/gpu_texture.h"
#include "gfx/texture_table.h"

namespace {

int16_t PageTexture(int page)
{
    ChunkWalker walker(g_GameData.image, g_GameData.size);
    ChunkRef c;
    std::string error;
    while (walker.Next(&c, &error)) {
        if (std::memcmp(c.tag, "TPAG", 4) != 0) continue;
        uint32_t entry;
        std::memcpy(&entry, g_GameData.image + c.data + 4 + 4 * size_t(page), 4);
        int16_t index;
        std::memcpy(&index, g_GameData.image + entry + 20, 2);
        return index;
    }
    return -100;
}

const TPageEntry* PageEntryAt(int page)
{
    ChunkWalker walker(g_GameData.image, g_GameData.size);
    ChunkRef c;
    std::string error;
    while (walker.Next(&c, &error)) {
        if (std::memcmp(c.tag, "TPAG", 4) != 0) continue;
        uint32_t entry;
        std::memcpy(&entry, g_GameData.image + c.data + 4 + 4 * size_t(page), 4);
        return reinterpret_cast<const TPageEntry*>(g_GameData.image + entry);
    }
    return nullptr;
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

const std::vector<uint32_t> kFourPixels{0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF};

void TakeSlots(int n)
{
    const uint32_t white = 0xFFFFFFFF;
    for (int i = 0; i < n; ++i) Texture_CreateFromData(1, 1, &white, 4);
}

// Texture-page entries are remapped to the new slots; an index equal to the
// TXTR count, or negative, is reported with "what!!!!" and left alone.
TEST_F(DataFileTest, TexturePagesAreRemappedAndBadIndicesKept)
{
    kvtool::DataFileWriter w;
    w.AddTexture(1, 0, kvtool::MakeRawTextureBlock(2, 2, kFourPixels));
    w.AddTexture(0, 4, kvtool::MakePngTextureBlock(2, 2, kFourPixels));
    for (int16_t index : {int16_t(1), int16_t(0), int16_t(2), int16_t(-1)}) {
        kvtool::TexturePageSpec page;
        page.fields[10] = index;
        w.AddTexturePage(page);
    }
    Load(Build(w));
    TakeSlots(3);  // slots 0..2 already taken
    std::string out, err;
    ASSERT_TRUE(ScanAndWalk(&out, &err)) << err;
    EXPECT_EQ(TXTR_Remap(), std::vector<int32_t>({3, 4}));
    EXPECT_EQ(PageTexture(0), 4);
    EXPECT_EQ(PageTexture(1), 3);
    EXPECT_EQ(PageTexture(2), 2);
    EXPECT_EQ(PageTexture(3), -1);
    EXPECT_EQ(Count(out + err, "what!!!!\n"), 2u);
    EXPECT_EQ(Texture_Count(), 5);
    EXPECT_EQ(Texture_GetSlot(3)->width, 2);
    // The PNG page is decoded at full size: its flag bit 0 is clear.
    EXPECT_NE(Texture_GetGPUTexture(4)->flags & kTexDecodeFullSize, 0u);
    EXPECT_EQ(Texture_GetGPUTexture(3)->flags & kTexDecodeFullSize, 0u);
}

// Freeing the game data frees the pages made from its blocks and forgets
// its entries; slots made from other memory stay.
TEST_F(DataFileTest, FreeingTheGameDataFreesItsPages)
{
    kvtool::DataFileWriter w;
    w.AddTexture(0, 0, kvtool::MakeRawTextureBlock(2, 2, kFourPixels));
    w.AddTexturePage(kvtool::MakeTexturePage(0, 0, 2, 2, 0, 0, 2, 2, 2, 2, 0));
    Load(Build(w));
    TakeSlots(1);
    std::string out, err;
    ASSERT_TRUE(ScanAndWalk(&out, &err)) << err;
    ASSERT_TRUE(Texture_Exists(1));
    // The file's entry is handed out: a texture value naming it resolves.
    const TPageEntry* entry = PageEntryAt(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(TPageEntry_FromValue(reinterpret_cast<uintptr_t>(entry)), entry);
    EXPECT_TRUE(TPageEntry_IsValid(entry));
    EXPECT_EQ(TPageEntry_Get(entry, kTPageTexture), 1);
    FreeGameData();
    EXPECT_EQ(TPageEntry_FromValue(reinterpret_cast<uintptr_t>(entry)), nullptr);
    EXPECT_TRUE(Texture_Exists(0));
    EXPECT_FALSE(Texture_Exists(1));
}

// In a version-2 game the second word of a TXTR entry is the level
// parameter and marks the texture for mipmapping; 0 leaves it alone.
TEST_F(DataFileTest, VersionTwoLevelWordMarksTheTextureForMipmapping)
{
    kvtool::DataFileWriter w;
    w.header.majorVersion = 2;
    w.AddTexture(0, 3, kvtool::MakeRawTextureBlock(2, 2, kFourPixels));
    w.AddTexture(0, 0, kvtool::MakeRawTextureBlock(2, 2, kFourPixels));
    Load(Build(w));
    std::string out, err;
    ASSERT_TRUE(ScanAndWalk(&out, &err)) << err;
    ASSERT_EQ(TXTR_Remap().size(), 2u);
    const GPUTexture* a = Texture_GetGPUTexture(TXTR_Remap()[0]);
    const GPUTexture* b = Texture_GetGPUTexture(TXTR_Remap()[1]);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->levelParameter, 3);
    EXPECT_NE(a->flags & kTexMipmap, 0u);
    EXPECT_EQ(b->flags & kTexMipmap, 0u);
}

// Page blocks that are not pixels, a "RAW " block or a PNG, or that are cut
// short, leave their slot free with a message naming the texture; the pages
// pointing at them get -1 and the load goes on.
TEST_F(DataFileTest, BadPageBlocksLeaveTheSlotFree)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> block;
    };
    std::vector<uint8_t> shortRaw = kvtool::MakeRawTextureBlock(2, 2, kFourPixels);
    shortRaw.resize(20);
    std::vector<uint8_t> hugeRaw = kvtool::MakeRawTextureBlock(2, 2, kFourPixels);
    hugeRaw[5] = 0x7F;  // width 0x7F02
    std::vector<uint8_t> shortPng = kvtool::MakePngTextureBlock(2, 2, kFourPixels);
    shortPng.resize(12);
    const Case cases[] = {
        {"garbage", {1, 2, 3, 4, 5, 6}},
        {"short RAW", shortRaw},
        {"oversized RAW", hugeRaw},
        {"short PNG", shortPng},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kvtool::DataFileWriter w;
        w.AddTexture(0, 0, kvtool::MakeRawTextureBlock(2, 2, kFourPixels));
        w.AddTexture(0, 0, c.block);
        w.AddTexturePage(kvtool::MakeTexturePage(0, 0, 2, 2, 0, 0, 2, 2, 2, 2, 1));
        Load(Build(w));
        std::string out, err;
        ASSERT_TRUE(ScanAndWalk(&out, &err)) << err;
        ASSERT_EQ(TXTR_Remap().size(), 2u);
        EXPECT_EQ(TXTR_Remap()[1], -1);
        EXPECT_EQ(PageTexture(0), -1);
        EXPECT_EQ(Texture_Count(), 1);
        EXPECT_EQ(Count(out + err, "Texture 1 could not be made from its page block\n"), 1u);
        FreeGameData();
        Texture_FreeAll();
    }
}

TEST_F(DataFileTest, NineSliceChunkIsReportedAndAccepted)
{
    kvtool::DataFileWriter w;
    w.AddRawChunk("NINE", {0, 0, 0, 0});
    Load(Build(w));
    std::string out, err;
    EXPECT_TRUE(ScanAndWalk(&out, &err));
    EXPECT_NE((out + err).find("Nine-slice resource type not handled yet\n"), std::string::npos);
}

TEST_F(DataFileTest, TheWalkMakesTheGlobalObjectWithItsRootContainer)
{
    kvtool::DataFileWriter w;
    Load(Build(w));
    std::string out, err;
    ASSERT_TRUE(ScanAndWalk(&out, &err));
    ASSERT_NE(GlobalObject, nullptr);
    EXPECT_NE(RootObjectContainer, nullptr);
    EXPECT_EQ(GC_CurrentAllocGeneration(), 0);
}

std::vector<uint8_t> DebugFile(uint32_t codeCount)
{
    // FORM, DBGI {n, map, m, offsets}, SCPT {record offsets}, records and texts.
    std::vector<uint32_t> w;
    auto at = [&] { return uint32_t(w.size() * 4); };
    w = {0x4D524F46, 0, 0x49474244, 0};  // "FORM", "DBGI"
    const size_t dbgiSize = 1 + codeCount + 1 + 1;
    w.push_back(codeCount);
    for (uint32_t i = 0; i < codeCount; ++i) w.push_back(i == 0 ? 0 : 5);  // code 0 -> entry 0; others none
    w.push_back(1);
    const size_t entrySlot = w.size();
    w.push_back(0);
    w[3] = uint32_t(dbgiSize * 4);
    w.push_back(0x54504353);  // "SCPT": its table, then the records and texts it names
    const size_t scptSize = w.size();
    w.push_back(0);
    const size_t scptSlot = w.size();
    for (uint32_t i = 0; i < codeCount; ++i) w.push_back(0);  // only code 0 has source
    w[entrySlot] = at();
    w.push_back(2);  // the line table: 2 words
    w.push_back(10);
    w.push_back(20);
    w[scptSlot] = at();
    w.push_back(at() + 4);
    w.push_back(0x00697073);  // "spi\0"
    w[1] = at() - 8;
    w[scptSize] = at() - uint32_t(scptSlot * 4);
    std::vector<uint8_t> bytes(w.size() * 4);
    std::memcpy(bytes.data(), w.data(), bytes.size());
    return bytes;
}

TEST_F(DataFileTest, DebugInformationMapsCodeToSourceAndLines)
{
    auto bytes = DebugFile(3);
    auto* image = static_cast<uint8_t*>(KV_ALLOC(bytes.size(), false));
    std::memcpy(image, bytes.data(), bytes.size());
    std::string error;
    ASSERT_TRUE(DebugInfo_LoadImage(image, bytes.size(), &error)) << error;
    const DebugInfoEntry* e = DebugInfo_ForCode(0);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->source, "spi");
    uint32_t lines;
    std::memcpy(&lines, e->lineTable, 4);
    EXPECT_EQ(lines, 2u);
    EXPECT_EQ(DebugInfo_ForCode(1), nullptr);   // debug index beyond m
    EXPECT_EQ(DebugInfo_ForCode(3), nullptr);   // beyond the table
    EXPECT_EQ(DebugInfo_ForCode(-1), nullptr);
    DebugInfo_Free();
    EXPECT_EQ(DebugInfo_ForCode(0), nullptr);
}

// Mended: a debug entry offset outside the file drops the file instead of
// handing out a pointer past its end.
TEST_F(DataFileTest, DebugInformationWithABadOffsetIsDropped)
{
    auto bytes = DebugFile(1);
    const uint32_t bad = 0x7FFFFFF0;
    std::memcpy(bytes.data() + 8 + 8 + 12, &bad, 4);  // the one entry offset
    auto* image = static_cast<uint8_t*>(KV_ALLOC(bytes.size(), false));
    std::memcpy(image, bytes.data(), bytes.size());
    std::string error;
    EXPECT_FALSE(DebugInfo_LoadImage(image, bytes.size(), &error));
    EXPECT_NE(error.find("DBGI chunk at offset"), std::string::npos);
    EXPECT_FALSE(DebugInfo_Present());
}

}  // namespace
