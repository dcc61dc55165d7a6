/*
 * Writes images with write_png_file into a throw-away save area and checks what reaches the disk.
 * Good images are read back and decoded with Png_ReadTexture, so the writer and the reader must
 * agree on every pixel. The failing writes must answer false, and the console text tells whether
 * the sandbox or a libpng stage stopped them. Png_Free takes no argument and so works on shared
 * decoder state, which is why it runs around each test and after each decode.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/file_system.h"
#include "data/file_test_env.h"
#include "gfx/image_png.h"
#include "gfx/png_writer.h"
#include "image_test_support.h"

namespace {

using imagetest::PixelAt;
using imagetest::Rgba;

// The file tests' throw-away game folder (the current folder) and save
// area, with DebugConsole captured.
class PngWriterTest : public file_test::FileTestEnv {
protected:
    void SetUp() override
    {
        FileTestEnv::SetUp();
        Png_Free();
    }
    void TearDown() override
    {
        Png_Free();
        FileTestEnv::TearDown();
    }

    // Gives an empty vector both for a missing file and for one with no bytes, so "empty" in these
    // tests means that nothing was written.
    static std::vector<uint8_t> ReadBytes(const std::string& path)
    {
        const std::string text = ReadFile(path);
        if (text == "<missing>") return {};
        return std::vector<uint8_t>(text.begin(), text.end());
    }
};

TEST_F(PngWriterTest, WrittenFilesDecodeToTheSamePixels)
{
    struct Case {
        const char* name;
        int width, height;
    };
    // A single pixel, an odd width inside folders the test does not create first, and an image
    // much taller than it is wide.
    const Case cases[] = {{"shot.png", 1, 1}, {"shots/deeper/wide.png", 7, 3}, {"tall.png", 2, 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> pixels;
        for (int i = 0; i < c.width * c.height; ++i) {
            // The casts wrap at 256, so pixel 40 has 280 - 256 = 24 in its third byte. Alpha
            // alternates between 255 and 128 to show that partly transparent pixels keep their
            // colour.
            pixels.insert(pixels.end(), {uint8_t(i * 3), uint8_t(255 - i), uint8_t(i * 7), uint8_t(i % 2 ? 128 : 255)});
        }
        ASSERT_TRUE(write_png_file(c.name, pixels.data(), c.width, c.height));
        const std::vector<uint8_t> bytes = ReadBytes(save_ + "/" + c.name);
        // The PNG signature takes 8 bytes, and the IHDR length and type, width and height another
        // 16. That puts the bit depth at byte 24 and the colour type at byte 25.
        ASSERT_GT(bytes.size(), 8u);
        EXPECT_EQ(bytes[25], 6) << "colour type RGBA";
        EXPECT_EQ(bytes[24], 8) << "bit depth";
        int32_t w = 0, h = 0;
        const uint8_t* decoded = Png_ReadTexture(bytes.data(), bytes.size(), &w, &h, false);
        ASSERT_NE(decoded, nullptr);
        // Both sizes must match before the comparison below, which reads pixels.size() bytes from
        // the decoder's buffer.
        ASSERT_EQ(w, c.width);
        ASSERT_EQ(h, c.height);
        EXPECT_EQ(std::vector<uint8_t>(decoded, decoded + pixels.size()), pixels);
        Png_Free();
    }
    EXPECT_EQ(console_.text, "");
}

TEST_F(PngWriterTest, RefusedPathAnswersFalseBeforeLibpng)
{
    const uint8_t pixel[4] = {1, 2, 3, 4};
    // An absolute path next to the save area rather than in it; the relative case below tries to
    // leave the folder through its parent.
    const std::string outside = root_ + "/outside.png";
    EXPECT_FALSE(write_png_file(outside, pixel, 1, 1));
    EXPECT_FALSE(write_png_file("../escape.png", pixel, 1, 1));
    EXPECT_FALSE(write_png_file("", pixel, 1, 1));
    EXPECT_TRUE(ReadBytes(outside).empty());
    EXPECT_TRUE(ReadBytes(root_ + "/escape.png").empty());
    // Only the sandbox speaks: no libpng stage message.
    EXPECT_EQ(console_.text.find("[write_png_file]"), std::string::npos) << console_.text;
    EXPECT_NE(console_.text.find("Error! not allowing file operation"), std::string::npos) << console_.text;
}

TEST_F(PngWriterTest, MissingPixelsOrSizeAnswerFalseAndWriteNothing)
{
    const uint8_t pixel[4] = {1, 2, 3, 4};
    EXPECT_FALSE(write_png_file("a.png", nullptr, 1, 1));
    EXPECT_FALSE(write_png_file("b.png", pixel, 0, 1));
    EXPECT_FALSE(write_png_file("c.png", pixel, 1, -3));
    for (const char* name : {"a.png", "b.png", "c.png"}) EXPECT_TRUE(ReadBytes(save_ + "/" + name).empty()) << name;
}

TEST_F(PngWriterTest, LibpngStageFailureWritesItsMessageAndNoFile)
{
    // Wider than libpng writes: the header stage fails before any row is read.
    const uint8_t pixel[4] = {1, 2, 3, 4};
    // The width is above libpng's default limit of one million. The buffer holds a single pixel,
    // so the test relies on the failure coming before the rows.
    EXPECT_FALSE(write_png_file("wide.png", pixel, 2000000, 1));
    EXPECT_EQ(TakeConsole(), "[write_png_file] Error during writing header\n");
    EXPECT_TRUE(ReadBytes(save_ + "/wide.png").empty());
}

TEST_F(PngWriterTest, FailedSaveAnswersFalse)
{
    // A folder stands where the file would go: the bytes cannot be saved.
    ASSERT_TRUE(Directory_Create((save_ + "/taken.png").c_str()));
    const uint8_t pixel[4] = {1, 2, 3, 4};
    EXPECT_FALSE(write_png_file("taken.png", pixel, 1, 1));
}

}  // namespace
