// The element draws of a view: backgrounds, tilemaps and single tiles
// (sequence elements: sequence_draw.cpp).
#include <algorithm>
#include <cmath>

#include "game/run_state.h"
#include "gfx/display.h"
#include "gfx/draw_state.h"
#include "gfx/draw_vertices.h"
#include "gfx/gpu_state.h"
#include "gfx/texture_table.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "room/layers.h"
#include "room/room.h"
#include "room/room_draw_view.h"
#include "sprite/background.h"
#include "sprite/background_table.h"
#include "sprite/sprite.h"
#include "sprite/sprite_draw.h"
#include "sprite/sprite_table.h"

namespace {

// A tileset that can be cut into tiles: positive sizes, columns and frames
// per tile, and a tile-id table (a background without the tileset part has
// none). Anything else draws nothing.
bool TilesetUsable(const CBackground& t)
{
    // Later arithmetic relies on these checks: columns divides in TileCorners and DrawTileGeneral,
    // tileWidth and tileHeight divide in the cell range, and framesPerTile is the modulus in
    // Tile_DrawOne. Call this before any of them, since a zero there would be an integer division
    // by zero.
    return t.tileWidth > 0 && t.tileHeight > 0 && t.columns > 0 && t.framesPerTile > 0 && t.tileIds != nullptr &&
           t.tileCount > 0;
}

// The tile word's drawn tile at the frame: 0 when empty or out of range.
uint32_t DrawnTile(const CBackground& t, uint32_t word, int32_t frame)
{
    // The index is taken without the word's other bits, so a mirrored tile 0 still counts as
    // empty. The bound against tileCount comes before the table lookup. The lookup itself may also
    // give 0, which callers skip in the same way.
    const uint32_t tile = word & kTileIndexMask;
    if (tile == 0 || tile >= static_cast<uint32_t>(t.tileCount)) return 0;
    return t.TileId(static_cast<int32_t>(tile), frame);
}

// The four corners' texture coordinates (top-left, top-right, bottom-right,
// bottom-left) of a drawn tile with its mirror, flip and rotate bits.
void TileCorners(const TilesetDrawInfo& info, const CBackground& t, uint32_t drawn, uint32_t word, float uv[8])
{
    // Tiles are numbered row by row. With 4 columns, drawn tile 6 is column 2, row 1, so its
    // corner lies 2 stepU right and 1 stepV down. A step includes the border on both sides, while
    // tileU and tileV cover the tile alone.
    const float u0 = info.u0 + static_cast<float>(drawn % static_cast<uint32_t>(t.columns)) * info.stepU;
    const float v0 = info.v0 + static_cast<float>(drawn / static_cast<uint32_t>(t.columns)) * info.stepV;
    float left = u0, right = u0 + info.tileU, top = v0, bottom = v0 + info.tileV;
    // Mirror and flip swap edges before the rotation reorders the corners, so they act along the
    // tile's own axes. Doing the rotation first would change the picture for words that combine it
    // with just one of the two.
    if (word & kTileMirror) std::swap(left, right);
    if (word & kTileFlip) std::swap(top, bottom);
    float c[8] = {left, top, right, top, right, bottom, left, bottom};
    if (word & kTileRotate) {
        // A quarter turn clockwise on screen: each corner shows what the
        // corner before it (anticlockwise) showed.
        const float r[8] = {c[6], c[7], c[0], c[1], c[2], c[3], c[4], c[5]};
        std::copy(r, r + 8, c);
    }
    std::copy(c, c + 8, uv);
}

// Writes six vertices, as the triangles tl-tr-bl and tr-br-bl, so v must have room for six. The uv
// pairs have to arrive in the clockwise order that TileCorners produces.
void WriteQuad(Vertex24* v, float x, float y, float w, float h, float z, const float uv[8])
{
    constexpr uint32_t kWhite = 0xFFFFFFFFu;
    const Vertex24 tl{uv[0], uv[1], kWhite, x, y, z};
    const Vertex24 tr{uv[2], uv[3], kWhite, x + w, y, z};
    const Vertex24 br{uv[4], uv[5], kWhite, x + w, y + h, z};
    const Vertex24 bl{uv[6], uv[7], kWhite, x, y + h, z};
    v[0] = tl, v[1] = tr, v[2] = bl, v[3] = tr, v[4] = br, v[5] = bl;
}

// One tile through the general draw (cropped or trimmed tilesets): scaled
// by -1 for mirror and flip, turned -90 degrees for rotate, and moved so the
// turned tile still covers its cell.
void DrawTileGeneral(const CBackground& t, const TilesetDrawInfo& info, uint32_t drawn, uint32_t word, float x,
                     float y)
{
    // The source rectangle is in pixels of the tileset image, without the page position that u0
    // and v0 contain. With a border of 2 and a tile width of 16, column 3 starts at 2 + 3 * 20 =
    // 62.
    const float w = static_cast<float>(t.tileWidth), h = static_cast<float>(t.tileHeight);
    const float left = static_cast<float>(t.borderX + static_cast<int32_t>(drawn % static_cast<uint32_t>(t.columns)) *
                                                          (t.tileWidth + 2 * t.borderX));
    const float top = static_cast<float>(t.borderY + static_cast<int32_t>(drawn / static_cast<uint32_t>(t.columns)) *
                                                         (t.tileHeight + 2 * t.borderY));
    const bool mirror = (word & kTileMirror) != 0, flip = (word & kTileFlip) != 0, rotate = (word & kTileRotate) != 0;
    const float xs = (mirror ? -1.0f : 1.0f) * info.scaleX;
    const float ys = (flip ? -1.0f : 1.0f) * info.scaleY;
    // The quad's corners relative to the pivot, then turned: a quarter turn
    // clockwise on the y-down screen takes (dx, dy) to (-dy, dx).
    float minX = std::min(0.0f, w * xs), minY = std::min(0.0f, h * ys);
    // For an unmirrored 16 by 16 tile at scale 1 the unturned minimum is (0, 0) and maxY is 16.
    // After the turn the quad spans -16 to 0 across and 0 to 16 down, so the minimum becomes (-16,
    // 0). newMinY needs the old minX, hence the temporaries.
    if (rotate) {
        const float maxY = std::max(0.0f, h * ys);
        const float newMinX = -maxY, newMinY = minX;
        minX = newMinX;
        minY = newMinY;
    }
    // Subtracting the minimum puts the quad's top-left corner on the cell. A mirrored 16 pixel
    // tile at scale 1 has minX -16, so its pivot goes to x + 16 and the tile extends left from
    // there to x.
    t.DrawGeneral(left, top, w, h, x - minX, y - minY, xs, ys, rotate ? -90.0f : 0.0f, 0xFFFFFFFFu, 0xFFFFFFFFu,
                  0xFFFFFFFFu, 0xFFFFFFFFu, 1.0f);
}

// Float to int that saturates, because a plain cast of an out-of-range value is undefined. The
// negated comparison also catches NaN, which gives 0. The float 2147483647.0f is really
// 2147483648, so the upper test stops the first value that does not fit. Everything else truncates
// toward zero.
int32_t ToInt(float v)
{
    if (!(v > -2147483648.0f)) return v != v ? 0 : INT32_MIN;
    if (v >= 2147483647.0f) return INT32_MAX;
    return static_cast<int32_t>(v);
}

// First column or row to draw. With the origin at 0 and tiles of 32, a view edge at 100 gives 100
// / 32 = 3, the cell from 96 to 128. The subtraction is done in 64 bits because two extreme 32-bit
// values could overflow, and an edge before the map clamps to 0.
int32_t CellStart(int32_t viewEdge, int32_t origin, int32_t tile)
{
    const int64_t c = (static_cast<int64_t>(viewEdge) - origin) / tile;
    return static_cast<int32_t>(std::max<int64_t>(0, c));
}

// End of the range, exclusive. Adding one tile before dividing includes a cell that is partly in
// view: edge 200 with tiles of 32 gives 232 / 32 = 7, so cell 6 (192 to 224) is the last. The
// clamp to count keeps cell indices inside the map, and a map wholly past the edge gets 0.
int32_t CellEnd(int32_t viewEdge, int32_t origin, int32_t tile, int32_t count)
{
    const int64_t c = (static_cast<int64_t>(viewEdge) + tile - origin) / tile;
    return static_cast<int32_t>(std::clamp<int64_t>(c, 0, count));
}

// The current drawing depth as it lands in clip space under the matrices in
// force: the fill is drawn with identity matrices, and the raw depth (a layer
// depth such as 300) would put the quad outside the clip volume.
float DepthInClipSpace()
{
    // Transforms the point (0, 0, depth, 1), so just the third and fourth rows of the matrix
    // matter. If those give z = depth * 0.0001 + 0.5 and w = 1, depth 300 lands at 0.53. A zero w
    // or a NaN result falls back to 0.
    Matrix wvp;
    Matrix_Identity(wvp);
    Graphics::GetMatrix(kMatrixWorldViewProjection, wvp);
    const float depth = Graphics_GetDepth();
    const float z = depth * wvp.At(2, 2) + wvp.At(3, 2);
    const float w = depth * wvp.At(2, 3) + wvp.At(3, 3);
    const float clip = w != 0.0f ? z / w : 0.0f;
    return clip == clip ? std::clamp(clip, -1.0f, 1.0f) : 0.0f;
}

// Covers the whole clip-space square from -1 to 1, so neither the view rectangle nor the layer
// position affects the fill.
void DrawColourFill(const LayerBackgroundData& d)
{
    const float a = d.alpha * 255.0f;
    // The range tests come before the cast because converting a negative, oversized or NaN float
    // to unsigned is undefined or wrong. Alpha 0.5 gives 127.5, which truncates to 127; alpha 1
    // gives 255.
    const uint32_t alphaByte = a >= 256.0f ? 255u : (a < 0.0f || a != a) ? 0u : static_cast<uint32_t>(a);
    const uint32_t colour = (static_cast<uint32_t>(d.blend) & 0xFFFFFFu) | (alphaByte << 24);
    // Must be read before the identity scope opens on the next line, since it needs the view's own
    // matrices.
    const float z = DepthInClipSpace();
    Graphics::IdentityMatricesScope identity;
    GPUState_Push();
    GPUState_SetRenderState(kRS_CullMode, 0);
    const TextureSlot* white = g_Display.whiteSlot >= 0 ? Texture_GetSlot(g_Display.whiteSlot) : nullptr;
    if (white && white->texture) {
        auto* v = static_cast<Vertex24*>(Graphics::AllocVerts(kPrimTriangleList, white->texture, kFormatTextured, 6));
        if (v) {
            const Vertex24 tl{0, 0, colour, -1, 1, z}, tr{1, 0, colour, 1, 1, z};
            const Vertex24 br{1, 1, colour, 1, -1, z}, bl{0, 1, colour, -1, -1, z};
            v[0] = tl, v[1] = tr, v[2] = bl, v[3] = tr, v[4] = br, v[5] = bl;
        }
    } else {
        // Without a white texture the same quad is drawn from vertices that carry no texture
        // coordinates.
        auto* v = static_cast<Vertex16*>(Graphics::AllocVerts(kPrimTriangleList, nullptr, kFormatColour, 6));
        if (v) {
            const Vertex16 tl{-1, 1, z, colour}, tr{1, 1, z, colour}, br{1, -1, z, colour}, bl{-1, -1, z, colour};
            v[0] = tl, v[1] = tr, v[2] = bl, v[3] = tr, v[4] = br, v[5] = bl;
        }
    }
    // The quad is only queued until now. Flushing here submits it while the identity matrices and
    // the changed cull mode are still in force; after the pop, or after the scope ends, it would
    // be drawn with the caller's state.
    Graphics::Flush();
    GPUState_Pop();
}

}  // namespace

void DrawBackgroundElement(const DrawRect& rect, RoomLayer* layer, LayerElement* element)
{
    auto* e = static_cast<BackgroundElement*>(element);
    if (!e->data || !e->data->visible) return;
    const LayerBackgroundData& d = *e->data;
    // An index that resolves to no sprite is a valid case: the background is then a plain colour.
    CSprite* sprite = Sprite_Lookup(d.spriteIndex);
    if (!sprite) {
        DrawColourFill(d);
        return;
    }
    float xs = d.xScale, ys = d.yScale;
    const CRoom* room = g_RunState.currentRoom;
    // Stretching replaces the element's own scales. A sprite 320 wide in a room 1280 wide gets a
    // horizontal scale of 4. The size checks avoid dividing by zero.
    if (d.stretch && room && sprite->width > 0 && sprite->height > 0) {
        xs = static_cast<float>(room->width) / static_cast<float>(sprite->width);
        ys = static_cast<float>(room->height) / static_cast<float>(sprite->height);
    }
    // The origin is cleared so that the tiling is anchored at the layer position. It is changed on
    // the looked-up sprite itself, not on a copy, so the saved values must be put back after the
    // draw; do not add a return between the two.
    const int32_t ox = sprite->xOrigin, oy = sprite->yOrigin;
    sprite->xOrigin = 0;
    sprite->yOrigin = 0;
    Sprite_DrawTiled(*sprite, ToInt(d.imageIndex), layer ? layer->x : 0.0f, layer ? layer->y : 0.0f, xs, ys,
                     d.tiledHorizontally != 0, d.tiledVertically != 0, static_cast<float>(rect.left),
                     static_cast<float>(rect.top), static_cast<float>(rect.right - rect.left),
                     static_cast<float>(rect.bottom - rect.top), static_cast<uint32_t>(d.blend), d.alpha);
    sprite->xOrigin = ox;
    sprite->yOrigin = oy;
}

// Works out the texture, the pixel-to-texture factors and the draw path for a tileset. After a
// false result the info must not be used. After a true result the slot has a texture, which is why
// the callers dereference it without another check.
bool Tileset_GetDrawInfo(const CBackground& tileset, TilesetDrawInfo* info)
{
    *info = TilesetDrawInfo{};
    const TPageEntry* entry = tileset.entry;
    int32_t slotIndex = -1;
    float originX = 0, originY = 0;
    if (entry && TPageEntry_IsValid(entry)) {
        slotIndex = TPageEntry_Get(entry, kTPageTexture);
        // The quick quads need an image stored on its page untrimmed and unscaled, because they
        // compute texture coordinates directly from tile positions. An offset, or a stored size
        // that differs from the target size, sends the tiles through DrawTileGeneral.
        const bool whole = TPageEntry_Get(entry, kTPageTargetX) == 0 && TPageEntry_Get(entry, kTPageTargetY) == 0 &&
                           TPageEntry_Get(entry, kTPageSourceWidth) == TPageEntry_Get(entry, kTPageTargetWidth) &&
                           TPageEntry_Get(entry, kTPageSourceHeight) == TPageEntry_Get(entry, kTPageTargetHeight);
        info->fastPath = whole;
        if (!whole) {
            const int16_t tw = TPageEntry_Get(entry, kTPageTargetWidth), th = TPageEntry_Get(entry, kTPageTargetHeight);
            info->scaleX = tw > 0 ? static_cast<float>(TPageEntry_Get(entry, kTPageSourceWidth)) / tw : 1.0f;
            info->scaleY = th > 0 ? static_cast<float>(TPageEntry_Get(entry, kTPageSourceHeight)) / th : 1.0f;
        }
        originX = TPageEntry_Get(entry, kTPageSourceX);
        originY = TPageEntry_Get(entry, kTPageSourceY);
    } else {
        // A tileset without a valid page entry uses its own texture, where the image starts at (0,
        // 0).
        slotIndex = tileset.textureSlot;
        info->fastPath = true;
    }
    const TextureSlot* slot = Texture_GetSlot(slotIndex);
    if (!slot || !slot->texture) return false;
    info->textureSlot = slotIndex;
    // Pixel distances become texture coordinates here. With a texel width of 1/1024, a border of 2
    // and tiles of 16, stepU is 20/1024 and tileU is 16/1024.
    info->u0 = (originX + static_cast<float>(tileset.borderX)) * slot->texelWidth;
    info->v0 = (originY + static_cast<float>(tileset.borderY)) * slot->texelHeight;
    info->stepU = static_cast<float>(tileset.tileWidth + 2 * tileset.borderX) * slot->texelWidth;
    info->stepV = static_cast<float>(tileset.tileHeight + 2 * tileset.borderY) * slot->texelHeight;
    info->tileU = static_cast<float>(tileset.tileWidth) * slot->texelWidth;
    info->tileV = static_cast<float>(tileset.tileHeight) * slot->texelHeight;
    return true;
}

// The x, y and depth arguments count only when layer is null. With a layer, the position is the
// layer's plus the element's and the depth is the current drawing depth.
void DrawTilemapElement(const DrawRect& rect, RoomLayer* layer, TilemapElement* element, float x, float y,
                        float depth)
{
    const CBackground* tileset = Background_Data(element->tilesetIndex);
    if (!tileset) return;
    if (layer) {
        x = layer->x + element->x;
        y = layer->y + element->y;
        depth = Graphics_GetDepth();
    }
    Tilemap_DrawCells(rect, *tileset, *element, x, y, depth);
}

void Tilemap_DrawCells(const DrawRect& rect, const CBackground& tilesetRef, const TilemapElement& map, float x,
                       float y, float depth)
{
    const CBackground* tileset = &tilesetRef;
    const TilemapElement* element = &map;
    if (!TilesetUsable(*tileset) || !element->cells || element->width <= 0 || element->height <= 0) return;
    TilesetDrawInfo info;
    if (!Tileset_GetDrawInfo(*tileset, &info)) return;
    // Both masks apply to every cell word before it is decoded, so they can remove transform bits
    // or the tile index. A word whose index is masked to 0 draws nothing.
    const uint32_t mask = element->mask & TilemapGlobalMask;
    const int32_t frame = ToInt(element->frame);
    const int32_t tw = tileset->tileWidth, th = tileset->tileHeight;
    const int32_t mapW = element->width, mapH = element->height;
    // Only the cells the view covers; a general-path tile stays inside its cell.
    const int32_t ix = ToInt(x), iy = ToInt(y);
    const int32_t c0 = CellStart(rect.left, ix, tw), c1 = CellEnd(rect.right, ix, tw, mapW);
    const int32_t r0 = CellStart(rect.top, iy, th), r1 = CellEnd(rect.bottom, iy, th, mapH);
    // Also the exit for a map outside the view, where the clamped ranges come out empty.
    if (c0 >= c1 || r0 >= r1) return;
    if (!info.fastPath) {
        for (int32_t row = r0; row < r1; ++row) {
            for (int32_t col = c0; col < c1; ++col) {
                // Cells are stored row by row. The 64-bit product keeps a large map from
                // overflowing the index.
                const uint32_t word = element->cells[static_cast<int64_t>(row) * mapW + col] & mask;
                const uint32_t drawn = DrawnTile(*tileset, word, frame);
                if (drawn == 0) continue;
                DrawTileGeneral(*tileset, info, drawn, word, static_cast<float>(col * tw) + x,
                                static_cast<float>(row * th) + y);
            }
        }
        return;
    }
    GPUTexture* texture = Texture_GetSlot(info.textureSlot)->texture;
    const int64_t perRun = Graphics::GetMaxBatchVertices() / 6;
    // Counts the cells not yet passed, including the current one, and drops for blank cells too.
    // It caps each reservation: with 100 filled cells and 40 quads per batch, the runs are 40, 40
    // and 20.
    int64_t left = static_cast<int64_t>(c1 - c0) * (r1 - r0);
    Vertex24* run = nullptr;
    int64_t room = 0;
    for (int32_t row = r0; row < r1; ++row) {
        const TileData* cells = element->cells + static_cast<int64_t>(row) * mapW;
        for (int32_t col = c0; col < c1; ++col, --left) {
            const uint32_t word = cells[col] & mask;
            const uint32_t drawn = DrawnTile(*tileset, word, frame);
            if (drawn == 0) continue;
            // Vertices are reserved on reaching a cell that draws, so a blank area reserves none.
            // Since room is 0 here, a failed reservation can return with nothing to hand back.
            if (room == 0) {
                const int64_t n = std::min(perRun, left);
                run = static_cast<Vertex24*>(
                    Graphics::AllocVerts(kPrimTriangleList, texture, kFormatTextured, static_cast<int32_t>(n * 6)));
                if (!run) return;
                room = n;
            }
            float uv[8];
            TileCorners(info, *tileset, drawn, word, uv);
            WriteQuad(run, static_cast<float>(col * tw) + x, static_cast<float>(row * th) + y,
                      static_cast<float>(tw), static_cast<float>(th), depth, uv);
            run += 6;
            --room;
        }
    }
    // Blank cells leave the end of the last run unwritten. If 100 quads were reserved and 30
    // written, 70 * 6 = 420 vertices go back; otherwise they would be drawn with whatever the
    // buffer held. Earlier runs were filled completely, and no other reservation has been made
    // since.
    if (room > 0) Graphics::UnallocVerts(static_cast<int32_t>(room * 6));
}

void DrawTile(const DrawRect&, int32_t tilesetIndex, uint32_t tileWord, int32_t frame, float x, float y, float depth)
{
    if (const CBackground* tileset = Background_Data(tilesetIndex)) Tile_DrawOne(*tileset, tileWord, frame, x, y, depth);
}

void Tile_DrawOne(const CBackground& tilesetRef, uint32_t tileWord, int32_t frame, float x, float y, float depth)
{
    const CBackground* tileset = &tilesetRef;
    if (!TilesetUsable(*tileset)) return;
    TilesetDrawInfo info;
    if (!Tileset_GetDrawInfo(*tileset, &info)) return;
    // Wraps the frame into 0 to framesPerTile - 1, negatives included. The remainder in C++ keeps
    // the sign, so with 4 frames, -1 gives -1, then 3 after the addition. The last remainder
    // brings values that were already positive back into range.
    const int32_t f = ((frame % tileset->framesPerTile) + tileset->framesPerTile) % tileset->framesPerTile;
    // The word is used as passed in; the tilemap masks are not applied to a single tile.
    const uint32_t drawn = DrawnTile(*tileset, tileWord, f);
    if (drawn == 0) return;
    if (!info.fastPath) {
        DrawTileGeneral(*tileset, info, drawn, tileWord, x, y);
        return;
    }
    // Each call reserves its own six vertices, unlike the shared runs of Tilemap_DrawCells.
    auto* v = static_cast<Vertex24*>(
        Graphics::AllocVerts(kPrimTriangleList, Texture_GetSlot(info.textureSlot)->texture, kFormatTextured, 6));
    if (!v) return;
    float uv[8];
    TileCorners(info, *tileset, drawn, tileWord, uv);
    WriteQuad(v, x, y, static_cast<float>(tileset->tileWidth), static_cast<float>(tileset->tileHeight), depth, uv);
}
