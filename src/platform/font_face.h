// Our layer over the font rasteriser: one process-wide library handle,
// faces opened from bytes in memory, sizes, the Unicode character map,
// glyph metrics, kerning and glyph bitmaps. Every value is in the rasteriser's
// units (26.6 fixed point for metrics); the callers convert.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fontface {

struct Face;

// Makes the library on first call; later calls keep it (a second library
// would strand the first with every face made in it). 0 or the library's
// error code.
int InitLibrary();

// Opens face 0 of the bytes, which must outlive the face. 0 or an error code.
int OpenMemoryFace(const uint8_t* bytes, size_t size, Face** out);
void CloseFace(Face* face);

// Character height in 26.6 points at the given resolution; width follows it.
int SetCharSize(Face* face, int64_t height26_6, uint32_t dpiX, uint32_t dpiY);
int SelectUnicodeMap(Face* face);

// Character-map walk in ascending codes; 0 when the map is exhausted.
uint32_t FirstChar(Face* face, uint32_t* glyphIndex);
uint32_t NextChar(Face* face, uint32_t code, uint32_t* glyphIndex);
uint32_t CharIndex(Face* face, uint32_t code);

struct SizeMetrics {
    int64_t ascender = 0, descender = 0, height = 0, maxAdvance = 0;
};
SizeMetrics GetSizeMetrics(const Face* face);

struct GlyphMetrics {
    int64_t width = 0, height = 0, bearingX = 0, bearingY = 0, advance = 0;
};
// Loads glyph `glyphIndex` with default flags.
int LoadGlyphMetrics(Face* face, uint32_t glyphIndex, GlyphMetrics* out);

bool HasKerning(const Face* face);
// Default-mode kerning of the left and right glyphs; x in 26.6.
int GetKerning(Face* face, uint32_t left, uint32_t right, int64_t* x);

struct GlyphBitmap {
    int32_t rows = 0, width = 0, pitch = 0;
    bool mono = false;  // 1 bit per pixel, most significant first; else 8-bit grey
    const uint8_t* buffer = nullptr;
    GlyphMetrics metrics;
};
// Loads and renders a glyph (normal or monochrome). The bitmap stays valid
// until the face's next load.
int RenderGlyph(Face* face, uint32_t glyphIndex, bool antialiased, GlyphBitmap* out);

// The library's version as "major.minor.patch" (tests name it).
void LibraryVersion(int* major, int* minor, int* patch);

}  // namespace fontface
