/*
 * Checks small text and number helpers: folder parts of paths, turning hashes into line feeds,
 * rounding up to a power of two, and UTF-8 coding. Most tests walk a table of cases and name the
 * failing input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/header_flags.h"
#include "core/memory_manager.h"
#include "core/support.h"
#include "core/utf8.h"

namespace {

// Copies the text and frees the original, so a helper's result can be compared in one expression
// without leaking.
std::string Take(char* text)
{
    std::string out = text ? text : "<null>";
    MemoryManager::Free(text);
    return out;
}

// The cut is at the last separator of either kind. For "/root" keeping it gives "/" and dropping
// it gives an empty text; a null path acts like an empty one.
TEST(FilenamePathTest, FolderPartWithAndWithoutSeparator)
{
    struct Case { const char* path; const char* kept; const char* dropped; };
    const Case cases[] = {
        {"a/b/c.txt", "a/b/", "a/b"},
        {"a\\b/c", "a\\b/", "a\\b"},
        {"/root", "/", ""},
        {"name.txt", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Take(Filename_Path(c.path, true)), c.kept) << c.path;
        EXPECT_EQ(Take(Filename_Path(c.path, false)), c.dropped) << c.path;
    }
    EXPECT_EQ(Take(Filename_Path(nullptr, true)), "");
}

// The flag is global, so it is cleared after each test to keep it from reaching others.
class HashToNewlineTest : public ::testing::Test {
protected:
    void TearDown() override { GameVersion2Flag = false; }
};

// A backslash right before a hash is dropped and the hash stays, so two backslashes and a hash
// become one backslash and a hash. The count is of characters in the result, not bytes.
TEST_F(HashToNewlineTest, OlderGamesTurnHashIntoLineFeed)
{
    GameVersion2Flag = false;
    struct Case { const char* in; const char* out; int count; };
    const Case cases[] = {
        {"a#b", "a\nb", 3},
        {"a\\#b", "a#b", 3},
        {"\\\\#", "\\#", 2},
        {"\xC3\xA9#\xE2\x82\xAC", "\xC3\xA9\n\xE2\x82\xAC", 3},
        {"x\xFF#", "x\xFF\n", 3},  // an invalid byte is kept and counted once
        {"", "", 0},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        // The text is rewritten in place, so it needs a writable copy with its own terminator.
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back(0);
        EXPECT_EQ(Text_HashToNewline(buffer.data()), c.count) << c.in;
        EXPECT_STREQ(buffer.data(), c.out);
    }
    EXPECT_EQ(Text_HashToNewline(nullptr), 0);
}

TEST_F(HashToNewlineTest, NewerGamesOnlyCount)
{
    GameVersion2Flag = true;
    char text[] = "h\xC3\xA9#\\#";
    EXPECT_EQ(Text_HashToNewline(text), 5);
    EXPECT_STREQ(text, "h\xC3\xA9#\\#");
}

// Above 0x80000000 the next power would be 2^32, which does not fit in 32 bits, so the result is
// 0.
TEST(NumericSupportTest, NextPowerOfTwo)
{
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0, 0}, {1, 1}, {2, 2}, {5, 8}, {4096, 4096}, {4097, 8192}, {0x80000000u, 0x80000000u}, {0x80000001u, 0},
        {0xFFFFFFFFu, 0},
    };
    for (auto [n, expected] : cases) EXPECT_EQ(NextPowerOfTwo(n), expected) << n;
    EXPECT_FALSE(Platform_IsBigEndian());
}

// A bad sequence uses up one byte per kUtf8Invalid, so a three-byte surrogate gives three. The
// terminator is not consumed as a continuation byte, or this loop would run past the text.
TEST(Utf8Test, DecodeValidatesAndNeverPassesTheTerminator)
{
    struct Case { const char* text; std::vector<int32_t> points; };
    const Case cases[] = {
        {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", {'a', 0xE9, 0x20AC, 0x1F600}},
        {"\xC0\x80", {kUtf8Invalid, kUtf8Invalid}},          // overlong
        {"\xED\xA0\x80", {kUtf8Invalid, kUtf8Invalid, kUtf8Invalid}},  // surrogate
        {"\xF4\x90\x80\x80", {kUtf8Invalid, kUtf8Invalid, kUtf8Invalid, kUtf8Invalid}},  // above U+10FFFF
        {"\xE2\x82", {kUtf8Invalid, kUtf8Invalid}},          // cut short by the terminator
        {"\x80z", {kUtf8Invalid, 'z'}},                       // stray continuation
    };
    for (const Case& c : cases) {
        std::vector<int32_t> got;
        const char* p = c.text;
        while (*p) got.push_back(Utf8_Decode(&p));
        EXPECT_EQ(got, c.points) << c.text;
        EXPECT_EQ(Utf8_Length(c.text), static_cast<int64_t>(c.points.size()));
    }
}

TEST(Utf8Test, EncodeRoundTripsAndReplacesInvalidValues)
{
    // These values include edges of the encoded lengths: 0x7FF takes two bytes, 0x800 and 0xFFFF
    // three, 0x10000 four.
    for (int32_t cp : {0x41, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF}) {
        char buffer[5] = {};
        char* w = buffer;
        int n = Utf8_Encode(&w, cp);
        EXPECT_EQ(n, Utf8_EncodedLength(cp));
        const char* r = buffer;
        EXPECT_EQ(Utf8_Decode(&r), cp);
        EXPECT_EQ(r, buffer + n);
    }
    char buffer[5] = {};
    char* w = buffer;
    // A surrogate cannot be encoded, so U+FFFD is written in its place, which takes three bytes.
    EXPECT_EQ(Utf8_Encode(&w, 0xD800), 3);
    EXPECT_STREQ(buffer, "\xEF\xBF\xBD");
}

}  // namespace
