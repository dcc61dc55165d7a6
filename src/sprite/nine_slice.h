// CNineSliceData: a sprite's nine-slice settings, a collected script object
// of class "NineSlice". Four insets cut each frame into corners, edges and a
// centre; the edges and the centre stretch or tile by their modes to fill the
// drawn size. Scripts read and write the six properties; the sprite draws
// hand enabled sprites to Draw.
//
// One object may be attached to several sprites (attached objects are
// shared, not copied). The tiled geometry of the last draw is cached in the
// object, keyed by drawn size, frame and sprite index; every inset or mode
// change marks it dirty.
#pragma once

#include <cstdint>
#include <vector>

#include "core/object_base.h"

class CSprite;

inline constexpr int32_t kNineSliceKindTag = 20;

// Tile modes, one per region group in the order left, top, right, bottom,
// centre.
enum NineSliceTileMode : int32_t {
    NINESLICE_STRETCH = 0,
    NINESLICE_REPEAT = 1,
    NINESLICE_MIRROR = 2,
    NINESLICE_BLANK_REPEAT = 3,  // one copy at natural size, the rest empty
    NINESLICE_HIDE = 4,
};
inline constexpr int32_t kNineSliceModeCount = 5;
enum NineSliceRegion : int32_t {
    NINESLICE_LEFT = 0,
    NINESLICE_TOP = 1,
    NINESLICE_RIGHT = 2,
    NINESLICE_BOTTOM = 3,
    NINESLICE_CENTRE = 4,
};

class CNineSliceData : public QvObjectBase {
public:
    // Defaults (insets 0, disabled, all modes stretch, dirty), registered
    // with the collector and set up as a "NineSlice" native object.
    CNineSliceData();
    ~CNineSliceData() override;

    void Free(bool keep) override;
    void FreeDeferred(bool keep, GCFreeContext* context) override;

    // A new object with this one's insets, enabled flag and modes, dirty.
    CNineSliceData* Clone() const;

    // ---- drawing (nine_slice_draw.cpp) ----
    // One frame fitted to width x height (negative to mirror) at (x, y),
    // turned by `angle` degrees, colour 0xBBGGRR, alpha 0..1.
    void Draw(float x, float y, float width, float height, float angle, uint32_t colour, float alpha, int32_t frame,
              CSprite* sprite);
    // Refills the cache for the size, frame and sprite; false when the
    // frame's texture is missing.
    bool BuildGeometry(float width, float height, int32_t frame, CSprite* sprite);
    // Sends the cached triangles.
    void DrawGeometry(float x, float y, float angle, uint32_t colour, float alpha, CSprite* sprite);
    // Appends one vertex to the cache, doubling the arrays from 1 when full.
    void AddGeometryVertex(float x, float y, float u, float v);

    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool enabled = false;
    int32_t tileModes[kNineSliceModeCount] = {0, 0, 0, 0, 0};
    bool dirty = true;

    // ---- the draw cache ----
    float cacheWidth = 0.0f;
    float cacheHeight = 0.0f;
    int32_t cacheSprite = -1;
    int32_t cacheFrame = -1;
    float originOffsetX = 0.0f;
    float originOffsetY = 0.0f;
    int32_t capacity = 0;
    int32_t count = 0;
    std::vector<float> positions;  // x, y per vertex
    std::vector<float> texcoords;  // u, v per vertex
    // How many times the cache was rebuilt (the tests watch it).
    int32_t rebuildCount = 0;
};

// The target edge of a box edge `e` (frame pixels) under the nine-slice
// column rule for a target size: the sprite's bounding box of an enabled
// nine-slice sprite at a scale is mapped through it.
float NineSlice_MapEdge(float e, int32_t size, int32_t startInset, int32_t endInset, float target);
