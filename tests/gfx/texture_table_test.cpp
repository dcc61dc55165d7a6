// The texture table: slot reuse, the raw-versus-block rule, texel scales,
// releases, the keep bit and the registry of texture-page entries.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/memory_manager.h"
#include "data_file_writer.h"
#include "gfx/bitmap32.h"
#include "gfx/gpu_texture.h"
#include "gfx/texture_table.h"
#include "support/gpu_harness.h"

namespace {

// Drives the texture table through its free functions and checks slots, sizes, texel scales and
// CPU pixels, with a recording device taking the place of a real one. The table is global state
// shared by the tests, so TearDown empties it; the literal slot numbers and counts expected below
// rely on that. Most tests create a texture, get a slot index back, and use that index to reach
// either the slot record or the GPUTexture behind it. The last test covers texture-page entries,
// which name a texture by its slot index and resolve from a raw address only while registered.
class TextureTableTest : public testing::Test {
protected:
    void SetUp() override { testsupport::UseRecordingDevice(); }
    void TearDown() override { Texture_FreeAll(); }

    static int32_t White()
    {
        // One pixel and 4 bytes match width x height x 4, so this takes the raw path and needs no
        // encoded image.
        const uint32_t white = 0xFFFFFFFF;
        return Texture_CreateFromData(1, 1, &white, 4);
    }
};

TEST_F(TextureTableTest, FreedSlotsAreReusedLowestFirstAndTheTableNeverShrinks)
{
    EXPECT_EQ(White(), 0);
    EXPECT_EQ(White(), 1);
    EXPECT_EQ(White(), 2);
    // Slot 1 goes first, so a table that reused slots in the order they were freed would hand out
    // 1 before 0.
    Texture_Free(1);
    Texture_Free(0);
    EXPECT_FALSE(Texture_Exists(1));
    // The count covers freed slots too: only slot 2 is in use here, yet the answer is 3.
    EXPECT_EQ(Texture_Count(), 3);
    EXPECT_EQ(White(), 0);
    EXPECT_EQ(White(), 1);
    EXPECT_EQ(Texture_Count(), 3);
    // Slots 0 to 2 are all taken again, so only now does the table grow.
    EXPECT_EQ(White(), 3);
    EXPECT_EQ(Texture_GetGPUTexture(3)->slot, 3);
}

TEST_F(TextureTableTest, ExactPixelSizeTakesTheRawPathEvenWithAPngSignature)
{
    // 4 x 4 pixels of 4 bytes make 64, exactly the size passed in. That match alone selects the
    // raw path, and the signature becomes ordinary pixel data.
    std::vector<uint8_t> bytes(4 * 4 * 4, 0);
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::memcpy(bytes.data(), signature, 8);
    const int32_t slot = Texture_CreateFromData(4, 4, bytes.data(), bytes.size());
    ASSERT_GE(slot, 0);
    const GPUTexture* t = Texture_GetGPUTexture(slot);
    // A null source with CPU pixels present shows that nothing was kept as an encoded block.
    EXPECT_EQ(t->source, nullptr);
    ASSERT_NE(t->cpuPixels, nullptr);
    uint32_t first;
    std::memcpy(&first, signature, 4);
    EXPECT_EQ(t->cpuPixels[0], first);
}

TEST_F(TextureTableTest, AnImagesBlueFirstPixelsBecomeARedFirstTexture)
{
    // Red, green and blue pixels of a working image (0xAARRGGBB words).
    CBitmap32 image;
    ASSERT_TRUE(image.InitFilled(3, 1, 0));
    // In little-endian memory 0xFFFF0000 is 00 00 FF FF, while the texture wants FF 00 00 FF, so
    // red and blue must swap. Green and alpha stay put, which the 0x80 alpha of the middle pixel
    // checks.
    const uint32_t words[3] = {0xFFFF0000u, 0x8000FF00u, 0xFF0000FFu};
    std::memcpy(image.GetPixels(), words, sizeof words);
    const int32_t slot = Texture_CreateFromBitmap32(&image);
    ASSERT_GE(slot, 0);
    const GPUTexture* t = Texture_GetGPUTexture(slot);
    ASSERT_NE(t->cpuPixels, nullptr);
    // The texture's bytes are red, green, blue, alpha.
    const uint8_t expected[3][4] = {{0xFF, 0, 0, 0xFF}, {0, 0xFF, 0, 0x80}, {0, 0, 0xFF, 0xFF}};
    for (int i = 0; i < 3; ++i) {
        uint8_t bytes[4];
        std::memcpy(bytes, &t->cpuPixels[i], 4);
        for (int b = 0; b < 4; ++b) EXPECT_EQ(bytes[b], expected[i][b]) << "pixel " << i << " byte " << b;
    }
    EXPECT_EQ(image.GetPixels()[0], 0xFFFF0000u) << "the image keeps its own order";
}

TEST_F(TextureTableTest, RawImagesGetTexelScalesOfTheRoundedUpTexture)
{
    // 100 x 60 rounds up to 128 x 64. The slot keeps the requested size, but a texel is a fraction
    // of the rounded one, so the image covers 100/128 = 0.78125 of the width and 60/64 = 0.9375 of
    // the height.
    std::vector<uint32_t> pixels(100 * 60, 0xFF00FF00);
    const int32_t slot = Texture_CreateFromData(100, 60, pixels.data(), pixels.size() * 4);
    const TextureSlot* s = Texture_GetSlot(slot);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, 100);
    EXPECT_EQ(s->height, 60);
    EXPECT_FLOAT_EQ(s->texelWidth, 1.0f / 128);
    EXPECT_FLOAT_EQ(s->texelHeight, 1.0f / 64);
    EXPECT_FLOAT_EQ(Texture_GetUVWidth(slot), 100.0f / 128);
    EXPECT_FLOAT_EQ(Texture_GetUVHeight(slot), 60.0f / 64);
}

TEST_F(TextureTableTest, EncodedBlocksGiveTheirDecodedSize)
{
    // Neither 3 nor 5 is a power of two, so rounding would show: encoded blocks keep their size,
    // giving a texel width of 1/3 and a UV width of 1.
    const std::vector<uint32_t> pixels(3 * 5, 0xFFFFFFFF);
    for (const auto& block : {kvtool::MakeRawTextureBlock(3, 5, pixels), kvtool::MakeRaw565TextureBlock(3, 5, pixels),
                              kvtool::MakePngTextureBlock(3, 5, pixels)}) {
        // A block of the memory manager is taken over by the texture made from it.
        auto* copy = static_cast<uint8_t*>(MemoryManager::Alloc(block.size(), __FILE__, __LINE__, false));
        std::memcpy(copy, block.data(), block.size());
        const int32_t slot = Texture_CreateFromImage(copy, block.size());
        ASSERT_GE(slot, 0);
        const TextureSlot* s = Texture_GetSlot(slot);
        EXPECT_EQ(s->width, 3);
        EXPECT_EQ(s->height, 5);
        EXPECT_FLOAT_EQ(s->texelWidth, 1.0f / 3);
        EXPECT_FLOAT_EQ(Texture_GetUVWidth(slot), 1.0f);
        Texture_Free(slot);
    }
}

TEST_F(TextureTableTest, CreatorsThatMakeNothingLeaveTheSlotFree)
{
    // Six bytes are neither a known image nor the 2 x 2 x 4 = 16 bytes of raw pixels.
    const uint8_t junk[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(Texture_CreateFromImage(junk, sizeof junk), -1);
    EXPECT_EQ(Texture_CreateFromImageFlags(nullptr, 0, true), -1);
    EXPECT_EQ(Texture_CreateFromData(2, 2, junk, sizeof junk), -1);
    EXPECT_EQ(Texture_CreateFromBitmap32(nullptr), -1);
    EXPECT_EQ(Texture_AddExisting(nullptr, 1, 1), -1);
    // A failed creation must not grow the table either, so the next texture still gets slot 0.
    EXPECT_EQ(Texture_Count(), 0);
    EXPECT_EQ(White(), 0);
}

TEST_F(TextureTableTest, LookupsOfBadIndicesAnswerNothing)
{
    // Leaves a table of one free slot, so the loop covers below the range, a free slot, one past
    // the end and far past it.
    White();
    Texture_Free(0);
    for (int32_t index : {-1, 0, 1, 0x7FFFFFFF}) {
        EXPECT_FALSE(Texture_Exists(index));
        EXPECT_EQ(Texture_GetSlot(index), nullptr);
        EXPECT_EQ(Texture_GetGPUTexture(index), nullptr);
        EXPECT_FLOAT_EQ(Texture_GetUVWidth(index), 1.0f);
        EXPECT_FLOAT_EQ(Texture_GetUVHeight(index), 1.0f);
        Texture_Free(index);
        Texture_SetPriority(index, 3);
    }
    // Unlike the lookups above, Preload checks only the range, not whether the slot is in use.
    EXPECT_NE(Texture_Preload(0), nullptr);  // the record of a free slot
    EXPECT_EQ(Texture_Preload(1), nullptr);
}

TEST_F(TextureTableTest, AlphaMapsAndEmptyTexturesAndExistingOnes)
{
    // Width 3 rounds to 4, so the second row starts at pixel 4 and alpha[4] = 0xFF lands at 4 + 1.
    // Each alpha goes in the top byte over white.
    const uint8_t alpha[6] = {0, 0x40, 0x80, 0xC0, 0xFF, 0x10};
    const int32_t a = Texture_CreateFromAlphaMap(3, 2, alpha);
    const GPUTexture* t = Texture_GetGPUTexture(a);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width, 4);
    EXPECT_EQ(t->cpuPixels[1], 0x40FFFFFFu);
    EXPECT_EQ(t->cpuPixels[4 + 1], 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(Texture_GetSlot(a)->texelWidth, 0.25f);

    struct Case {
        int32_t kind;
        bool target;
        bool depth;
        int32_t format;
        uint32_t flags;
    };
    // The depth flag needs both a target and the global switch: the first row lacks the target,
    // the third the switch. Kind 7 gets the same format as kind 0.
    const Case cases[] = {{0, false, true, 6, 0}, {1, true, true, 12, kTexDepthBuffer}, {2, true, false, 13, 0},
                          {7, true, true, 6, kTexDepthBuffer}};
    for (const Case& c : cases) {
        g_SurfaceDepthEnabled = c.depth;
        const int32_t slot = Texture_Create(30, 20, c.target, c.kind);
        const GPUTexture* g = Texture_GetGPUTexture(slot);
        EXPECT_EQ(g->format, c.format);
        EXPECT_EQ(g->flags & kTexDepthBuffer, c.flags);
        // Targets keep their exact width; other textures round 30 up to 32.
        EXPECT_EQ(g->width, c.target ? 30 : 32);
    }
    // The switch is global and outlives this test, so it is left on.
    g_SurfaceDepthEnabled = true;

    GPUTexture* existing = Graphics::CreateTexture(16, 16, 0, 0, 6);
    // The scales follow the size passed here, 1/10 and 1/8, not the texture's own 16 x 16.
    const int32_t e = Texture_AddExisting(existing, 10, 8);
    EXPECT_EQ(existing->slot, e);
    EXPECT_FLOAT_EQ(Texture_GetSlot(e)->texelWidth, 0.1f);
    EXPECT_FLOAT_EQ(Texture_GetSlot(e)->texelHeight, 0.125f);
}

TEST_F(TextureTableTest, FlushingAllButKeptTexturesKeepsTheKeepBit)
{
    const int32_t kept = White(), other = White();
    Texture_GetGPUTexture(kept)->flags |= kTexKeep;
    // Both need a device texture first, or the null checks after the flush would prove nothing.
    Graphics::EnsureTexture(Texture_GetGPUTexture(kept), false, 0);
    Graphics::EnsureTexture(Texture_GetGPUTexture(other), false, 0);
    ASSERT_NE(Texture_GetGPUTexture(kept)->device, nullptr);
    ASSERT_NE(Texture_GetGPUTexture(other)->device, nullptr);
    Graphics_FlushAllTextures(false);
    EXPECT_NE(Texture_GetGPUTexture(kept)->device, nullptr);
    EXPECT_EQ(Texture_GetGPUTexture(other)->device, nullptr);
    // Passing true overrides the keep bit. Only the device texture goes; the slot stays in use.
    Graphics_FlushAllTextures(true);
    EXPECT_EQ(Texture_GetGPUTexture(kept)->device, nullptr);
    EXPECT_TRUE(Texture_Exists(kept));
}

TEST_F(TextureTableTest, EntriesAreLittleEndianAndResolveOnlyWhenHandedOut)
{
    TPageEntry e{};
    TPageEntry_Set(&e, kTPageTexture, -1);
    TPageEntry_Set(&e, kTPageSourceX, 0x1234);
    EXPECT_EQ(e.bytes[0], 0x34);
    EXPECT_EQ(e.bytes[1], 0x12);
    EXPECT_EQ(e.bytes[20], 0xFF);
    // The stored 16-bit value reads back sign-extended, as -1 and not 65535.
    EXPECT_EQ(TPageEntry_Get(&e, kTPageTexture), -1);
    EXPECT_FALSE(TPageEntry_IsValid(&e));

    // The payload is the entry's address as a number. It resolves only on an exact match with a
    // registered entry, so an address 2 bytes in or one with the top bit set gives null.
    const auto payload = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&e));
    EXPECT_EQ(TPageEntry_FromValue(payload), nullptr);
    TPageEntry_Register(&e);
    EXPECT_EQ(TPageEntry_FromValue(payload), &e);
    EXPECT_EQ(TPageEntry_FromValue(payload + 2), nullptr);
    EXPECT_EQ(TPageEntry_FromValue(payload | (uint64_t(1) << 63)), nullptr);
    TPageEntry_Unregister(&e);
    EXPECT_EQ(TPageEntry_FromValue(payload), nullptr);

    TPageEntry_Register(&e);
    // Removes entries by the memory they lie in. The entry is a local, so it must not stay
    // registered once the test returns.
    TPageEntry_UnregisterRange(&e, sizeof e);
    EXPECT_FALSE(TPageEntry_IsRegistered(&e));

    // An entry becomes valid once its texture index names a slot in use.
    TPageEntry_Set(&e, kTPageTexture, int16_t(White()));
    EXPECT_TRUE(TPageEntry_IsValid(&e));
}

}  // namespace
