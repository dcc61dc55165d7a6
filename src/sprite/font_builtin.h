// The fonts compiled into the program: the default font of version-2 games
// (an image and glyph table generated at build time) and the debug font of
// older games (over the debug overlay's font image).
#pragma once

#include <cstddef>
#include <cstdint>

class CFontKV;

struct FontDescriptionGlyph {
    uint16_t ch, x, y, w, h;
    int16_t shift, offset;
    uint16_t pairCount;
    uint32_t firstPair;  // index into the description's pairs
};

struct FontDescriptionPair {
    uint16_t ch;
    int16_t amount;
};

struct FontDescription {
    const char* assetName;
    const char* faceName;
    int32_t size;
    int32_t bold, italic;
    uint32_t packed;  // first character, character set, anti-aliasing + 1
    int32_t last;
    float xScale, yScale;
    int32_t glyphCount;
    const FontDescriptionGlyph* glyphs;
    const FontDescriptionPair* pairs;
    const uint8_t* png;
    size_t pngSize;
};

// The generated default font.
const FontDescription& Font_DefaultDescription();

CFontKV* Font_CreateDefault();
CFontKV* Font_CreateDebug();
// The debug font's table: x, y, w, h for each character 32..136.
const uint8_t* Font_DebugTable();
