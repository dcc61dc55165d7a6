// The drawn dialog window's font and its drawing surface.
//
// The font is DejaVu Sans at a fixed pixel size, opened once from the
// system's font folder through our rasteriser layer (the same package the
// build already needs); characters it lacks show as its missing-glyph box.
// The canvas is a plain 32-bit pixel block (0xAARRGGBB) that the window
// copies to its surface, so a drawn dialog can be read back without a
// display.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fontface {
struct Face;
}

struct DialogRect {
    int32_t x = 0, y = 0, w = 0, h = 0;
    bool Contains(int32_t px, int32_t py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

struct DialogCanvas {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;

    void Resize(int32_t w, int32_t h, uint32_t colour);
    void Fill(const DialogRect& r, uint32_t colour);
    void Frame(const DialogRect& r, uint32_t colour);
    // Blends colour over the pixel with coverage 0..255, inside the clip.
    void Blend(int32_t x, int32_t y, uint32_t colour, uint8_t coverage, const DialogRect& clip);
};

class DialogFont {
public:
    // The process's font; null when no font file could be opened.
    static DialogFont* Get();
    ~DialogFont();

    int32_t LineHeight() const { return lineHeight_; }
    // Pixel width of the UTF-8 text on one line.
    int32_t Measure(const std::string& text);
    // Draws one line with its top at y, clipped to clip.
    void Draw(DialogCanvas* canvas, int32_t x, int32_t y, const std::string& text, uint32_t colour,
              const DialogRect& clip);
    // The text broken at line feeds and, within each piece, between words
    // (inside a word when one alone is too wide) to lines of at most width.
    std::vector<std::string> Wrap(const std::string& text, int32_t width);

private:
    struct Glyph {
        int32_t width = 0, rows = 0, left = 0, top = 0, advance = 0;
        std::vector<uint8_t> coverage;
    };
    DialogFont() = default;
    const Glyph& GlyphOf(uint32_t code);

    fontface::Face* face_ = nullptr;
    std::vector<uint8_t> bytes_;
    int32_t lineHeight_ = 0, ascender_ = 0;
    std::map<uint32_t, Glyph> glyphs_;
};

// The next code point of UTF-8 text at *at (advanced); malformed bytes read
// as U+FFFD one byte at a time.
uint32_t DialogText_NextCodePoint(const std::string& text, size_t* at);
