/*
 * Draws UTF-8 text and flat rectangles into a pixel buffer using one shared font. The font is
 * searched for and opened on first use. Measuring, drawing and wrapping decode the text one code
 * point at a time and take glyphs from the same cache, so the widths they work with agree. Drawing
 * ends in the canvas, which mixes glyph coverage into its pixels inside a clip rectangle.
 */
#include "platform/dialog_font.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/font_face.h"

namespace {

constexpr int32_t kPixelSize = 12;

// Where Debian-like and other common systems keep DejaVu Sans.
constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
};

bool ReadFile(const char* path, std::vector<uint8_t>* out)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    out->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // An empty file counts as a failure, so the search moves on to the next path.
    return !out->empty();
}

// Rounds a count of 64ths to the nearest whole: 100 gives 132 >> 6 = 2, and 90 gives 122 >> 6 = 1.
int32_t Round26_6(int64_t value) { return static_cast<int32_t>((value + 32) >> 6); }

}  // namespace

// Needs *at below text.size(). Every path moves *at by at least one byte, so the loops built on it
// end. A malformed sequence returns U+FFFD and skips just its first byte, letting decoding resume
// at the next one.
uint32_t DialogText_NextCodePoint(const std::string& text, size_t* at)
{
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const size_t i = *at;
    const uint8_t lead = byte(i);
    int32_t extra = 0;
    uint32_t code = 0;
    if (lead < 0x80) {
        *at = i + 1;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07;
    } else {
        *at = i + 1;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text is caught here, before its missing bytes would be
    // read.
    if (i + static_cast<size_t>(extra) >= text.size()) {
        *at = i + 1;
        return 0xFFFD;
    }
    for (int32_t k = 1; k <= extra; ++k) {
        const uint8_t next = byte(i + static_cast<size_t>(k));
        if ((next & 0xC0) != 0x80) {
            *at = i + 1;
            return 0xFFFD;
        }
        // Each following byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
        code = (code << 6) | (next & 0x3F);
    }
    *at = i + 1 + static_cast<size_t>(extra);
    return code;
}

void DialogCanvas::Resize(int32_t w, int32_t h, uint32_t colour)
{
    // Sizes of zero or less become one pixel, so the buffer is not empty.
    width = std::max(w, 1);
    height = std::max(h, 1);
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), colour);
}

void DialogCanvas::Fill(const DialogRect& r, uint32_t colour)
{
    const int32_t x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int32_t x1 = std::min(r.x + r.w, width), y1 = std::min(r.y + r.h, height);
    // An empty width needs this test; an empty height just gives the row loop nothing to do.
    if (x1 <= x0) return;
    for (int32_t y = y0; y < y1; ++y)
        std::fill_n(pixels.begin() + static_cast<ptrdiff_t>(y) * width + x0, x1 - x0, colour);
}

void DialogCanvas::Frame(const DialogRect& r, uint32_t colour)
{
    Fill({r.x, r.y, r.w, 1}, colour);
    Fill({r.x, r.y + r.h - 1, r.w, 1}, colour);
    Fill({r.x, r.y, 1, r.h}, colour);
    Fill({r.x + r.w - 1, r.y, 1, r.h}, colour);
}

void DialogCanvas::Blend(int32_t x, int32_t y, uint32_t colour, uint8_t coverage, const DialogRect& clip)
{
    if (coverage == 0 || !clip.Contains(x, y) || x < 0 || y < 0 || x >= width || y >= height) return;
    uint32_t& pixel = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    // The result is opaque: the loop mixes the three low bytes, and the top byte of `colour` is
    // ignored.
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t under = (pixel >> shift) & 0xFF, over = (colour >> shift) & 0xFF;
        // Adding 127 rounds the division. Coverage 128 of 255 over 0 gives (32640 + 127) / 255 =
        // 128; coverage 255 gives exactly the new colour.
        const uint32_t mixed = (over * coverage + under * (255u - coverage) + 127u) / 255u;
        out |= mixed << shift;
    }
    pixel = out;
}

DialogFont* DialogFont::Get()
{
    static std::unique_ptr<DialogFont> font;
    static bool tried = false;
    if (tried) return font.get();
    // Set before the work starts, so a failure is remembered too and later calls return null
    // without searching the disk again.
    tried = true;
    if (fontface::InitLibrary() != 0) return nullptr;
    std::unique_ptr<DialogFont> made(new DialogFont());
    for (const char* path : kFontFiles) {
        if (!ReadFile(path, &made->bytes_)) continue;
        if (fontface::OpenMemoryFace(made->bytes_.data(), made->bytes_.size(), &made->face_) == 0) break;
        made->face_ = nullptr;
    }
    if (!made->face_) return nullptr;
    // At 72 dots per inch a point is a pixel, and the size is passed in 64ths: 12 * 64 = 768.
    if (fontface::SetCharSize(made->face_, kPixelSize * 64, 72, 72) != 0 ||
        fontface::SelectUnicodeMap(made->face_) != 0)
        return nullptr;
    const fontface::SizeMetrics metrics = fontface::GetSizeMetrics(made->face_);
    made->ascender_ = Round26_6(metrics.ascender);
    made->lineHeight_ = std::max(Round26_6(metrics.height), kPixelSize);
    // Stored only once fully set up; on the early returns above, `made` is destroyed and its
    // destructor closes any open face.
    font = std::move(made);
    return font.get();
}

DialogFont::~DialogFont()
{
    // The destructor body runs before the members are destroyed, so the face closes while the file
    // bytes it was opened on still exist.
    if (face_) fontface::CloseFace(face_);
}

const DialogFont::Glyph& DialogFont::GlyphOf(uint32_t code)
{
    auto found = glyphs_.find(code);
    if (found != glyphs_.end()) return found->second;
    Glyph glyph;
    fontface::GlyphBitmap bitmap;
    // A character the font lacks renders its glyph 0, the missing-glyph box.
    if (fontface::RenderGlyph(face_, fontface::CharIndex(face_, code), true, &bitmap) == 0) {
        glyph.advance = Round26_6(bitmap.metrics.advance);
        glyph.left = Round26_6(bitmap.metrics.bearingX);
        glyph.top = Round26_6(bitmap.metrics.bearingY);
        glyph.width = std::max(bitmap.width, 0);
        glyph.rows = std::max(bitmap.rows, 0);
        glyph.coverage.resize(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.rows));
        for (int32_t y = 0; y < glyph.rows && bitmap.buffer; ++y) {
            // Source rows are `pitch` bytes apart, which can differ from the width; the cached
            // copy is packed without gaps.
            const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
            for (int32_t x = 0; x < glyph.width; ++x) {
                // Mono rows hold eight pixels a byte, leftmost in the highest bit: x = 10 reads
                // bit 5 of byte 1. A set bit becomes full coverage, 255.
                const uint8_t value = bitmap.mono ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255 : row[x];
                const size_t at = static_cast<size_t>(y) * static_cast<size_t>(glyph.width) + static_cast<size_t>(x);
                glyph.coverage[at] = value;
            }
        }
    }
    // A glyph that failed to render is cached in its default state, so it is not attempted again.
    return glyphs_.emplace(code, std::move(glyph)).first->second;
}

int32_t DialogFont::Measure(const std::string& text)
{
    int32_t width = 0;
    // Decoding advances `at`, so the loop needs no step of its own.
    for (size_t at = 0; at < text.size();) width += GlyphOf(DialogText_NextCodePoint(text, &at)).advance;
    return width;
}

void DialogFont::Draw(DialogCanvas* canvas, int32_t x, int32_t y, const std::string& text, uint32_t colour,
                      const DialogRect& clip)
{
    // `y` is the top of the line, while glyph tops are measured upwards from the baseline.
    const int32_t baseline = y + ascender_;
    for (size_t at = 0; at < text.size();) {
        const Glyph& glyph = GlyphOf(DialogText_NextCodePoint(text, &at));
        // Nothing further can be visible once the pen reaches the right edge; a glyph partly
        // outside is trimmed by Blend.
        if (x >= clip.x + clip.w) break;
        for (int32_t gy = 0; gy < glyph.rows; ++gy) {
            for (int32_t gx = 0; gx < glyph.width; ++gx) {
                const uint8_t c = glyph.coverage[static_cast<size_t>(gy) * static_cast<size_t>(glyph.width) +
                                                 static_cast<size_t>(gx)];
                canvas->Blend(x + glyph.left + gx, baseline - glyph.top + gy, colour, c, clip);
            }
        }
        x += glyph.advance;
    }
}

// Each line feed ends a line, so empty text gives one empty line and a trailing feed adds another.
std::vector<std::string> DialogFont::Wrap(const std::string& text, int32_t width)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t feed = text.find('\n', start);
        std::string piece = text.substr(start, feed == std::string::npos ? std::string::npos : feed - start);
        if (!piece.empty() && piece.back() == '\r') piece.pop_back();
        // Lay the piece out a character at a time, breaking after the last
        // space that fits, or before the character that overflows.
        std::string line;
        int32_t lineWidth = 0;
        size_t lastSpace = std::string::npos;
        for (size_t at = 0; at < piece.size();) {
            const size_t from = at;
            const uint32_t code = DialogText_NextCodePoint(piece, &at);
            const int32_t advance = GlyphOf(code).advance;
            // A space may overflow, so it can serve as the break instead of opening the next line.
            // A character wider than `width` still goes on an empty line, so the layout moves
            // forward.
            if (lineWidth + advance > width && !line.empty() && code != ' ') {
                if (lastSpace != std::string::npos) {
                    // The space at the break is dropped: if the last letter of "one two"
                    // overflows, "one" is stored and "tw" starts the next line.
                    std::string rest = line.substr(lastSpace + 1);
                    line.resize(lastSpace);
                    lines.push_back(line);
                    line = rest;
                } else {
                    lines.push_back(line);
                    line.clear();
                }
                lastSpace = std::string::npos;
                // The carried-over text already takes up room, so the width is measured again.
                lineWidth = Measure(line);
            }
            // The offset the space is about to get in `line`, in bytes.
            if (code == ' ') lastSpace = line.size();
            line.append(piece, from, at - from);
            lineWidth += advance;
        }
        lines.push_back(line);
        if (feed == std::string::npos) break;
        start = feed + 1;
    }
    return lines;
}
