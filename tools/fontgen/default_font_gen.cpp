// Build-time generator of the built-in default font: renders characters
// 32..127, the Latin-1 and Latin Extended-A letters (160..383), the euro
// sign and the missing-glyph box U+25AF of a TrueType file at 11 points (96
// dpi) into one PNG image (white, coverage as alpha) and writes a C++ source
// holding the image, the glyph table and the font's description. Names a
// player types (high-score tables, get_string) draw with their accented
// letters, and any other character shows as the box instead of vanishing.
//
//   korvelt_font_gen <font.ttf> <output.cpp>
//
// Every glyph advances 9 pixels; x, y, w, h give its pixels from the top of
// its line in the image (y is the line's top), offset its left bearing. The
// characters 32..127 keep the cells, sizes and line height they have without
// the others: the cell width and the tallest glyph are those of 32..127, and
// a wider or taller glyph of the others is cut to them.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/font_face.h"

namespace {

constexpr int kFirst = 32, kLast = 127, kColumns = 16, kSize = 11, kAdvance = 9, kGap = 2;
constexpr int kMissingGlyph = 0x25AF;

// The characters in table order (ascending): 32..127 first.
std::vector<int> Characters()
{
    std::vector<int> out;
    for (int c = kFirst; c <= kLast; ++c) out.push_back(c);
    for (int c = 160; c <= 383; ++c) out.push_back(c);
    out.push_back(0x20AC);
    out.push_back(kMissingGlyph);
    return out;
}

struct Glyph {
    int ch, x, y, w, h, offset;
};

bool ReadAll(const char* path, std::vector<uint8_t>* out)
{
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    uint8_t buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) out->insert(out->end(), buffer, buffer + got);
    std::fclose(f);
    return !out->empty();
}

bool EncodePng(const std::vector<uint32_t>& rgba, int width, int height, std::vector<uint8_t>* out)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return false;
    out->resize(size);
    if (!png_image_write_to_memory(&image, out->data(), &size, 0, rgba.data(), 0, nullptr)) return false;
    out->resize(size);
    return true;
}

int Fail(const char* what, const char* detail)
{
    std::fprintf(stderr, "korvelt_font_gen: %s%s\n", what, detail);
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) return Fail("usage: korvelt_font_gen <font.ttf> <output.cpp>", "");
    std::vector<uint8_t> file;
    if (!ReadAll(argv[1], &file)) return Fail("cannot read ", argv[1]);
    fontface::Face* face = nullptr;
    if (fontface::OpenMemoryFace(file.data(), file.size(), &face) != 0) return Fail("not a font: ", argv[1]);
    if (fontface::SetCharSize(face, kSize * 64, 96, 96) != 0 || fontface::SelectUnicodeMap(face) != 0)
        return Fail("cannot size the face of ", argv[1]);
    const fontface::SizeMetrics m = fontface::GetSizeMetrics(face);
    const int ascender = int((m.ascender + 63) >> 6);
    const int lineHeight = int((m.height + 63) >> 6);

    // Render every glyph once to learn the widest bitmap.
    struct Bitmap {
        int width = 0, rows = 0, top = 0, offset = 0;
        std::vector<uint8_t> alpha;
    };
    const std::vector<int> characters = Characters();
    const int asciiCount = kLast - kFirst + 1;
    std::vector<Bitmap> bitmaps;
    int widest = kAdvance;
    for (size_t i = 0; i < characters.size(); ++i) {
        Bitmap b;
        fontface::GlyphBitmap g;
        if (fontface::RenderGlyph(face, fontface::CharIndex(face, uint32_t(characters[i])), true, &g) == 0) {
            // Rows of the others above the line's top (tall accents) are cut off.
            const int above = int((g.metrics.bearingY + 63) >> 6) - ascender;
            const int skip = int(i) < asciiCount ? 0 : std::min(std::max(0, above), g.rows);
            b.width = g.width;
            b.rows = g.rows - skip;
            b.top = std::max(0, -above);
            b.offset = int((g.metrics.bearingX + 63) >> 6);
            for (int r = skip; r < g.rows; ++r)
                b.alpha.insert(b.alpha.end(), g.buffer + size_t(r) * size_t(g.pitch),
                               g.buffer + size_t(r) * size_t(g.pitch) + g.width);
        }
        if (int(i) < asciiCount) widest = std::max(widest, b.width);
        bitmaps.push_back(std::move(b));
    }
    const int cellW = widest + kGap, cellH = lineHeight + kGap;
    const int count = int(characters.size());
    const int rows = (count + kColumns - 1) / kColumns;
    const int width = kGap + kColumns * cellW, height = kGap + rows * cellH;
    std::vector<uint32_t> rgba(size_t(width) * size_t(height), 0x00FFFFFFu);
    std::vector<Glyph> glyphs;
    int tallest = 0;  // of 32..127: the font's line height
    for (int i = 0; i < count; ++i) {
        const Bitmap& b = bitmaps[size_t(i)];
        Glyph g{characters[size_t(i)], kGap + (i % kColumns) * cellW, kGap + (i / kColumns) * cellH,
                std::min(b.width, widest), 0, b.offset};
        const int limit = i < asciiCount ? lineHeight : tallest;
        const int visibleRows = std::min(b.rows, limit - b.top);
        g.h = b.rows > 0 ? b.top + std::max(0, visibleRows) : 0;
        if (i < asciiCount) tallest = std::max(tallest, g.h);
        for (int r = 0; r < visibleRows; ++r)
            for (int col = 0; col < g.w; ++col) {
                const uint32_t a = b.alpha[size_t(r) * size_t(b.width) + size_t(col)];
                rgba[size_t(g.y + b.top + r) * size_t(width) + size_t(g.x + col)] = (a << 24) | 0x00FFFFFFu;
            }
        glyphs.push_back(g);
    }
    fontface::CloseFace(face);
    std::vector<uint8_t> png;
    if (!EncodePng(rgba, width, height, &png)) return Fail("PNG encoding failed", "");

    FILE* out = std::fopen(argv[2], "w");
    if (!out) return Fail("cannot write ", argv[2]);
    std::fprintf(out, "// Generated by korvelt_font_gen from %s; do not edit.\n", argv[1]);
    std::fprintf(out, "#include \"sprite/font_builtin.h\"\n\nnamespace {\n\n");
    std::fprintf(out, "const FontDescriptionGlyph kGlyphs[%d] = {\n", count);
    for (const Glyph& g : glyphs)
        std::fprintf(out, "    {%d, %d, %d, %d, %d, %d, %d, 0, 0},\n", g.ch, g.x, g.y, g.w, g.h, kAdvance, g.offset);
    std::fprintf(out, "};\n\nconst uint8_t kImage[%zu] = {", png.size());
    for (size_t i = 0; i < png.size(); ++i) std::fprintf(out, "%s%u,", i % 24 == 0 ? "\n    " : " ", png[i]);
    std::fprintf(out, "\n};\n\n}  // namespace\n\n");
    std::fprintf(out,
                 "const FontDescription& Font_DefaultDescription()\n{\n"
                 "    static const FontDescription d{\"builtin\", \"Roboto Mono\", %d, 1, 0, 0x03010020u, %d, 1.0f, 1.0f,\n"
                 "                                   %d, kGlyphs, nullptr, kImage, sizeof kImage};\n"
                 "    return d;\n}\n",
                 kSize, characters.back(), count);
    return std::fclose(out) == 0 ? 0 : Fail("cannot write ", argv[2]);
}
