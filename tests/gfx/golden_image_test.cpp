// The golden images' PNG reader and writer, including what they refuse.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/golden_image.h"

namespace {

// Sends a six-pixel image through the PNG writer and reader by way of the temporary directory,
// then checks that unusable files and a badly sized image are refused.
std::string TempPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / (std::string("korvelt_gfx_") + name)).string();
}

TEST(GoldenImage, WrittenImagesReadBackExactly)
{
    testsupport::Image image;
    image.width = 3;
    image.height = 2;
    // Red, blue and alpha change from pixel to pixel, so swapped rows, columns or channels would
    // show.
    for (int i = 0; i < 6; ++i) image.rgba.insert(image.rgba.end(), {uint8_t(i * 40), 7, uint8_t(255 - i), uint8_t(i * 50)});
    const std::string path = TempPath("round_trip.png");
    std::string error;
    ASSERT_TRUE(testsupport::WritePng(path, image, &error)) << error;
    testsupport::Image back;
    ASSERT_TRUE(testsupport::ReadPng(path, &back, &error)) << error;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgba, image.rgba);
    // Pixel (2, 1) is i = 1 x 3 + 2 = 5: red 200 (C8), green 7, blue 250 (FA), alpha 250 (FA).
    EXPECT_EQ(back.Pixel(2, 1), 0xFAFA07C8u);
    std::remove(path.c_str());
}

TEST(GoldenImage, BadFilesAreRefusedWithAReason)
{
    const std::string notPng = TempPath("not_png.png");
    std::ofstream(notPng) << "this is not a picture";
    // A valid signature and header start, cut short.
    const std::string truncated = TempPath("truncated.png");
    static constexpr char kCut[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0";
    // The explicit length keeps the zero bytes inside the header and drops only the literal's
    // terminator; binary mode keeps the line-ending bytes of the signature unchanged.
    std::ofstream(truncated, std::ios::binary).write(kCut, sizeof kCut - 1);
    for (const std::string& path : {notPng, truncated, TempPath("missing.png")}) {
        testsupport::Image image;
        std::string error;
        EXPECT_FALSE(testsupport::ReadPng(path, &image, &error)) << path;
        EXPECT_FALSE(error.empty()) << path;
        std::remove(path.c_str());
    }
    testsupport::Image wrong;
    wrong.width = 4;
    wrong.height = 4;
    // 4 x 4 pixels of four bytes need 64, not 10.
    wrong.rgba.resize(10);
    std::string error;
    EXPECT_FALSE(testsupport::WritePng(TempPath("wrong.png"), wrong, &error));
}

}  // namespace
