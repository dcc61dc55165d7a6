/*
 * Loads PNG files into RGBA8 images, saves them, and measures how far an actual image lies from a
 * golden one. Files pass through libpng's simplified API, which converts to and from one in-memory
 * form, so CompareImages can walk two byte arrays in step without regard to how the files were
 * stored. Reading and writing report failure through a bool and *error, whereas a comparison puts
 * its verdict and reason in the result.
 */
#include "image_compare.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace kvtool {

namespace {

// At the limit an image takes 4096 x 4096 x 4 bytes, 64 MiB.
constexpr uint32_t kMaxSide = 4096;  // compared images are small; refuse anything odd

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

uint32_t Image::Pixel(int32_t x, int32_t y) const
{
    // There is no range check: x and y must lie inside the image. With width 10, pixel (3, 2)
    // starts at (2 x 10 + 3) x 4 = 92.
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
        // The begin call has allocated decoder state that the finish call would release; leaving
        // early has to free it here.
        png_image_free(&image);
        *error = path + ": image size out of range";
        return false;
    }
    // Choosing the format between the two calls makes libpng convert grey, palette or 16-bit files
    // to 8-bit RGBA.
    image.format = PNG_FORMAT_RGBA;
    out->width = static_cast<int32_t>(image.width);
    out->height = static_cast<int32_t>(image.height);
    // *out is already overwritten at this point, so a failed decode leaves it changed.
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
    // libpng is given no array length and reads width x height x 4 bytes, so the size has to be
    // checked first.
    if (in.width < 1 || in.height < 1 ||
        in.rgba.size() != static_cast<size_t>(in.width) * static_cast<size_t>(in.height) * 4) {
        *error = "image data does not match its size";
        return false;
    }
    if (!png_image_write_to_file(&image, path.c_str(), 0, in.rgba.data(), 0, nullptr)) {
        *error = path + ": " + image.message;
        return false;
    }
    return true;
}

ImageComparison CompareImages(const Image& golden, const Image& actual, ImageTolerance tolerance)
{
    ImageComparison result;
    if (golden.width != actual.width || golden.height != actual.height) {
        result.why = "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + ", golden " +
                     std::to_string(golden.width) + "x" + std::to_string(golden.height);
        return result;
    }
    result.sameSize = true;
    result.difference = golden;
    const size_t bytes = std::min(golden.rgba.size(), actual.rgba.size());
    for (size_t p = 0; p + 3 < bytes; p += 4) {
        int worst = 0;
        // The worst of the four channels, alpha included, decides, so a pixel counts once however
        // many channels are off. With a tolerance of 2, 100 against 102 matches and 100 against
        // 103 differs.
        for (size_t c = 0; c < 4; ++c) worst = std::max(worst, std::abs(golden.rgba[p + c] - actual.rgba[p + c]));
        const bool differs = worst > tolerance.channel;
        result.differing += differs;
        const uint8_t dim[4] = {static_cast<uint8_t>(golden.rgba[p] / 4), static_cast<uint8_t>(golden.rgba[p + 1] / 4),
                                static_cast<uint8_t>(golden.rgba[p + 2] / 4), 255};
        const uint8_t red[4] = {255, 0, 0, 255};
        std::memcpy(&result.difference.rgba[p], differs ? red : dim, 4);
    }
    result.matches = result.differing <= tolerance.differingPixels;
    if (!result.matches)
        result.why = std::to_string(result.differing) + " pixels differ by more than " +
                     std::to_string(tolerance.channel) + " (allowed " + std::to_string(tolerance.differingPixels) + ")";
    return result;
}

}  // namespace kvtool
