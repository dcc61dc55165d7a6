// Golden-image comparison for rendering tests: RGBA8 images read and written
// as PNG with libpng, compared with a per-channel tolerance and a bounded
// number of differing pixels.
//
// On a mismatch the actual image and a difference image (differing pixels
// red on a dimmed copy of the golden) are written beside the build, under
// <build>/golden-failures/, and their paths are part of the failure message.
// KORVELT_UPDATE_GOLDENS=1 in the environment rewrites the golden instead
// (the assertion then passes and says so).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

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

struct GoldenTolerance {
    int channel = 2;               // largest difference of one channel that still matches
    int differingPixels = 0;       // pixels allowed beyond that
};

// `name` is the golden's file name under tests/<area>/golden/.
testing::AssertionResult MatchesGolden(const Image& actual, const std::string& area, const std::string& name,
                                       GoldenTolerance tolerance = {});

}  // namespace testsupport
