// FONT records read from written files: both layouts, the size word forms,
// the packed word, glyphs and kerning used in place, and bad records.
#include <gtest/gtest.h>

#include <cstring>

#include "font_support.h"
#include "vm/asset_lookup.h"

namespace {

// Loads written data files through the fixture's LoadFonts and compares what the font table then
// holds with what was written. A test either describes the record with a FontSpec or sets
// fontPatch, which overwrites words in the loaded image before the chunk walk parses it. The
// looping tests free the fonts or the whole file after a case, so the next load starts from an
// empty table.
struct SizeCase {
    uint32_t version;
    uint32_t word;
    float size;
};

TEST_F(FontFileTest, SizeWordFormsByFormatVersion)
{
    // From version 17 a word with its sign bit set is a float stored negated: 0xC1400000 is -12.0f
    // and reads as 12.0, while 12 has the bit clear and stays an integer. In version 16 the word
    // is a signed integer throughout, so 0xFFFFFFF4 gives -12 and must not be taken for a float.
    const SizeCase cases[] = {
        {17, 0xC1400000u, 12.0f},          // the bits of -12.0
        {17, 12u, 12.0f},                   // a whole number
        {18, 0xC1480000u, 12.5f},           // -12.5
        {16, 12u, 12.0f},                   // before 17 always an integer
        {16, 0xFFFFFFF4u, -12.0f},          // ... even with the sign bit set
    };
    for (const SizeCase& c : cases) {
        kvtool::FontSpec f = NamedFont("fnt");
        // The size word is patched in the image because it sits 8 bytes into the record and the
        // test needs exact bit patterns there. The lambda holds c by reference, so it has to be
        // set again for each case.
        fontPatch = [&](uint8_t* image, size_t font) { WriteLE32(image + RecordAt(image, font, 0) + 8, c.word); };
        std::string error;
        ASSERT_TRUE(LoadFonts({f}, c.version, &error)) << error;
        ASSERT_NE(Font_Data(0), nullptr);
        EXPECT_EQ(Font_Data(0)->GetSize(), c.size) << "version " << c.version << " word " << std::hex << c.word;
        Font_Free();
    }
}

// The low 16 bits are the first character, the next byte the charset and the top byte the
// antialiasing level plus one. 0x03010020 splits into 0x0020 = 32, 1 and 3, which gives level 2.
// Top bytes 0 and 1 both give level 0, so a zero byte must not turn into -1. The first character
// is unsigned: 0xFFFF reads as 65535.
TEST_F(FontFileTest, PackedWordGivesFirstCharsetAndAntialiasing)
{
    struct Case {
        uint32_t packed;
        int32_t first, charset, antialias;
    } const cases[] = {{0x00000020u, 32, 0, 0}, {0x03010020u, 32, 1, 2}, {0x0100FFFFu, 0xFFFF, 0, 0}};
    for (const Case& c : cases) {
        kvtool::FontSpec f = NamedFont("fnt");
        f.packed = c.packed;
        ASSERT_TRUE(LoadFonts({f}));
        const CFontKV* font = Font_Data(0);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->GetFirst(), c.first) << std::hex << c.packed;
        EXPECT_EQ(font->charset, c.charset) << std::hex << c.packed;
        EXPECT_EQ(font->antialias, c.antialias) << std::hex << c.packed;
        Font_Free();
    }
}

TEST_F(FontFileTest, BothLayoutsReadFieldsGlyphsAndPairsInPlace)
{
    // The two versions differ in the ascender offset: version 17 reads back the 3 that was set,
    // version 16 has no such value and leaves 0. The other expectations hold for both, which shows
    // that the fields behind it are found at the right place in either layout.
    for (uint32_t version : {16u, 17u}) {
        kvtool::FontSpec f = NamedFont("fnt_main");
        f.bold = true;
        f.last = 200;
        f.xScale = 2.0f;
        f.yScale = 0.5f;
        f.ascenderOffset = 3;
        ASSERT_TRUE(LoadFonts({f}, version));
        CFontKV* font = Font_Data(0);
        ASSERT_NE(font, nullptr);
        EXPECT_STREQ(font->GetFontName(), "Face of fnt_main");
        EXPECT_TRUE(font->GetBold());
        EXPECT_FALSE(font->GetItalic());
        EXPECT_EQ(font->GetLast(), 200);
        EXPECT_EQ(font->xScale, 2.0f);
        EXPECT_EQ(font->yScale, 0.5f);
        EXPECT_EQ(font->ascenderOffset, version >= 17 ? 3 : 0);
        EXPECT_EQ(font->glyphCount, 2);
        EXPECT_EQ(font->lineHeight, 9);           // the tallest glyph
        EXPECT_EQ(font->LineHeight(), 4);         // times the y scale, truncated
        EXPECT_EQ(font->GetTPageEntry(), Page(0));
        const FontGlyph* b = font->GetGlyph('B', false);
        ASSERT_NE(b, nullptr);
        // The glyph pointer has to lie inside the loaded image, which proves that the reader hands
        // out the file's own bytes instead of a copy. Such a pointer is valid only while the image
        // is loaded.
        EXPECT_GE(reinterpret_cast<const uint8_t*>(b), g_GameData.image);
        EXPECT_LT(reinterpret_cast<const uint8_t*>(b), g_GameData.image + g_GameData.size);
        EXPECT_EQ(b->X(), 6);
        EXPECT_EQ(b->Shift(), 6);
        // A pair is stored with the right-hand glyph and looked up by the character before it. It
        // is four bytes, the character and then a signed 16-bit amount, hence the read at pair +
        // 2. 'C' has no entry, so the lookup gives null.
        const uint8_t* pair = font->FindKerning('A', b);
        ASSERT_NE(pair, nullptr);
        EXPECT_EQ(int16_t(ReadLE16(pair + 2)), -1);
        EXPECT_EQ(font->FindKerning('C', b), nullptr);
        // The -1 between A and B is not part of the width: with it the result would be (12 - 1) x
        // 2 = 22.
        EXPECT_EQ(font->LineWidth(Line("AB").data()), 24);  // 6 x 2 per glyph
        EXPECT_STREQ(Font_GetName(0), "fnt_main");
        EXPECT_EQ(Font_Find("fnt_main"), 0);
        Font_Free();
    }
}

// An absent font keeps its index, so "c" is still found at 2 and not moved down to 1. Font_Count
// counts slots and Font_CountUsed filled ones. An empty slot, the index just past the end and a
// negative index all give the same placeholder name.
TEST_F(FontFileTest, EmptySlotsStayEmptyAndCount)
{
    kvtool::FontSpec gap;
    gap.present = false;
    ASSERT_TRUE(LoadFonts({NamedFont("a"), gap, NamedFont("c")}));
    EXPECT_EQ(Font_Count(), 3);
    EXPECT_EQ(Font_CountUsed(), 2);
    EXPECT_EQ(Font_Capacity(), 3);
    EXPECT_FALSE(Font_Exists(1));
    EXPECT_STREQ(Font_GetName(1), "<undefined>");
    EXPECT_STREQ(Font_GetName(3), "<undefined>");
    EXPECT_STREQ(Font_GetName(-1), "<undefined>");
    EXPECT_EQ(Font_Data(7), nullptr);
    EXPECT_EQ(Font_Find("c"), 2);
    EXPECT_EQ(Font_Find("b"), -1);
    int32_t kind = -1;
    EXPECT_EQ(FindAssetByName("c", &kind), 2) << "asset lookups find fonts by name";
    EXPECT_EQ(kind, 7);
}

TEST_F(FontFileTest, ReaderLeavesTheImageUnwritten)
{
    ASSERT_TRUE(LoadFonts({NamedFont("a")}));
    const std::vector<uint8_t> before(g_GameData.image, g_GameData.image + g_GameData.size);
    // The lookups include one that asks for caching and a line with a character the font lacks,
    // since these are the paths where a write into glyph data used in place could happen.
    CFontKV* font = Font_Data(0);
    font->GetGlyph('A', true);
    font->LineWidth(Line("ABZ").data());
    EXPECT_EQ(std::memcmp(before.data(), g_GameData.image, before.size()), 0);
}

struct BadRecord {
    const char* name;
    std::function<void(uint8_t* image, size_t record, size_t font)> patch;
    const char* error;
};

TEST_F(FontFileTest, BadRecordsStopTheLoadNamingChunkAndOffset)
{
    // Each patch breaks one word of an otherwise good record, so the message can only come from
    // that check. Glyph offsets start at r + 48, four bytes each, and r + 52 is glyph B, whose
    // kerning count is at byte 14. The glyph count 0x40000000 times four bytes is 2^32, which
    // wraps to 0 in 32 bits, so the bound cannot rest on that product.
    const BadRecord cases[] = {
        {"face name outside", [](uint8_t* im, size_t r, size_t) { WriteLE32(im + r + 4, 0x7FFFFFF0u); },
         "face name outside the file"},
        {"page entry outside", [](uint8_t* im, size_t r, size_t) { WriteLE32(im + r + 28, 0x7FFFFFF0u); },
         "texture-page entry outside the file"},
        {"glyph count too large", [](uint8_t* im, size_t r, size_t) { WriteLE32(im + r + 44, 0x40000000u); },
         "glyph list exceeds the chunk"},
        {"glyph outside", [](uint8_t* im, size_t r, size_t) { WriteLE32(im + r + 48, 0x7FFFFFF0u); },
         "glyph outside the file"},
        {"glyph offset zero", [](uint8_t* im, size_t r, size_t) { WriteLE32(im + r + 48, 0); },
         "glyph outside the file"},
        {"kerning count past the file",
         [](uint8_t* im, size_t r, size_t) { WriteLE16(im + ReadLE32(im + r + 52) + 14, 0xFFFF); },
         "kerning pairs outside the file"},
        {"record outside the chunk", [](uint8_t* im, size_t, size_t f) { WriteLE32(im + f + 4, 0x7FFFFFF0u); },
         "font record exceeds the chunk"},
        {"count past the chunk", [](uint8_t* im, size_t, size_t f) { WriteLE32(im + f, 0x10000000u); },
         "count exceeds the chunk"},
        {"no name", [](uint8_t* im, size_t r, size_t) { WriteLE32(im + r, 0); }, "font name outside the file"},
    };
    for (const BadRecord& c : cases) {
        fontPatch = [&](uint8_t* image, size_t font) { c.patch(image, RecordAt(image, font, 0), font); };
        std::string error;
        EXPECT_FALSE(LoadFonts({NamedFont("a")}, 17, &error)) << c.name;
        EXPECT_NE(error.find("FONT chunk at offset"), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        // A load that stops must leave no half-read font behind in the table.
        EXPECT_EQ(Font_Count(), 0) << c.name;
        FreeGameData();
    }
}

}  // namespace
