/*
 * Builds PNG files in memory, good and damaged, and checks the RGBA pixels, sizes and console text
 * that the PNG reader gives for them. The reader holds one decoded image at a time:
 * Png_ReadTexture answers the held image until Png_Free or Png_GetSize releases it, whatever bytes
 * are passed. Loops over several images therefore call Png_Free between them, or a later case
 * would be answered by an earlier picture. The halving step behind TextureGlobalScale is tested
 * through the reader and also directly on raw pixels.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <string>
#include <vector>

#include "gfx/image_limits.h"
#include "gfx/image_png.h"
#include "image_test_support.h"
#include "support/recording_console.h"

namespace {

using imagetest::PixelAt;
using imagetest::Rgba;
using testsupport::ConsoleCapture;
using testsupport::RecordingConsole;

// Gives each test an empty reader and a console whose text can be compared. The scale and the
// pixel budget are globals that some tests change, so TearDown resets them even when an ASSERT
// ends a test early.
class PngDecodeTest : public ::testing::Test {
protected:
    void SetUp() override { Png_Free(); }
    void TearDown() override
    {
        Png_Free();
        TextureGlobalScale = 1;
        Image_SetMaxPixels(0);
    }

    // Must be declared before capture_, which is built from it; members are destroyed in reverse
    // order, so the capture ends while the console still exists.
    RecordingConsole console_;
    ConsoleCapture capture_{DebugConsole, console_};
};

struct PngCase {
    const char* name;
    kvtool::PngImageSpec spec;
    std::vector<Rgba> expected;  // row by row
};

// Rows hold the samples packed at the given depth, without filter bytes. At 2 bits, 0x10 is 00 01
// 00 00, so a width of 2 reads palette entries 0 and 1; at 1 bit, 0xA0 starts 101, which is white,
// black, white. Colour types are PNG's own numbers: 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6
// RGBA.
kvtool::PngImageSpec Spec(int w, int h, int colour, int depth, std::vector<uint8_t> rows,
                          std::vector<uint8_t> palette = {}, std::vector<uint8_t> alphas = {}, bool interlaced = false)
{
    kvtool::PngImageSpec s;
    s.width = w;
    s.height = h;
    s.colourType = colour;
    s.bitDepth = depth;
    s.rows = std::move(rows);
    s.palette = std::move(palette);
    s.alphas = std::move(alphas);
    s.interlaced = interlaced;
    return s;
}

std::vector<PngCase> PngCases()
{
    std::vector<uint8_t> interlacedRows;
    std::vector<Rgba> interlacedPixels;
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            // Red follows x and green follows y, so a pixel put in the wrong place by an interlace
            // pass shows up. The largest product is 160, so all values fit a byte. At 9 x 9 each
            // of the seven interlace passes has pixels.
            const Rgba c{x * 20, y * 20, x + y, 255 - x};
            for (int v : c) interlacedRows.push_back(static_cast<uint8_t>(v));
            interlacedPixels.push_back(c);
        }
    }
    return {
        // Palette with tRNS: each entry keeps its own alpha, entries past
        // the tRNS list are opaque.
        {"palette with transparency",
         Spec(3, 1, 3, 8, {0, 1, 2}, {10, 20, 30, 40, 50, 60, 70, 80, 90}, {0, 128}),
         {{10, 20, 30, 0}, {40, 50, 60, 128}, {70, 80, 90, 255}}},
        {"palette of 2 bits without transparency", Spec(2, 1, 3, 2, {0x10}, {1, 2, 3, 4, 5, 6}),
         {{1, 2, 3, 255}, {4, 5, 6, 255}}},
        {"RGB gets alpha 255", Spec(2, 1, 2, 8, {1, 2, 3, 250, 251, 252}), {{1, 2, 3, 255}, {250, 251, 252, 255}}},
        {"grey gives r = g = b", Spec(2, 1, 0, 8, {7, 200}), {{7, 7, 7, 255}, {200, 200, 200, 255}}},
        {"grey with alpha keeps the alpha", Spec(2, 1, 4, 8, {9, 100, 33, 0}), {{9, 9, 9, 100}, {33, 33, 33, 0}}},
        {"RGBA as it is", Spec(1, 2, 6, 8, {1, 2, 3, 4, 5, 6, 7, 8}), {{1, 2, 3, 4}, {5, 6, 7, 8}}},
        // 16-bit samples come out as 8 bits, 4 bytes a pixel.
        {"16-bit RGB", Spec(2, 1, 2, 16, {0xFF, 0xFF, 0x00, 0x00, 0x80, 0x80, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}),
         {{255, 0, 128, 255}, {0x12, 0x56, 0x9A, 255}}},
        {"16-bit grey with alpha", Spec(1, 1, 4, 16, {0xFF, 0xFF, 0x00, 0x00}), {{255, 255, 255, 0}}},
        {"1-bit grey", Spec(3, 1, 0, 1, {0xA0}), {{255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}}},
        {"interlaced RGBA", Spec(9, 9, 6, 8, interlacedRows, {}, {}, true), interlacedPixels},
    };
}

TEST_F(PngDecodeTest, EveryKindDecodesToEightBitRgba)
{
    for (const PngCase& c : PngCases()) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(kvtool::EncodePng(c.spec, &bytes));
        int32_t w = 0, h = 0;
        const uint8_t* pixels = Png_ReadTexture(bytes.data(), bytes.size(), &w, &h, false);
        ASSERT_NE(pixels, nullptr);
        ASSERT_EQ(w, c.spec.width);
        ASSERT_EQ(h, c.spec.height);
        for (int i = 0; i < w * h; ++i) EXPECT_EQ(PixelAt(pixels, w, i % w, i / w), c.expected[i]) << "pixel " << i;
        // Released before the size query, which would otherwise answer from the held image instead
        // of reading the header in bytes.
        Png_Free();
        int32_t hw = 0, hh = 0;
        EXPECT_TRUE(Png_GetSize(bytes.data(), bytes.size(), &hw, &hh));
        EXPECT_EQ(hw, c.spec.width);
        EXPECT_EQ(hh, c.spec.height);
    }
    EXPECT_EQ(console_.text, "");
}

std::vector<uint8_t> SmallPng()
{
    return imagetest::RgbaPng(16, 16, [](int x, int y) { return Rgba{x, y, x ^ y, 200}; });
}

// The IHDR of an encoded PNG given new sizes, with its CRC made good.
std::vector<uint8_t> WithHeaderSize(std::vector<uint8_t> bytes, uint32_t width, uint32_t height)
{
    // Offsets follow the PNG layout: 8 signature bytes, 4 for the chunk length and 4 for its type
    // put the width at 16 and the height at 20.
    imagetest::PutBigEndian32(bytes, 16, width);
    imagetest::PutBigEndian32(bytes, 20, height);
    // The CRC covers the chunk type and its 13 data bytes, 17 in all from offset 12, so it is
    // stored at 29. It must be computed after both sizes are written; otherwise the cases would
    // fail on the checksum and not on the size.
    imagetest::PutBigEndian32(bytes, 29, static_cast<uint32_t>(crc32(0, bytes.data() + 12, 17)));
    return bytes;
}

struct BadPng {
    const char* name;
    std::vector<uint8_t> bytes;
    bool notPng;  // "Not a PNG" comes first
};

// Each case is derived from one good 16 x 16 image or is plain non-PNG data. The flag is true
// where the eight signature bytes are absent or incomplete; the signature alone already counts as
// a PNG and fails later.
std::vector<BadPng> BadPngs()
{
    const std::vector<uint8_t> good = SmallPng();
    std::vector<BadPng> cases = {
        {"empty", {}, true},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, true},
        {"signature cut short", {0x89, 'P', 'N', 'G'}, true},
        {"signature alone", std::vector<uint8_t>(good.begin(), good.begin() + 8), false},
        {"cut inside the header", std::vector<uint8_t>(good.begin(), good.begin() + 20), false},
        {"cut in half", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2), false},
        {"cut before the last data bytes",
         std::vector<uint8_t>(good.begin(), good.end() - 20), false},
        {"width 0", WithHeaderSize(good, 0, 16), false},
        {"wider than the largest image", WithHeaderSize(good, kImageMaxSide + 1, 1), false},
        {"size beyond 31 bits", WithHeaderSize(good, 0x80000000u, 0x80000000u), false},
        {"header claims more rows than the data holds", WithHeaderSize(good, 16, 4000), false},
    };
    std::vector<uint8_t> badCrc = good;
    // Byte 17 is the second highest byte of the width, so 16 becomes 65552.
    badCrc[17] ^= 1;  // width changed, CRC left
    cases.push_back({"header CRC wrong", badCrc, false});
    std::vector<uint8_t> badData = good;
    // Offset 41 is the first data byte of the second chunk: 8 for the signature, 25 for the whole
    // header chunk, 8 for the next length and type.
    for (size_t i = 41; i < 60 && i < badData.size(); ++i) badData[i] ^= 0x5A;  // inside IDAT, CRC no longer matches
    cases.push_back({"image data damaged", badData, false});
    return cases;
}

TEST_F(PngDecodeTest, BadBytesFailWithBothMessagesAndMinusOneSizes)
{
    for (const BadPng& c : BadPngs()) {
        SCOPED_TRACE(c.name);
        // One console serves the whole loop, so text from the previous case must go before the
        // exact comparison.
        console_.text.clear();
        // Any value other than -1 works here; it shows that the failed call writes both sizes.
        int32_t w = 7, h = 7;
        EXPECT_EQ(Png_ReadTexture(c.bytes.empty() ? nullptr : c.bytes.data(), c.bytes.size(), &w, &h, true), nullptr);
        EXPECT_EQ(w, -1);
        EXPECT_EQ(h, -1);
        const std::string expected = std::string(c.notPng ? "Not a PNG\n" : "") + "ReadPNG :: a PNG error occured\n";
        EXPECT_EQ(console_.text, expected);
        // Nothing stays held: a good image decodes next.
        const std::vector<uint8_t> good = SmallPng();
        EXPECT_NE(Png_ReadTexture(good.data(), good.size(), &w, &h, false), nullptr);
        EXPECT_EQ(w, 16);
        // Without this the next bad case would be answered by the good image still held, and would
        // not fail.
        Png_Free();
    }
}

TEST_F(PngDecodeTest, GetSizeReadsTheHeaderAloneAndFailsOnBadBytes)
{
    // The header is enough: a PNG cut after the first data chunk's start still
    // gives its size.
    std::vector<uint8_t> bytes = WithHeaderSize(SmallPng(), 300, 200);
    bytes.resize(41);  // the signature, the header chunk and the next chunk's length and type
    int32_t w = 0, h = 0;
    EXPECT_TRUE(Png_GetSize(bytes.data(), bytes.size(), &w, &h));
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 200);
    const std::vector<uint8_t> text = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
    EXPECT_FALSE(Png_GetSize(text.data(), text.size(), &w, &h));
    EXPECT_EQ(w, -1);
    EXPECT_EQ(h, -1);
    // Both lines come from the failed query; the successful one before it printed nothing.
    EXPECT_EQ(console_.text, "Not a PNG\nReadPNG :: a PNG error occured\n");
}

TEST_F(PngDecodeTest, SizesPastTheLoweredPixelBudgetAreRefused)
{
    Image_SetMaxPixels(255);
    const std::vector<uint8_t> bytes = SmallPng();  // 256 pixels
    int32_t w = 0, h = 0;
    EXPECT_EQ(Png_ReadTexture(bytes.data(), bytes.size(), &w, &h, false), nullptr);
    EXPECT_EQ(w, -1);
    // The budget is inclusive: 256 pixels pass at 256 and are refused at 255.
    Image_SetMaxPixels(256);
    EXPECT_NE(Png_ReadTexture(bytes.data(), bytes.size(), &w, &h, false), nullptr);
}

TEST_F(PngDecodeTest, HeldRecordAnswersUntilFreedAndGetSizeReleasesIt)
{
    const std::vector<uint8_t> first = SmallPng();
    const std::vector<uint8_t> second = imagetest::RgbaPng(2, 3, [](int, int) { return Rgba{1, 2, 3, 4}; });
    int32_t w = 0, h = 0;
    const uint8_t* a = Png_ReadTexture(first.data(), first.size(), &w, &h, false);
    ASSERT_NE(a, nullptr);
    // Not released: the held image comes back, the new source is not read.
    const uint8_t* b = Png_ReadTexture(second.data(), second.size(), &w, &h, false);
    // The same address, not just equal pixels, shows that nothing was decoded again.
    EXPECT_EQ(b, a);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 16);
    // The size query answers the held record and releases it.
    EXPECT_TRUE(Png_GetSize(second.data(), second.size(), &w, &h));
    // Still the first image's width, although the bytes passed are the 2 x 3 image.
    EXPECT_EQ(w, 16);
    const uint8_t* c = Png_ReadTexture(second.data(), second.size(), &w, &h, false);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(PixelAt(c, w, 1, 2), (Rgba{1, 2, 3, 4}));
    // Needed before the scale changes, or the held 2 x 3 image would be answered unscaled.
    Png_Free();
    // A held image was scaled once, when it was decoded: asking again with
    // halving answers it as it stands.
    TextureGlobalScale = 2;
    EXPECT_NE(Png_ReadTexture(first.data(), first.size(), &w, &h, true), nullptr);
    EXPECT_EQ(w, 8);
    EXPECT_NE(Png_ReadTexture(first.data(), first.size(), &w, &h, true), nullptr);
    // A second halving would have given 4.
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 8);
}

TEST_F(PngDecodeTest, GlobalScaleHalvesWhileBothSidesAllowIt)
{
    // Scale 4 means two halvings, 256 x 128 to 128 x 64 to 64 x 32. Halving stops once either side
    // is 1, so 1 x 8 stays as it is and 4 x 2 at scale 8 ends at 2 x 1 after one step. Odd sides
    // round down: 5 x 3 gives 2 x 1.
    struct Case {
        int scale, width, height;
        bool halve;
        int expectWidth, expectHeight;
    };
    const Case cases[] = {
        {4, 256, 128, true, 64, 32},  {4, 1, 8, true, 1, 8},   {8, 4, 2, true, 2, 1},
        {4, 256, 128, false, 256, 128}, {1, 16, 16, true, 16, 16}, {2, 5, 3, true, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scale) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
        TextureGlobalScale = c.scale;
        const std::vector<uint8_t> bytes = imagetest::RgbaPng(c.width, c.height, [](int, int) { return Rgba{8, 16, 32, 64}; });
        int32_t w = 0, h = 0;
        const uint8_t* pixels = Png_ReadTexture(bytes.data(), bytes.size(), &w, &h, c.halve);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(w, c.expectWidth);
        EXPECT_EQ(h, c.expectHeight);
        // The source is one flat colour, so averaging must keep it exact; the last pixel is read
        // to cover the far end of the reduced image.
        EXPECT_EQ(PixelAt(pixels, w, w - 1, h - 1), (Rgba{8, 16, 32, 64}));
        Png_Free();
    }
}

TEST(HalfTextureRgba, AveragesEachByteOfTwoByTwoBlocksRoundingDown)
{
    // 4 x 2 source: two blocks.
    std::vector<uint8_t> pixels = {
        0, 10, 255, 1,   1, 10, 255, 2,   100, 0, 0, 0,   200, 0, 0, 0,
        2, 10, 255, 3,   2, 11, 254, 4,   100, 0, 0, 0,   203, 0, 0, 0,
    };
    // Source and target are the same buffer, as the function must allow. In the first block red is
    // 0 + 1 + 2 + 2 = 5, giving 1, and blue is 1019 / 4, giving 254; in the second, red is 603 /
    // 4, giving 150.
    HalfTextureRGBA(2, 1, pixels.data(), 4, 2, pixels.data());
    EXPECT_EQ(PixelAt(pixels.data(), 2, 0, 0), (Rgba{1, 10, 254, 2}));
    EXPECT_EQ(PixelAt(pixels.data(), 2, 1, 0), (Rgba{150, 0, 0, 0}));
    // An odd source stays inside its rows: 3 x 1 into 1 x 1 reads columns 0 and 1.
    std::vector<uint8_t> odd = {4, 4, 4, 4, 8, 8, 8, 8, 250, 250, 250, 250};
    std::vector<uint8_t> out(4);
    // There is no second row to read either, so the result is the mean of 4 and 8. Reading the 250
    // column would push it well above 6.
    HalfTextureRGBA(1, 1, out.data(), 3, 1, odd.data());
    EXPECT_EQ(PixelAt(out.data(), 1, 0, 0), (Rgba{6, 6, 6, 6}));
}

}  // namespace
