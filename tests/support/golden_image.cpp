#include "support/golden_image.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace testsupport {

namespace {

constexpr uint32_t kMaxSide = 4096;  // goldens are small; refuse anything odd

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string GoldenPath(const std::string& area, const std::string& name)
{
    return std::string(KORVELT_SOURCE_DIR) + "/tests/" + area + "/golden/" + name;
}

std::string FailurePath(const std::string& area, const std::string& name, const char* suffix)
{
    const std::string dir = std::string(KORVELT_BUILD_DIR) + "/golden-failures/" + area;
    std::filesystem::create_directories(dir);
    std::string stem = name;
    if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".png") == 0) stem.resize(stem.size() - 4);
    return dir + "/" + stem + suffix;
}

}  // namespace

uint32_t Image::Pixel(int32_t x, int32_t y) const
{
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return static_cast<uint32_t>(rgba[at]) | static_cast<uint32_t>(rgba[at + 1]) << 8 |
           static_cast<uint32_t>(rgba[at + 2]) << 16 | static_cast<uint32_t>(rgba[at + 3]) << 24;
}

bool ReadPng(const std::string& path, Image* out, std::string* error)
{
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        *error = "cannot open " + path;
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_stdio(&image, file.get())) {
        *error = path + ": " + image.message;
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        png_image_free(&image);
        *error = path + ": image size out of range";
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    out->width = static_cast<int32_t>(image.width);
    out->height = static_cast<int32_t>(image.height);
    out->rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, out->rgba.data(), 0, nullptr)) {
        *error = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

bool WritePng(const std::string& path, const Image& in, std::string* error)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(in.width);
    image.height = static_cast<png_uint_32>(in.height);
    image.format = PNG_FORMAT_RGBA;
    if (in.rgba.size() != static_cast<size_t>(in.width) * static_cast<size_t>(in.height) * 4) {
        *error = "image data does not match its size";
        return false;
    }
    if (!png_image_write_to_file(&image, path.c_str(), 0, in.rgba.data(), 0, nullptr)) {
        *error = path + ": " + image.message;
        return false;
    }
    return true;
}

testing::AssertionResult MatchesGolden(const Image& actual, const std::string& area, const std::string& name,
                                       GoldenTolerance tolerance)
{
    const std::string goldenPath = GoldenPath(area, name);
    std::string error;
    const char* update = std::getenv("KORVELT_UPDATE_GOLDENS");
    if (update && std::strcmp(update, "1") == 0) {
        std::filesystem::create_directories(std::filesystem::path(goldenPath).parent_path());
        if (!WritePng(goldenPath, actual, &error)) return testing::AssertionFailure() << error;
        std::printf("golden rewritten: %s\n", goldenPath.c_str());
        return testing::AssertionSuccess();
    }
    Image golden;
    if (!ReadPng(goldenPath, &golden, &error))
        return testing::AssertionFailure() << error << " (KORVELT_UPDATE_GOLDENS=1 writes it)";
    std::string why;
    int differing = 0;
    Image diff = golden;
    if (golden.width != actual.width || golden.height != actual.height) {
        why = "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + ", golden " +
              std::to_string(golden.width) + "x" + std::to_string(golden.height);
    } else {
        for (size_t p = 0; p + 3 < golden.rgba.size(); p += 4) {
            int worst = 0;
            for (size_t c = 0; c < 4; ++c) worst = std::max(worst, std::abs(golden.rgba[p + c] - actual.rgba[p + c]));
            const bool differs = worst > tolerance.channel;
            differing += differs;
            const uint8_t dim[4] = {static_cast<uint8_t>(golden.rgba[p] / 4), static_cast<uint8_t>(golden.rgba[p + 1] / 4),
                                    static_cast<uint8_t>(golden.rgba[p + 2] / 4), 255};
            const uint8_t red[4] = {255, 0, 0, 255};
            std::memcpy(&diff.rgba[p], differs ? red : dim, 4);
        }
        if (differing <= tolerance.differingPixels) return testing::AssertionSuccess();
        why = std::to_string(differing) + " pixels differ by more than " + std::to_string(tolerance.channel) +
              " (allowed " + std::to_string(tolerance.differingPixels) + ")";
    }
    const std::string actualPath = FailurePath(area, name, ".actual.png");
    const std::string diffPath = FailurePath(area, name, ".diff.png");
    std::string writeError;
    WritePng(actualPath, actual, &writeError);
    if (golden.width == actual.width && golden.height == actual.height) WritePng(diffPath, diff, &writeError);
    return testing::AssertionFailure() << name << ": " << why << "\n  actual: " << actualPath
                                       << "\n  difference: " << diffPath << "\n  golden: " << goldenPath;
}

}  // namespace testsupport
