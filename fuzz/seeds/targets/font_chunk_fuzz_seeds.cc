// Seeds of font_chunk_fuzz: data files with FONT chunks made by the data-file
// writer in both record layouts: glyphs with kerning pairs, a fractional
// size, a missing-character box glyph and an empty slot.
#include <cstdio>
#include <string>

#include "data_file_writer.h"
#include "fonts_chunk_writer.h"
#include "seed_writer.h"

namespace {

kvtool::FontGlyphSpec Glyph(uint16_t ch, uint16_t x, int16_t shift,
                            std::vector<std::pair<uint16_t, int16_t>> kerning = {})
{
    kvtool::FontGlyphSpec g;
    g.ch = ch;
    g.x = x;
    g.w = 5;
    g.h = 8;
    g.shift = shift;
    g.kerning = std::move(kerning);
    return g;
}

bool Write(const std::filesystem::path& path, uint8_t version)
{
    kvtool::DataFileWriter w;
    w.header.version = version;
    w.AddTexturePage(kvtool::MakeTexturePage(0, 0, 32, 16, 0, 0, 32, 16, 32, 16, 0));
    kvtool::FontSpec a;
    a.name = "fnt_a";
    a.size = 12.5f;
    a.page = 0;
    a.packed = 0x03010020;
    a.ascenderOffset = 2;
    a.glyphs = {Glyph(' ', 0, 4), Glyph('A', 6, 6), Glyph('V', 12, 6, {{'A', -1}, {'T', -2}}), Glyph(0x25AF, 18, 7)};
    kvtool::FontSpec gap;
    gap.present = false;
    kvtool::FontSpec b;
    b.name = "fnt_b";
    b.glyphs = {Glyph('0', 0, 5), Glyph('1', 6, 5)};
    kvtool::SetFontsChunk(w, {a, gap, b});
    std::vector<uint8_t> bytes;
    std::string error;
    if (!w.Build(&bytes, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return WriteSeedFile(path, bytes.data(), bytes.size());
}

bool WriteFontSeeds(const std::filesystem::path& folder)
{
    return Write(folder / "fonts_v17.win", 17) && Write(folder / "fonts_v16.win", 16);
}

const SeedWriterRegistration kRegistration("font_chunk_fuzz", WriteFontSeeds);

}  // namespace
