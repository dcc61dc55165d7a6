/*
 * Checks MD5, SHA-1, CRC-32 and MurmurHash3 against known values. The MD5 and SHA-1 helpers start
 * a context, feed the text in pieces of a chosen size, finish it and give the digest as hex, so
 * that one table of cases serves many ways of feeding. The remaining tests pin the edge cases:
 * input after the end, null bytes with a count, and empty text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/digest.h"
#include "core/murmur_hash.h"

namespace {

std::string Hex(const uint8_t* bytes, size_t count)
{
    std::string out;
    char pair[3];
    for (size_t i = 0; i < count; ++i) {
        // Two digits with a leading zero keep the byte positions; 0x0a must not become "a".
        std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
        out += pair;
    }
    return out;
}

std::string Sha1Hex(const Sha1Context& ctx)
{
    uint8_t bytes[20];
    for (int i = 0; i < 5; ++i) {
        // The hash is kept as five 32-bit words, and the digest is written high byte first:
        // 0xA9993E36 gives a9 99 3e 36 on any machine.
        for (int j = 0; j < 4; ++j) bytes[i * 4 + j] = uint8_t(ctx.hash[i] >> (24 - 8 * j));
    }
    return Hex(bytes, 20);
}

std::string Md5Of(const std::string& text, size_t feed)
{
    Md5Context ctx;
    Md5_Init(&ctx);
    // The last piece may be shorter than the rest. The feed must not be 0, or the loop would never
    // advance; empty text makes no update call at all.
    for (size_t at = 0; at < text.size(); at += feed) {
        Md5_Update(&ctx, text.data() + at, std::min(feed, text.size() - at));
    }
    Md5_Final(&ctx);
    return Hex(ctx.digest, 16);
}

std::string Sha1Of(const std::string& text, size_t feed)
{
    Sha1Context ctx;
    Sha1_Reset(&ctx);
    for (size_t at = 0; at < text.size(); at += feed) {
        Sha1_Input(&ctx, text.data() + at, std::min(feed, text.size() - at));
    }
    EXPECT_EQ(Sha1_Result(&ctx), 1);
    return Sha1Hex(ctx);
}

// A null digest means that the algorithm is not checked for this text.
struct DigestCase {
    std::string text;
    const char* md5;
    const char* sha1;
};

const DigestCase kDigestCases[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    // 56 bytes: the length no longer fits the first block's padding.
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", nullptr,
     "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a", nullptr},
    {std::string(1000, 'a'), "cabe45dcc9ae5b66ba86600cca6b8ba8", "291e9a6c66994949b57ba5e650361e98fc36b1ba"},
};

}  // namespace

// Feeding in pieces that straddle block boundaries must not change a digest.
TEST(Digest, KnownMd5AndSha1DigestsWholeAndInPieces)
{
    for (const auto& c : kDigestCases) {
        // Pieces of 1 and 7 bytes build up the 64-byte blocks in parts, 64 fills a block exactly,
        // and 100000 is longer than any of the texts and feeds them in one call.
        for (size_t feed : {size_t(1), size_t(7), size_t(64), size_t(100000)}) {
            if (c.md5) {
                EXPECT_EQ(Md5Of(c.text, feed), c.md5) << c.text.size() << " bytes, feed " << feed;
            }
            if (c.sha1) {
                EXPECT_EQ(Sha1Of(c.text, feed), c.sha1) << c.text.size() << " bytes, feed " << feed;
            }
        }
    }
}

TEST(Digest, Sha1InputAfterResultCorruptsWithoutChangingTheDigest)
{
    Sha1Context ctx;
    Sha1_Reset(&ctx);
    Sha1_Input(&ctx, "abc", 3);
    ASSERT_EQ(Sha1_Result(&ctx), 1);
    EXPECT_EQ(Sha1_Result(&ctx), 1);  // finished: answers at once
    // Input after the result marks the context as corrupt but leaves the hash words alone, so the
    // digest is still readable while Sha1_Result now answers 0.
    Sha1_Input(&ctx, "d", 1);
    EXPECT_EQ(Sha1Hex(ctx), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Sha1_Result(&ctx), 0);
}

TEST(Digest, Sha1EmptyInputAfterResultChangesNothing)
{
    Sha1Context ctx;
    Sha1_Reset(&ctx);
    ASSERT_EQ(Sha1_Result(&ctx), 1);
    // With a count of 0 there is nothing to add, so the finished context is not marked as corrupt.
    Sha1_Input(&ctx, "x", 0);
    EXPECT_EQ(Sha1_Result(&ctx), 1);
}

TEST(Digest, NullBytesWithACountAreIgnoredNotRead)
{
    Md5Context md5;
    Md5_Init(&md5);
    // The count must not go into the length that MD5 mixes in at the end; the digest has to equal
    // that of empty text.
    Md5_Update(&md5, nullptr, 10);
    Md5_Final(&md5);
    EXPECT_EQ(Hex(md5.digest, 16), "d41d8cd98f00b204e9800998ecf8427e");

    Sha1Context sha;
    Sha1_Reset(&sha);
    Sha1_Input(&sha, nullptr, 10);
    ASSERT_EQ(Sha1_Result(&sha), 1);
    EXPECT_EQ(Sha1Hex(sha), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

// Stored checksums rely on the register being returned without the final
// complement of the standard CRC-32.
TEST(Digest, Crc32IsTheUncomplementedRegister)
{
    Crc32_InitTable();
    Crc32_InitTable();  // a second call must not rebuild or disturb the table
    EXPECT_EQ(Crc32Buffer("abc", 3), 0xCADBBE3Du);
    // Complementing the register gives the standard CRC-32 of "abc".
    EXPECT_EQ(~Crc32Buffer("abc", 3), 0x352441C2u);
    const char* fox = "The quick brown fox jumps over the lazy dog";
    EXPECT_EQ(Crc32Buffer(fox, std::strlen(fox)), 0xBEB05CC6u);
    EXPECT_EQ(Crc32StringOrNull(fox), 0xBEB05CC6u);
    // With no bytes to process, the result is the starting register, all ones. Null input gives
    // the same value, so the two cannot be told apart by their checksum.
    EXPECT_EQ(Crc32Buffer("abc", 0), 0xFFFFFFFFu);
}

TEST(Digest, Crc32OfNullAndEmptyTextAreEqual)
{
    EXPECT_EQ(Crc32StringOrNull(nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(Crc32StringOrNull(""), 0xFFFFFFFFu);
    EXPECT_EQ(Crc32Buffer(nullptr, 5), 0xFFFFFFFFu);
}

TEST(Digest, MurmurHash3PublishedVectors)
{
    // The count is given separately because the case of four zero bytes would have length 0 as a C
    // string.
    struct Case {
        const char* bytes;
        size_t count;
        uint32_t seed;
        uint32_t hash;
    };
    const Case cases[] = {
        {"hello", 5, 0, 0x248BFA47u},
        {"", 0, 0, 0u},
        {"", 0, 1, 0x514E28B7u},
        {"", 0, 0xFFFFFFFFu, 0x81F16F39u},
        {"\0\0\0\0", 4, 0, 0x2362F9DEu},
        {"a", 1, 0x9747B28Cu, 0x7FA09EA6u},  // the three tail lengths
        {"ab", 2, 0x9747B28Cu, 0x74875592u},
        {"abc", 3, 0x9747B28Cu, 0xC84A62DDu},
        {"abcd", 4, 0x9747B28Cu, 0xF0478627u},
        {"Hello, world!", 13, 0x9747B28Cu, 0x24884CBAu},
    };
    for (const auto& c : cases) EXPECT_EQ(MurmurHash3(c.bytes, c.count, c.seed), c.hash) << c.bytes;
}

// HashString keeps the true value, 0 for the empty text; hash maps remap it.
TEST(Digest, HashStringIsMurmurSeedZeroAndEmptyHashesToZero)
{
    EXPECT_EQ(HashString("hello"), 0x248BFA47u);
    EXPECT_EQ(HashString(""), 0u);
    // Null and empty text hash alike.
    EXPECT_EQ(HashString(nullptr), 0u);
}
