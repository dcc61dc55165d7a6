// The line emitters on the recording device: quads, texture rectangles,
// padding, kerning, corner ids, rotation, gradients, sprite fonts, and the
// built-in fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../gfx/draw_test_support.h"
#include "core/colour.h"
#include "font_support.h"
#include "game/data_file.h"
#include "gfx/draw_state.h"
#include "gfx/texture_table.h"
#include "gfx/vertex_batch.h"
#include "sprite/font.h"
#include "sprite/font_builtin.h"
#include "sprite/font_table.h"
#include "support/gpu_harness.h"

namespace {

// Every vertex drawn so far and still in the batch: the batch flushes
// while the device state is dirty, so quads may already be on the device.
gpu::RecordingDevice* g_Device = nullptr;
// Draws short lines with a small hand-made font on a recording device and compares the vertices
// with positions, texture coordinates and colours worked out by hand; the later tests examine the
// fonts made by Font_MakeDefault without drawing. ReadDrawnBatch joins the vertices already
// recorded by the device with those still in the open batch, in that order, and takes the texture,
// type and format from the open batch. The device pointer is set in each fixture's SetUp, so
// nothing may be read before it. A test that draws twice must call NewFrame in between, or the
// first quads are counted again.
gfxtest::OpenBatch ReadDrawnBatch()
{
    gfxtest::OpenBatch open = gfxtest::ReadOpenBatch();
    gfxtest::OpenBatch all = open;
    all.v24.clear();
    for (const gpu::DrawRecord& d : g_Device->draws) {
        // Records with another vertex size are passed over, since their bytes cannot be read as
        // Vertex24.
        if (d.stride != sizeof(Vertex24)) continue;
        const auto* v = reinterpret_cast<const Vertex24*>(d.vertices.data());
        all.v24.insert(all.v24.end(), v, v + d.vertices.size() / sizeof(Vertex24));
    }
    all.v24.insert(all.v24.end(), open.v24.begin(), open.v24.end());
    return all;
}

// Both stores have to be emptied, because ReadDrawnBatch joins them; clearing only one would leave
// old quads in front of the new ones.
void NewFrame()
{
    Graphics::ResetBatchForFrame();
    g_Device->draws.clear();
}

// The position is relative to the font's pixels on the page, not to the page itself. The pairs
// hold a preceding character and the change it makes to this glyph's place: 'B' with {'A', -1}
// moves one unit left when it follows 'A'.
FontGlyphFields Glyph(uint16_t ch, uint16_t x, uint16_t y, uint16_t w, uint16_t h, int16_t shift, int16_t offset = 0,
                      std::vector<std::pair<uint16_t, int16_t>> pairs = {})
{
    return FontGlyphFields{ch, x, y, w, h, shift, offset, std::move(pairs)};
}

class FontDrawTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_Device = &testsupport::UseRecordingDevice();
        std::vector<uint32_t> pixels(64 * 32, 0xFFFFFFFF);
        page_ = Texture_CreateFromData(64, 32, pixels.data(), pixels.size() * 4);
        ASSERT_GE(page_, 0);
        // The font's pixels start at (8, 4) of the page.
        const int16_t fields[11] = {8, 4, 40, 20, 0, 0, 40, 20, 40, 20, int16_t(page_)};
        // The array follows the order of the page-entry fields, with the texture slot last, so
        // page_ must already be valid when it is filled in.
        for (int k = 0; k < 11; ++k) TPageEntry_Set(&entry_, TPageField(k), fields[k]);
        // The font only points at entry_. Both are members of the fixture, so the entry lasts as
        // long as the font's use of it.
        font_.tpe = &entry_;
        // 'A' is 11 x 15 and advances the pen by 12, the numbers behind most expected positions
        // below. The space has no size and only advances.
        font_.SetOwnedGlyphs({Glyph('A', 0, 0, 11, 15, 12), Glyph('B', 12, 0, 5, 9, 6, 1, {{'A', -1}}),
                              Glyph(' ', 0, 0, 0, 0, 4)});
        font_.lineHeight = 15;
    }
    void TearDown() override
    {
        Texture_FreeAll();
        DrawState_Reset();
        // The corner-id switch is global and one test turns it on; left on, it would alter the
        // colours expected by others.
        g_CornerIdEnabled = false;
    }
    // The four corners of quad q of the open batch (top-left, top-right,
    // bottom-right, bottom-left).
    static std::vector<std::pair<float, float>> Corners(const gfxtest::OpenBatch& b, size_t q)
    {
        // A quad is six vertices, two triangles that share the top-left and bottom-right corners.
        // Vertices 3 and 5 repeat 2 and 0, so the bottom-left corner is found at 4. Quad 1 starts
        // at vertex 6, and the caller must have checked that the batch is long enough.
        const Vertex24* v = &b.v24[6 * q];
        return {{v[0].x, v[0].y}, {v[1].x, v[1].y}, {v[2].x, v[2].y}, {v[4].x, v[4].y}};
    }
    int32_t page_ = -1;
    TPageEntry entry_{};
    CFontKV font_;
};

TEST_F(FontDrawTest, PlainQuadTextureRectangleAndTriangleOrder)
{
    // The depth is part of the draw state, not an argument of the line, and must be set first to
    // reach every vertex's z.
    Graphics_SetDepth(0.25f);
    font_.DrawLine(10, 20, Line("A").data(), 0x102030, 0.5f);
    const gfxtest::OpenBatch b = ReadDrawnBatch();
    ASSERT_EQ(b.v24.size(), 6u);
    EXPECT_EQ(b.type, kPrimTriangleList);
    EXPECT_EQ(b.format, kFormatTextured);
    EXPECT_EQ(b.texture, Texture_GetGPUTexture(page_));
    const auto c = Corners(b, 0);
    // The quad carries a border of one pixel on each side: pen (10, 20) less 1 gives (9, 19), and
    // the 11 x 15 glyph grows to 13 x 17, ending at (22, 36).
    EXPECT_EQ(c[0], std::make_pair(9.0f, 19.0f));
    EXPECT_EQ(c[2], std::make_pair(22.0f, 36.0f));
    // top-left, top-right, bottom-right, bottom-right, bottom-left, top-left
    EXPECT_EQ(b.v24[1].x, 22.0f);
    EXPECT_EQ(b.v24[1].y, 19.0f);
    EXPECT_EQ(b.v24[3].x, b.v24[2].x);
    EXPECT_EQ(b.v24[5].x, b.v24[0].x);
    EXPECT_EQ(b.v24[4].x, 9.0f);
    EXPECT_EQ(b.v24[4].y, 36.0f);
    // From (8 + 0 - 1, 4 + 0 - 1) to (8 - 1 + 13, 4 - 1 + 17) of 64 x 32.
    EXPECT_FLOAT_EQ(b.v24[0].u, 7.0f / 64);
    EXPECT_FLOAT_EQ(b.v24[0].v, 3.0f / 32);
    EXPECT_FLOAT_EQ(b.v24[2].u, 20.0f / 64);
    EXPECT_FLOAT_EQ(b.v24[2].v, 20.0f / 32);
    for (const Vertex24& v : b.v24) {
        // The alpha sits in the top byte: 0.5 x 255 = 127.5, cut to 127 or 0x7F. The colour keeps
        // its own byte order below it.
        EXPECT_EQ(v.colour, 0x7F102030u);
        EXPECT_EQ(v.z, 0.25f);
    }
}

TEST_F(FontDrawTest, KerningScalesPaddingAndAscender)
{
    font_.xScale = 2.0f;
    font_.yScale = 3.0f;
    font_.padding = 0.5f;
    font_.ascenderOffset = 1;
    font_.DrawLine(10, 20, Line("AB").data(), 0xFFFFFF, 1.0f);
    const gfxtest::OpenBatch b = ReadDrawnBatch();
    ASSERT_EQ(b.v24.size(), 12u);
    const auto a = Corners(b, 0);
    // y lifted by 1 x 3; left 10 - 1 - 0.5; right 10 - 1 + 13 x 2 + 0.5
    EXPECT_EQ(a[0], std::make_pair(8.5f, 15.5f));
    // The bottom edge is 17 - 1 + 51 + 0.5 = 67.5. The border is taken off the corner as one
    // unscaled pixel, while the full 13 x 17 size, border included, is scaled.
    EXPECT_EQ(a[2], std::make_pair(35.5f, 17.0f - 1 + 17 * 3 + 0.5f));
    const auto bq = Corners(b, 1);
    // pen 10 + 12 x 2, kerned by -1 x 2; offset 1 x 2
    EXPECT_EQ(bq[0].first, 10 + 24 - 2 + 2 - 1 - 0.5f);
    // The padding also widens the texture rectangle, by half a texel that is not scaled: (20 -
    // 1.5) / 64.
    EXPECT_FLOAT_EQ(b.v24[6].u, (8 + 12 - 1 - 0.5f) / 64);
}

TEST_F(FontDrawTest, CornerIdsMarkEachCorner)
{
    g_CornerIdEnabled = true;
    font_.DrawLine(0, 0, Line("A").data(), 0xFFFFFF, 1.0f);
    const gfxtest::OpenBatch b = ReadDrawnBatch();
    ASSERT_EQ(b.v24.size(), 6u);
    // Bits 0 and 16 of the colour are given up to carry the corner, so even a white line shows
    // 0xFFFEFFFE at its first vertex.
    EXPECT_EQ(b.v24[0].colour, 0xFFFEFFFEu);  // top-left: both clear
    EXPECT_EQ(b.v24[1].colour, 0xFFFEFFFFu);  // top-right: bit 0
    EXPECT_EQ(b.v24[2].colour, 0xFFFFFFFEu);  // bottom-right: bit 16
    EXPECT_EQ(b.v24[4].colour, 0xFFFFFFFFu);  // bottom-left: both
}

TEST_F(FontDrawTest, MissingCharactersDrawTheBoxOrAreSkipped)
{
    font_.DrawLine(0, 0, Line("AZA").data(), 0xFFFFFF, 1.0f);
    gfxtest::OpenBatch b = ReadDrawnBatch();
    ASSERT_EQ(b.v24.size(), 12u);  // Z skipped without advancing
    // The second 'A' starts at pen 12, less the border of 1. Had the missing 'Z' moved the pen,
    // this would be larger.
    EXPECT_EQ(Corners(b, 1)[0].first, 12 - 1);
    NewFrame();
    // The new set includes 0x25AF, the glyph drawn in place of a missing character. It advances by
    // 7, so unlike a skipped character it does push the rest of the line along.
    font_.SetOwnedGlyphs({Glyph('A', 0, 0, 11, 15, 12), Glyph(0x25AF, 20, 0, 6, 10, 7)});
    font_.DrawLine(0, 0, Line("ZA").data(), 0xFFFFFF, 1.0f);
    b = ReadDrawnBatch();
    ASSERT_EQ(b.v24.size(), 12u);
    EXPECT_FLOAT_EQ(b.v24[0].u, (8 + 20 - 1) / 64.0f);  // the box glyph
    EXPECT_EQ(Corners(b, 1)[0].first, 7 - 1);           // after its advance
}

TEST_F(FontDrawTest, TransformedEmitterWithoutAndWithAngle)
{
    font_.DrawLineTransformed(10, 20, Line("A").data(), 2.0f, 1.0f, 0.0f, 0xFFFFFF, 1.0f);
    gfxtest::OpenBatch b = ReadDrawnBatch();
    ASSERT_EQ(b.v24.size(), 6u);
    auto c = Corners(b, 0);
    // This emitter scales the border with the glyph: the left edge is 10 - 1 x 2 = 8 and the right
    // edge 8 + 26 = 34. DrawLine takes off one pixel whatever the scale.
    EXPECT_EQ(c[0], std::make_pair(10 - 2.0f, 19.0f));
    EXPECT_EQ(c[2], std::make_pair(10 - 2.0f + 26, 19.0f + 17));
    NewFrame();
    font_.DrawLineTransformed(10, 20, Line("AA").data(), 1.0f, 1.0f, 90.0f, 0xFFFFFF, 1.0f);
    b = ReadDrawnBatch();
    ASSERT_EQ(b.v24.size(), 12u);
    c = Corners(b, 0);
    // Turned a quarter counter-clockwise: the line runs up the screen.
    EXPECT_NEAR(c[0].first, 9.0f, 1e-4);
    EXPECT_NEAR(c[0].second, 21.0f, 1e-4);
    EXPECT_NEAR(c[1].first, 9.0f, 1e-4);
    EXPECT_NEAR(c[1].second, 21.0f - 13, 1e-4);
    EXPECT_NEAR(c[3].first, 9.0f + 17, 1e-4);
    EXPECT_NEAR(c[3].second, 21.0f, 1e-4);
    // The advance of 12 now runs up the screen, so the second glyph's corner lies 12 above the
    // first one's and has the same x.
    EXPECT_NEAR(Corners(b, 1)[0].second, 21.0f - 12, 1e-4);
}

TEST_F(FontDrawTest, ColourEmitterBlendsAcrossTheLine)
{
    // The four colours belong to the corners of the whole line, clockwise from the top left. Each
    // glyph gets the blend at its own edges, so the second one starts at 12 / 24, halfway between
    // the two top colours.
    font_.DrawLineColour(0, 0, Line("AA").data(), 0x0000FF, 0xFF0000, 0x00FF00, 0x000000, 1.0f);
    const gfxtest::OpenBatch b = ReadDrawnBatch();
    ASSERT_EQ(b.v24.size(), 12u);
    // Line 24 wide: the second glyph spans 12..24.
    const uint32_t mid = Colour_Merge(0x0000FF, 0xFF0000, 0.5f);
    EXPECT_EQ(b.v24[0].colour & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(b.v24[6].colour & 0xFFFFFF, mid);
    EXPECT_EQ(b.v24[7].colour & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(b.v24[8].colour & 0xFFFFFF, 0x00FF00u);  // bottom-right: c3
    // The general draw clips the glyph's one-pixel border at the image's
    // left edge, so the quad starts at the pen.
    EXPECT_EQ(b.v24[0].x, 0.0f);
    EXPECT_EQ(b.v24[6].x, 12.0f);
}

TEST_F(FontDrawTest, AFontWithoutPixelsDrawsNothing)
{
    // Without a page entry there is no image to draw from, so both emitters have to stop before
    // using the pointer.
    font_.tpe = nullptr;
    font_.DrawLine(0, 0, Line("AB").data(), 0xFFFFFF, 1.0f);
    font_.DrawLineColour(0, 0, Line("AB").data(), 0, 0, 0, 0, 1.0f);
    EXPECT_TRUE(ReadDrawnBatch().v24.empty());
}

TEST(FontAlpha, ByteIsTruncatedAndClamped)
{
    // The product 127.5 is cut, not rounded. Values outside 0 to 1 are held at the ends, as 2.0 x
    // 255 = 510 would not fit in a byte.
    EXPECT_EQ(Font_AlphaByte(0.5f), 127u);
    EXPECT_EQ(Font_AlphaByte(1.0f), 255u);
    EXPECT_EQ(Font_AlphaByte(2.0f), 255u);
    EXPECT_EQ(Font_AlphaByte(-1.0f), 0u);
}

class BuiltinFontTest : public testing::Test {
protected:
    void SetUp() override { g_Device = &testsupport::UseRecordingDevice(); }
    void TearDown() override
    {
        // The default font is made once and then kept, so it must be deleted for the next test to
        // choose again by game version. It goes before the textures it draws from are freed.
        Font_DeleteDefault();
        Texture_FreeAll();
        g_GameData.version2 = false;
    }
};

TEST_F(BuiltinFontTest, OlderGamesTakeTheDebugFont)
{
    g_GameData.version2 = false;
    const CFontKV* font = Font_MakeDefault();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(Font_MakeDefault(), font);  // made once
    EXPECT_STREQ(font->GetFontName(), "debug");
    EXPECT_EQ(font->glyphCount, 105);
    EXPECT_EQ(font->padding, 0.5f);
    EXPECT_EQ(font->GetSize(), 10.0f);
    EXPECT_EQ(font->antialias, 3);
    EXPECT_EQ(font->lineHeight, 16);
    // Glyphs are stored from character 32 on, so 'Q' (81) has index 49. In rows of 16 cells that
    // is column 1, row 3, and with cells of 16 pixels it lies at (16, 48).
    const FontGlyph* g = font->glyphs[size_t('Q' - 32)];
    EXPECT_EQ(g->Char(), 'Q');
    EXPECT_EQ(g->X(), ((('Q' - 32) % 16) * 16));
    EXPECT_EQ(g->Y(), ((('Q' - 32) / 16) * 16));
    EXPECT_EQ(g->W(), 12);
    EXPECT_EQ(g->Shift(), 12);
    const TPageEntry* e = font->GetTPageEntry();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(TPageEntry_Get(e, kTPageSourceWidth), 256);
    EXPECT_EQ(TPageEntry_Get(e, kTPageSourceHeight), 128);
    const TextureSlot* slot = Texture_GetSlot(TPageEntry_Get(e, kTPageTexture));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->width, 256);
    EXPECT_EQ(slot->height, 128);
}

TEST_F(BuiltinFontTest, VersionTwoGamesTakeTheGeneratedDefaultFont)
{
    g_GameData.version2 = true;
    CFontKV* font = Font_MakeDefault();
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(font->GetFontName(), "Roboto Mono");
    // 32..127, 160..383 (the Latin-1 and Latin Extended-A letters), the euro
    // sign and the missing-glyph box.
    EXPECT_EQ(font->glyphCount, 96 + 224 + 2);
    EXPECT_EQ(font->GetSize(), 11.0f);
    EXPECT_TRUE(font->GetBold());
    EXPECT_FALSE(font->GetItalic());
    EXPECT_EQ(font->GetFirst(), 32);
    EXPECT_EQ(font->GetLast(), 0x25AF);
    EXPECT_EQ(font->charset, 1);
    EXPECT_EQ(font->antialias, 2);
    EXPECT_EQ(font->padding, 0.0f);
    // One advance for every glyph is what makes the font monospaced, accented letters and the box
    // included.
    for (const FontGlyph* g : font->glyphs) EXPECT_EQ(g->Shift(), 9) << g->Char();
    EXPECT_EQ(font->glyphs.front()->Char(), 32);
    EXPECT_EQ(font->glyphs.back()->Char(), 0x25AF);
    EXPECT_STREQ(Font_DefaultDescription().assetName, "builtin");
    // Accented letters have glyphs of their own, no taller than the line of
    // 32..127, so texts keep their line height.
    int32_t asciiTallest = 0;
    for (const FontGlyph* g : font->glyphs)
        if (g->Char() <= 127) asciiTallest = std::max<int32_t>(asciiTallest, g->H());
    // The line height is that of the tallest glyph up to 127. Taking it from the whole set could
    // let an extended glyph raise it and shift the lines of existing texts.
    EXPECT_EQ(font->lineHeight, asciiTallest);
    // These samples come from the added ranges and the euro sign. Checking the character matters
    // because a missing one would return the box, which is not null either.
    for (uint32_t ch : {0xDCu, 0xEFu, 0x152u, 0x20ACu}) {
        const FontGlyph* g = font->GetGlyph(ch, false);
        ASSERT_NE(g, nullptr) << ch;
        EXPECT_EQ(g->Char(), uint16_t(ch));
        EXPECT_GT(g->W(), 0) << ch;
        EXPECT_LE(g->H(), asciiTallest) << ch;
    }
    // A character the font lacks draws as the box.
    const FontGlyph* box = font->GetGlyph(0x4E2D, false);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Char(), 0x25AF);
    const TPageEntry* e = font->GetTPageEntry();
    ASSERT_NE(e, nullptr);
    const TextureSlot* slot = Texture_GetSlot(TPageEntry_Get(e, kTPageTexture));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(TPageEntry_Get(e, kTPageSourceWidth), slot->width);
    // Every glyph's pixels lie inside the image.
    for (const FontGlyph* g : font->glyphs) {
        // X and Y are offsets from the entry's corner, so the sum is the glyph's far edge; it may
        // equal the image's size but not pass it.
        EXPECT_LE(g->X() + g->W(), slot->width) << g->Char();
        EXPECT_LE(g->Y() + g->H(), slot->height) << g->Char();
    }
}

}  // namespace
