// Helpers shared by the image decoder tests: pixels as RGBA tuples, and a
// guard that frees the blocks the JPEG and GIF decoders hand out.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "core/memory_manager.h"
#include "image_encoders.h"

namespace imagetest {

using Rgba = std::array<int, 4>;

inline Rgba PixelAt(const uint8_t* pixels, int width, int x, int y)
{
    const uint8_t* p = pixels + (static_cast<size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Owns a pixel block from the tracked allocator.
class OwnedPixels {
public:
    explicit OwnedPixels(uint8_t* pixels) : pixels_(pixels) {}
    ~OwnedPixels() { KV_FREE(pixels_); }
    OwnedPixels(const OwnedPixels&) = delete;
    OwnedPixels& operator=(const OwnedPixels&) = delete;
    uint8_t* get() const { return pixels_; }

private:
    uint8_t* pixels_;
};

// A big-endian 32-bit value at the offset (PNG sizes and CRCs).
inline void PutBigEndian32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    bytes[offset] = static_cast<uint8_t>(value >> 24);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 16);
    bytes[offset + 2] = static_cast<uint8_t>(value >> 8);
    bytes[offset + 3] = static_cast<uint8_t>(value);
}

// An 8-bit RGBA PNG of the given size filled by f(x, y) -> Rgba.
template <typename F>
std::vector<uint8_t> RgbaPng(int width, int height, F f)
{
    kvtool::PngImageSpec spec;
    spec.width = width;
    spec.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba c = f(x, y);
            for (int v : c) spec.rows.push_back(static_cast<uint8_t>(v));
        }
    }
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(kvtool::EncodePng(spec, &bytes));
    return bytes;
}

}  // namespace imagetest
