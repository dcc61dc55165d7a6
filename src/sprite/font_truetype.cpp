// TrueType fonts: the font file is read whole through the file sandbox (the
// save area first, then the game's folder), opened as a memory face at the
// font's size in 26.6 points at 96 dpi, and every character of its Unicode
// map below 0x10000 gets a glyph record from its metrics. Pixels come later,
// through the glyph cache, on first draw.
//
// The kerning pairs of a glyph name every lower-coded character the face
// kerns it after. Each character's glyph index is taken once from the map
// walk rather than looked up again for every pair.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/console.h"
#include "core/memory_manager.h"
#include "data/file_whole.h"
#include "gfx/gpu_texture.h"
#include "platform/font_face.h"
#include "sprite/font.h"
#include "sprite/font_table.h"

namespace {

int32_t RoundUp26_6(int64_t v) { return int32_t((v + 63) >> 6); }

bool ReadFontFile(const char* name, std::vector<uint8_t>* out)
{
    size_t size = 0;
    char* block = File_LoadFromSaveArea(name, &size);
    if (block == nullptr) block = File_LoadFromBundle(name, &size);
    if (block == nullptr) return false;
    out->assign(reinterpret_cast<uint8_t*>(block), reinterpret_cast<uint8_t*>(block) + size);
    MemoryManager::Free(block);
    return true;
}

struct MapEntry {
    uint32_t code;
    uint32_t glyphIndex;
};

}  // namespace

CFontKV* CFontKV::CreateTrueType(const char* fileName, float pointSize, bool isBold, bool isItalic,
                                 int32_t firstChar, int32_t lastChar)
{
    auto* font = new CFontKV;
    font->faceName = fileName != nullptr ? fileName : "";
    font->size = pointSize;
    font->bold = isBold ? 1 : 0;
    font->italic = isItalic ? 1 : 0;
    font->charset = 0;
    font->first = std::max(firstChar, 0);
    font->last = std::min(lastChar, 255);
    font->antialias = g_FontAddAntialias ? 3 : 0;
    font->built = font->LoadFreeType() ? 1 : 0;
    return font;
}

bool CFontKV::LoadFreeType()
{
    const char* name = faceName.c_str();
    if (!ReadFontFile(name, &faceFile)) {
        DebugConsole->Output("FreeType :: unable to find font file %s\n", name);
        return false;
    }
    faceFileLength = uint32_t(faceFile.size());
    fontface::Face* face = nullptr;
    int error = fontface::OpenMemoryFace(faceFile.data(), faceFile.size(), &face);
    if (error) {
        DebugConsole->Output("FreeType :: error = %08x(%d) :: Unable to open font file %s\n", error, error, name);
        return false;
    }
    cache.face = face;  // closed with the cache from now on
    // A size that is not a number, or beyond what 26.6 points hold, is
    // handed over as 0 (the library refuses or picks its own).
    const float points = std::isfinite(size) ? std::clamp(size, 0.0f, 1.0e6f) : 0.0f;
    error = fontface::SetCharSize(face, int64_t(points * 64.0f), 96, 96);
    if (error) {
        DebugConsole->Output("FreeType :: error = %08x(%d) :: Unable to set font pixel size\n", error, error);
        return false;
    }
    error = fontface::SelectUnicodeMap(face);
    if (error) {
        DebugConsole->Output("FreeType :: error = %08x(%d) :: Unable to select unicode font character map\n", error,
                             error);
        return false;
    }

    std::vector<MapEntry> map;
    int64_t enumerated = 0;
    uint32_t gi = 0;
    for (uint32_t code = fontface::FirstChar(face, &gi); gi != 0; code = fontface::NextChar(face, code, &gi)) {
        ++enumerated;
        if (code < 0x10000) map.push_back({code, gi});
    }
    const fontface::SizeMetrics metrics = fontface::GetSizeMetrics(face);

    std::vector<FontGlyphFields> records;
    records.reserve(map.size() + 1);
    FontGlyphFields space;
    space.ch = 32;
    fontface::GlyphMetrics m;
    if (fontface::LoadGlyphMetrics(face, fontface::CharIndex(face, 32), &m) == 0)
        space.shift = int16_t(RoundUp26_6(m.advance));
    records.push_back(space);

    const bool kerns = fontface::HasKerning(face);
    for (size_t i = 0; i < map.size(); ++i) {
        FontGlyphFields g;
        g.ch = uint16_t(map[i].code);
        g.x = g.y = kGlyphNotCached;
        if (fontface::LoadGlyphMetrics(face, map[i].glyphIndex, &m) == 0) {
            g.w = uint16_t(RoundUp26_6(m.width));
            g.h = uint16_t(int32_t((m.height + metrics.ascender - m.bearingY + 63) >> 6));
            g.shift = int16_t(RoundUp26_6(m.advance));
            g.offset = int16_t(RoundUp26_6(m.bearingX));
        }
        if (kerns) {
            for (size_t k = 0; k < i; ++k) {
                int64_t x = 0;
                if (fontface::GetKerning(face, map[k].glyphIndex, map[i].glyphIndex, &x) == 0 && x != 0)
                    g.pairs.emplace_back(uint16_t(map[k].code), int16_t(RoundUp26_6(x)));
            }
        }
        records.push_back(std::move(g));
    }
    SetOwnedGlyphs(std::move(records));
    lineHeight = RoundUp26_6(metrics.height);

    // The cache texture: the page size halved while it would hold more than
    // four times the cells the face needs.
    const int64_t area = int64_t(lineHeight + 4) * int64_t(RoundUp26_6(metrics.maxAdvance) + 4);
    const int64_t needed = enumerated + 1;
    int64_t s = std::clamp<int64_t>(FontTexturePageSize, 1, std::max(1, Graphics::GetMaxTextureSize()));
    while (s > 1 && (s * s) / area > 4 * needed) s /= 2;
    if (!cache.Init(face, int32_t(s), int32_t(std::min<int64_t>(needed, INT32_MAX)))) return false;
    cells.assign(glyphs.size(), nullptr);
    cacheTexture = cache.textureSlot;
    padding = 0.0f;
    return true;
}
