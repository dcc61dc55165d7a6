// The font table's run-time operations and sprite fonts built from sprites
// of a written file.
#include <gtest/gtest.h>

#include "font_support.h"
#include "gfx/draw_primitives.h"
#include "gfx/draw_vertices.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "support/gpu_harness.h"

namespace {

// Builds sprite fonts from the sprites of a small written file and checks how the font table adds,
// deletes, replaces and looks up its entries. The fixture writes its own texture and two page
// entries, one whole and one cropped, because proportional spacing is derived from them. Tests
// first call LoadSpritesAndFonts, then find a sprite by name and pass its index to the font
// functions. The last test draws a line and reads the quads back from a recording device.
class FontTableTest : public FontFileTest {
protected:
    // Sprites: "spr3" with three 4 x 4 frames, "spr5" with five, "spr0"
    // with none, "sprp" with two frames cropped to x 1..3 and 0..4 (pages 1, 0).
    void LoadSpritesAndFonts(std::vector<kvtool::FontSpec> fonts = {})
    {
        // Sprites are 4 wide and 6 high, and those two numbers return in the tests as the glyph
        // advance and the line height. Each frame value is the index of a page entry.
        auto sprite = [](const std::string& name, std::vector<int32_t> frames) {
            kvtool::SpriteSpec s = NamedSprite(name, 4, 6);
            s.frames = std::move(frames);
            return s;
        };
        std::string error;
        ASSERT_TRUE(LoadFontsWithPages(std::move(fonts),
                                       {sprite("spr3", {0, 0, 0}), sprite("spr5", {0, 0, 0, 0, 0}),
                                        sprite("spr0", {}), sprite("sprp", {1, 0})},
                                       &error))
            << error;
    }
    bool LoadFontsWithPages(std::vector<kvtool::FontSpec> fonts, std::vector<kvtool::SpriteSpec> sprites,
                            std::string* error)
    {
        kvtool::DataFileWriter w;
        w.AddTexture(0, 0, kvtool::MakeRawTextureBlock(8, 8, std::vector<uint32_t>(64, 0xFFFFFFFFu)));
        w.AddTexturePage(kvtool::MakeTexturePage(0, 0, 4, 4, 0, 0, 4, 4, 4, 4, 0));
        // Page 1 holds only the middle two columns of a 4 x 4 frame: it is 2 wide and placed at x
        // 1. Page 0 covers the full frame.
        w.AddTexturePage(kvtool::MakeTexturePage(0, 0, 2, 4, 1, 0, 2, 4, 4, 4, 0));
        kvtool::SetFontsChunk(w, std::move(fonts));
        kvtool::SetSpritesChunk(w, std::move(sprites));
        Load(Build(w));
        std::string out, err;
        const bool ok = ScanAndWalk(&out, &err);
        *error = out + err;
        return ok;
    }
    // Joins the characters in glyph order, so a comparison checks the order and the content
    // together. The cast to char limits it to fonts of plain ASCII letters.
    static std::string Chars(const CFontKV& font)
    {
        std::string s;
        for (const FontGlyph* g : font.glyphs) s += char(g->Char());
        return s;
    }
};

// In a sprite font W() holds the frame index and not a width, so A, B and C give 0, 1 and 2. The
// added space stands first because glyphs are ordered by character, not by their place in the
// string. GetLast is the first character plus the glyph count, 32 + 4 = 36, and not the code of
// 'C'. With separation 2 and width 4 the advance is 6.
TEST_F(FontTableTest, SpriteFontOfThreeLettersGetsAnAppendedSpace)
{
    LoadSpritesAndFonts();
    const int32_t index = Font_AddSpriteExt(Sprite_Find("spr3"), "ABC", false, 2);
    ASSERT_EQ(index, 0);
    const CFontKV* font = Font_Data(index);
    EXPECT_EQ(Chars(*font), " ABC");
    EXPECT_EQ(font->glyphCount, 4);
    EXPECT_EQ(font->GetFirst(), 32);
    EXPECT_EQ(font->GetLast(), 36);
    EXPECT_EQ(font->glyphs[0]->Shift(), 6);  // the widest: separation + width
    EXPECT_EQ(font->glyphs[1]->W(), 0);      // frame indices
    EXPECT_EQ(font->glyphs[3]->W(), 2);
    EXPECT_EQ(font->glyphs[1]->H(), 6);
    EXPECT_EQ(font->lineHeight, 6);
    EXPECT_STREQ(font->GetFontName(), "spr3");
    EXPECT_STREQ(Font_GetName(index), "__newfont0");
    EXPECT_TRUE(font->IsSpriteFont());
}

TEST_F(FontTableTest, MoreLettersThanFramesKeepsTheFirstFrames)
{
    LoadSpritesAndFonts();
    // Five frames serve A to E, while F and G are dropped. The space is added on top of that and
    // needs no frame.
    const CFontKV* font = Font_Data(Font_AddSpriteExt(Sprite_Find("spr5"), "ABCDEFG", false, 0));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(Chars(*font), " ABCDE");
    // A string with a space keeps its own.
    const CFontKV* spaced = Font_Data(Font_AddSpriteExt(Sprite_Find("spr3"), "A B", false, 0));
    ASSERT_NE(spaced, nullptr);
    EXPECT_EQ(Chars(*spaced), " AB");
    EXPECT_EQ(spaced->glyphs[0]->W(), 1);  // the space is frame 1
}

TEST_F(FontTableTest, ProportionalSpacingComesFromTheFramesPageEntries)
{
    LoadSpritesAndFonts();
    // Here 'a' uses page 1 and 'b' page 0. The advance is the separation plus the cropped width, 1
    // + 2 = 3 and 1 + 4 = 5, and the offset of -1 moves 'a' left over its empty column.
    const CFontKV* font = Font_Data(Font_AddSprite(Sprite_Find("sprp"), 'a', true, 1));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(Chars(*font), " ab");
    const FontGlyph* a = font->glyphs[1];
    EXPECT_EQ(a->Offset(), -1);  // cropped from x 1
    EXPECT_EQ(a->Shift(), 3);    // 1 + 2 wide
    EXPECT_EQ(font->glyphs[2]->Shift(), 5);
    EXPECT_EQ(font->glyphs[0]->Shift(), 5);  // the space: widest
}

TEST_F(FontTableTest, SpriteWithoutFramesOrNoSpriteBuildsNothing)
{
    LoadSpritesAndFonts();
    EXPECT_EQ(Font_AddSprite(Sprite_Find("spr0"), 'A', false, 0), -1);
    EXPECT_EQ(Font_AddSpriteExt(99, "A", false, 0), -1);
    // A refused addition takes no slot, so the next font would still get index 0.
    EXPECT_EQ(Font_Count(), 0);
}

// A deleted slot is not reused: after font 1 is gone the next addition gets index 2, so an index
// kept by a caller never comes to mean another font through an addition. Generated names take the
// slot number, hence __newfont2 though only one other font is in use.
TEST_F(FontTableTest, DeletedSlotsStayAndAdditionsAppend)
{
    LoadSpritesAndFonts({NamedFont("fnt_a")});
    const int32_t spr = Sprite_Find("spr3");
    EXPECT_EQ(Font_Capacity(), 1);
    EXPECT_EQ(Font_AddSprite(spr, 'A', false, 0), 1);
    EXPECT_EQ(Font_Capacity(), 6);  // grows by 5
    EXPECT_TRUE(Font_Delete(1));
    EXPECT_FALSE(Font_Delete(1));
    EXPECT_STREQ(Font_GetName(1), "<undefined>");
    EXPECT_EQ(Font_Count(), 2);
    EXPECT_EQ(Font_CountUsed(), 1);
    EXPECT_EQ(Font_AddSprite(spr, 'A', false, 0), 2);
    EXPECT_STREQ(Font_GetName(2), "__newfont2");
    EXPECT_FALSE(Font_Delete(-1));
    EXPECT_FALSE(Font_Delete(9));
}

TEST_F(FontTableTest, ReplaceKeepsTheSlotNameAndRefusesBadSprites)
{
    LoadSpritesAndFonts({NamedFont("fnt_a")});
    EXPECT_TRUE(Font_ReplaceSpriteExt(0, Sprite_Find("spr3"), "XYZ", false, 0));
    EXPECT_STREQ(Font_GetName(0), "fnt_a");
    EXPECT_TRUE(Font_Data(0)->IsSpriteFont());
    // A replacement that cannot be built must fail before the old font is given up, which is why
    // the slot is still a sprite font afterwards.
    EXPECT_FALSE(Font_ReplaceSprite(0, Sprite_Find("spr0"), 'A', false, 0));
    EXPECT_TRUE(Font_Data(0)->IsSpriteFont());  // the old font stays
    // Index 1 equals the number of slots. Replacing does not extend the table, so this fails just
    // as a negative index does.
    EXPECT_FALSE(Font_ReplaceSprite(1, Sprite_Find("spr3"), 'A', false, 0));
    EXPECT_FALSE(Font_ReplaceSprite(-1, Sprite_Find("spr3"), 'A', false, 0));
    // An empty slot can be filled again by a replacement.
    ASSERT_TRUE(Font_Delete(0));
    EXPECT_TRUE(Font_ReplaceSprite(0, Sprite_Find("spr3"), 'A', false, 0));
}

// The box glyph 0x25AF stands in for a missing character and brings its own advance, so "AZ" is 6
// + 7 = 13. A font without it returns null, the character counts 0 and "AZA" is 6 + 0 + 6 = 12.
// Callers of GetGlyph therefore have to expect null, even when they ask for the box itself.
TEST_F(FontTableTest, MissingCharactersFallBackToTheBoxGlyphOrAreSkipped)
{
    kvtool::FontSpec withBox = NamedFont("with_box");
    withBox.glyphs.push_back(GlyphSpec(0x25AF, 20, 4, 8, 7));
    LoadSpritesAndFonts({withBox, NamedFont("without")});
    CFontKV* boxed = Font_Data(0);
    const FontGlyph* g = boxed->GetGlyph('Z', false);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Char(), 0x25AF);
    EXPECT_EQ(boxed->GetShift('Z'), 7);
    EXPECT_EQ(boxed->LineWidth(Line("AZ").data()), 13);
    CFontKV* plain = Font_Data(1);
    EXPECT_EQ(plain->GetGlyph('Z', false), nullptr);
    EXPECT_EQ(plain->GetGlyph(0x25AF, false), nullptr);
    EXPECT_EQ(plain->GetShift('Z'), 0);
    EXPECT_EQ(plain->LineWidth(Line("AZA").data()), 12);
    EXPECT_EQ(plain->LineWidth(nullptr), 0);
}

TEST_F(FontTableTest, SpriteFontLinesDrawFramesAndSkipTheSpace)
{
    gpu::RecordingDevice& device = testsupport::UseRecordingDevice();
    LoadSpritesAndFonts();
    Sprite_InitTextures();
    // The bounds are set by hand, wide enough for the whole line, and marked as current.
    g_WorldBounds = WorldBounds{0, 0, 320, 240};
    g_ViewState.boundsDirty = false;
    CFontKV* font = Font_Data(Font_AddSpriteExt(Sprite_Find("spr3"), "ABC", false, 1));
    ASSERT_NE(font, nullptr);
    font->xScale = 2.0f;
    font->DrawLine(10, 20, Line("A C").data(), 0xFFFFFF, 1.0f);
    Graphics::Flush();
    std::vector<float> lefts;
    for (const gpu::DrawRecord& d : device.draws) {
        const auto* v = reinterpret_cast<const Vertex24*>(d.vertices.data());
        // A quad is six vertices and the first one carries its left edge. Writing the test as i +
        // 5 < count skips an incomplete quad and avoids an unsigned underflow on a short buffer.
        for (size_t i = 0; i + 5 < d.vertices.size() / sizeof(Vertex24); i += 6) lefts.push_back(v[i].x);
    }
    // Two frames; the space advances by the widest (1 + 4) x 2 without a frame.
    ASSERT_EQ(lefts.size(), 2u);
    // A starts at 10 and advances (1 + 4) x 2 = 10, the space advances 10 more, so C starts at 30.
    EXPECT_EQ(lefts[0], 10.0f);
    EXPECT_EQ(lefts[1], 10.0f + 10 + 10);
    // The bounds are global and would otherwise carry over into the next test.
    g_WorldBounds = WorldBounds{};
}

}  // namespace
