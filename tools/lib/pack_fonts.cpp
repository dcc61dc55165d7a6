// The manifest's "fonts" section: a TrueType file beside the manifest is
// rendered at pack time, characters `first` to `last` at `size` points
// (96 dpi), into one image of glyph cells that goes onto a texture page
// through the sprites' page packer. Each glyph record gives its cell's
// position (the top of its line), its width, its height from the line's top
// to its bottom, its advance and left bearing, and kerning pairs for every
// lower-coded character the face kerns it after.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "fonts_chunk_writer.h"
#include "pack_context.h"
#include "platform/font_face.h"
#include "texture_packer.h"

namespace kvtool {

namespace {

constexpr int32_t kGap = 2;  // transparent pixels around each cell
constexpr int32_t kColumns = 16;

// Converts 26.6 fixed point to whole pixels, rounding towards positive infinity: 64 gives 1, 65
// gives 2 and -65 gives -1.
int32_t RoundUp(int64_t v26_6) { return int32_t((v26_6 + 63) >> 6); }

// Holds a glyph between the two passes of RenderFont, because the cell size is known only after
// the widest glyph has been seen. alpha is width x rows bytes without row padding; top counts the
// empty rows above the bitmap.
struct RenderedGlyph {
    uint32_t code = 0, index = 0;
    int32_t width = 0, rows = 0, top = 0;
    FontGlyphSpec spec;
    std::vector<uint8_t> alpha;
};

// Renders the characters the face can supply, then lays them out in a grid of equal cells and
// copies their coverage into image. Glyph positions are relative to image; PackFonts fills in the
// page entry afterwards.
bool RenderFont(PackFields& f, const std::vector<uint8_t>& bytes, FontSpec* font, int32_t first, int32_t last,
                FrameImage* image)
{
    fontface::Face* face = nullptr;
    if (fontface::OpenMemoryFace(bytes.data(), bytes.size(), &face) != 0)
        return f.Fail("file", "not a font FreeType can open");
    struct Closer {
        fontface::Face* face;
        ~Closer() { fontface::CloseFace(face); }
    } closer{face};
    // FreeType takes the size in 1/64 point, so 12.5 points is passed as 800.
    if (fontface::SetCharSize(face, int64_t(font->size * 64.0f), 96, 96) != 0)
        return f.Fail("size", "not a size the face takes");
    if (fontface::SelectUnicodeMap(face) != 0) return f.Fail("file", "the face has no Unicode character map");
    const fontface::SizeMetrics m = fontface::GetSizeMetrics(face);
    const int32_t ascender = RoundUp(m.ascender), lineHeight = std::max(1, RoundUp(m.height));

    std::vector<RenderedGlyph> glyphs;
    int32_t widest = 1;
    for (int32_t c = first; c <= last; ++c) {
        RenderedGlyph g;
        g.code = uint32_t(c);
        g.index = fontface::CharIndex(face, g.code);
        // A character skipped here or below gets no record, so an index into glyphs is not the
        // character's distance from first.
        if (g.index == 0) continue;  // not in the face
        fontface::GlyphBitmap b;
        if (fontface::RenderGlyph(face, g.index, true, &b) != 0) continue;
        g.width = b.width;
        // With ascender 15 and a bearing of 11 pixels the bitmap starts 4 rows down. A glyph
        // reaching above the ascender is clamped to row 0, and the next line cuts off rows that
        // would pass the line's bottom.
        g.top = std::max(0, ascender - RoundUp(b.metrics.bearingY));
        g.rows = std::max(0, std::min(b.rows, lineHeight - g.top));
        // Copied row by row because pitch, the distance between rows in the bitmap, can exceed the
        // width.
        for (int32_t r = 0; r < g.rows; ++r)
            g.alpha.insert(g.alpha.end(), b.buffer + size_t(r) * size_t(b.pitch),
                           b.buffer + size_t(r) * size_t(b.pitch) + b.width);
        g.spec.ch = uint16_t(c);
        g.spec.w = uint16_t(g.width);
        // The height counts from the line's top, so 4 empty rows and 10 drawn ones give 14; a
        // glyph without pixels, such as a space, gets 0.
        g.spec.h = uint16_t(g.rows > 0 ? g.top + g.rows : 0);
        g.spec.shift = int16_t(RoundUp(b.metrics.advance));
        g.spec.offset = int16_t(RoundUp(b.metrics.bearingX));
        widest = std::max(widest, g.width);
        glyphs.push_back(std::move(g));
    }
    if (fontface::HasKerning(face)) {
        // glyphs is in ascending code order, so k < i means the left character of the pair has the
        // lower code.
        for (size_t i = 0; i < glyphs.size(); ++i)
            for (size_t k = 0; k < i; ++k) {
                int64_t x = 0;
                if (fontface::GetKerning(face, glyphs[k].index, glyphs[i].index, &x) == 0 && x != 0)
                    glyphs[i].spec.kerning.emplace_back(uint16_t(glyphs[k].code), int16_t(RoundUp(x)));
            }
    }
    const int32_t cellW = widest + kGap, cellH = lineHeight + kGap;
    // Rounds up to whole rows: 17 glyphs need (17 + 15) / 16 = 2.
    const int32_t rows = int32_t((glyphs.size() + kColumns - 1) / kColumns);
    image->width = kGap + kColumns * cellW;
    image->height = kGap + std::max(1, rows) * cellH;
    // This bound also keeps the cell positions within the uint16_t fields that take them.
    if (image->width > 4096 || image->height > 4096) return f.Fail("last", "too many characters for one page");
    image->pixels.assign(size_t(image->width) * size_t(image->height), 0x00FFFFFFu);
    // Two all-but-transparent corners keep the packer from cropping the
    // image, so glyph positions stay those of the image.
    image->pixels.front() = 0x01FFFFFFu;
    image->pixels.back() = 0x01FFFFFFu;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        RenderedGlyph& g = glyphs[i];
        // Glyph 17 lands in column 1 of row 1, at x = 2 + cellW and y = 2 + cellH.
        g.spec.x = uint16_t(kGap + int32_t(i % kColumns) * cellW);
        g.spec.y = uint16_t(kGap + int32_t(i / kColumns) * cellH);
        for (int32_t r = 0; r < g.rows; ++r)
            for (int32_t col = 0; col < g.width; ++col) {
                const uint32_t a = g.alpha[size_t(r) * size_t(g.width) + size_t(col)];
                // spec.y is the top of the line, so the bitmap is drawn g.top rows below it.
                image->pixels[size_t(g.spec.y + g.top + r) * size_t(image->width) + size_t(g.spec.x + col)] =
                    (a << 24) | 0x00FFFFFFu;
            }
        font->glyphs.push_back(g.spec);
    }
    return true;
}

bool PackFont(PackContext& ctx, json_object* json, const std::string& path, FontSpec* font, FrameImage* image)
{
    PackFields f(json, path, &ctx.error);
    std::string file, face;
    int32_t first = 32, last = 127;
    f.Text("name", &font->name, false);
    f.Text("file", &file, false);
    f.Text("face", &face, false);
    f.Float("size", &font->size);
    f.Int("first", &first);
    f.Int("last", &last);
    f.Bool("bold", &font->bold);
    f.Bool("italic", &font->italic);
    if (ctx.error.Failed() || !f.Done()) return false;
    if (font->name.empty()) return f.Fail("name", "missing");
    if (file.empty()) return f.Fail("file", "missing");
    if (!(font->size >= 1.0f && font->size <= 400.0f)) return f.Fail("size", "must lie in 1 to 400");
    if (first < 0 || first > 0xFFFF) return f.Fail("first", "must lie in 0 to 65535");
    if (last < first || last > 0xFFFF) return f.Fail("last", "must lie in first to 65535");
    std::ifstream in(ctx.folder + "/" + file, std::ios::binary);
    if (!in) return f.Fail("file", "cannot read " + file);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    font->faceName = face.empty() ? file : face;
    // first takes the low 16 bits, where the check above guarantees that it fits: 32 gives
    // 0x03000020.
    font->packed = uint32_t(first) | 0x03000000u;  // anti-aliased (level 2)
    font->last = uint32_t(last);
    return RenderFont(f, bytes, font, first, last, image);
}

}  // namespace

// fonts and images run parallel to the manifest list, and all images go to the packer in one call.
// Its entries are matched back by position, which has to happen before the fonts are moved into
// the chunk.
bool PackFonts(PackContext& ctx, json_object* list)
{
    std::vector<FontSpec> fonts(json_object_array_length(list));
    std::vector<FrameImage> images(fonts.size());
    for (size_t i = 0; i < fonts.size(); ++i)
        if (!PackFont(ctx, json_object_array_get_idx(list, i), IndexPath("fonts", i), &fonts[i], &images[i]))
            return false;
    std::vector<int32_t> entries;
    if (!PackFramesOnPages(*ctx.writer, images, &entries)) return ctx.error.Set("fonts: images do not fit a page");
    for (size_t i = 0; i < fonts.size(); ++i) fonts[i].page = entries[i];
    SetFontsChunk(*ctx.writer, std::move(fonts));
    return true;
}

}  // namespace kvtool
