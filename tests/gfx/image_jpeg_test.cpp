/*
 * Encodes small JPEG images in memory, passes the bytes to Jpeg_Decode and checks the pixels, the
 * sizes and the way failures are reported. JPEG is lossy, so colours are compared within a
 * tolerance, while sizes must match exactly. A failed decode either raises or answers null,
 * depending on the global ErrorsSuppressed, and the size limit is global too, so tests that change
 * these put them back. Returned blocks go into OwnedPixels, which frees them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/image_jpeg.h"
#include "gfx/image_limits.h"
#include "image_test_support.h"
#include "support/raised_message.h"

namespace {

using imagetest::OwnedPixels;
using imagetest::PixelAt;
using imagetest::Rgba;

// The sample is one pixel and must hold as many bytes as components; nothing here checks it. It is
// appended w * h times, so a 5 x 3 colour image gets 45 bytes.
kvtool::JpegImageSpec Solid(int w, int h, int components, std::vector<uint8_t> sample, bool progressive = false)
{
    kvtool::JpegImageSpec spec;
    spec.width = w;
    spec.height = h;
    spec.components = components;
    spec.progressive = progressive;
    for (int i = 0; i < w * h; ++i) spec.samples.insert(spec.samples.end(), sample.begin(), sample.end());
    return spec;
}

bool Near(const Rgba& a, const Rgba& b, int tolerance)
{
    for (int i = 0; i < 4; ++i) {
        // Alpha counts as well, and a difference equal to the tolerance still passes: 94 against
        // 90 is near at 4, 95 is not.
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    }
    return true;
}

TEST(JpegDecode, EachComponentCountGivesItsPixelLayout)
{
    struct Case {
        const char* name;
        kvtool::JpegImageSpec spec;
        Rgba expected;
    };
    const Case cases[] = {
        {"greyscale gives opaque grey", Solid(8, 8, 1, {90}), {90, 90, 90, 255}},
        {"colour gives opaque RGB", Solid(16, 8, 3, {200, 40, 10}), {200, 40, 10, 255}},
        {"four components are copied as they are", Solid(8, 8, 4, {10, 60, 120, 250}), {10, 60, 120, 250}},
        {"progressive colour", Solid(24, 16, 3, {30, 140, 220}, true), {30, 140, 220, 255}},
        {"odd size", Solid(5, 3, 3, {128, 128, 0}), {128, 128, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(kvtool::EncodeJpeg(c.spec, &bytes));
        int32_t w = 0, h = 0;
        // Owned before the first ASSERT, which returns from the test on failure and would
        // otherwise leave the block held.
        OwnedPixels pixels(Jpeg_Decode(bytes.data(), bytes.size(), &w, &h));
        ASSERT_NE(pixels.get(), nullptr);
        ASSERT_EQ(w, c.spec.width);
        ASSERT_EQ(h, c.spec.height);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const Rgba p = PixelAt(pixels.get(), w, x, y);
                ASSERT_TRUE(Near(p, c.expected, 4)) << x << "," << y << ": " << p[0] << " " << p[1] << " " << p[2]
                                                    << " " << p[3];
                // Grey may drift from 90 by the tolerance, but the three channels must drift
                // together.
                if (c.spec.components == 1) {
                    EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]);
                }
            }
        }
    }
}

TEST(JpegDecode, FatalDecoderErrorRaisesARuntimeErrorWithTheLibraryMessage)
{
    const std::vector<uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'};
    int32_t w = 5, h = 5;
    // Starts as a non-null marker, and the sizes as 5, so the null and zeros expected at the end
    // must have been written by a call.
    uint8_t* result = reinterpret_cast<uint8_t*>(1);
    const std::string message = testsupport::RaisedMessage(
        [&] { result = Jpeg_Decode(text.data(), text.size(), &w, &h); }, "<none>");
    EXPECT_NE(message.find("Not a JPEG file"), std::string::npos) << message;
    // Errors suppressed: the same input answers null.
    ErrorsSuppressed = true;
    // Cleared first so that a true value can only come from the next call.
    SuppressedErrorRaised = false;
    result = Jpeg_Decode(text.data(), text.size(), &w, &h);
    ErrorsSuppressed = false;
    EXPECT_TRUE(SuppressedErrorRaised);
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

// Truncated or damaged data never reads past the bytes given (ASan checks
// that here): it decodes what is there, answers null, or raises.
TEST(JpegDecode, BadBytesEndCleanly)
{
    std::vector<uint8_t> good;
    ASSERT_TRUE(kvtool::EncodeJpeg(Solid(32, 32, 3, {10, 200, 30}, true), &good));
    std::vector<std::vector<uint8_t>> inputs;
    // The cuts give no bytes, the start marker alone, part of the headers, half the file, and all
    // but the two-byte end marker.
    for (size_t cut : {size_t(0), size_t(2), size_t(20), good.size() / 2, good.size() - 2}) {
        inputs.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    }
    std::vector<uint8_t> damaged = good;
    for (size_t i = good.size() / 3; i < good.size() / 3 + 40; ++i) damaged[i] ^= 0xA5;
    inputs.push_back(damaged);
    for (const std::vector<uint8_t>& bytes : inputs) {
        SCOPED_TRACE(bytes.size());
        int32_t w = 0, h = 0;
        uint8_t* pixels = nullptr;
        // The message is dropped because a raise is an accepted outcome; pixels then stays null
        // and the size checks are skipped.
        testsupport::RaisedMessage([&] { pixels = Jpeg_Decode(bytes.empty() ? nullptr : bytes.data(), bytes.size(), &w, &h); });
        OwnedPixels owned(pixels);
        if (pixels) {
            EXPECT_EQ(w, 32);
            EXPECT_EQ(h, 32);
        }
    }
    // An image cut inside its scan data still decodes, as if it ended there.
    kvtool::JpegImageSpec patterned = Solid(32, 32, 3, {0, 0, 0});
    // The shift binds tighter than the xor, so i = 8 gives 296 ^ 1 = 297, stored as 41. Such
    // uneven samples compress badly, which makes the scan data long enough for a cut of 300 bytes
    // to fall inside it.
    for (size_t i = 0; i < patterned.samples.size(); ++i) patterned.samples[i] = static_cast<uint8_t>(i * 37 ^ i >> 3);
    ASSERT_TRUE(kvtool::EncodeJpeg(patterned, &good));
    ASSERT_GT(good.size(), 1000u);
    std::vector<uint8_t> half(good.begin(), good.end() - 300);
    int32_t w = 0, h = 0;
    uint8_t* decoded = nullptr;
    EXPECT_EQ(testsupport::RaisedMessage([&] { decoded = Jpeg_Decode(half.data(), half.size(), &w, &h); }), "");
    OwnedPixels pixels(decoded);
    EXPECT_NE(pixels.get(), nullptr);
    EXPECT_EQ(w, 32);
}

TEST(JpegDecode, SizesBeyondTheLimitsAnswerNullBeforeDecoding)
{
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(kvtool::EncodeJpeg(Solid(16, 16, 3, {1, 2, 3}), &bytes));
    int32_t w = 0, h = 0;
    // 16 x 16 is 256 pixels, one more than this budget.
    Image_SetMaxPixels(255);
    EXPECT_EQ(Jpeg_Decode(bytes.data(), bytes.size(), &w, &h), nullptr);
    Image_SetMaxPixels(0);
    // The frame header's height and width (SOF0: FF C0, length, precision,
    // then height and width) set to 20480, past the largest side.
    for (size_t i = 0; i + 8 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            // The high bytes of both sides: 0x50 * 256 = 20480.
            bytes[i + 5] = bytes[i + 7] = 0x50;
            bytes[i + 6] = bytes[i + 8] = 0;
            break;
        }
    }
    // The outer empty message shows that an oversized image is refused quietly, without a raise.
    EXPECT_EQ(testsupport::RaisedMessage([&] { EXPECT_EQ(Jpeg_Decode(bytes.data(), bytes.size(), &w, &h), nullptr); }),
              "");
    EXPECT_EQ(w, 0);
}

}  // namespace
