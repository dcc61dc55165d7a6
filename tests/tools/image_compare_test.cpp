// The image comparison shared by the rendering tests and the image compare
// command: tolerance per channel and per pixel count, sizes, the difference
// image, PNG round trips and files that are not images.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "image_compare.h"

namespace {

namespace fs = std::filesystem;

// Colours are written as 0xAABBGGRR and stored lowest byte first, so 0xFF102030 becomes the bytes
// 30 20 10 FF: red, green, blue, alpha.
kvtool::Image Filled(int32_t w, int32_t h, uint32_t abgr)
{
    kvtool::Image image;
    image.width = w;
    image.height = h;
    for (int32_t i = 0; i < w * h; ++i)
        for (int k = 0; k < 4; ++k) image.rgba.push_back(uint8_t(abgr >> (8 * k)));
    return image;
}

// x and y must lie inside the image; they are not checked.
void Set(kvtool::Image* image, int32_t x, int32_t y, uint32_t abgr)
{
    const size_t at = (size_t(y) * size_t(image->width) + size_t(x)) * 4;
    for (size_t k = 0; k < 4; ++k) image->rgba[at + k] = uint8_t(abgr >> (8 * k));
}

// One row of the tolerance table. channel is the largest difference a channel may have before its
// pixel counts as differing, pixels the largest number of such pixels that still matches.
struct ToleranceCase {
    const char* what;
    int channel, pixels;
    int changed;        // pixels changed in the actual image
    uint32_t changedTo;  // from 0xFF102030
    bool matches;
    int differing;
};

// The limits are inclusive: blue going from 0x10 to 0x12 is a difference of 2 and passes a
// tolerance of 2, while 0x13 does not. Likewise 3 differing pixels pass a limit of 3, and are
// still counted in the result.
const ToleranceCase kToleranceCases[] = {
    {"identical", 0, 0, 0, 0, true, 0},
    {"within the channel tolerance", 2, 0, 5, 0xFF122030, true, 0},
    {"just beyond it", 2, 0, 1, 0xFF132030, false, 1},
    {"alpha counts", 2, 0, 1, 0xF0102030, false, 1},
    {"differing pixels allowed", 2, 3, 3, 0xFF10FF30, true, 3},
    {"one pixel too many", 2, 3, 4, 0xFF10FF30, false, 4},
};

class ImageTolerance : public testing::TestWithParam<ToleranceCase> {};

TEST_P(ImageTolerance, CountsPixelsBeyondTheChannelTolerance)
{
    const ToleranceCase& c = GetParam();
    const kvtool::Image golden = Filled(4, 3, 0xFF102030);
    kvtool::Image actual = golden;
    // Fills row by row in a 4x3 image, so the fifth changed pixel is (0, 1) and a table row may
    // change at most 12.
    for (int i = 0; i < c.changed; ++i) Set(&actual, i % 4, i / 4, c.changedTo);
    const kvtool::ImageComparison r = kvtool::CompareImages(golden, actual, {c.channel, c.pixels});
    EXPECT_EQ(r.matches, c.matches);
    EXPECT_EQ(r.differing, c.differing);
    EXPECT_TRUE(r.sameSize);
    EXPECT_EQ(r.why.empty(), c.matches) << r.why;
}

INSTANTIATE_TEST_SUITE_P(Table, ImageTolerance, testing::ValuesIn(kToleranceCases),
                         [](const testing::TestParamInfo<ToleranceCase>& info) {
                             // gtest accepts only letters, digits and underscores in a parameter
                             // name and needs each to be unique, so two descriptions must not
                             // differ in punctuation alone.
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p) name += std::isalnum(*p) ? *p : '_';
                             return name;
                         });

// Both images hold 12 pixels of one colour, so their bytes are identical, and the tolerances would
// let nearly anything through. The size alone has to decide.
TEST(ImageCompare, DifferentSizesNeverMatchAndHaveNoDifferenceImage)
{
    const kvtool::ImageComparison r =
        kvtool::CompareImages(Filled(4, 3, 0xFF000000), Filled(3, 4, 0xFF000000), {255, 1000});
    EXPECT_FALSE(r.matches);
    EXPECT_FALSE(r.sameSize);
    EXPECT_EQ(r.why, "size 3x4, golden 4x3");
    EXPECT_TRUE(r.difference.rgba.empty());
}

// Matching pixels show the golden colour at a quarter of its brightness with alpha kept: 40 80 C0
// becomes 10 20 30. Red is 0xFF0000FF because red is the lowest byte.
TEST(ImageCompare, TheDifferenceImageMarksDifferingPixelsRedOnADimmedGolden)
{
    const kvtool::Image golden = Filled(2, 1, 0xFF4080C0);
    kvtool::Image actual = golden;
    Set(&actual, 1, 0, 0xFF000000);
    const kvtool::ImageComparison r = kvtool::CompareImages(golden, actual, {});
    ASSERT_TRUE(r.sameSize);
    EXPECT_EQ(r.difference.Pixel(0, 0), 0xFF102030u);
    EXPECT_EQ(r.difference.Pixel(1, 0), 0xFF0000FFu);
}

// Gives each test its own folder under the system's temporary directory, with a random name so
// that runs at the same time do not share files.
class ImageFiles : public testing::Test {
protected:
    void SetUp() override
    {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("kv_image_compare_" + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

// Half-transparent pixels with full blue would change if colours were multiplied by alpha on the
// way, and the one odd pixel in the last corner would move if rows or columns were flipped.
TEST_F(ImageFiles, PngRoundTripKeepsEveryByte)
{
    kvtool::Image image = Filled(3, 2, 0x80FF0010);
    Set(&image, 2, 1, 0x00000000);
    std::string error;
    ASSERT_TRUE(kvtool::WritePng(Path("a.png"), image, &error)) << error;
    kvtool::Image back;
    ASSERT_TRUE(kvtool::ReadPng(Path("a.png"), &back, &error)) << error;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgba, image.rgba);
}

TEST_F(ImageFiles, FilesThatAreNotImagesAreRefusedWithTheirPath)
{
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // read.
    std::ofstream(Path("text.png")) << "not an image at all";
    kvtool::Image good = Filled(2, 2, 0xFFFFFFFF);
    std::string error;
    ASSERT_TRUE(kvtool::WritePng(Path("cut.png"), good, &error));
    // Half a PNG still starts with a valid signature, so the reader has to notice that the data
    // ends early.
    fs::resize_file(Path("cut.png"), fs::file_size(Path("cut.png")) / 2);
    for (const char* name : {"missing.png", "text.png", "cut.png"}) {
        kvtool::Image out;
        error.clear();
        EXPECT_FALSE(kvtool::ReadPng(Path(name), &out, &error)) << name;
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
    kvtool::Image wrong = Filled(2, 2, 0);
    // 15 bytes instead of the 16 that 2x2 pixels need: the writer refuses a buffer that does not
    // fit the stated size.
    wrong.rgba.pop_back();
    EXPECT_FALSE(kvtool::WritePng(Path("w.png"), wrong, &error));
}

}  // namespace
