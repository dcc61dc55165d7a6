// Glyph lookup, kerning, measurement and the owned-record builder shared by
// every font kind.
#include "sprite/font.h"

#include <algorithm>
#include <cmath>

#include "gfx/vertex_batch.h"
#include "platform/font_face.h"
#include "vm/value_conversions.h"

// Stores glyphs as packed little-endian records, finds them by binary search and measures lines
// with them. SetOwnedGlyphs builds the records in one buffer, and the glyphs list points into it
// in character order, on which FindIndex depends. GetGlyph is the common way in: measuring calls
// it without caching, and a caller that passes cacheIt also gets the glyph placed in the cache
// texture. Clear brings a font back to its defaults and is also the destructor's work.
bool g_FontAddAntialias = true;

int64_t Font_DrawnFrame() { return int64_t(g_BatchFrameNumber); }

// Truncates and does not round, so 0.5 gives 127. The negated test also sends NaN to 0, and both
// limits are applied before the cast, which is undefined for values out of range.
uint32_t Font_AlphaByte(float alpha)
{
    const float scaled = std::trunc(alpha * 255.0f);
    if (!(scaled > 0.0f)) return 0;
    if (scaled > 255.0f) return 255;
    return uint32_t(scaled);
}

CFontKV::~CFontKV() { Clear(); }

void CFontKV::ResetDefaults()
{
    faceName.clear();
    tpe = nullptr;
    faceFileLength = 0;
    size = 12.0f;
    ascenderOffset = 0;
    charset = 0;
    antialias = 0;
    first = 32;
    last = 128;
    spriteIndex = -1;
    lineHeight = 0;
    cacheTexture = -1;
    glyphCount = 0;
    xScale = yScale = 1.0f;
    padding = 0.0f;
    bold = italic = 0;
    built = 1;
}

// Pointers are dropped along with what they point at: cells come from the cache, and glyphs may
// point into ownedGlyphBytes.
void CFontKV::Clear()
{
    cache.Free();  // frees the cache texture and closes the face
    cells.clear();
    glyphs.clear();
    ownedGlyphBytes.clear();
    faceFile.clear();
    // Must precede ResetDefaults, which sets tpe to null and would hide that the font's own entry
    // is registered.
    if (tpe == &ownEntry) TPageEntry_Unregister(&ownEntry);
    ResetDefaults();
}

void CFontKV::SetOwnedGlyphs(std::vector<FontGlyphFields> fields)
{
    // FindIndex needs ascending characters. The stable sort keeps records with an equal character
    // in the order given.
    std::stable_sort(fields.begin(), fields.end(),
                     [](const FontGlyphFields& a, const FontGlyphFields& b) { return a.ch < b.ch; });
    size_t bytes = 0;
    for (const FontGlyphFields& f : fields) bytes += 16 + 4 * f.pairs.size();
    // Sized in full beforehand, 16 bytes a glyph and 4 a kerning pair: glyphs with 0 and 3 pairs
    // take 16 + 28 = 44 bytes and start at 0 and 16. The buffer must not grow later, or the
    // pointers in glyphs would dangle.
    ownedGlyphBytes.assign(bytes, 0);
    std::vector<size_t> at;
    size_t pos = 0;
    for (const FontGlyphFields& f : fields) {
        uint8_t* p = ownedGlyphBytes.data() + pos;
        const uint16_t words[8] = {f.ch, f.x, f.y, f.w, f.h, uint16_t(f.shift), uint16_t(f.offset),
                                   uint16_t(f.pairs.size())};
        for (int i = 0; i < 8; ++i) WriteLE16(p + 2 * i, words[i]);
        // Pairs are written in the order given, so they must already be ascending by character for
        // FindKerning.
        for (size_t k = 0; k < f.pairs.size(); ++k) {
            WriteLE16(p + 16 + 4 * k, f.pairs[k].first);
            WriteLE16(p + 18 + 4 * k, uint16_t(f.pairs[k].second));
        }
        at.push_back(pos);
        pos += 16 + 4 * f.pairs.size();
    }
    glyphs.clear();
    for (size_t off : at) glyphs.push_back(reinterpret_cast<FontGlyph*>(ownedGlyphBytes.data() + off));
    glyphCount = int32_t(glyphs.size());
}

int32_t CFontKV::FindIndex(uint32_t ch) const
{
    if (ch > 0xFFFF) return -1;
    int32_t lo = 0, hi = int32_t(glyphs.size()) - 1;
    while (lo <= hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        const uint16_t c = glyphs[size_t(mid)]->Char();
        if (c == ch) return mid;
        if (c < ch)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

FontGlyph* CFontKV::GetGlyph(uint32_t ch, bool cacheIt)
{
    int32_t index = FindIndex(ch);
    if (index < 0) {
        // The fallback glyph was itself being sought, so a second search would find nothing
        // either.
        if (ch == kMissingGlyphChar) return nullptr;
        index = FindIndex(kMissingGlyphChar);
        if (index < 0) return nullptr;
    }
    FontGlyph* glyph = glyphs[size_t(index)];
    if (cacheIt && !cells.empty()) {
        // A reference, so the allocated cell is stored in the list. When cells is not empty it
        // needs one entry for each glyph, as both use the same index.
        GlyphCacheCell*& cell = cells[size_t(index)];
        if (glyph->X() == kGlyphNotCached && glyph->Y() == kGlyphNotCached)
            cell = cache.Allocate(glyph, Font_DrawnFrame(), antialias != 0);
        // Allocate may give no cell; the glyph is still returned, only without a use stamp.
        if (cell != nullptr) cell->lastUsed = Font_DrawnFrame();
    }
    return glyph;
}

// The pair is kept with the later glyph and keyed by the character before it.
const uint8_t* CFontKV::FindKerning(uint32_t previous, const FontGlyph* glyph) const
{
    if (glyph == nullptr) return nullptr;
    int32_t lo = 0, hi = int32_t(glyph->Kerning()) - 1;
    while (lo <= hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        const uint16_t c = glyph->PairChar(mid);
        if (c == previous) return glyph->PairBytes(mid);
        if (c < previous)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return nullptr;
}

int32_t CFontKV::GetShift(uint32_t ch)
{
    const FontGlyph* glyph = GetGlyph(ch, false);
    return glyph != nullptr ? glyph->Shift() : 0;
}

int32_t CFontKV::LineWidth(const uint32_t* line)
{
    if (line == nullptr) return 0;
    int32_t width = 0;
    for (; *line != 0; ++line) {
        const FontGlyph* glyph = GetGlyph(*line, false);
        if (glyph == nullptr) continue;
        // Truncated after every glyph, not once at the end: two glyphs of shift 5 at scale 1.5
        // give 7, then 14, not 15. Kerning is not included.
        width = TruncateToInt32(double(float(width) + float(glyph->Shift()) * xScale));
    }
    return width;
}

int32_t CFontKV::LineHeight(const char*) const { return TruncateToInt32(double(float(lineHeight) * yScale)); }
