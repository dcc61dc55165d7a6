// The typed elements of a room layer.
//
// Every kind starts with the same head (`LayerElement`): type, id, live flag,
// an unowned name, the owning layer and the two links that chain the element
// either in its layer's list or in its pool. A record keeps its type for its
// whole life; the default member values are a fresh pooled record's values,
// so `ElementPool_Give` resets a record by assigning a default one.
//
// Ownership: a background element owns its LayerBackgroundData; a running
// room's tilemap owns its cells (a definition's cells point into the data
// file, which is never freed); a legacy-tile element owns its source-tile copy
// and holds blocks that go back to the block pool.
#pragma once

#include <cstdint>
#include <memory>

class CInstance;
struct RoomLayer;

enum LayerElementType : int32_t {
    kElementBackground = 1,
    kElementInstance = 2,
    kElementLegacyTiles = 3,
    kElementSprite = 4,
    kElementTilemap = 5,
    kElementParticleSystem = 6,
    kElementTile = 7,
    kElementSequence = 8,
};
inline constexpr int kElementTypeCount = 8;

// The 32-bit tile word of a tilemap cell.
using TileData = uint32_t;
inline constexpr TileData kTileIndexMask = 0x7FFFF;   // bits 0-18, 0 empty
inline constexpr TileData kTileMirror = 1u << 28;
inline constexpr TileData kTileFlip = 1u << 29;
inline constexpr TileData kTileRotate = 1u << 30;
inline constexpr uint32_t kTilemapDefaultMask = 0x7FFFFFFF;

struct LayerElement {
    int32_t type = 0;
    int32_t id = -1;
    uint8_t live = 0;
    const char* name = nullptr;  // never owned
    RoomLayer* layer = nullptr;
    LayerElement* next = nullptr;
    LayerElement* prev = nullptr;
};

struct LayerBackgroundData {
    uint8_t visible = 1;
    uint8_t foreground = 0;
    int32_t spriteIndex = -1;
    uint8_t tiledHorizontally = 0;
    uint8_t tiledVertically = 0;
    float xScale = 1.0f, yScale = 1.0f;
    uint8_t stretch = 0;
    int32_t blend = -1;
    float alpha = 1.0f;
    float imageIndex = 0.0f;
    float imageSpeed = 1.0f;
    int32_t speedType = 0;  // 1 frames per game frame, otherwise frames per second
};

struct BackgroundElement : LayerElement {
    static constexpr int32_t kType = kElementBackground;
    BackgroundElement() { type = kType; }
    std::unique_ptr<LayerBackgroundData> data;
};

struct InstanceElement : LayerElement {
    static constexpr int32_t kType = kElementInstance;
    InstanceElement() { type = kType; }
    int32_t instanceId = -1;
    CInstance* instance = nullptr;  // set while live
};

struct LegacyTile {
    float x = 0, y = 0;
    int32_t backgroundIndex = 0;
    int32_t sourceLeft = 0, sourceTop = 0, width = 0, height = 0;
    float depth = 0;
    int32_t id = 0;
    float xScale = 1.0f, yScale = 1.0f;
    int32_t blend = 0xFFFFFF;
    float alpha = 1.0f;
    uint8_t visible = 1;
};

inline constexpr int kLegacyTilesPerBlock = 32;

struct LegacyTileBlock {
    LegacyTile tiles[kLegacyTilesPerBlock];
    int32_t count = 0;
    LegacyTileBlock* next = nullptr;
    LegacyTileBlock* prev = nullptr;
};

// A list of blocks (head, tail, count).
struct LegacyTileBlockList {
    LegacyTileBlock* head = nullptr;
    LegacyTileBlock* tail = nullptr;
    int32_t count = 0;
    int32_t ownership = 1;
};

// The source tiles of a legacy-tile element: one allocation holding the count
// word, `count` pointers and the 48-byte tile records they point at.
struct LegacyTileSource {
    std::unique_ptr<uint8_t[]> bytes;
    int32_t count = 0;
    // The i-th 48-byte record.
    const uint8_t* Record(int32_t i) const;
    // A copy of `count` 48-byte records (each pointer may be anywhere).
    static std::unique_ptr<LegacyTileSource> Copy(const uint8_t* const* records, int32_t count);
};

struct LegacyTileElement : LayerElement {
    static constexpr int32_t kType = kElementLegacyTiles;
    LegacyTileElement() { type = kType; }
    std::unique_ptr<LegacyTileSource> source;
    int32_t tileCount = 0;
    LegacyTileBlockList blocks;
};

struct SpriteElement : LayerElement {
    static constexpr int32_t kType = kElementSprite;
    SpriteElement() { type = kType; }
    int32_t spriteIndex = -1;
    float sequenceHead = 0.0f;
    float sequenceDirection = 1.0f;
    float imageIndex = 0.0f;
    float imageSpeed = 1.0f;
    int32_t speedType = 0;
    float xScale = 1.0f, yScale = 1.0f;
    float angle = 0.0f;
    int32_t blend = -1;
    float alpha = 1.0f;
    float x = 0.0f, y = 0.0f;
};

struct TilemapElement : LayerElement {
    static constexpr int32_t kType = kElementTilemap;
    TilemapElement() { type = kType; }
    int32_t tilesetIndex = -1;
    float x = 0.0f, y = 0.0f;
    int32_t width = 0, height = 0;  // in cells
    float frame = 0.0f;
    TileData* cells = nullptr;  // row-major; owned unless it lies in the data file
    uint32_t mask = kTilemapDefaultMask;
};

struct ParticleSystemElement : LayerElement {
    static constexpr int32_t kType = kElementParticleSystem;
    ParticleSystemElement() { type = kType; }
    int32_t systemId = -1;
};

struct TileElement : LayerElement {
    static constexpr int32_t kType = kElementTile;
    TileElement() { type = kType; }
    uint8_t visible = 0;
    int32_t spriteIndex = -1;
    float x = 0.0f, y = 0.0f;
    int32_t width = 0, height = 0;
    float xScale = 1.0f, yScale = 1.0f;
    float unread = 0.0f;  // kept in saved games; nothing reads it
    int32_t blend = -1;
    float alpha = 1.0f;
    int32_t sourceLeft = 0, sourceTop = 0;
};

// Change flags of a sequence element, set by its built-ins and cleared by
// the per-frame sequence update.
inline constexpr uint32_t kSequenceChangedPosition = 0x4000;
inline constexpr uint32_t kSequenceChangedScale = 0x8000;
inline constexpr uint32_t kSequenceChangedAngle = 0x80000;

struct SequenceElement : LayerElement {
    static constexpr int32_t kType = kElementSequence;
    SequenceElement() { type = kType; }
    int32_t sequenceIndex = -1;
    int32_t sequenceInstanceId = -1;
    float speedScale = 1.0f;
    float recordFloat = 0.0f;  // copied from the room record as read
    float xScale = 1.0f, yScale = 1.0f;
    float angle = 0.0f;
    int32_t blend = -1;
    float alpha = 1.0f;
    float x = 0.0f, y = 0.0f;
    float headPosition = 0.0f;
    uint32_t changeFlags = 0;
};

// The kinds whose frame or play head the per-frame layer motion advances.
inline bool LayerElement_Animates(int32_t type)
{
    return type == kElementBackground || type == kElementSprite || type == kElementTilemap;
}

// A layer's element list; linking raises the count, unlinking lowers it.
// `animated` counts the elements of the kinds that animate, so that the
// layer motion passes over a layer of instances without walking it;
// `instances` counts the instance elements, so that the room draw knows a
// layer that holds nothing else.
struct LayerElementList {
    LayerElement* head = nullptr;
    LayerElement* tail = nullptr;
    int32_t count = 0;
    int32_t ownership = 1;
    int32_t animated = 0;
    int32_t instances = 0;

    void Append(LayerElement* e);
    void PushFront(LayerElement* e);
    void InsertAfter(LayerElement* after, LayerElement* e);  // after null: the front
    void Unlink(LayerElement* e);
};

// Blend and alpha from a record's colour word (alpha in the top byte).
inline int32_t ColourBlend(uint32_t colour) { return static_cast<int32_t>(colour & 0xFFFFFFu); }
inline float ColourAlpha(uint32_t colour) { return static_cast<float>(colour >> 24) / 255.0f; }
