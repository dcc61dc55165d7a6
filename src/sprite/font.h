// CFontKV: one font, a table of glyph records sorted by character plus the
// image the glyphs are cut from. Five kinds share the class: data-file fonts
// (glyphs and page entry used in place inside the loaded data file), sprite
// fonts (one sprite frame per character), TrueType fonts (glyphs rendered on
// demand into a cache texture), the built-in default font and the debug font.
//
// A glyph record is 16 bytes followed by its kerning pairs, little-endian and
// unaligned, the same in the data file and in memory; FontGlyph reads and
// writes it through accessors. Only TrueType glyphs, which the font owns, are
// ever written (their cache position).
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "gfx/texture_table.h"

namespace fontface {
struct Face;
}
class CFontKV;

struct FontGlyph {
    uint8_t bytes[16];

    uint16_t Char() const { return ReadLE16(bytes + 0); }
    uint16_t X() const { return ReadLE16(bytes + 2); }
    uint16_t Y() const { return ReadLE16(bytes + 4); }
    uint16_t W() const { return ReadLE16(bytes + 6); }
    uint16_t H() const { return ReadLE16(bytes + 8); }
    int16_t Shift() const { return int16_t(ReadLE16(bytes + 10)); }
    int16_t Offset() const { return int16_t(ReadLE16(bytes + 12)); }
    uint16_t Kerning() const { return ReadLE16(bytes + 14); }
    uint16_t PairChar(int i) const { return ReadLE16(PairBytes(i)); }
    int16_t PairAmount(int i) const { return int16_t(ReadLE16(PairBytes(i) + 2)); }
    // Pair i's 4 bytes. The pairs follow the record in the buffer it lives
    // in, so they are reached from the record's address: indexing `bytes`
    // past its 16 bytes would be undefined.
    const uint8_t* PairBytes(int i) const
    {
        return reinterpret_cast<const uint8_t*>(this) + sizeof(bytes) + 4 * i;
    }
    void SetPosition(uint16_t x, uint16_t y)
    {
        WriteLE16(bytes + 2, x);
        WriteLE16(bytes + 4, y);
    }
};
static_assert(sizeof(FontGlyph) == 16);
inline constexpr uint16_t kGlyphNotCached = 0xFFFF;
inline constexpr uint32_t kMissingGlyphChar = 0x25AF;

// Field values of one glyph record as built by the owning kinds.
struct FontGlyphFields {
    uint16_t ch = 0, x = 0, y = 0, w = 0, h = 0;
    int16_t shift = 0, offset = 0;
    std::vector<std::pair<uint16_t, int16_t>> pairs;  // sorted by character
};

struct GlyphCacheCell {
    GlyphCacheCell* next = nullptr;
    GlyphCacheCell* prev = nullptr;
    FontGlyph* glyph = nullptr;
    int32_t x = 0, y = 0;
    int64_t lastUsed = -1;  // drawn-frame number
};

// The cells of a TrueType font's cache texture, newest allocation at the head.
struct FontGlyphCache {
    GlyphCacheCell* head = nullptr;
    GlyphCacheCell* tail = nullptr;
    GPUTexture* texture = nullptr;
    int32_t textureSlot = -1;
    int32_t cellCount = 0;
    fontface::Face* face = nullptr;
    int32_t cellWidth = 0, cellHeight = 0;
    int32_t textureWidth = 0, textureHeight = 0;
    int32_t gapX = 2, gapY = 2;
    int32_t ascender26_6 = 0;  // the face's ascender at the font size
    std::vector<GlyphCacheCell> storage;

    // Cells for an S x S texture with room for at most `glyphs` cells.
    bool Init(fontface::Face* face, int32_t textureSize, int32_t glyphs);
    GlyphCacheCell* Allocate(FontGlyph* glyph, int64_t frame, bool antialiased);
    // The texture and the cells; Free also closes the face.
    void FreeCells();
    void Free();
};

// Where a FONT record lies: the loaded image, the FONT chunk's data range and
// the data file's format version.
struct FontRecordSource {
    const uint8_t* image = nullptr;
    size_t imageSize = 0;
    size_t chunkBegin = 0, chunkEnd = 0;
    uint32_t formatVersion = 0;
};

class CFontKV {
public:
    CFontKV() = default;
    CFontKV(const CFontKV&) = delete;
    CFontKV& operator=(const CFontKV&) = delete;
    virtual ~CFontKV();

    // Constructors by kind; each sets `built`.
    static CFontKV* CreateFromChunk();
    static CFontKV* CreateFromSprite(int32_t sprite, const char* utf8, bool proportional, int32_t separation);
    static CFontKV* CreateTrueType(const char* fileName, float size, bool bold, bool italic, int32_t first,
                                   int32_t last);
    static CFontKV* CreateDebugFont(const uint8_t* table, int32_t first, int32_t last, int32_t textureSlot);

    void Clear();
    bool LoadFreeType();
    // Fills the font from the record at `at`; false with *error naming the
    // chunk and offset when the record does not fit the file.
    bool ReadFontRecord(const FontRecordSource& source, size_t at, std::string* error);

    FontGlyph* GetGlyph(uint32_t ch, bool cache);
    const uint8_t* FindKerning(uint32_t previous, const FontGlyph* glyph) const;
    int32_t GetShift(uint32_t ch);
    int32_t LineWidth(const uint32_t* line);
    int32_t LineHeight(const char* ignored = "M") const;

    const char* GetFontName() const { return faceName.c_str(); }
    float GetSize() const { return size; }
    bool GetBold() const { return bold != 0; }
    bool GetItalic() const { return italic != 0; }
    int32_t GetFirst() const { return first; }
    int32_t GetLast() const { return last; }
    // The page entry, or null; then CacheTexture names the cache's slot.
    const TPageEntry* GetTPageEntry() const { return tpe; }
    int32_t CacheTexture() const { return cacheTexture; }
    bool IsSpriteFont() const { return spriteIndex >= 0; }
    bool IsTrueType() const { return !cells.empty(); }

    void DrawLine(float x, float y, const uint32_t* line, uint32_t colour, float alpha);
    void DrawLineColour(float x, float y, const uint32_t* line, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                        float alpha);
    void DrawLineTransformed(float x, float y, const uint32_t* line, float sx, float sy, float angle,
                             uint32_t colour, float alpha);
    void DrawLineTransformedColour(float x, float y, const uint32_t* line, float sx, float sy, float angle,
                                   uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha);

    // Replaces the glyph table by owned records, sorted by character.
    void SetOwnedGlyphs(std::vector<FontGlyphFields> glyphs);

    std::string faceName;
    const TPageEntry* tpe = nullptr;
    TPageEntry ownEntry{};  // the built-in fonts' entry over their texture
    std::vector<FontGlyph*> glyphs;
    std::vector<uint8_t> ownedGlyphBytes;
    std::vector<uint8_t> faceFile;
    FontGlyphCache cache;
    std::vector<GlyphCacheCell*> cells;
    uint32_t faceFileLength = 0;
    float size = 12.0f;
    int32_t ascenderOffset = 0;
    int32_t charset = 0;
    int32_t antialias = 0;
    int32_t first = 32;
    int32_t last = 128;
    int32_t spriteIndex = -1;
    int32_t lineHeight = 0;
    int32_t cacheTexture = -1;
    int32_t glyphCount = 0;
    float xScale = 1.0f, yScale = 1.0f;
    float padding = 0.0f;
    uint8_t bold = 0, italic = 0;
    uint8_t built = 1;

private:
    void ResetDefaults();
    int32_t FindIndex(uint32_t ch) const;
};

// The drawn-frame number glyph cells are stamped with: one more each frame
// the device ends.
int64_t Font_DrawnFrame();
// The alpha byte of the line emitters: trunc(alpha x 255) clamped to 0..255.
uint32_t Font_AlphaByte(float alpha);
// `font_add_enable_aa`: fonts added from now on are anti-aliased (on at start).
extern bool g_FontAddAntialias;
