/*
 * Builds the two fonts that need no data file, each as a glyph table plus a texture made from an
 * image compiled into the program. Both paths turn their source table into FontGlyphFields, hand
 * these to SetOwnedGlyphs, and only then measure the tallest glyph for the line height. A page
 * entry covering the whole texture, held inside the font itself, lets the line emitters treat both
 * like page fonts.
 */
#include "sprite/font_builtin.h"

#include <algorithm>
#include <array>

#include "core/builtin_images.h"
#include "sprite/font.h"

namespace {

constexpr int kDebugFirst = 32, kDebugLast = 136;
constexpr int kDebugImage = 15;

// Character c sits in the 16 x 16 cell at column (c - 32) % 16, row
// (c - 32) / 16; its glyph is the cell's left 12 columns.
constexpr std::array<uint8_t, 4 * (kDebugLast - kDebugFirst + 1)> MakeDebugTable()
{
    std::array<uint8_t, 4 * (kDebugLast - kDebugFirst + 1)> t{};
    for (int c = kDebugFirst; c <= kDebugLast; ++c) {
        const int i = c - kDebugFirst;
        // Both coordinates fit a byte: 'A' is 65, so i is 33 and the cell is column 1, row 2, at x
        // 16, y 32. The last character, 136, has i 104 and lies at x 128, y 96.
        t[size_t(4 * i)] = uint8_t((i % 16) * 16);
        t[size_t(4 * i + 1)] = uint8_t((i / 16) * 16);
        t[size_t(4 * i + 2)] = 12;
        t[size_t(4 * i + 3)] = 16;
    }
    return t;
}
constexpr auto kDebugTable = MakeDebugTable();

void SetWholeEntry(CFontKV* font, int32_t slot, int32_t width, int32_t height)
{
    const int16_t fields[11] = {0, 0, int16_t(width), int16_t(height), 0, 0, int16_t(width), int16_t(height),
                                int16_t(width), int16_t(height), int16_t(slot)};
    for (int k = 0; k < 11; ++k) TPageEntry_Set(&font->ownEntry, TPageField(k), fields[k]);
    // The entry is a member of the font, so this pointer is good only as long as the font lives.
    font->tpe = &font->ownEntry;
    TPageEntry_Register(&font->ownEntry);
}

int32_t Tallest(const CFontKV& font)
{
    // A font without glyphs gets height 0.
    int32_t tallest = 0;
    for (const FontGlyph* g : font.glyphs) tallest = std::max<int32_t>(tallest, g->H());
    return tallest;
}

}  // namespace

const uint8_t* Font_DebugTable() { return kDebugTable.data(); }

CFontKV* CFontKV::CreateDebugFont(const uint8_t* table, int32_t firstChar, int32_t lastChar, int32_t slot)
{
    auto* font = new CFontKV;
    font->faceName = "debug";
    font->size = 10.0f;
    font->first = firstChar;
    font->last = lastChar;
    font->antialias = 3;
    font->padding = 0.5f;
    std::vector<FontGlyphFields> fields;
    for (int32_t c = firstChar; c <= lastChar; ++c) {
        const uint8_t* e = table + 4 * (c - firstChar);
        FontGlyphFields g;
        g.ch = uint16_t(c);
        g.x = e[0];
        g.y = e[1];
        g.w = e[2];
        g.h = e[3];
        // The table has no advance of its own, so the pen moves by the glyph's width.
        g.shift = int16_t(e[2]);
        fields.push_back(g);
    }
    font->SetOwnedGlyphs(std::move(fields));
    font->lineHeight = Tallest(*font);
    SetWholeEntry(font, slot, 256, 128);
    return font;
}

CFontKV* Font_CreateDebug()
{
    // The image table must be filled before the font's image is fetched from it.
    if (EmbeddedImages_Count() == 0) EmbeddedImages_Init(EmbeddedImages_DefaultTable());
    const int32_t slot = Texture_CreateFromImage(EmbeddedImages_GetData(kDebugImage),
                                                 EmbeddedImages_GetSize(kDebugImage));
    return CFontKV::CreateDebugFont(kDebugTable.data(), kDebugFirst, kDebugLast, slot);
}

CFontKV* Font_CreateDefault()
{
    const FontDescription& d = Font_DefaultDescription();
    auto* font = new CFontKV;
    font->faceName = d.faceName;
    font->size = float(d.size);
    font->bold = d.bold != 0;
    font->italic = d.italic != 0;
    font->first = int32_t(d.packed & 0xFFFF);
    if (const uint32_t cs = (d.packed >> 16) & 0xFF) font->charset = int32_t(cs);
    // The top byte is the setting plus one: 4 gives 3, and 0 leaves the font's default.
    if (const uint32_t aa = d.packed >> 24) font->antialias = int32_t(aa - 1);
    font->last = d.last;
    font->xScale = d.xScale;
    font->yScale = d.yScale;
    std::vector<FontGlyphFields> fields;
    for (int32_t i = 0; i < d.glyphCount; ++i) {
        const FontDescriptionGlyph& s = d.glyphs[i];
        FontGlyphFields g{s.ch, s.x, s.y, s.w, s.h, s.shift, s.offset, {}};
        for (uint32_t k = 0; k < s.pairCount; ++k) g.pairs.emplace_back(d.pairs[s.firstPair + k].ch, d.pairs[s.firstPair + k].amount);
        fields.push_back(std::move(g));
    }
    font->SetOwnedGlyphs(std::move(fields));
    font->lineHeight = Tallest(*font);
    const int32_t slot = Texture_CreateFromImage(d.png, d.pngSize);
    const TextureSlot* t = Texture_GetSlot(slot);
    // Without a slot the entry becomes 0 x 0, and the font is still returned.
    SetWholeEntry(font, slot, t != nullptr ? t->width : 0, t != nullptr ? t->height : 0);
    return font;
}
