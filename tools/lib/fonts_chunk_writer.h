// Writes the FONT chunk: one record per font in the layout of the header's
// format version (from 17: the ascender offset at +40, the glyph count at
// +44, glyph offsets from +48; before: the count at +40, offsets from +44).
// Glyph records follow the record, each with its kerning pairs sorted by
// character; the font's page entry is one of the writer's TPAG entries.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data_file_writer.h"

namespace kvtool {

struct FontGlyphSpec {
    uint16_t ch = 0, x = 0, y = 0, w = 0, h = 0;
    int16_t shift = 0, offset = 0;
    std::vector<std::pair<uint16_t, int16_t>> kerning;  // sorted on writing
};

struct FontSpec {
    bool present = true;  // false leaves a zero record offset (an empty slot)
    std::string name;
    std::string faceName = "Arial";
    float size = 12.0f;
    // Size word forms: from version 17 a fractional size (or `sizeAsFloat`)
    // is written as the bits of -size; otherwise the whole number.
    bool sizeAsFloat = false;
    bool bold = false, italic = false;
    uint32_t packed = 0x00000020;  // first character, character set, anti-aliasing + 1
    uint32_t last = 127;
    int32_t page = -1;             // the writer's TPAG entry index; -1 writes 0
    float xScale = 1.0f, yScale = 1.0f;
    int32_t ascenderOffset = 0;
    std::vector<FontGlyphSpec> glyphs;
};

// The size word a record of `formatVersion` carries for the font.
uint32_t FontSizeWord(const FontSpec& font, uint32_t formatVersion);

// Installs the FONT emitter; the layout follows the header's format version.
void SetFontsChunk(DataFileWriter& writer, std::vector<FontSpec> fonts);

}  // namespace kvtool
