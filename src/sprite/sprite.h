// CSprite: one sprite asset, a numbered list of frames with a size, an
// origin, a bounding box, optional stored collision masks and a playback
// speed.
//
// Sprites read from the game data file copy nothing: their frames point at
// the texture-page entries of the loaded image and their stored masks at the
// packed bits inside their record. Neither is ever written. The sprite keeps
// these pointers in its own record; the image is never given pointers.
// Sprites made at run time keep one 32-bit image per frame and make their own
// texture slots and entries from them (owns entries set).
#pragma once

#include <cstdint>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "gfx/texture_table.h"

class CBitmap32;
class CSequence;
class CSkeletonSprite;
class CNineSliceData;
class Sprite_GCProxy;
class TBitmap;
class CInstance;
class CDS_List;
class IBitmapLoader;

// Where SPRT records are read from: the loaded image and the chunk's data.
struct SpriteLoadContext {
    const uint8_t* image = nullptr;
    size_t imageSize = 0;
    size_t chunk = 0;        // offset of the chunk's data
    uint32_t chunkSize = 0;  // its size
};

enum SpriteKind : int32_t {
    SPRITE_KIND_BITMAP = 0,
    SPRITE_KIND_VECTOR = 1,
    SPRITE_KIND_SKELETON = 2,
};

enum SpriteBBoxMode : uint32_t {
    SPRITE_BBOX_AUTOMATIC = 0,
    SPRITE_BBOX_FULL = 1,
    SPRITE_BBOX_MANUAL = 2,
};

// The frame count a skeleton sprite reports: its animation sets the frames.
constexpr int32_t kSkeletonFrameCount = 0x7FFFFFFF;

// One unpacked mask: width x height bytes, 1 where the frame is solid.
struct SpriteMask {
    int32_t size = 0;
    std::unique_ptr<uint8_t[]> bytes;
};

// Mask kinds of CSprite::BuildMask.
enum SpriteMaskKind : int32_t {
    SPRITE_MASK_PRECISE = 0,
    SPRITE_MASK_RECTANGLE = 1,
    SPRITE_MASK_ELLIPSE = 2,
    SPRITE_MASK_DIAMOND = 3,
};

// Where an instance shows a sprite, for the sprite-against-sprite test: the
// image, its collision box in room pixels (left, top, right, bottom, all
// inclusive), position, image scales and angle (degrees).
struct SpritePlacement {
    int32_t image = 0;
    int32_t box[4] = {0, 0, 0, 0};
    float x = 0, y = 0;
    float xscale = 1, yscale = 1;
    float angle = 0;
};

struct SpriteFrameTexture;
struct SpriteBox;

// A frame's content bounds (left, top, right, bottom).
struct SpriteFrameBounds {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

class CSprite {
public:
    CSprite();
    virtual ~CSprite();
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;

    // Frees everything the sprite owns and resets the fields to the empty
    // sprite (width and height 1); speed, speed type, the rotated-box flag
    // and the one-mask-per-frame flag keep their values.
    void Clear();
    // Clears the sprite and reads the record at `record`; false with *error
    // naming the offset when the record does not fit the chunk and the image.
    bool LoadFromChunk(const SpriteLoadContext& context, size_t record, std::string* error);
    // Attaches nine-slice settings (shared, not copied) and keeps them alive
    // through the sprite's collector proxy; null detaches them.
    void SetNineSlice(CNineSliceData* settings);
    // Stored only while the box mode is manual.
    void SetBBox(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Modes 0 to 2 that differ from the current one; the box and the cull
    // radius are then derived again.
    void SetBBoxMode(uint32_t mode);
    // Cull radius from the size and origin, then the box from the mode.
    void UpdateBBox();
    // The largest distance from the origin to a frame corner, rounded up.
    void ComputeCullRadius();
    // A frame's texture: its texture-page entry, or (without entries) its
    // texture slot; none for vector sprites and sprites without frames.
    SpriteFrameTexture GetFrameTPage(int32_t frame) const;
    // The bounding box at a scale, relative to the drawing position, inclusive.
    SpriteBox ComputeScaledBBox(float xscale, float yscale) const;

    // ---- frames made at run time ----
    // Appends one frame made from the image (keep alpha chooses how it is
    // read); the first frame sizes the sprite, later ones are resized to it.
    void AddFrameFromImage(TBitmap* image, bool removeBackground, bool smooth, bool keepAlpha);
    // Appends copies of the source's frame images, resized to this sprite;
    // both sprites must have frame images (a runtime error otherwise).
    void Merge(CSprite* source);
    // Makes the sprite a one-frame sprite of the image; the name is kept.
    void CreateFromImage(TBitmap* image, bool precise, bool transparent, bool smooth, bool preload, int32_t originX,
                         int32_t originY, bool keepAlpha);
    // Makes the sprite a copy of a bitmap sprite: data-file entries are
    // shared, frame images copied, a nine-slice object copied.
    void CopyFrom(const CSprite* source);
    void FreeVectorData();
    // One precise mask per frame from alpha, for precise transparent
    // sprites with their own frames.
    void BuildMasksFromImages();
    // Box by mode (1 full, 2 the rectangle clamped to the frame, 0 tight
    // around alpha above the tolerance, which is given in the alpha byte's
    // place) and one mask of the kind per frame; without separate masks
    // every frame uses the union in the first.
    void SetCollisionMask(bool separate, int32_t mode, int32_t left, int32_t top, int32_t right, int32_t bottom,
                          int32_t maskKind, uint32_t tolerance);
    void FreeMasks();
    // Reads every frame's pixels back from its texture page into frame
    // images; false at the first frame that cannot be read.
    bool FetchFrameImages();
    // A copy of a frame image, or null.
    std::unique_ptr<TBitmap> GetFrameImage(int32_t frame) const;
    // Where a frame's content lies inside the frame; all 0 outside the range.
    SpriteFrameBounds GetFrameBounds(int32_t frame) const;
    // Skeleton sprites: the slots under (x, y) for the instance into the list.
    bool FindSkeletonSlot(CInstance* instance, float x, float y, CDS_List* list) const;

    // ---- sprites from files and pixels ----
    // A ".json" file tries a skeleton first; otherwise the file (save area
    // first, then the game's folder) is decoded by its signature, JPEG, GIF,
    // else PNG, into a strip of `frames` frames. False when nothing loaded.
    bool LoadFromFile(const char* path, int32_t frames, bool precise, bool removeBackground, bool smooth,
                      bool preload, int32_t originX, int32_t originY, bool keepAlpha);
    // Pixels (bytes blue, green, red, alpha) of width x height cut into a
    // strip of frames; box, masks, textures and entries made.
    bool LoadFromPixels(const uint32_t* pixels, int32_t width, int32_t height, int32_t frames, bool precise,
                        bool removeBackground, bool smooth, int32_t originX, int32_t originY, bool keepAlpha);
    // The loader's image as a horizontal strip of equal frames (a count
    // below 1 is 1; columns past the last whole frame are dropped).
    void LoadStrip(const IBitmapLoader* loader, bool removeBackground, bool smooth, int32_t frames, bool keepAlpha);
    // A vector sprite from a file; false while vector shapes are not read.
    bool LoadVectorFile(const char* path, int32_t originX, int32_t originY);
    // Every frame's alpha lowered to the grey level of the source's frame of
    // the same number (wrapped); both sprites need frame images of their own.
    void SetAlphaFromSprite(const CSprite* source);

    // Texture slots and owned texture-page entries from the frame images;
    // sprites whose frames lie in the data file are left alone.
    void MakeFrameTextures();
    void MakeFrameEntries();
    void FreeFrameTextures();
    void FreeOwnedEntries();

    // ---- collision masks ----
    // Turns the stored 1-bit masks into byte masks, once (the image index is
    // not used: every mask is unpacked).
    void UnpackMasks(int32_t imageIndex);
    // Fills `destination` (the sprite's size) from the frame image by kind;
    // the tolerance is compared with the alpha byte in its place in the pixel.
    // Nonzero bytes of `extra` are added afterwards.
    void BuildMask(const SpriteMask* extra, SpriteMask* destination, const CBitmap32* frame, int32_t kind,
                   uint32_t tolerance) const;
    // The mask of an image index (wrapped into the masks), or null.
    const SpriteMask* MaskForImage(int32_t imageIndex) const;
    // The precise tests. Boxes are {left, top, right, bottom}, inclusive room
    // pixels; positions and points are whole room pixels, angles in degrees.
    // Without masks the first returns whether any solid-framed pixel meets;
    // the others return true (the box decides).
    bool MasksOverlap(const SpritePlacement& placement, CSprite* other, const SpritePlacement& otherPlacement);
    bool PointInMask(int32_t imageIndex, const int32_t box[4], int32_t x, int32_t y, float xscale, float yscale,
                     float angle, int32_t pointX, int32_t pointY);
    bool RectInMask(int32_t imageIndex, const int32_t box[4], int32_t x, int32_t y, float xscale, float yscale,
                    float angle, const int32_t rect[4]);
    bool EllipseInMask(int32_t imageIndex, const int32_t box[4], int32_t x, int32_t y, float xscale, float yscale,
                       float angle, const int32_t rect[4]);
    bool LineInMask(int32_t imageIndex, const int32_t box[4], int32_t x, int32_t y, float xscale, float yscale,
                    float angle, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

    // Whether the frames array is the sprite's own (run-time frames).
    bool SharesEntries() const { return !frames.empty() && !ownsEntries; }

    // ---- fields ----
    int32_t maskCount = 0;
    std::vector<SpriteMask> masks;
    int32_t frameImageCount = 0;
    std::vector<std::unique_ptr<CBitmap32>> frameImages;
    int32_t textureSlotCount = 0;
    std::vector<int32_t> textureSlots;
    std::vector<const TPageEntry*> frames;
    CSkeletonSprite* skeleton = nullptr;
    const uint8_t* storedMasks = nullptr;
    const char* name = nullptr;  // the table's copy; not owned
    CSequence* sequence = nullptr;
    CNineSliceData* nineSlice = nullptr;
    Sprite_GCProxy* proxy = nullptr;
    int32_t vectorFrameCount = 0;
    uint32_t bboxMode = SPRITE_BBOX_AUTOMATIC;
    int32_t bboxLeft = 0, bboxTop = 0, bboxRight = 0, bboxBottom = 0;
    int32_t frameCount = 0;
    int32_t width = 0, height = 0;
    int32_t xOrigin = 0, yOrigin = 0;
    int32_t cullRadius = 0;
    int32_t ownedEntryCount = 0;
    int32_t index = 0;
    int32_t storedMaskCount = 0;
    float speed = 30.0f;
    uint32_t speedType = 0;  // 0 frames per second, 1 frames per game frame
    int32_t kind = SPRITE_KIND_BITMAP;
    bool vectorFromData = false;
    bool precise = false;
    bool rotatedBox = false;
    bool masksPresent = false;
    bool transparent = false;
    bool smooth = false;
    bool preload = false;
    bool oneMaskPerFrame = true;
    bool ownsEntries = false;

private:
    // Textures, entries, box and masks again after the frame images changed.
    void RebuildFromImages();
    void TightBoxAboveTolerance(uint32_t tolerance);
    // Each owned entry cut to its frame's visible pixels.
    void CropOwnedEntries();
    // Owned entries: texture-page records the sprite made for its frames.
    std::vector<std::unique_ptr<TPageEntry>> ownedEntries_;
};

// Reads every record of the SPRT chunk into new sprites and name copies (the
// table's loader; the table moves them in only when all of them read).
bool Sprite_LoadRecords(const SpriteLoadContext& context, std::vector<std::unique_ptr<CSprite>>* sprites,
                        std::vector<std::unique_ptr<char[]>>* names, std::string* error);

// a when b is 0 or less; else a wrapped into 0 .. b (a positive modulo in
// double precision, the result as float).
float Frame_Wrap(float a, float b);
