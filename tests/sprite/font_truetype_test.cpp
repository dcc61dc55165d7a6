// TrueType fonts added at run time from Debian's DejaVu Sans: metrics,
// kerning, cache sizing, the glyph cache and the loader's failure lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "../gfx/draw_test_support.h"
#include "font_support.h"
#include "font_truetype_support.h"
#include "gfx/vertex_batch.h"
#include "platform/font_face.h"

namespace {

// The metrics below are those of FreeType 2.12 rendering DejaVu Sans 2.37.
std::string VersionsNote()
{
    int major = 0, minor = 0, patch = 0;
    fontface::LibraryVersion(&major, &minor, &patch);
    const std::vector<uint8_t> bytes = ReadBytes(kDejaVuSans);
    const char* tag = "Version 2.37";
    // Searches the raw bytes of the font file for the version text, so no font parser is needed to
    // tell which release is installed.
    const bool dejavu237 = std::search(bytes.begin(), bytes.end(), tag, tag + std::strlen(tag)) != bytes.end();
    return "expected with FreeType 2.12 and DejaVu Sans 2.37; this is FreeType " + std::to_string(major) + "." +
           std::to_string(minor) + "." + std::to_string(patch) + (dejavu237 ? " and DejaVu Sans 2.37" : " and another DejaVu Sans");
}

// Checks the versions on their own, so that a different library or font shows up here by name and
// not just as odd numbers in the metrics test. The patch level is left out: 2 x 100 + 12 = 212
// stands for any 2.12 release.
TEST_F(TrueTypeFontTest, TheVersionsTheMetricsAreFor)
{
    int major = 0, minor = 0, patch = 0;
    fontface::LibraryVersion(&major, &minor, &patch);
    EXPECT_EQ(major * 100 + minor, 212) << VersionsNote();
    const std::vector<uint8_t> bytes = ReadBytes(kDejaVuSans);
    const char* tag = "Version 2.37";
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), tag, tag + std::strlen(tag)), bytes.end()) << VersionsNote();
}

TEST_F(TrueTypeFontTest, DejaVuSans12Metrics)
{
    const int32_t index = Font_Add("DejaVuSans.ttf", 12, false, false, 32, 127);
    ASSERT_EQ(index, 0) << folder_.console.text;
    CFontKV* font = Font_Data(index);
    EXPECT_STREQ(Font_GetName(index), "__newfont0");
    EXPECT_STREQ(font->GetFontName(), "DejaVuSans.ttf");
    EXPECT_EQ(font->GetLast(), 127);
    EXPECT_EQ(font->antialias, 3);
    // Passing false looks the glyph up without rendering it. The metrics are known from the moment
    // the font is added, while X() holds kGlyphNotCached until a lookup with true gives the glyph
    // a cell.
    const FontGlyph* a = font->GetGlyph('A', false);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->W(), 11) << VersionsNote();
    EXPECT_EQ(a->H(), 15) << VersionsNote();
    EXPECT_EQ(a->Shift(), 11) << VersionsNote();
    EXPECT_EQ(a->X(), kGlyphNotCached);
    EXPECT_EQ(font->lineHeight, 19) << VersionsNote();
    const TextureSlot* cache = Texture_GetSlot(font->CacheTexture());
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->width, 1024) << VersionsNote();
    EXPECT_EQ(font->cache.cellCount, 1488) << VersionsNote();
    const FontGlyph* v = font->GetGlyph('V', false);
    // TrueType kerning is found in the same form as in file fonts: keyed by the left character,
    // with the signed amount two bytes into the pair.
    const uint8_t* pair = font->FindKerning('A', v);
    ASSERT_NE(pair, nullptr) << VersionsNote();
    EXPECT_EQ(int16_t(ReadLE16(pair + 2)), -1) << VersionsNote();
    // Glyph 0 is the space the loader adds, never cached.
    EXPECT_EQ(font->glyphs[0]->Char(), 32);
    EXPECT_EQ(font->glyphs[0]->X(), 0);
    EXPECT_GT(font->glyphs[0]->Shift(), 0);
}

TEST_F(TrueTypeFontTest, FailuresPrintTheirLineAndAddNothing)
{
    WriteBytes(folder_.Game() + "/notafont.ttf", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'});
    // A real font is placed next to the game folder, not in it. Its content is good, so the
    // refusal of ../outside.ttf can only come from its path.
    WriteBytes(folder_.Root() + "/outside.ttf", ReadBytes(kDejaVuSans));
    struct Case {
        const char* file;
        std::string line;
    } const cases[] = {
        {"missing.ttf", "FreeType :: unable to find font file missing.ttf\n"},
        {"../outside.ttf", "FreeType :: unable to find font file ../outside.ttf\n"},
        {"notafont.ttf", ":: Unable to open font file notafont.ttf\n"},
    };
    for (const Case& c : cases) {
        // The recorded text accumulates, so it is cleared to make sure that the line found belongs
        // to this file.
        folder_.console.text.clear();
        EXPECT_EQ(Font_Add(c.file, 12, false, false, 32, 127), -1) << c.file;
        // The sandbox may name a refused path first; the font's line ends the text.
        const std::string& text = folder_.console.text;
        // Without this check the subtraction below could wrap around, and substr would throw
        // instead of the test failing with the text printed.
        ASSERT_GE(text.size(), c.line.size()) << text;
        EXPECT_EQ(text.substr(text.size() - c.line.size()), c.line);
        EXPECT_EQ(Font_Count(), 0);
    }
}

TEST_F(TrueTypeFontTest, CachingRendersIntoOneCellAndStampsIt)
{
    CFontKV* font = Font_Data(Font_Add("DejaVuSans.ttf", 12, false, false, 32, 127));
    ASSERT_NE(font, nullptr);
    // This lookup renders the glyph. Its cell then moves to the head of the list, so the head is
    // the latest used and the tail the next to be reused.
    FontGlyph* a = font->GetGlyph('A', true);
    ASSERT_NE(a->X(), kGlyphNotCached);
    // The oldest cell is the last one laid out.
    EXPECT_EQ(a->X(), font->cache.tail->next == nullptr ? font->cache.head->x : -1);
    const GPUTexture* texture = Texture_GetGPUTexture(font->CacheTexture());
    ASSERT_NE(texture, nullptr);
    // White pixels with coverage inside the cell, transparent outside it.
    uint32_t covered = 0;
    for (int y = 0; y < texture->height; ++y)
        for (int x = 0; x < texture->width; ++x) {
            // Pixels are stored row by row with alpha in the top byte. Colour has to be white even
            // where alpha is 0, and only the alpha tells glyph from background.
            const uint32_t p = texture->cpuPixels[size_t(y) * size_t(texture->width) + size_t(x)];
            EXPECT_EQ(p & 0x00FFFFFFu, 0x00FFFFFFu);
            if (p >> 24) {
                ++covered;
                EXPECT_GE(x, a->X());
                EXPECT_LT(x, a->X() + font->cache.cellWidth);
                EXPECT_GE(y, a->Y());
                EXPECT_LT(y, a->Y() + font->cache.cellHeight);
            }
        }
    EXPECT_GT(covered, 40u);
    const uint16_t x = a->X(), y = a->Y();
    // A second lookup must find the glyph in its cell: a new position would mean that it was
    // rendered again and had used up another cell.
    font->GetGlyph('A', true);
    EXPECT_EQ(a->X(), x);
    EXPECT_EQ(a->Y(), y);
}

// A and B fill the two cells and wait in one batch of 12 vertices. C needs the cell of A, so the
// batch is sent before the cell is overwritten. D does the same to B and E to C, each sending the
// 6 vertices of the glyph before. The last flush sends E, which makes 12, 6, 6 and 6. Without
// those flushes the waiting quads would show the pixels of the newer glyphs.
TEST_F(TrueTypeFontTest, MoreGlyphsThanCellsFlushBeforeEachReuse)
{
    FontTexturePageSize = 64;  // two cells
    CFontKV* font = Font_Data(Font_Add("DejaVuSans.ttf", 12, false, false, 32, 127));
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(font->cache.cellCount, 2);
    gpu::RecordingDevice& device = *device_;
    // Sends leftover state and grows the batch first, so the draws counted below come from cell
    // reuse alone.
    CleanState(*font);
    font->DrawLine(0, 0, Line("ABCDE").data(), 0xFFFFFF, 1.0f);
    Graphics::Flush();
    // Three reuses of a cell drawn this frame, each after a flush, and the
    // last two glyphs in the final batch.
    ASSERT_EQ(device.draws.size(), 4u);
    EXPECT_EQ(device.draws[0].count, 12u);
    for (size_t i = 1; i < 3; ++i) EXPECT_EQ(device.draws[i].count, 6u);
    EXPECT_EQ(device.draws[3].count, 6u);
    EXPECT_EQ(font->GetGlyph('A', false)->X(), kGlyphNotCached);
    EXPECT_NE(font->GetGlyph('E', false)->X(), kGlyphNotCached);
}

TEST_F(TrueTypeFontTest, ACellUsedInAnEarlierFrameIsReusedWithoutFlushing)
{
    FontTexturePageSize = 64;
    CFontKV* font = Font_Data(Font_Add("DejaVuSans.ttf", 12, false, false, 32, 127));
    ASSERT_NE(font, nullptr);
    gpu::RecordingDevice& device = *device_;
    CleanState(*font);
    // Fills both cells, so C and D below have to evict A and B.
    font->GetGlyph('A', true);
    font->GetGlyph('B', true);
    Graphics::ResetBatchForFrame();  // a new drawn frame
    font->DrawLine(0, 0, Line("CD").data(), 0xFFFFFF, 1.0f);
    // The cells were last used before the frame reset, so no waiting quad needs their old pixels.
    // Both new quads stay in the batch and the device has seen no draw yet.
    EXPECT_EQ(device.draws.size(), 0u);
    // A lookup that draws nothing keeps the glyph where it is.
    font->GetGlyph('A', false);
    EXPECT_EQ(font->GetGlyph('A', false)->X(), kGlyphNotCached);
}

}  // namespace
