/*
 * Resets a sprite to its empty state and derives what follows from its frames: bounding box, cull
 * radius, texture slots and texture-page entries. Textures are made before entries, because each
 * entry stores the slot number its frame has at that moment. Sprites whose frames point at shared
 * entries are passed over by both steps. Construction and destruction both go through Clear, so a
 * new owned field has to be freed and reset there.
 */
#include "sprite/sprite.h"

#include <algorithm>
#include <cmath>

#include "core/gc_generations.h"
#include "core/object_container.h"
#include "game/sprite_users.h"
#include "gfx/bitmap32.h"
#include "sequence/sequence_asset.h"
#include "sprite/nine_slice.h"
#include "sprite/skeleton_sprite.h"
#include "sprite/sprite_gc_proxy.h"
#include "sprite/vector_data.h"

// The class initialisers leave the pointers null, so Clear has nothing to delete; it sets the
// starting values that differ from them, such as size 1 x 1 and precise on.
CSprite::CSprite() { Clear(); }

CSprite::~CSprite() { Clear(); }

void CSprite::Clear()
{
    FreeVectorData();
    // Instances posing this data must not keep pointers into it.
    if (skeleton != nullptr) Sprite_DropInstanceSkeletons(skeleton->data);
    delete skeleton;
    skeleton = nullptr;
    // Must come before the frame images and textures go for good: it unregisters the entries and
    // drops the raw pointers to them in frames. The clear after it also covers shared entries,
    // which are only forgotten.
    FreeOwnedEntries();
    frames.clear();
    frameImages.clear();
    frameImageCount = 0;
    // The embedded sequence goes back to the collector (deleted when the
    // root container does not exist yet).
    if (sequence != nullptr) {
        if (RootObjectContainer != nullptr)
            RootObjectContainer->Remove(sequence);
        else
            delete sequence;
    }
    sequence = nullptr;
    // The collector always runs: the nine-slice object is left to it (a
    // script or another sprite may still hold it).
    nineSlice = nullptr;
    if (proxy) {
        proxy->Release();
        proxy = nullptr;
    }
    FreeFrameTextures();
    frameCount = 0;
    vectorFrameCount = 0;
    vectorFromData = false;
    bboxLeft = bboxTop = bboxRight = bboxBottom = 0;
    width = height = 1;
    transparent = true;
    smooth = false;
    preload = true;
    bboxMode = SPRITE_BBOX_AUTOMATIC;
    precise = true;
    xOrigin = yOrigin = 0;
    cullRadius = 0;
    FreeMasks();
    masks.clear();
    maskCount = 0;
    // These bits lie inside the loaded image, so the pointer is dropped without a free.
    storedMasks = nullptr;
    storedMaskCount = 0;
    name = nullptr;
    index = 0;
    kind = SPRITE_KIND_BITMAP;
}

void CSprite::SetNineSlice(CNineSliceData* settings)
{
    nineSlice = settings;
    if (settings == nullptr) {
        if (proxy) {
            proxy->Release();
            proxy = nullptr;
        }
        return;
    }
    // The proxy is made on the first attach and reused later; it must exist before the next call,
    // which records it as the holder of the settings.
    if (proxy == nullptr) proxy = new Sprite_GCProxy(this);
    GC_RecordReference(proxy, settings);
}

// Edges are stored as given, neither ordered nor clamped to the frame. In other modes the call is
// ignored, since UpdateBBox derives the box.
void CSprite::SetBBox(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (bboxMode != SPRITE_BBOX_MANUAL) return;
    bboxLeft = left;
    bboxTop = top;
    bboxRight = right;
    bboxBottom = bottom;
}

// Switching to manual keeps the box of the previous mode as the starting point: a 32 x 16 sprite
// leaving full mode keeps 0, 0, 31, 15.
void CSprite::SetBBoxMode(uint32_t mode)
{
    if (mode > SPRITE_BBOX_MANUAL || mode == bboxMode) return;
    bboxMode = mode;
    UpdateBBox();
}

// All four corners are tried, so an origin outside the frame works too. A 64 x 32 sprite with
// origin (0, 0) gives 4096 + 1024 = 5120, root about 71.55, radius 72.
void CSprite::ComputeCullRadius()
{
    // Squares as integers turned into floats, summed and rooted in single
    // precision, then rounded up.
    const int64_t dxs[2] = {xOrigin, int64_t(width) - xOrigin};
    const int64_t dys[2] = {yOrigin, int64_t(height) - yOrigin};
    float largest = 0.0f;
    for (int64_t dx : dxs) {
        for (int64_t dy : dys) {
            const float sum = float(dx * dx) + float(dy * dy);
            largest = std::max(largest, std::ceil(std::sqrt(sum)));
        }
    }
    // Converting a float beyond the int32_t range is undefined, so large values are capped first.
    cullRadius = largest >= 2147483647.0f ? 0x7FFFFFFF : int32_t(largest);
}

void CSprite::UpdateBBox()
{
    // Done before the early returns, because the radius depends on size and origin in every box
    // mode, manual included.
    ComputeCullRadius();
    if (bboxMode == SPRITE_BBOX_MANUAL) return;
    if (!transparent || bboxMode == SPRITE_BBOX_FULL) {
        bboxLeft = 0;
        bboxTop = 0;
        // Edges are inclusive, so a width of 32 ends at 31.
        bboxRight = width - 1;
        bboxBottom = height - 1;
        return;
    }
    if (frameCount <= 0) {
        bboxLeft = bboxTop = bboxRight = bboxBottom = 0;
        return;
    }
    if (kind == SPRITE_KIND_VECTOR) {
        if (const VectorSpriteData* data = VectorData()) {
            bboxLeft = Vector_Truncate(data->left);
            bboxTop = Vector_Truncate(data->top);
            bboxRight = Vector_Truncate(data->right);
            bboxBottom = Vector_Truncate(data->bottom);
        }
        return;
    }
    // Skeleton sprites keep whatever box they have.
    if (kind != SPRITE_KIND_BITMAP) return;
    // A tight box needs the frame pixels: frames that lie only on texture
    // pages are read back first (a frame that cannot be read adds nothing).
    if (frameImages.empty()) FetchFrameImages();
    if (frameImages.empty()) return;
    // Starts inverted so that the first frame sets every edge. At width 32, frames solid in
    // columns 4 to 10 and 8 to 20 give left 4 and right 20.
    int32_t left = width - 1, top = height - 1, right = 0, bottom = 0;
    for (const auto& image : frameImages) {
        if (!image) continue;
        const CBitmap32::OpaqueBounds b = image->GetOpaqueBounds();
        left = std::min(left, b.left);
        top = std::min(top, b.top);
        right = std::max(right, b.right);
        bottom = std::max(bottom, b.bottom);
    }
    bboxLeft = left;
    bboxTop = top;
    bboxRight = right;
    bboxBottom = bottom;
}

void CSprite::FreeFrameTextures()
{
    for (int32_t slot : textureSlots)
        if (slot >= 0) Texture_Free(slot);
    textureSlots.clear();
    textureSlotCount = 0;
}

void CSprite::FreeOwnedEntries()
{
    // Entries are unregistered while they still exist; the clear below destroys them.
    for (const auto& entry : ownedEntries_) TPageEntry_Unregister(entry.get());
    ownedEntries_.clear();
    ownedEntryCount = 0;
    // Pointers to shared entries are left in place, as those entries were not destroyed here.
    if (ownsEntries) frames.clear();
    ownsEntries = false;
}

void CSprite::MakeFrameTextures()
{
    if (SharesEntries()) return;
    FreeFrameTextures();
    // Starting at -1 keeps slot i matched to frame i even when an image is missing.
    textureSlots.assign(frameImages.size(), -1);
    for (size_t i = 0; i < frameImages.size(); ++i) {
        if (!frameImages[i]) continue;
        const int32_t slot = Texture_CreateFromBitmap32(frameImages[i].get());
        textureSlots[i] = slot;
        if (slot >= 0 && preload) Texture_Preload(slot);
    }
    textureSlotCount = int32_t(textureSlots.size());
}

void CSprite::MakeFrameEntries()
{
    if (SharesEntries()) return;
    FreeOwnedEntries();
    for (size_t i = 0; i < frameImages.size(); ++i) {
        auto entry = std::make_unique<TPageEntry>();
        const CBitmap32* image = frameImages[i].get();
        // Entry fields are 16 bits wide, so a 40000 pixel side is recorded as 32767; a missing
        // image gives an entry of size 0.
        const int16_t w = image ? int16_t(std::clamp(image->GetWidth(), 0, 32767)) : 0;
        const int16_t h = image ? int16_t(std::clamp(image->GetHeight(), 0, 32767)) : 0;
        const int16_t slot = i < textureSlots.size() ? int16_t(textureSlots[i]) : int16_t(-1);
        // Written by number below, so the order must match TPageField. A 48 x 20 image gives 0, 0,
        // 48, 20, 0, 0, 48, 20, 48, 20 and its slot: the whole image, uncropped.
        const int16_t fields[11] = {0, 0, w, h, 0, 0, w, h, w, h, slot};
        for (int f = 0; f < 11; ++f) TPageEntry_Set(entry.get(), TPageField(f), fields[f]);
        TPageEntry_Register(entry.get());
        // The raw pointer is taken before the move; it stays valid because the move passes on
        // ownership and leaves the entry where it is.
        frames.push_back(entry.get());
        ownedEntries_.push_back(std::move(entry));
    }
    ownsEntries = !frameImages.empty();
    ownedEntryCount = int32_t(ownedEntries_.size());
}

float Frame_Wrap(float a, float b)
{
    if (b <= 0.0f) return a;
    const double m = double(b);
    // fmod keeps the sign of its first operand, hence the added m and second fmod: -1 in 4 gives
    // -1, then 3, then 3, while 5.5 gives 1.5, 5.5, 1.5.
    return float(std::fmod(std::fmod(double(a), m) + m, m));
}
