// Sprite fonts: one sprite frame per character, drawn through the sprite
// drawing code. A space is appended when the string has none; it advances
// by the widest glyph.
#include <algorithm>

#include "core/utf8.h"
#include "sprite/font.h"
#include "sprite/sprite.h"
#include "sprite/sprite_table.h"

// Failure still returns a new object, with built set to 0, so the caller must test that flag and
// owns the object either way. Append and Replace do both.
CFontKV* CFontKV::CreateFromSprite(int32_t spriteIndex, const char* utf8, bool proportional, int32_t separation)
{
    auto* font = new CFontKV;
    CSprite* sprite = Sprite_Lookup(spriteIndex);
    if (sprite == nullptr || sprite->frameCount <= 0) {
        font->built = 0;
        return font;
    }
    font->faceName = sprite->name != nullptr ? sprite->name : "";
    font->spriteIndex = spriteIndex;

    std::vector<int32_t> chars;
    bool hasSpace = false;
    for (const char* p = utf8 != nullptr ? utf8 : ""; *p != 0;) {
        const int32_t c = Utf8_Decode(&p);
        chars.push_back(c);
        hasSpace |= c == 0x20;
    }
    // Characters pair with frames by position, so ten characters on an eight-frame sprite keep the
    // first eight. The appended space comes after this cut and has no frame.
    size_t n = std::min(chars.size(), size_t(sprite->frameCount));
    chars.resize(n);
    const bool appended = !hasSpace;
    if (appended) {
        chars.push_back(0x20);
        ++n;
    }

    std::vector<FontGlyphFields> fields(n);
    for (size_t j = 0; j < n; ++j) {
        FontGlyphFields& g = fields[j];
        g.ch = uint16_t(chars[j]);
        // w holds the character's position, which is its frame number here, not a width.
        g.w = uint16_t(j);
        g.h = uint16_t(sprite->height);
        const bool realFrame = !(appended && j == n - 1);
        const TPageEntry* entry = realFrame && j < sprite->frames.size() ? sprite->frames[j] : nullptr;
        if (proportional && realFrame) {
            // A vector sprite's frame spans the sprite's width; a bitmap
            // frame its cropped pixels.
            int32_t left = 0, right = sprite->width;
            if (sprite->kind == SPRITE_KIND_BITMAP && entry != nullptr) {
                left = TPageEntry_Get(entry, kTPageTargetX);
                right = left + TPageEntry_Get(entry, kTPageTargetWidth);
            }
            g.offset = int16_t(-left);
            // With a crop starting at 3 and 10 wide and a separation of 2, offset is -3 and shift
            // is 2 + 13 - 3 = 12.
            g.shift = int16_t(separation + right - left);
        } else {
            g.offset = 0;
            g.shift = int16_t(separation + sprite->width);
        }
    }
    if (appended) {
        int32_t widest = -999;
        // The bound stops before the appended space, whose own full-width shift could otherwise
        // win in a proportional font. Shifts of 5, 9 and 7 give the space 9.
        for (size_t j = 0; j + 1 < n; ++j)
            if (fields[j].ch != 0x20) widest = std::max<int32_t>(widest, fields[j].shift);
        fields[n - 1].shift = int16_t(widest);
    }
    font->SetOwnedGlyphs(std::move(fields));
    font->lineHeight = sprite->height;
    font->first = font->glyphs.empty() ? 0 : font->glyphs.front()->Char();
    font->last = font->first + font->glyphCount;
    return font;
}
