/*
 * Builds small GIF images in memory, decodes them and compares single pixels with colours worked
 * out from the same formula that filled the palette. A test describes an image as a spec, the
 * encoder turns it into bytes, and Gif_Decode answers with RGBA pixels and a size, or null. Inputs
 * the encoder would not write are made by editing or cutting its bytes afterwards. The pixel
 * budget is a global setting, so the test that lowers it must put it back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/image_gif.h"
#include "gfx/image_limits.h"
#include "image_test_support.h"

namespace {

using imagetest::OwnedPixels;
using imagetest::PixelAt;
using imagetest::Rgba;

// A map of `count` entries where entry i is (i, 2i, 255 - i), plus `bias`
// on red so two maps can be told apart.
std::vector<uint8_t> Map(int count, int bias = 0)
{
    std::vector<uint8_t> rgb;
    for (int i = 0; i < count; ++i) {
        // The casts wrap at 256 while Entry keeps plain integers, so the two agree only while no
        // component passes 255: i up to 127, and i + bias up to 255.
        rgb.push_back(static_cast<uint8_t>(i + bias));
        rgb.push_back(static_cast<uint8_t>(2 * i));
        rgb.push_back(static_cast<uint8_t>(255 - i));
    }
    return rgb;
}

// The pixel expected for palette entry i of a map made with the same bias. Entry(5) is (5, 10,
// 250, 255).
Rgba Entry(int i, int bias = 0, int alpha = 255)
{
    return {i + bias, 2 * i, 255 - i, alpha};
}

// An image that fills its canvas. Tests that need an offset, a clipped image or particular indices
// change those fields afterwards.
kvtool::GifImageSpec Image(int w, int h)
{
    kvtool::GifImageSpec spec;
    spec.canvasWidth = spec.width = w;
    spec.canvasHeight = spec.height = h;
    // Indices repeat 0 to 7, so the spec needs a map of at least eight entries unless the test
    // replaces them.
    for (int i = 0; i < w * h; ++i) spec.indices.push_back(static_cast<uint8_t>(i % 8));
    return spec;
}

// The returned pixels belong to the caller, and OwnedPixels takes them over. A failed encode is
// recorded but does not stop the test here, so callers check the result for null.
OwnedPixels Decode(const kvtool::GifImageSpec& spec, int32_t* w, int32_t* h)
{
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(kvtool::EncodeGif(spec, &bytes));
    return OwnedPixels(Gif_Decode(bytes.data(), bytes.size(), w, h));
}

TEST(GifDecode, TransparentIndexGivesAlphaZeroAndItsPaletteColour)
{
    kvtool::GifImageSpec spec = Image(8, 2);
    spec.globalMap = Map(8);
    spec.transparentIndex = 5;
    int32_t w = 0, h = 0;
    OwnedPixels pixels = Decode(spec, &w, &h);
    ASSERT_NE(pixels.get(), nullptr);
    ASSERT_EQ(w, 8);
    ASSERT_EQ(h, 2);
    for (int i = 0; i < 16; ++i) {
        const int index = i % 8;
        // Pixels 5 and 13 carry index 5. They get alpha 0 but keep the palette colour (5, 10, 250)
        // and are not cleared to black.
        EXPECT_EQ(PixelAt(pixels.get(), w, i % 8, i / 8), Entry(index, 0, index == 5 ? 0 : 255)) << i;
    }
}

TEST(GifDecode, ColourMapAndPlacementCases)
{
    struct Case {
        const char* name;
        kvtool::GifImageSpec spec;
        std::vector<std::pair<std::pair<int, int>, Rgba>> probes;  // (x, y) -> pixel
    };
    std::vector<Case> cases;
    {
        kvtool::GifImageSpec s = Image(4, 1);
        s.globalMap = Map(8);
        cases.push_back({"no control block: all opaque", s, {{{0, 0}, Entry(0)}, {{3, 0}, Entry(3)}}});
    }
    {
        kvtool::GifImageSpec s = Image(4, 1);
        s.globalMap = Map(8);
        // The bias of 100 on red tells the maps apart: entry 1 is (101, 2, 254) here and (1, 2,
        // 254) in the global map.
        s.localMap = Map(8, 100);
        cases.push_back({"the image's own map wins", s, {{{1, 0}, Entry(1, 100)}}});
    }
    {
        kvtool::GifImageSpec s = Image(4, 1);
        s.localMap = Map(8, 50);
        cases.push_back({"local map alone", s, {{{2, 0}, Entry(2, 50)}}});
    }
    {
        kvtool::GifImageSpec s = Image(3, 1);
        // Two entries, so index 7 has no colour. The pixel comes out black but opaque, unlike
        // canvas the image does not cover.
        s.globalMap = Map(2);
        s.indices = {0, 1, 7};
        cases.push_back({"index past the map is black", s, {{{1, 0}, Entry(1)}, {{2, 0}, Rgba{0, 0, 0, 255}}}});
    }
    {
        kvtool::GifImageSpec s = Image(2, 2);
        s.canvasWidth = 6;
        s.canvasHeight = 5;
        // The image covers x 3 to 4 and y 2 to 3 of a 6 x 5 canvas. The two corner probes lie
        // outside it and must stay zero in all four channels.
        s.left = 3;
        s.top = 2;
        s.globalMap = Map(8);
        s.indices = {1, 2, 3, 4};
        cases.push_back({"smaller image placed at its offset",
                         s,
                         {{{0, 0}, Rgba{0, 0, 0, 0}},
                          {{3, 2}, Entry(1)},
                          {{4, 2}, Entry(2)},
                          {{3, 3}, Entry(3)},
                          {{4, 3}, Entry(4)},
                          {{5, 4}, Rgba{0, 0, 0, 0}}}});
    }
    {
        kvtool::GifImageSpec s = Image(2, 2);
        s.canvasWidth = 3;
        s.canvasHeight = 3;
        // A 2 x 2 image at (2, 2) on a 3 x 3 canvas: just its first pixel, index 6, falls inside,
        // and the other three are dropped.
        s.left = 2;
        s.top = 2;
        s.globalMap = Map(8);
        s.indices = {6, 1, 1, 1};
        cases.push_back({"image past the canvas is clipped", s, {{{2, 2}, Entry(6)}, {{1, 1}, Rgba{0, 0, 0, 0}}}});
    }
    {
        // Eleven rows reach all four interlace passes of the format: rows 0, 8, then 4, then 2, 6,
        // 10, then 1, 3, 5, 7, 9. A pass put in the wrong place would move some row's colour.
        kvtool::GifImageSpec s = Image(1, 11);
        s.globalMap = Map(16);
        s.interlaced = true;
        s.indices = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        std::vector<std::pair<std::pair<int, int>, Rgba>> probes;
        for (int y = 0; y < 11; ++y) probes.push_back({{0, y}, Entry(y)});
        cases.push_back({"interlaced rows land in order", s, probes});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t w = 0, h = 0;
        OwnedPixels pixels = Decode(c.spec, &w, &h);
        ASSERT_NE(pixels.get(), nullptr);
        EXPECT_EQ(w, c.spec.canvasWidth);
        EXPECT_EQ(h, c.spec.canvasHeight);
        for (const auto& [at, expected] : c.probes) {
            EXPECT_EQ(PixelAt(pixels.get(), w, at.first, at.second), expected) << at.first << "," << at.second;
        }
    }
}

TEST(GifDecode, WithoutAnyColourMapTheCanvasIsAllZero)
{
    // giflib writes no image without a map: the global map is cut out of
    // the bytes afterwards (screen flags bit 7, then 8 entries of 3 bytes).
    kvtool::GifImageSpec spec = Image(4, 1);
    spec.globalMap = Map(8);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(kvtool::EncodeGif(spec, &bytes));
    // Byte 10 follows the 6-byte signature and the two 2-byte sizes. Clearing its top bit says
    // that no global map follows, so the map's bytes have to go as well or they would be read as
    // the next block.
    bytes[10] &= 0x7F;
    bytes.erase(bytes.begin() + 13, bytes.begin() + 13 + 24);
    int32_t w = 0, h = 0;
    OwnedPixels pixels(Gif_Decode(bytes.data(), bytes.size(), &w, &h));
    ASSERT_NE(pixels.get(), nullptr);
    ASSERT_EQ(w, 4);
    // The decode succeeds and keeps the canvas size, but no pixel is drawn.
    for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(pixels.get(), w, x, 0), (Rgba{0, 0, 0, 0}));
}

TEST(GifDecode, BadBytesAnswerNull)
{
    kvtool::GifImageSpec spec = Image(16, 16);
    spec.globalMap = Map(8);
    std::vector<uint8_t> good;
    ASSERT_TRUE(kvtool::EncodeGif(spec, &good));
    std::vector<std::vector<uint8_t>> inputs = {{}, {'G', 'I', 'F'}, {'n', 'o', 't', ' ', 'a', ' ', 'g', 'i', 'f', '!', '!', '!', '!'}};
    // Cut after the signature, after the screen descriptor, halfway through, and three bytes
    // before the end.
    for (size_t cut : {size_t(6), size_t(13), good.size() / 2, good.size() - 3}) {
        inputs.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    }
    // Header and screen descriptor, then the trailer: no image at all.
    std::vector<uint8_t> noImage(good.begin(), good.begin() + 13 + 24);
    noImage.push_back(0x3B);
    inputs.push_back(noImage);
    // Canvas larger than any image may be.
    std::vector<uint8_t> huge = good;
    // Bytes 6 to 9 hold the width and height, two bytes each with the low byte first, so this asks
    // for 65535 x 65535.
    huge[6] = huge[7] = huge[8] = huge[9] = 0xFF;
    inputs.push_back(huge);
    std::vector<uint8_t> zero = good;
    // Width 0 with the height left as it was.
    zero[6] = zero[7] = 0;
    inputs.push_back(zero);
    for (const std::vector<uint8_t>& bytes : inputs) {
        SCOPED_TRACE(bytes.size());
        // Starting from 9 shows that a failed decode writes 0 to both sizes and does not merely
        // leave them alone.
        int32_t w = 9, h = 9;
        EXPECT_EQ(Gif_Decode(bytes.empty() ? nullptr : bytes.data(), bytes.size(), &w, &h), nullptr);
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
    }
}

TEST(GifDecode, CanvasPastTheLoweredPixelBudgetIsRefused)
{
    kvtool::GifImageSpec spec = Image(16, 16);
    spec.globalMap = Map(8);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(kvtool::EncodeGif(spec, &bytes));
    int32_t w = 0, h = 0;
    // The canvas has 16 * 16 = 256 pixels, one more than allowed.
    Image_SetMaxPixels(255);
    EXPECT_EQ(Gif_Decode(bytes.data(), bytes.size(), &w, &h), nullptr);
    // Passing 0 lifts the lowered limit, and the same bytes then decode. The check above does not
    // stop the test on failure, so this line is still reached.
    Image_SetMaxPixels(0);
    OwnedPixels pixels(Gif_Decode(bytes.data(), bytes.size(), &w, &h));
    EXPECT_NE(pixels.get(), nullptr);
}

}  // namespace
