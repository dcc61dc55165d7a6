/*
 * Installs an emitter that writes the font count, an offset table and the font records, each
 * followed by its own glyph table and glyphs. The format version is read from the writer when the
 * emitter runs, and it decides both the record layout and the form of the size word.
 */
#include "fonts_chunk_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kvtool {

namespace {

void WriteGlyph(ChunkBuilder& c, FontGlyphSpec g)
{
    // The glyph was passed by value, so sorting leaves the emitter's stored list unchanged.
    std::sort(g.kerning.begin(), g.kerning.end());
    c.U16(g.ch);
    c.U16(g.x);
    c.U16(g.y);
    c.U16(g.w);
    c.U16(g.h);
    c.U16(uint16_t(g.shift));
    c.U16(uint16_t(g.offset));
    c.U16(uint16_t(g.kerning.size()));
    for (const auto& pair : g.kerning) {
        c.U16(pair.first);
        c.U16(uint16_t(pair.second));
    }
}

void WriteFontRecord(ChunkBuilder& c, const DataFileWriter& w, const FontSpec& f, uint32_t version)
{
    const bool newLayout = version >= 17;
    c.StringOffset(f.name);
    c.StringOffset(f.faceName);
    c.U32(FontSizeWord(f, version));
    c.U32(f.bold);
    c.U32(f.italic);
    c.U32(f.packed);
    c.U32(f.last);
    if (f.page < 0)
        c.U32(0);
    else
        c.ChunkOffset("TPAG", w.TexturePagePosition(size_t(f.page)));
    c.F32(f.xScale);
    c.F32(f.yScale);
    // This extra word moves the glyph count and table by four bytes.
    if (newLayout) c.I32(f.ascenderOffset);
    c.U32(uint32_t(f.glyphs.size()));
    const size_t list = c.Size();
    c.Zeros(4 * f.glyphs.size());
    for (size_t i = 0; i < f.glyphs.size(); ++i) {
        c.PatchLocalOffset(list + 4 * i, c.Size());
        WriteGlyph(c, f.glyphs[i]);
    }
    c.Align4();
}

}  // namespace

uint32_t FontSizeWord(const FontSpec& font, uint32_t formatVersion)
{
    const bool fractional = font.size != std::floor(font.size);
    if (formatVersion >= 17 && (font.sizeAsFloat || fractional)) {
        // A size of 12.5 is stored as the bits of -12.5, 0xC1480000; before version 17 it is cut
        // to 12.
        const float negative = -font.size;
        uint32_t bits;
        std::memcpy(&bits, &negative, 4);
        return bits;
    }
    return uint32_t(int32_t(font.size));
}

void SetFontsChunk(DataFileWriter& writer, std::vector<FontSpec> fonts)
{
    // The emitter keeps this pointer, so the writer must stay alive and at the same address until
    // the emitter has run.
    DataFileWriter* w = &writer;
    writer.SetChunkEmitter("FONT", [w, fonts = std::move(fonts)](ChunkBuilder& c, std::string*) {
        const uint32_t version = w->header.version;
        c.U32(uint32_t(fonts.size()));
        const size_t table = c.Size();
        c.Zeros(4 * fonts.size());
        for (size_t i = 0; i < fonts.size(); ++i) {
            if (!fonts[i].present) continue;
            c.PatchLocalOffset(table + 4 * i, c.Size());
            WriteFontRecord(c, *w, fonts[i], version);
        }
        return true;
    });
}

}  // namespace kvtool
