// The glyph cache of TrueType fonts: one texture cut into equal cells, each
// holding one rendered glyph. Cells are reused oldest-allocation first; a
// cell used in the frame being drawn is only overwritten after the vertex
// batch has been flushed, so every quad already emitted still shows its own
// pixels. Only the changed cell is uploaded.
//
// A rendered bitmap larger than its cell is clipped to the cell: nothing is
// ever written outside the cell, let alone outside the texture.
#include <algorithm>

#include "gfx/gpu_texture.h"
#include "gfx/texture_table.h"
#include "gfx/vertex_batch.h"
#include "platform/font_face.h"
#include "sprite/font.h"

namespace {
constexpr uint32_t kClearPixel = 0x00FFFFFF;
}

bool FontGlyphCache::Init(fontface::Face* f, int32_t s, int32_t glyphs)
{
    FreeCells();
    face = f;
    const fontface::SizeMetrics m = fontface::GetSizeMetrics(f);
    cellWidth = std::max<int32_t>(1, int32_t((m.maxAdvance + 63) >> 6));
    cellHeight = std::max<int32_t>(1, int32_t((m.height + 63) >> 6));
    ascender26_6 = int32_t(m.ascender);
    gapX = gapY = 2;
    int64_t count = int64_t(std::max(0, (s - 4) / (cellHeight + gapY))) * std::max(0, (s - 4) / (cellWidth + gapX));
    count = std::max<int64_t>(1, std::min<int64_t>(count, glyphs));
    textureSlot = Texture_Create(s, s, false, 0);
    texture = Texture_GetGPUTexture(textureSlot);
    if (texture == nullptr || texture->cpuPixels == nullptr) {
        FreeCells();
        return false;
    }
    textureWidth = texture->width;
    textureHeight = texture->height;
    std::fill(texture->cpuPixels, texture->cpuPixels + size_t(textureWidth) * size_t(textureHeight), kClearPixel);
    storage.assign(size_t(count), GlyphCacheCell{});
    int32_t x = 2, y = 2;
    for (size_t i = 0; i < storage.size(); ++i) {
        GlyphCacheCell& c = storage[i];
        c.x = x;
        c.y = y;
        c.prev = i > 0 ? &storage[i - 1] : nullptr;
        c.next = i + 1 < storage.size() ? &storage[i + 1] : nullptr;
        x += gapX + cellWidth;
        if (x > s - cellWidth) {
            x = 2;
            y += cellHeight + gapY;
        }
    }
    head = &storage.front();
    tail = &storage.back();
    cellCount = int32_t(count);
    return true;
}

void FontGlyphCache::FreeCells()
{
    if (textureSlot >= 0 && texture != nullptr && Texture_GetGPUTexture(textureSlot) == texture)
        Texture_Free(textureSlot);
    textureSlot = -1;
    texture = nullptr;
    storage.clear();
    head = tail = nullptr;
    cellCount = 0;
}

void FontGlyphCache::Free()
{
    FreeCells();
    fontface::CloseFace(face);
    face = nullptr;
}

GlyphCacheCell* FontGlyphCache::Allocate(FontGlyph* glyph, int64_t frame, bool antialiased)
{
    if (tail == nullptr || texture == nullptr || texture->cpuPixels == nullptr) return nullptr;
    GlyphCacheCell* cell = tail;
    if (cell != head) {
        tail = cell->prev;
        tail->next = nullptr;
        cell->prev = nullptr;
        cell->next = head;
        head->prev = cell;
        head = cell;
    }
    if (cell->glyph != nullptr) {
        if (cell->lastUsed == frame) Graphics::Flush();
        cell->glyph->SetPosition(kGlyphNotCached, kGlyphNotCached);
    }
    cell->glyph = glyph;
    glyph->SetPosition(uint16_t(cell->x), uint16_t(cell->y));

    // The cell as it lies inside the texture.
    const int32_t pitch = texture->width;
    const int32_t cw = std::min(cellWidth, textureWidth - cell->x);
    const int32_t ch = std::min(cellHeight, textureHeight - cell->y);
    uint32_t* origin = texture->cpuPixels + size_t(cell->y) * size_t(pitch) + size_t(cell->x);
    for (int32_t r = 0; r < ch; ++r) std::fill(origin + size_t(r) * size_t(pitch), origin + size_t(r) * size_t(pitch) + cw, kClearPixel);

    fontface::GlyphBitmap bitmap;
    if (face != nullptr &&
        fontface::RenderGlyph(face, fontface::CharIndex(face, glyph->Char()), antialiased, &bitmap) == 0) {
        const int32_t top = std::max<int32_t>(0, int32_t((ascender26_6 - bitmap.metrics.bearingY + 63) >> 6));
        const int32_t rows = std::min(bitmap.rows, ch - top);
        const int32_t cols = std::min(bitmap.width, cw);
        for (int32_t r = 0; r < rows; ++r) {
            const uint8_t* src = bitmap.buffer + size_t(r) * size_t(bitmap.pitch);
            uint32_t* dst = origin + size_t(top + r) * size_t(pitch);
            for (int32_t c = 0; c < cols; ++c) {
                const uint32_t a = bitmap.mono ? ((src[c >> 3] >> (7 - (c & 7))) & 1u) * 255u : src[c];
                dst[c] = (a << 24) | 0x00FFFFFFu;
            }
        }
    }
    Graphics::UploadTextureRect(texture, cell->x, cell->y, cw, ch);
    cell->lastUsed = frame;
    return cell;
}
