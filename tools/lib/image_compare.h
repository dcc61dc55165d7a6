// RGBA8 images read and written as PNG, and the golden comparison shared by
// the rendering tests and the image compare command: a per-channel tolerance
// and a bounded number of pixels allowed beyond it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvtool {

struct Image {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;  // rows top first, 4 bytes a pixel

    uint32_t Pixel(int32_t x, int32_t y) const;  // 0xAABBGGRR
};

// False with *error naming the problem (missing file, not a PNG, corrupt
// data, too large).
bool ReadPng(const std::string& path, Image* out, std::string* error);
bool WritePng(const std::string& path, const Image& image, std::string* error);

struct ImageTolerance {
    int channel = 2;          // largest difference of one channel that still matches
    int differingPixels = 0;  // pixels allowed beyond that
};

struct ImageComparison {
    bool matches = false;
    bool sameSize = false;
    int differing = 0;  // pixels beyond the channel tolerance (same size only)
    std::string why;    // empty when it matches
    Image difference;   // differing pixels red on a dimmed copy of the golden (same size only)
};

ImageComparison CompareImages(const Image& golden, const Image& actual, ImageTolerance tolerance);

}  // namespace kvtool
