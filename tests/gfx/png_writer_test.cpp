#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/file_system.h"
#include "data/file_sandbox.h"
#include "gfx/image_png.h"
#include "gfx/png_writer.h"
#include "image_test_support.h"
#include "support/recording_console.h"

namespace {

using imagetest::PixelAt;
using imagetest::Rgba;

// A game folder (also the current folder) and a save area in a fresh
// temporary folder; everything is put back and deleted afterwards.
class PngWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static int counter = 0;
        root_ = ::testing::TempDir() + "korvelt_png_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
        game_ = root_ + "/game";
        save_ = root_ + "/save";
        ASSERT_TRUE(Directory_Create(game_.c_str()));
        ASSERT_TRUE(Directory_Create(save_.c_str()));
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        oldCwd_ = cwd;
        ASSERT_EQ(chdir(game_.c_str()), 0);
        setenv("KORVELT_SAVE_DIR", save_.c_str(), 1);
        FileSandbox_Reset();
        FileSandbox_SetDataFile((game_ + "/data.win").c_str());
        Png_Free();
    }

    void TearDown() override
    {
        Png_Free();
        FileSandbox_Reset();
        unsetenv("KORVELT_SAVE_DIR");
        EXPECT_EQ(chdir(oldCwd_.c_str()), 0);
        Directory_Delete(root_.c_str());
    }

    static std::vector<uint8_t> ReadFile(const std::string& path)
    {
        std::vector<uint8_t> out;
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return out;
        int c;
        while ((c = std::fgetc(f)) != EOF) out.push_back(static_cast<uint8_t>(c));
        std::fclose(f);
        return out;
    }

    std::string root_, game_, save_;
    testsupport::RecordingConsole console_;
    testsupport::ConsoleCapture capture_{DebugConsole, console_};

private:
    std::string oldCwd_;
};

TEST_F(PngWriterTest, WrittenFilesDecodeToTheSamePixels)
{
    struct Case {
        const char* name;
        int width, height;
    };
    const Case cases[] = {{"shot.png", 1, 1}, {"shots/deeper/wide.png", 7, 3}, {"tall.png", 2, 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> pixels;
        for (int i = 0; i < c.width * c.height; ++i) {
            pixels.insert(pixels.end(), {uint8_t(i * 3), uint8_t(255 - i), uint8_t(i * 7), uint8_t(i % 2 ? 128 : 255)});
        }
        ASSERT_TRUE(write_png_file(c.name, pixels.data(), c.width, c.height));
        const std::vector<uint8_t> bytes = ReadFile(save_ + "/" + c.name);
        ASSERT_GT(bytes.size(), 8u);
        EXPECT_EQ(bytes[25], 6) << "colour type RGBA";
        EXPECT_EQ(bytes[24], 8) << "bit depth";
        int32_t w = 0, h = 0;
        const uint8_t* decoded = Png_ReadTexture(bytes.data(), bytes.size(), &w, &h, false);
        ASSERT_NE(decoded, nullptr);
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
    const std::string outside = root_ + "/outside.png";
    EXPECT_FALSE(write_png_file(outside, pixel, 1, 1));
    EXPECT_FALSE(write_png_file("../escape.png", pixel, 1, 1));
    EXPECT_FALSE(write_png_file("", pixel, 1, 1));
    EXPECT_TRUE(ReadFile(outside).empty());
    EXPECT_TRUE(ReadFile(root_ + "/escape.png").empty());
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
    for (const char* name : {"a.png", "b.png", "c.png"}) EXPECT_TRUE(ReadFile(save_ + "/" + name).empty()) << name;
}

TEST_F(PngWriterTest, FailedSaveAnswersFalse)
{
    // A folder stands where the file would go: the bytes cannot be saved.
    ASSERT_TRUE(Directory_Create((save_ + "/taken.png").c_str()));
    const uint8_t pixel[4] = {1, 2, 3, 4};
    EXPECT_FALSE(write_png_file("taken.png", pixel, 1, 1));
}

}  // namespace
