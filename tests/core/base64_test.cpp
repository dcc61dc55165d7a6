/*
 * Checks the Base64 encoder and decoder against known vectors, cut or odd input and random round
 * trips. The Encode and Decode helpers wrap the raw buffer calls in strings, and Decode sets a
 * guard byte on either side to reveal writes outside the capacity. The decoded length comes from a
 * separate call that can differ from what is written, so the tests check the two apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/base64.h"

namespace {

std::string Encode(const std::string& bytes)
{
    // Every started group of 3 bytes takes 4 characters, plus one for the terminator: 4 bytes give
    // 4 * ((4 + 2) / 3) + 1 = 9. The returned string is read up to that terminator, so the encoder
    // has to write it.
    std::vector<char> out(4 * ((bytes.size() + 2) / 3) + 1, '#');
    Base64_Encode(reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()), out.data());
    return out.data();
}

// Decodes into a buffer of the given capacity (guarded on both sides) and
// gives what was written before the first untouched byte.
std::string Decode(const char* text, int32_t capacity, bool terminate)
{
    // A negative capacity is sized as zero, which still leaves the two guard bytes to check.
    std::vector<uint8_t> buffer(size_t(std::max(capacity, 0)) + 2, 0xAB);
    Base64_Decode(text, capacity, buffer.data() + 1, terminate);
    EXPECT_EQ(buffer.front(), 0xAB) << "wrote before the buffer";
    EXPECT_EQ(buffer.back(), 0xAB) << "wrote past the capacity";
    // The scan takes the first 0xAB for untouched room, so this helper suits only expected bytes
    // that do not contain 0xAB.
    size_t end = 1;
    while (end < buffer.size() - 1 && buffer[end] != 0xAB) ++end;
    return std::string(buffer.begin() + 1, buffer.begin() + long(end));
}

struct Vector {
    const char* bytes;
    const char* text;
};

// RFC 4648 section 10.
const Vector kRfcVectors[] = {
    {"", ""},           {"f", "Zg=="},          {"fo", "Zm8="},         {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
};

TEST(Base64Test, EncodesTheRfcVectors)
{
    for (const Vector& v : kRfcVectors) EXPECT_EQ(Encode(v.bytes), v.text) << v.bytes;
}

TEST(Base64Test, DecodesTheRfcVectorsPaddedAndUnpadded)
{
    for (const Vector& v : kRfcVectors) {
        // Empty text has a decoded length of -3, not 0, so it would fail the length check below.
        if (*v.bytes == '\0') continue;
        std::string unpadded = v.text;
        while (!unpadded.empty() && unpadded.back() == '=') unpadded.pop_back();
        for (const std::string& text : {std::string(v.text), unpadded}) {
            EXPECT_EQ(Base64_DecodedLength(text.c_str()), int32_t(std::strlen(v.bytes))) << text;
            EXPECT_EQ(Decode(text.c_str(), 16, false), v.bytes) << text;
        }
    }
}

TEST(Base64Test, PaddingFollowsTheSizeOfTheLastGroup)
{
    struct Case {
        std::string bytes;
        size_t characters;
        size_t padding;
    };
    const Case cases[] = {{"abc", 4, 0}, {"ab", 4, 1}, {"a", 4, 2}, {"", 0, 0}};
    for (const Case& c : cases) {
        const std::string text = Encode(c.bytes);
        EXPECT_EQ(text.size(), c.characters) << c.bytes;
        EXPECT_EQ(size_t(std::count(text.begin(), text.end(), '=')), c.padding) << c.bytes;
        // Padding may only stand at the end: "a" gives 4 characters with 2 of padding, so the
        // first '=' is at index 2.
        EXPECT_EQ(text.find('='), c.padding == 0 ? std::string::npos : c.characters - c.padding) << c.bytes;
    }
}

TEST(Base64Test, EmptyTextHasLengthMinusThree)
{
    // The result is negative, so a caller must handle empty text before using the length as a
    // size.
    EXPECT_EQ(Base64_DecodedLength(""), -3);
}

// The decoder stops at a line break, while the length counts the whole text:
// callers size by the length, which is never less than what is written.
TEST(Base64Test, LineBreakStopsDecodingButNotTheLength)
{
    EXPECT_EQ(Base64_DecodedLength("Zm9v\nYmFy"), 6);
    EXPECT_EQ(Decode("Zm9v\nYmFy", 16, false), "foo");
}

TEST(Base64Test, StopsAtTheFirstCharacterOutsideTheAlphabet)
{
    // In "Zm9vY" the single character left over carries 6 bits, less than a byte, so it adds
    // nothing to "foo".
    const struct {
        const char* text;
        const char* bytes;
    } cases[] = {{"Zm9v=YmFy", "foo"}, {"Zm9v*YmFy", "foo"}, {"Zm9vY", "foo"}, {"Z", ""}, {"=Zm9v", ""}, {"\xC3\xA9Zm9v", ""}};
    for (const auto& c : cases) EXPECT_EQ(Decode(c.text, 16, false), c.bytes) << c.text;
}

TEST(Base64Test, SmallCapacityKeepsTheFirstBytes)
{
    // The terminator counts against the capacity: with 4 bytes of room, only 3 decoded bytes fit
    // before the zero, and with 1 only the zero is written.
    const struct {
        int32_t capacity;
        bool terminate;
        std::string written;
    } cases[] = {
        {4, false, "foob"},
        {4, true, std::string("foo\0", 4)},
        {1, true, std::string("\0", 1)},
        {1, false, "f"},
        {0, true, ""},
        {0, false, ""},
        {-5, true, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Decode("Zm9vYmFy", c.capacity, c.terminate), c.written) << c.capacity << " " << c.terminate;
    }
}

TEST(Base64Test, RandomBytesRoundTrip)
{
    // The fixed seed makes a failing round repeat on the next run.
    std::mt19937 random(74);
    for (int round = 0; round < 200; ++round) {
        std::string bytes(random() % 70, '\0');
        for (char& b : bytes) b = char(random());
        const std::string text = Encode(bytes);
        ASSERT_EQ(text.size(), 4 * ((bytes.size() + 2) / 3));
        if (bytes.empty()) continue;
        ASSERT_EQ(Base64_DecodedLength(text.c_str()), int32_t(bytes.size()));
        // One byte more than the data holds the terminator, and the 0xEE fill would expose a
        // missing one. Base64_Decode is called directly because the Decode helper would cut random
        // data at a 0xAB byte.
        std::vector<uint8_t> out(bytes.size() + 1, 0xEE);
        Base64_Decode(text.c_str(), int32_t(out.size()), out.data(), true);
        ASSERT_EQ(std::string(out.begin(), out.end() - 1), bytes);
        ASSERT_EQ(out.back(), 0);
    }
}

}  // namespace
