// Reading FONT records. Records, page entries and glyph records are used
// where they lie in the loaded image; only the name is copied. Every offset
// and count is checked before use: the record's words against the chunk, the
// texts, the page entry and each glyph with its kerning pairs against the
// image. A bad record stops the load with the chunk and the offset named.
//
// Layouts: from format version 17 the record holds the ascender offset at
// +40, the glyph count at +44 and the glyph offsets from +48; before, the
// count is at +40 and the offsets start at +44.
#include <cstring>
#include <memory>
#include <vector>

#include "game/data_file.h"
#include "platform/font_face.h"
#include "sprite/font.h"
#include "sprite/font_table.h"

namespace {

constexpr uint32_t kFirstNewLayoutVersion = 17;

struct FontRecordReader {
    DataImage file;
    size_t chunkBegin, chunkEnd;
    std::string* error;

    bool InChunk(size_t at, size_t count) const
    {
        return at >= chunkBegin && at <= chunkEnd && count <= chunkEnd - at;
    }
    bool Fail(size_t at, const char* what) const
    {
        if (error) *error = DataFile_Error("FONT", at, what);
        return false;
    }
};

float SizeFromWord(uint32_t word, uint32_t version)
{
    if (version >= kFirstNewLayoutVersion && (word & 0x80000000u) != 0) {
        float f;
        std::memcpy(&f, &word, 4);
        return -f;
    }
    return float(int32_t(word));
}

}  // namespace

bool CFontKV::ReadFontRecord(const FontRecordSource& s, size_t at, std::string* error)
{
    CFontKV* font = this;
    const uint8_t* image = s.image;
    const uint32_t version = s.formatVersion;
    const size_t chunkEnd = s.chunkEnd;
    const FontRecordReader r{DataImage{image, s.imageSize}, s.chunkBegin, chunkEnd, error};
    const bool newLayout = version >= kFirstNewLayoutVersion;
    const size_t head = newLayout ? 48 : 44;
    if (!r.InChunk(at, head)) return r.Fail(at, "font record exceeds the chunk");
    auto word = [&](size_t off) { return ReadLE32(image + at + off); };

    const uint32_t faceAt = word(4);
    const char* face = faceAt != 0 ? r.file.TextAt(faceAt) : "";
    if (face == nullptr) return r.Fail(at + 4, "face name outside the file");
    font->faceName = face;
    font->size = SizeFromWord(word(8), version);
    font->bold = word(12) != 0;
    font->italic = word(16) != 0;
    const uint32_t packed = word(20);
    font->first = int32_t(packed & 0xFFFF);
    if (const uint32_t cs = (packed >> 16) & 0xFF) font->charset = int32_t(cs);
    if (const uint32_t aa = packed >> 24) font->antialias = int32_t(aa - 1);
    font->last = int32_t(word(24));
    const uint32_t entryAt = word(28);
    if (entryAt != 0) {
        if (!r.file.Has(entryAt, sizeof(TPageEntry))) return r.Fail(at + 28, "texture-page entry outside the file");
        font->tpe = reinterpret_cast<const TPageEntry*>(image + entryAt);
    }
    font->xScale = ReadLEFloat(image + at + 32);
    font->yScale = ReadLEFloat(image + at + 36);
    font->ascenderOffset = newLayout ? int32_t(word(40)) : 0;
    const uint32_t count = newLayout ? word(44) : word(40);
    const size_t list = at + head;
    if (count > (chunkEnd - list) / 4) return r.Fail(at + head - 4, "glyph list exceeds the chunk");

    font->glyphs.assign(count, nullptr);
    int32_t tallest = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t slot = list + 4 * size_t(i);
        const uint32_t glyphAt = ReadLE32(image + slot);
        if (glyphAt == 0 || !r.file.Has(glyphAt, sizeof(FontGlyph))) return r.Fail(slot, "glyph outside the file");
        // Data-file glyphs are only read: the cache writes only the glyphs of
        // TrueType fonts, which own theirs.
        auto* glyph = reinterpret_cast<FontGlyph*>(const_cast<uint8_t*>(image) + glyphAt);
        if (!r.file.Has(glyphAt + sizeof(FontGlyph), 4 * size_t(glyph->Kerning())))
            return r.Fail(slot, "kerning pairs outside the file");
        font->glyphs[i] = glyph;
        if (glyph->H() > tallest) tallest = glyph->H();
    }
    font->glyphCount = int32_t(count);
    font->lineHeight = tallest;
    return true;
}
