// What one view shows: the clear, the draw begin pass, the room's layers
// from the deepest to the nearest with every element kind (or, in a room
// without layers, its legacy backgrounds, tiles and instances merged by
// depth), and the draw end pass. The per-layer wrapping (visibility, effect
// hooks, shader, begin and end scripts) also wraps every draw event pass of
// the room draw. Main thread only.
#pragma once

#include <cstdint>

#include "core/value.h"

class CInstance;
class CBackground;
struct RoomLayer;
struct LayerElement;
struct TilemapElement;

// A rectangle in room space: left, top, right, bottom.
struct DrawRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The instance whose draw event runs from a layer walk, null otherwise.
extern CInstance* CurrentDrawingInstance;

void Room_DrawView(const DrawRect& rect);
void Room_DrawLayers(const DrawRect& rect);
void Room_DrawEventPass(const DrawRect& rect, int32_t type, int32_t subtype);
// True when it cleared the target before the first event.
bool Room_DrawPreDrawPass(const DrawRect& rect, int32_t type, int32_t subtype, bool clear);

// Visible, not destroyed and not deactivated.
bool Instance_IsDrawable(const CInstance* instance);
// Its draw event when its object has one, else its sprite.
void Room_DrawInstance(CInstance* instance);

void Layer_CallEffectHook(RoomLayer* layer, const char* name, int32_t type, int32_t subtype);
void Layer_RunScript(int32_t layerId, const RValue& value, int32_t type, int32_t subtype);
void Layer_SetShader(int32_t shader);
void Layer_ResetShader(int32_t shader);

void Room_DrawLegacyDepthMerge(const DrawRect& rect);
void Room_DrawInstancesAndParticles();

// ---- elements (room_draw_elements.cpp) ---------------------------------------------
void DrawBackgroundElement(const DrawRect& rect, RoomLayer* layer, LayerElement* element);
void DrawTilemapElement(const DrawRect& rect, RoomLayer* layer, TilemapElement* element, float x, float y,
                        float depth);
void DrawTile(const DrawRect& rect, int32_t tileset, uint32_t tileWord, int32_t frame, float x, float y, float depth);
// The same with the tileset given (draw_tilemap and tests).
void Tilemap_DrawCells(const DrawRect& rect, const CBackground& tileset, const TilemapElement& map, float x, float y,
                       float depth);
void Tile_DrawOne(const CBackground& tileset, uint32_t tileWord, int32_t frame, float x, float y, float depth);
void DrawSequenceElement(const DrawRect& rect, RoomLayer* layer, LayerElement* element);

// How a tileset's tiles are cut from its texture.
struct TilesetDrawInfo {
    int32_t textureSlot = -1;
    float u0 = 0, v0 = 0;          // the first tile's corner
    float stepU = 0, stepV = 0;    // one tile to the next (tile plus two borders)
    float tileU = 0, tileV = 0;    // one tile's size
    float scaleX = 1, scaleY = 1;
    bool fastPath = false;
};
// False when the tileset has no texture or cannot be cut into tiles.
bool Tileset_GetDrawInfo(const CBackground& tileset, TilesetDrawInfo* info);
