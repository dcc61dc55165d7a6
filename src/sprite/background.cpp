/*
 * Keeps a background's texture reference and turns it into draw calls and tile ids. Drawing and
 * GetTPageEntry go by `entry` first and fall back to the texture slot number only when there is
 * none. CreateTPageEntry builds an entry from `image` and the current slot number, so the slot has
 * to be set before it runs. Clear gives back what the object owns and just drops pointers into the
 * loaded file.
 */
#include "sprite/background.h"

#include <algorithm>

#include "core/byte_order.h"
#include "gfx/bitmap32.h"
#include "gfx/texture_draw.h"

CBackground::~CBackground() { Clear(); }

void CBackground::Clear()
{
    image.reset();
    // The entry is unregistered while its memory is still alive, and only then freed.
    if (ownedEntry_) {
        TPageEntry_Unregister(ownedEntry_.get());
        if (entry == ownedEntry_.get()) entry = nullptr;
        ownedEntry_.reset();
    }
    if (textureSlot >= 0) Texture_Free(textureSlot);
    width = height = 0;
    transparent = smooth = preload = false;
    textureSlot = -1;
    entry = nullptr;
    ownsEntry = false;
    tileWidth = tileHeight = borderX = borderY = columns = 0;
    framesPerTile = tileCount = 0;
    frameTime = 0;
    tileIds = nullptr;
}

uint64_t CBackground::GetTPageEntry() const
{
    if (entry) return uint64_t(reinterpret_cast<uintptr_t>(entry));
    // Widened through int64_t so that the sign survives: slot -1 becomes a word with all bits set,
    // not 0x00000000FFFFFFFF.
    return uint64_t(int64_t(textureSlot));
}

void CBackground::CreateTPageEntry()
{
    // An entry lying in the loaded file is kept. An owned one is rebuilt below, because it holds a
    // copy of the slot number and would go on naming the old texture.
    if (entry && !ownsEntry) return;
    if (!image) return;
    if (ownedEntry_) {
        TPageEntry_Unregister(ownedEntry_.get());
        ownedEntry_.reset();
        entry = nullptr;
        ownsEntry = false;
    }
    auto made = std::make_unique<TPageEntry>();
    // Entry fields are 16-bit, so a side of 40000 pixels is recorded as 32767 instead of wrapping
    // to a negative number.
    const int16_t w = int16_t(std::clamp(image->GetWidth(), 0, 32767));
    const int16_t h = int16_t(std::clamp(image->GetHeight(), 0, 32767));
    const int16_t fields[11] = {0, 0, w, h, 0, 0, w, h, w, h, int16_t(textureSlot)};
    for (int f = 0; f < 11; ++f) TPageEntry_Set(made.get(), TPageField(f), fields[f]);
    TPageEntry_Register(made.get());
    entry = made.get();
    ownsEntry = true;
    ownedEntry_ = std::move(made);
}

bool CBackground::DrawPart(float left, float top, float w, float h, float x, float y, float xScale, float yScale,
                           uint32_t colour, float alpha) const
{
    if (entry) return TPageEntry_DrawPart(entry, left, top, w, h, x, y, xScale, yScale, 0.0f, colour, alpha);
    return Texture_DrawPart(textureSlot, left, top, w, h, x, y, xScale, yScale, 0.0f, colour, alpha);
}

float Background_DegreesToRadians(float degrees) { return degrees * 3.1415927f / 180.0f; }

bool CBackground::DrawGeneral(float left, float top, float w, float h, float x, float y, float xScale, float yScale,
                              float angle, uint32_t colour1, uint32_t colour2, uint32_t colour3, uint32_t colour4,
                              float alpha) const
{
    const float radians = Background_DegreesToRadians(angle);
    const uint32_t colours[4] = {colour1, colour2, colour3, colour4};
    if (entry) return TPageEntry_DrawGeneral(entry, left, top, w, h, x, y, xScale, yScale, radians, colours, alpha);
    return Texture_DrawGeneral(textureSlot, left, top, w, h, x, y, xScale, yScale, radians, colours, alpha);
}

void CBackground::DrawTiled(float x, float y, float xScale, float yScale, bool tileHorizontally, bool tileVertically,
                            float regionLeft, float regionTop, float regionWidth, float regionHeight, uint32_t colour,
                            float alpha) const
{
    if (entry) {
        // The tiled draw takes a writable entry (it writes zero drawn sizes
        // back as 1); the entry is ours or lies in the loaded image.
        TPageEntry_DrawTiled(const_cast<TPageEntry*>(entry), 0.0f, 0.0f, x, y, xScale, yScale, tileHorizontally,
                             tileVertically, regionLeft, regionTop, regionWidth, regionHeight, colour, alpha);
        return;
    }
    Texture_DrawTiled(textureSlot, 0.0f, 0.0f, x, y, xScale, yScale, tileHorizontally, tileVertically, regionLeft,
                      regionTop, regionWidth, regionHeight, colour, alpha);
}

int64_t CBackground::TileIdWord(int32_t tile, int32_t frame, int32_t framesPerTile)
{
    // Avoids a modulo by zero; the tile number itself is then the index.
    if (framesPerTile <= 0) return int64_t(tile);
    int64_t f = int64_t(frame) % framesPerTile;
    // C++ remainders take the sign of the dividend. With 4 frames per tile, frame -1 gives -1,
    // raised here to 3; for tile 5 the index is 3 + 4 * 5 = 23.
    if (f < 0) f += framesPerTile;
    return f + int64_t(framesPerTile) * tile;
}

uint32_t CBackground::TileId(int32_t tile, int32_t frame) const
{
    // With these bounds the index stays below tileCount * framesPerTile, the size the reader
    // checked against the chunk.
    if (!tileIds || tile < 0 || tile >= tileCount || framesPerTile <= 0) return 0;
    const int64_t word = TileIdWord(tile, frame, framesPerTile);
    return ReadLE32(tileIds + 4 * size_t(word));
}
