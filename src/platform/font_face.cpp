/*
 * Wraps FreeType: a lazily made library handle, faces opened from memory, and queries that return
 * plain integers or copied metrics. OpenMemoryFace starts the library itself, and the Face it
 * hands out must go back through CloseFace. SetCharSize comes before metrics, kerning or
 * rendering, since those are scaled by the face's current size. Loading and rendering share the
 * face's one glyph slot, so each load replaces the previous glyph.
 */
#include "platform/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace fontface {

struct Face {
    FT_Face face = nullptr;
};

namespace {
FT_Library s_library = nullptr;
}

int InitLibrary()
{
    if (s_library != nullptr) return 0;
    return FT_Init_FreeType(&s_library);
}

// The out pointer is cleared first, so on any error the caller holds null, which CloseFace
// accepts.
int OpenMemoryFace(const uint8_t* bytes, size_t size, Face** out)
{
    *out = nullptr;
    if (const int error = InitLibrary()) return error;
    FT_Face face = nullptr;
    const int error = FT_New_Memory_Face(s_library, bytes, FT_Long(size), 0, &face);
    if (error) return error;
    *out = new Face{face};
    return 0;
}

void CloseFace(Face* face)
{
    if (face == nullptr) return;
    FT_Done_Face(face->face);
    delete face;
}

// Width 0 tells FreeType to use the height for both. A 12 point height is passed as 12 * 64 = 768;
// at 96 dpi that gives 12 * 96 / 72 = 16 pixels per em.
int SetCharSize(Face* face, int64_t height26_6, uint32_t dpiX, uint32_t dpiY)
{
    return FT_Set_Char_Size(face->face, 0, FT_F26Dot6(height26_6), dpiX, dpiY);
}

int SelectUnicodeMap(Face* face) { return FT_Select_Charmap(face->face, FT_ENCODING_UNICODE); }

// The end of the map is recognised by glyph index 0, not by the code, so an empty map gives 0 for
// both results.
uint32_t FirstChar(Face* face, uint32_t* glyphIndex)
{
    FT_UInt gi = 0;
    const FT_ULong code = FT_Get_First_Char(face->face, &gi);
    *glyphIndex = gi;
    return gi == 0 ? 0 : uint32_t(code);
}

uint32_t NextChar(Face* face, uint32_t code, uint32_t* glyphIndex)
{
    FT_UInt gi = 0;
    const FT_ULong next = FT_Get_Next_Char(face->face, code, &gi);
    *glyphIndex = gi;
    return gi == 0 ? 0 : uint32_t(next);
}

uint32_t CharIndex(Face* face, uint32_t code) { return FT_Get_Char_Index(face->face, code); }

SizeMetrics GetSizeMetrics(const Face* face)
{
    SizeMetrics m;
    // Without a size object the metrics stay at their zero defaults.
    if (face->face->size == nullptr) return m;
    const FT_Size_Metrics& s = face->face->size->metrics;
    m.ascender = s.ascender;
    m.descender = s.descender;
    m.height = s.height;
    m.maxAdvance = s.max_advance;
    return m;
}

namespace {
void CopyMetrics(const FT_Glyph_Metrics& g, GlyphMetrics* out)
{
    out->width = g.width;
    out->height = g.height;
    out->bearingX = g.horiBearingX;
    out->bearingY = g.horiBearingY;
    out->advance = g.horiAdvance;
}
}  // namespace

int LoadGlyphMetrics(Face* face, uint32_t glyphIndex, GlyphMetrics* out)
{
    const int error = FT_Load_Glyph(face->face, glyphIndex, FT_LOAD_DEFAULT);
    if (error) return error;
    CopyMetrics(face->face->glyph->metrics, out);
    return 0;
}

bool HasKerning(const Face* face) { return FT_HAS_KERNING(face->face); }

int GetKerning(Face* face, uint32_t left, uint32_t right, int64_t* x)
{
    // Starts at zero, so a failed lookup still writes 0 to the caller's x.
    FT_Vector v{0, 0};
    const int error = FT_Get_Kerning(face->face, left, right, FT_KERNING_DEFAULT, &v);
    *x = v.x;
    return error;
}

int RenderGlyph(Face* face, uint32_t glyphIndex, bool antialiased, GlyphBitmap* out)
{
    *out = GlyphBitmap{};
    int error = FT_Load_Glyph(face->face, glyphIndex, FT_LOAD_DEFAULT);
    if (error) return error;
    FT_GlyphSlot slot = face->face->glyph;
    error = FT_Render_Glyph(slot, antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO);
    if (error) return error;
    const FT_Bitmap& b = slot->bitmap;
    // Only top-down 1-bit and 8-bit bitmaps are copied.
    if (b.pixel_mode != FT_PIXEL_MODE_MONO && b.pixel_mode != FT_PIXEL_MODE_GRAY) return -1;
    // FreeType marks bottom-up rows with a negative pitch.
    if (b.pitch < 0) return -1;
    out->rows = int32_t(b.rows);
    out->width = int32_t(b.width);
    // Pitch is in bytes while width is in pixels: a monochrome row 10 pixels wide needs at least 2
    // bytes. Step between rows by pitch.
    out->pitch = b.pitch;
    out->mono = b.pixel_mode == FT_PIXEL_MODE_MONO;
    // The buffer is borrowed from the glyph slot, so LoadGlyphMetrics on this face also ends its
    // life.
    out->buffer = b.buffer;
    CopyMetrics(slot->metrics, &out->metrics);
    return 0;
}

// Starts the library if needed; when that fails the three numbers are 0.
void LibraryVersion(int* major, int* minor, int* patch)
{
    InitLibrary();
    FT_Int a = 0, b = 0, c = 0;
    if (s_library != nullptr) FT_Library_Version(s_library, &a, &b, &c);
    *major = a;
    *minor = b;
    *patch = c;
}

}  // namespace fontface
