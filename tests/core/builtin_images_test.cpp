/*
 * Checks the table of 18 built-in images by reading its words, raw pixels and PNG chunks straight
 * from memory. The fixture hands the default table to EmbeddedImages_Init before each test. Asking
 * for an image's data or size draws it into the table, while making a texture hands over the
 * header first and leaves the pixels to EmbeddedImages_DrawPixelsAt. The texture tests install
 * RecordMade as the maker to catch the address and size passed on, then draw at that address and
 * examine the result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>
#include <zlib.h>

#include "core/builtin_images.h"

namespace {

// Copying the bytes allows any alignment of the address; the value is read in the machine's own
// byte order.
uint32_t U32(const void* p, size_t at)
{
    uint32_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(p) + at, 4);
    return v;
}

// PNG stores its integers with the high byte first, so U32 would give them reversed on a
// little-endian machine.
uint32_t U32BE(const uint8_t* p)
{
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

class BuiltinImagesTest : public ::testing::Test {
protected:
    void SetUp() override { EmbeddedImages_Init(EmbeddedImages_DefaultTable()); }
};

TEST_F(BuiltinImagesTest, TableLayout)
{
    const void* table = EmbeddedImages_DefaultTable();
    // The image count comes first, followed by 8 bytes for each image: its size at 4 + 8 * i and
    // its offset at 8 + 8 * i.
    EXPECT_EQ(U32(table, 0), 18u);
    EXPECT_EQ(U32(table, 8), 256u);  // first image's offset
    EXPECT_EQ(EmbeddedImages_Count(), kEmbeddedImageCount);
    EXPECT_EQ(EmbeddedImages_GetData(0), static_cast<const uint8_t*>(table) + 256);
}

TEST_F(BuiltinImagesTest, RawBlocksHaveTheirSizes)
{
    for (int i = 0; i <= 15; ++i) {
        const void* data = EmbeddedImages_GetData(i);
        ASSERT_NE(data, nullptr);
        // Images 0 to 14 are 64 by 64 and image 15 is 256 by 128. With a 16-byte header and 4
        // bytes per pixel that makes 16400 and 131088 bytes.
        uint32_t w = i == 15 ? 256 : 64, h = i == 15 ? 128 : 64;
        EXPECT_EQ(U32(data, 0), kRawTextureMagic) << i;
        EXPECT_EQ(U32(data, 4), w);
        EXPECT_EQ(U32(data, 8), h);
        EXPECT_NE(U32(data, 12), 1u);  // 32 bits per pixel
        EXPECT_EQ(EmbeddedImages_GetSize(i), 16 + w * h * 4) << i;
    }
}

TEST_F(BuiltinImagesTest, ParticleShapesDifferAndAreNotEmpty)
{
    for (int i = 1; i <= 14; ++i) {
        const uint8_t* pixels = static_cast<const uint8_t*>(EmbeddedImages_GetData(i)) + 16;
        int opaque = 0;
        // The fourth byte of a pixel is its alpha, so this counts the pixels that are not fully
        // transparent.
        for (int p = 0; p < 64 * 64; ++p) opaque += pixels[p * 4 + 3] > 0;
        EXPECT_GT(opaque, 0) << i;
        // Only neighbours are compared, starting with image 2 against image 1.
        if (i > 1) {
            const uint8_t* previous = static_cast<const uint8_t*>(EmbeddedImages_GetData(i - 1)) + 16;
            EXPECT_NE(std::memcmp(pixels, previous, 64 * 64 * 4), 0) << i;
        }
    }
}

TEST_F(BuiltinImagesTest, OverlayFontHasGlyphsInTheirCells)
{
    const uint8_t* pixels = static_cast<const uint8_t*>(EmbeddedImages_GetData(15)) + 16;
    auto inked = [&](int code) {
        // The font is a grid of 16 by 16 pixel cells, 16 to a row, starting at code 32. 'A' is 65,
        // so its index is 33: column 1, row 2, with its corner at x 16, y 32.
        int cellX = (code - 32) % 16 * 16, cellY = (code - 32) / 16 * 16, count = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) count += pixels[((cellY + y) * 256 + cellX + x) * 4 + 3] != 0;
        return count;
    };
    EXPECT_EQ(inked(' '), 0);
    EXPECT_GT(inked('A'), 0);
    EXPECT_GT(inked('@'), 0);
    // This compares the number of inked pixels, not their places.
    EXPECT_EQ(inked('a'), inked('A'));
    // Code 130 falls in column 2 of row 6, inside the image, so the cell can be read and must be
    // blank.
    EXPECT_EQ(inked(130), 0);
}

TEST_F(BuiltinImagesTest, PngImagesAreWellFormed)
{
    for (int i : {16, 17}) {
        const uint8_t* png = static_cast<const uint8_t*>(EmbeddedImages_GetData(i));
        uint32_t size = EmbeddedImages_GetSize(i);
        // A PNG with an empty IDAT takes 8 + 25 + 12 + 12 = 57 bytes: signature, IHDR, IDAT frame
        // and IEND. Anything larger has some image data, and the fixed offsets read below lie
        // inside it.
        ASSERT_GT(size, 57u);
        // These are the signature bytes 89 50 4E 47 read as a little-endian word.
        EXPECT_EQ(U32(png, 0), 0x474E5089u) << i;
        ASSERT_EQ(std::memcmp(png + 12, "IHDR", 4), 0);
        uint32_t w = U32BE(png + 16), h = U32BE(png + 20);
        EXPECT_EQ(png[24], 8);  // bit depth
        EXPECT_EQ(png[25], 6);  // RGBA
        // A chunk's CRC covers its type and data but not its length: 4 + 13 bytes from offset 12,
        // with the CRC stored right after them at 29.
        uint32_t ihdrCrc = static_cast<uint32_t>(crc32(0, png + 12, 17));
        EXPECT_EQ(U32BE(png + 29), ihdrCrc);
        // IDAT inflates to one filter byte plus a row of pixels per line.
        ASSERT_EQ(std::memcmp(png + 37, "IDAT", 4), 0);
        // The IDAT chunk has its length at 33, its type at 37 and its data from 41.
        uint32_t idatLength = U32BE(png + 33);
        // The spare byte lets a stream that is one byte too long inflate, so that the size check
        // below reports it.
        std::vector<uint8_t> raw(static_cast<size_t>(h) * (w * 4 + 1) + 1);
        uLongf rawSize = raw.size();
        ASSERT_EQ(uncompress(raw.data(), &rawSize, png + 41, idatLength), Z_OK);
        EXPECT_EQ(rawSize, static_cast<uLongf>(h) * (w * 4 + 1));
        // The file ends with the IEND type and its 4-byte CRC, so the type starts 8 bytes before
        // the end.
        EXPECT_EQ(std::memcmp(png + size - 8, "IEND", 4), 0);
    }
}

TEST_F(BuiltinImagesTest, ContainsCoversEveryImageByteAndNothingElse)
{
    const uint8_t* table = static_cast<const uint8_t*>(EmbeddedImages_DefaultTable());
    const uint8_t* last = static_cast<const uint8_t*>(EmbeddedImages_GetData(17));
    // The end is exclusive: the byte before it belongs to the last image, the byte at it to none.
    const uint8_t* end = last + EmbeddedImages_GetSize(17);
    EXPECT_TRUE(EmbeddedImages_Contains(table));
    EXPECT_TRUE(EmbeddedImages_Contains(end - 1));  // guards a range that stopped short
    EXPECT_FALSE(EmbeddedImages_Contains(end));
    EXPECT_FALSE(EmbeddedImages_Contains(table - 1));
    EXPECT_FALSE(EmbeddedImages_Contains(nullptr));
}

// Images are drawn when first asked for: the table's size field then holds
// the drawn size, and the unused room after a PNG is not part of the table.
TEST_F(BuiltinImagesTest, ImagesAskedForAreWrittenIntoTheTable)
{
    const void* table = EmbeddedImages_DefaultTable();
    for (int i : {3, 16}) {
        // The size is asked for before the table's field is read, since the field holds the drawn
        // size only after that. One raw image and one PNG stand for the two kinds.
        const uint32_t size = EmbeddedImages_GetSize(i);
        EXPECT_EQ(U32(table, 4 + 8 * i), size) << i;
        const uint8_t* data = static_cast<const uint8_t*>(EmbeddedImages_GetData(i));
        EXPECT_EQ(data, static_cast<const uint8_t*>(table) + U32(table, 8 + 8 * i)) << i;
        EXPECT_TRUE(EmbeddedImages_Contains(data + size - 1)) << i;
    }
    const uint8_t* soft = static_cast<const uint8_t*>(EmbeddedImages_GetData(16));
    EXPECT_FALSE(EmbeddedImages_Contains(soft + EmbeddedImages_GetSize(16)));
}

// A texture of a "RAW " image gets the image's place with its header; the
// pixels are there once the upload asks for them.
const void* s_madeFrom = nullptr;
// Nothing resets these two records between tests, so they are meaningful only after a
// CreateTexture call made with RecordMade installed.
uint32_t s_madeSize = 0;
GPUTexture* RecordMade(const void* data, uint32_t size)
{
    s_madeFrom = data;
    s_madeSize = size;
    // The tests look only at the arguments, so no texture is needed.
    return nullptr;
}

TEST_F(BuiltinImagesTest, RawImageTexturesGetPixelsDrawnOnUpload)
{
    EmbeddedImages_SetTextureMaker(RecordMade);
    EmbeddedImages_CreateTexture(12);
    // The maker is taken out at once, so that later tests do not reach the recorder.
    EmbeddedImages_SetTextureMaker(nullptr);
    const uint8_t* table = static_cast<const uint8_t*>(EmbeddedImages_DefaultTable());
    ASSERT_EQ(s_madeFrom, table + U32(table, 8 + 8 * 12));
    EXPECT_EQ(s_madeSize, 16u + 64 * 64 * 4);
    EXPECT_EQ(U32(s_madeFrom, 0), kRawTextureMagic);
    EXPECT_EQ(U32(s_madeFrom, 4), 64u);
    EmbeddedImages_DrawPixelsAt(s_madeFrom);
    const uint8_t* pixels = static_cast<const uint8_t*>(s_madeFrom) + 16;
    int opaque = 0;
    for (int p = 0; p < 64 * 64; ++p) opaque += pixels[p * 4 + 3] > 0;
    EXPECT_GT(opaque, 0);
    // The pixels were drawn in place: the address the maker received is still the image's address
    // afterwards.
    EXPECT_EQ(EmbeddedImages_GetData(12), s_madeFrom);
    EmbeddedImages_DrawPixelsAt(nullptr);  // not the table's: nothing
    EmbeddedImages_DrawPixelsAt(table - 1);
}

// A PNG image's texture is made from its header as well: the size and the
// IHDR stand before the pixels are drawn, and the upload's drawing completes
// the file to the size handed over.
TEST_F(BuiltinImagesTest, PngImageTexturesGetTheirHeaderFirstAndTheFileOnUpload)
{
    const uint8_t* table = static_cast<const uint8_t*>(EmbeddedImages_DefaultTable());
    for (int i : {16, 17}) {
        const uint32_t w = i == 16 ? 64 : 320, h = i == 16 ? 64 : 180;
        EmbeddedImages_SetTextureMaker(RecordMade);
        EmbeddedImages_CreateTexture(i);
        EmbeddedImages_SetTextureMaker(nullptr);
        const auto* png = static_cast<const uint8_t*>(s_madeFrom);
        ASSERT_EQ(png, table + U32(table, 8 + 8 * i)) << i;
        EXPECT_EQ(U32(png, 0), 0x474E5089u) << i;
        EXPECT_EQ(U32BE(png + 16), w) << i;
        EXPECT_EQ(U32BE(png + 20), h) << i;
        EXPECT_EQ(U32BE(png + 29), static_cast<uint32_t>(crc32(0, png + 12, 17))) << i;
        ASSERT_EQ(std::memcmp(png + 37, "IDAT", 4), 0) << i;
        const uint32_t idatLength = U32BE(png + 33);
        // The full file size is handed over before the pixels are drawn: signature, IHDR chunk, 12
        // bytes of IDAT frame around its data, and IEND. The length of the IDAT data must
        // therefore be settled already in the header.
        EXPECT_EQ(s_madeSize, 8 + 25 + 12 + idatLength + 12) << i;

        // An address inside the image, not just its first byte, must find the image to draw.
        EmbeddedImages_DrawPixelsAt(png + 1);
        EXPECT_EQ(EmbeddedImages_GetSize(i), s_madeSize) << i;
        // The IDAT CRC follows the data and covers the 4 type bytes as well, so it can be right
        // only once the pixels are in place.
        EXPECT_EQ(U32BE(png + 41 + idatLength), static_cast<uint32_t>(crc32(0, png + 37, 4 + idatLength))) << i;
        EXPECT_EQ(std::memcmp(png + s_madeSize - 8, "IEND", 4), 0) << i;
        // The buffer has no spare byte here, so a stream that is too long makes uncompress fail
        // instead of returning Z_OK.
        std::vector<uint8_t> raw(static_cast<size_t>(h) * (w * 4 + 1));
        uLongf rawSize = raw.size();
        ASSERT_EQ(uncompress(raw.data(), &rawSize, png + 41, idatLength), Z_OK) << i;
        EXPECT_EQ(rawSize, raw.size()) << i;
        int opaque = 0;
        for (uint32_t y = 0; y < h; ++y) {
            // Each row is a filter byte and w * 4 bytes of pixels, 257 bytes for a width of 64.
            // Filter 0 stores pixels unchanged, which lets the alpha count below read them without
            // undoing a filter.
            EXPECT_EQ(raw[y * (w * 4 + 1)], 0) << "no filter, row " << y;
            for (uint32_t x = 0; x < w; ++x) opaque += raw[y * (w * 4 + 1) + 1 + x * 4 + 3] > 0;
        }
        EXPECT_GT(opaque, 0) << i;
    }
}

TEST_F(BuiltinImagesTest, OutOfRangeIndicesGiveNothing)
{
    // The valid indices end at 17, so 18 is the first one past the table.
    for (int i : {-1, 18, 1000}) {
        EXPECT_EQ(EmbeddedImages_GetData(i), nullptr) << i;
        EXPECT_EQ(EmbeddedImages_GetSize(i), 0u) << i;
    }
}

}  // namespace
