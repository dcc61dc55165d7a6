// CBackground: one background image on a texture page. In version-2 games
// the same record is also a tileset: tile size, borders, columns, animation
// frames per tile, the frame time and the tile-id table that tilemaps draw
// from.
//
// Backgrounds read from the game data file copy nothing but their name: the
// texture-page entry and the tile-id table are used where they lie in the
// loaded image (read through the little-endian accessors, never written).
// A background made from an image owns a texture slot and an entry covering
// the whole image instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/texture_table.h"

class CBitmap32;

// Where BGND records are read from: the loaded image and the chunk's data.
struct BackgroundLoadContext {
    const uint8_t* image = nullptr;
    size_t imageSize = 0;
    size_t chunk = 0;        // offset of the chunk's data
    uint32_t chunkSize = 0;  // its size
};

class CBackground {
public:
    CBackground() = default;
    ~CBackground();
    CBackground(const CBackground&) = delete;
    CBackground& operator=(const CBackground&) = delete;

    // Frees the image, an owned entry and the texture slot and resets every
    // field (texture slot -1); the tile-id table is forgotten too, so a
    // cleared background never points into a file that is gone.
    void Clear();
    // Clears the background and reads the record at `record`; false with
    // *error naming the offset when the record does not fit.
    bool LoadFromChunk(const BackgroundLoadContext& context, size_t record, std::string* error);

    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    // The entry when there is one, else the texture slot number, in one
    // 64-bit word. Callers resolve the word with TPageEntry_FromValue (only
    // entries handed out are taken as pointers) and otherwise take it as a
    // slot to test with Texture_Exists.
    uint64_t GetTPageEntry() const;
    // Keeps an entry it does not own; otherwise, with an image, a new owned
    // entry over the whole image on the texture slot.
    void CreateTPageEntry();

    bool DrawPart(float left, float top, float width, float height, float x, float y, float xScale, float yScale,
                  uint32_t colour, float alpha) const;
    // The angle is in degrees.
    bool DrawGeneral(float left, float top, float width, float height, float x, float y, float xScale,
                     float yScale, float angle, uint32_t colour1, uint32_t colour2, uint32_t colour3,
                     uint32_t colour4, float alpha) const;
    void DrawTiled(float x, float y, float xScale, float yScale, bool tileHorizontally, bool tileVertically,
                   float regionLeft, float regionTop, float regionWidth, float regionHeight, uint32_t colour,
                   float alpha) const;

    // The tile-id word shown for tile `tile` at animation frame `frame`, read
    // in place; 0 for a tile outside the tile count or a tileset without
    // animation frames.
    uint32_t TileId(int32_t tile, int32_t frame) const;
    // Its index in the table: frame mod frames per tile + frames per tile x tile.
    static int64_t TileIdWord(int32_t tile, int32_t frame, int32_t framesPerTile);

    // ---- fields ----
    int32_t width = 0;
    int32_t height = 0;
    bool transparent = false;
    bool smooth = false;
    bool preload = false;
    int32_t textureSlot = -1;
    std::unique_ptr<CBitmap32> image;
    const TPageEntry* entry = nullptr;
    bool ownsEntry = false;
    int32_t tileWidth = 0;
    int32_t tileHeight = 0;
    int32_t borderX = 0;
    int32_t borderY = 0;
    int32_t columns = 0;
    int32_t framesPerTile = 0;
    int32_t tileCount = 0;
    int64_t frameTime = 0;  // microseconds
    const uint8_t* tileIds = nullptr;  // tile count x frames per tile little-endian words

private:
    std::unique_ptr<TPageEntry> ownedEntry_;
};

// Reads every record of the BGND chunk into new backgrounds and name copies
// (the table's loader; the table moves them in only when all of them read).
bool Background_LoadRecords(const BackgroundLoadContext& context, std::vector<std::unique_ptr<CBackground>>* backgrounds,
                            std::vector<std::unique_ptr<char[]>>* names, std::string* error);

// Degrees to radians in single precision, as the general draw hands them on.
float Background_DegreesToRadians(float degrees);
