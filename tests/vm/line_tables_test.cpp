// Line tables: offset to entry, entry to line and file name ("#line "
// markers), and the source line's text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "vm/line_tables.h"
#include "vm/string_values.h"
#include "vm/vm_buffer.h"

namespace {

// Presents a list of words as a VMBuffer of pairs, each a code offset followed by a position in
// the source text. The buffer points into words_, so it is valid only as long as this object
// lives, and a copy would still point at the original's words.
struct LineTable {
    explicit LineTable(std::vector<int32_t> words) : words_(std::move(words))
    {
        buffer.code = reinterpret_cast<const uint8_t*>(words_.data());
        // The size is in bytes: the six words of three pairs give 24.
        buffer.size = static_cast<int32_t>(words_.size() * 4);
    }
    std::vector<int32_t> words_;
    VMBuffer buffer;
};

// Offset 39 lies between the pairs at 16 and 40, so it belongs to the one at 16 with position 5.
// An offset past the last pair, such as 1000, stays with the last one.
TEST(LineTables, FindsTheLastPairAtOrBeforeTheOffset)
{
    LineTable t({8, 0, 16, 5, 40, 9});
    EXPECT_EQ(FindLineEntry(&t.buffer, 4), nullptr) << "before the first pair";
    EXPECT_EQ(FindLineEntry(&t.buffer, 8)->SourcePosition(), 0);
    EXPECT_EQ(FindLineEntry(&t.buffer, 39)->SourcePosition(), 5);
    EXPECT_EQ(FindLineEntry(&t.buffer, 1000)->SourcePosition(), 9);
    EXPECT_EQ(FindLineEntry(nullptr, 8), nullptr);
}

TEST(LineTables, MarkerLineRenumbersAndNamesTheFollowingLines)
{
    // Lines: 1 "a = 1", 2 "b = 2", 3 the marker, 4 "c = 3".
    for (const char* marker : {"#line other 40", " #line other 40"}) {
        const std::string source = std::string("a = 1\nb = 2\n") + marker + "\nc = 3\n";
        // Two lines of six bytes each come before the marker. For the first marker, 14 bytes long,
        // the next line starts at 12 + 14 + 1 = 27.
        const int32_t markerPos = 12;
        const int32_t nextPos = static_cast<int32_t>(12 + std::strlen(marker) + 1);
        LineTable t({0, 2, 4, markerPos + 3, 8, nextPos + 1});
        char* file = nullptr;
        EXPECT_EQ(LineNumberForEntry(FindLineEntry(&t.buffer, 0), source.c_str(), &file), 1);
        EXPECT_EQ(file, nullptr);
        EXPECT_EQ(LineNumberForEntry(FindLineEntry(&t.buffer, 4), source.c_str(), &file), 40) << marker;
        ASSERT_NE(file, nullptr);
        EXPECT_STREQ(file, "other");
        // The caller owns the returned name and must give it back with FreeBlockVM.
        FreeBlockVM(file);
        // Without this reset the null check below would pass on the old pointer even if the next
        // call set nothing.
        file = nullptr;
        EXPECT_EQ(LineNumberForEntry(FindLineEntry(&t.buffer, 8), source.c_str(), &file), 41) << marker;
        ASSERT_NE(file, nullptr);
        EXPECT_STREQ(file, "other");
        FreeBlockVM(file);
        EXPECT_STREQ(SourceLineText(FindLineEntry(&t.buffer, 8), source.c_str()), "c = 3");
    }
}

TEST(LineTables, TextWithoutLineEndsIsLineOneAndNullPairsFallBack)
{
    LineTable t({0, 3});
    EXPECT_EQ(LineNumberForEntry(FindLineEntry(&t.buffer, 0), "no line ends here"), 1);
    EXPECT_EQ(LineNumberForEntry(nullptr, "x"), -1);
    EXPECT_STREQ(SourceLineText(nullptr, "x"), "<unknown source line>");
}

// 127 code points take 254 bytes and a 128th would need 256, so the cut falls at 254 and not in
// the middle of a pair. Code points start at even positions, which makes byte 252 the lead byte of
// the last one kept.
TEST(LineTables, SourceLineIsCutAt255BytesOnACodePointBoundary)
{
    std::string source = "first\n";
    for (int i = 0; i < 200; ++i) source += "\xC3\xA9";  // 400 bytes of two-byte code points
    LineTable t({0, 10});
    const char* line = SourceLineText(FindLineEntry(&t.buffer, 0), source.c_str());
    EXPECT_EQ(std::strlen(line), 254u);
    EXPECT_EQ(static_cast<unsigned char>(line[252]), 0xC3u);
}

TEST(LineTables, ATextAtAReusedAddressGetsItsOwnMap)
{
    // The cache is keyed by address: the same buffer with new text must not
    // answer from the old map.
    char text[64];
    std::strcpy(text, "a\nb\nc\n");
    LineTable t({0, 4});
    EXPECT_EQ(LineNumberForEntry(FindLineEntry(&t.buffer, 0), text), 3);
    std::strcpy(text, "abcdefgh\n");
    EXPECT_EQ(LineNumberForEntry(FindLineEntry(&t.buffer, 0), text), 1);
}

}  // namespace
