// Frames made while the game runs: a sprite that the game creates, extends,
// merges or duplicates keeps one 32-bit image per frame beside the texture it
// draws from, and rebuilds its textures, entries, box and masks from those
// images whenever they change. Frames that lie only on texture pages are read
// back from the pages when their pixels are needed.
#include <algorithm>
#include <cstring>

#include "core/memory_manager.h"
#include "game/instance.h"
#include "gfx/bitmap32.h"
#include "gfx/pixel_order.h"
#include "gfx/render_targets.h"
#include "gfx/texture_table.h"
#include "sprite/nine_slice.h"
#include "sprite/skeleton_instance.h"
#include "sprite/skeleton_sprite.h"
#include "sprite/sprite.h"
#include "sprite/vector_data.h"
#include "vm/runtime_error.h"

namespace {

// Both loaders get the same background and smoothing flags; keepAlpha only selects which of the
// two reads the image.
std::unique_ptr<CBitmap32> ImageFrom(TBitmap* image, bool removeBackground, bool smooth, bool keepAlpha)
{
    auto bitmap = std::make_unique<CBitmap32>();
    if (keepAlpha) {
        bitmap->InitFromTBitmapAlpha(image, removeBackground, smooth);
    } else {
        bitmap->InitFromAnyTBitmap(image, removeBackground, smooth);
    }
    return bitmap;
}

int16_t Field(const TPageEntry* e, TPageField f) { return TPageEntry_Get(e, f); }

// Saturates because entry fields are 16 bits wide: 40000 is stored as 32767, where a plain cast
// would wrap it to -25536.
int16_t ToField(int32_t v) { return int16_t(std::clamp(v, -32768, 32767)); }

// The smallest rectangle of pixels whose alpha bits lie above the tolerance
// (given in the alpha byte's place); any false when there is none.
struct PixelBounds {
    // Right and bottom are inclusive, so a single pixel at (3, 5) gives left = right = 3 and a
    // width of right - left + 1 = 1. Without a hit the edges stay 0, which looks just like a lone
    // pixel at the top left corner, so callers have to test any first.
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
};

PixelBounds BoundsAbove(const CBitmap32& image, uint32_t tolerance)
{
    PixelBounds b;
    const uint32_t* pixels = image.GetPixels();
    if (pixels == nullptr) return b;
    const int32_t w = image.GetWidth(), h = image.GetHeight();
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            // The alpha byte is compared in place, unshifted. Tolerance 0 keeps every pixel that
            // is not fully transparent and 0x80000000 keeps alpha 0x81 and up, while a plain 128
            // would act just like 0.
            if ((pixels[size_t(y) * size_t(w) + size_t(x)] & 0xFF000000u) <= tolerance) continue;
            if (!b.any) {
                b = {x, y, x, y, true};
                continue;
            }
            b.left = std::min(b.left, x);
            b.top = std::min(b.top, y);
            b.right = std::max(b.right, x);
            b.bottom = std::max(b.bottom, y);
        }
    }
    return b;
}

}  // namespace

// Textures and entries, box and masks: what every change of frame images
// ends with.
void CSprite::RebuildFromImages()
{
    MakeFrameTextures();
    MakeFrameEntries();
    UpdateBBox();
    BuildMasksFromImages();
}

void CSprite::AddFrameFromImage(TBitmap* image, bool removeBackground, bool smooth, bool keepAlpha)
{
    if (image == nullptr) return;
    // The first image fixes the sprite's size. Later images are resized to it, so a 64x64 image
    // added to a 32x32 sprite is stored as 32x32.
    if (frameCount <= 0) {
        width = image->GetWidth();
        height = image->GetHeight();
    }
    ++frameCount;
    std::unique_ptr<CBitmap32> frame = ImageFrom(image, removeBackground, smooth, keepAlpha);
    // The old entries go (a data-file sprite's shared array is only dropped).
    FreeOwnedEntries();
    frames.clear();
    frame->Resize(width, height);
    frameImages.push_back(std::move(frame));
    frameImageCount = int32_t(frameImages.size());
    RebuildFromImages();
}

// Works on frame images alone and does not read pages itself, so both sprites must already hold
// images. The source is left unchanged unless it is this same sprite.
void CSprite::Merge(CSprite* source)
{
    if (source == nullptr) return;
    if (frameCount <= 0) {
        width = source->width;
        height = source->height;
    }
    if (frameImages.empty()) {
        RaiseRuntimeError("sprite_merge() requires the destination sprite to have been duplicated");
        return;
    }
    if (source->frameImages.empty()) {
        RaiseRuntimeError("sprite_merge() requires the source sprite to have been duplicated");
        return;
    }
    // Copied first: the source may be this sprite.
    std::vector<std::unique_ptr<CBitmap32>> copies;
    // Appending straight to frameImages would invalidate this loop when a sprite is merged with
    // itself. With the copies made first, a sprite of 3 frames merged with itself ends up with 6.
    // An empty image slot still yields a bitmap of the sprite's size, so the order of the frames
    // is kept.
    for (const auto& image : source->frameImages) {
        auto copy = std::make_unique<CBitmap32>();
        if (image) copy->InitCopy(*image);
        copy->Resize(width, height);
        copies.push_back(std::move(copy));
    }
    frameCount += source->frameCount;
    for (auto& copy : copies) frameImages.push_back(std::move(copy));
    frameImageCount = int32_t(frameImages.size());
    RebuildFromImages();
}

void CSprite::CreateFromImage(TBitmap* image, bool precise_, bool transparent_, bool smooth_, bool preload_,
                              int32_t originX, int32_t originY, bool keepAlpha)
{
    // The name text belongs to the sprite table, and the field only points at it. Saving the
    // pointer around Clear keeps the sprite named, also when a null image leaves it empty.
    const char* kept = name;
    Clear();
    name = kept;
    if (image == nullptr) return;
    frameCount = 1;
    width = image->GetWidth();
    height = image->GetHeight();
    precise = precise_;
    transparent = transparent_;
    smooth = smooth_;
    preload = preload_;
    xOrigin = originX;
    yOrigin = originY;
    bboxMode = SPRITE_BBOX_AUTOMATIC;
    // The transparent flag also decides whether the background is removed. Together with precise
    // it then controls whether RebuildFromImages makes any masks.
    frameImages.push_back(ImageFrom(image, transparent_, smooth_, keepAlpha));
    frameImageCount = 1;
    RebuildFromImages();
}

void CSprite::CopyFrom(const CSprite* source)
{
    // The self test has to come before Clear, which would otherwise wipe the data about to be
    // copied. A source of another kind leaves this sprite as it was. Index and name are not
    // copied, as they belong to the table slot.
    if (source == nullptr || source == this || source->kind != SPRITE_KIND_BITMAP) return;
    Clear();
    width = source->width;
    height = source->height;
    bboxLeft = source->bboxLeft;
    bboxTop = source->bboxTop;
    bboxRight = source->bboxRight;
    bboxBottom = source->bboxBottom;
    transparent = source->transparent;
    smooth = source->smooth;
    preload = source->preload;
    bboxMode = source->bboxMode;
    precise = source->precise;
    xOrigin = source->xOrigin;
    yOrigin = source->yOrigin;
    frameCount = source->frameCount;
    cullRadius = source->cullRadius;
    // Entries of the data file are shared, never copied.
    if (!source->ownsEntries) frames = source->frames;
    for (const auto& image : source->frameImages) {
        auto copy = std::make_unique<CBitmap32>();
        if (image) copy->InitCopy(*image);
        frameImages.push_back(std::move(copy));
    }
    frameImageCount = int32_t(frameImages.size());
    // The steps are run singly instead of through RebuildFromImages, because the box copied from
    // the source must not be computed again.
    MakeFrameTextures();
    // New entries are needed only if the source has none or owns its own. A source that uses
    // shared entries has already passed its pointers on, and those stay in use.
    if (source->frames.empty() || source->ownsEntries) MakeFrameEntries();
    BuildMasksFromImages();
    // A clone is handed over so that each sprite has its own nine-slice data and a change to one
    // does not show in the other.
    if (source->nineSlice) SetNineSlice(source->nineSlice->Clone());
}

void CSprite::FreeMasks()
{
    if (!masksPresent) return;
    masks.clear();
    maskCount = 0;
    masksPresent = false;
}

void CSprite::BuildMasksFromImages()
{
    FreeMasks();
    // The old masks are already gone here, so a sprite that fails one of these tests ends up
    // without masks.
    if (!precise || !transparent || frameCount <= 0 || kind != SPRITE_KIND_BITMAP || SharesEntries()) return;
    // FreeMasks returns early while masksPresent is false, so the array is cleared here as well.
    // The resize then starts every mask from its default state.
    masks.clear();
    masks.resize(frameImages.size());
    for (size_t i = 0; i < frameImages.size(); ++i)
        BuildMask(nullptr, &masks[i], frameImages[i].get(), SPRITE_MASK_PRECISE, 0);
    maskCount = int32_t(masks.size());
    oneMaskPerFrame = true;
    masksPresent = true;
}

// Sets the box according to the mode, then builds one mask per frame image and, unless separate is
// set, folds them all into the first. Unlike BuildMasksFromImages it does not ask for precise or
// transparent. The box has to be settled before the masks are built.
void CSprite::SetCollisionMask(bool separate, int32_t mode, int32_t left, int32_t top, int32_t right, int32_t bottom,
                               int32_t maskKind, uint32_t tolerance)
{
    if (kind != SPRITE_KIND_BITMAP) return;
    masks.clear();
    maskCount = 0;
    masksPresent = false;
    if (SharesEntries()) return;
    bboxMode = uint32_t(mode);
    if (mode == SPRITE_BBOX_FULL) {
        bboxLeft = 0;
        bboxTop = 0;
        // Box edges are inclusive, so a sprite 32 pixels wide gets 0 to 31.
        bboxRight = width - 1;
        bboxBottom = height - 1;
    } else if (mode == SPRITE_BBOX_MANUAL) {
        // For a sprite 32 pixels wide, a right edge of 40 becomes 31 and a left edge of -4 becomes
        // 0. A width of 0 makes the limit -1, a range for which std::clamp would be undefined.
        const auto clampTo = [](int32_t v, int32_t limit) { return v < 0 ? 0 : (v > limit ? limit : v); };
        bboxLeft = clampTo(left, width - 1);
        bboxRight = clampTo(right, width - 1);
        bboxTop = clampTo(top, height - 1);
        bboxBottom = clampTo(bottom, height - 1);
    } else if (mode == SPRITE_BBOX_AUTOMATIC) {
        TightBoxAboveTolerance(tolerance);
        if (ownsEntries) CropOwnedEntries();
    }
    masks.resize(frameImages.size());
    for (size_t i = 0; i < frameImages.size(); ++i) {
        BuildMask(nullptr, &masks[i], frameImages[i].get(), maskKind, tolerance);
        if (!separate && i > 0) {
            // Folds frame i into mask 0 as a union: a nonzero byte sets the matching byte to 1 and
            // a zero byte changes nothing. The smaller size bounds the loop, so masks of unequal
            // size are not read or written past their end.
            const int32_t n = std::min(masks[0].size, masks[i].size);
            for (int32_t k = 0; k < n; ++k)
                if (masks[i].bytes[size_t(k)] != 0) masks[0].bytes[size_t(k)] = 1;
        }
    }
    // Without separate masks every frame tests against the merged first one.
    oneMaskPerFrame = separate;
    // The array still holds a mask for every frame after merging, but only the first one counts: 4
    // frames give 4 when separate and 1 when merged. Without images the count is 0.
    maskCount = separate ? int32_t(masks.size()) : std::min<int32_t>(1, int32_t(masks.size()));
    masksPresent = true;
}

// Takes the union of the frames' own boxes: columns 4 to 10 in one frame and 2 to 8 in another
// give 2 to 10. If no pixel passes the tolerance, all four edges become 0.
void CSprite::TightBoxAboveTolerance(uint32_t tolerance)
{
    PixelBounds all;
    for (const auto& image : frameImages) {
        if (!image) continue;
        const PixelBounds b = BoundsAbove(*image, tolerance);
        if (!b.any) continue;
        // The first frame with a hit replaces the starting zeros instead of being compared with
        // them; otherwise left and top could never rise above 0.
        all.left = all.any ? std::min(all.left, b.left) : b.left;
        all.top = all.any ? std::min(all.top, b.top) : b.top;
        all.right = all.any ? std::max(all.right, b.right) : b.right;
        all.bottom = all.any ? std::max(all.bottom, b.bottom) : b.bottom;
        all.any = true;
    }
    bboxLeft = all.left;
    bboxTop = all.top;
    bboxRight = all.right;
    bboxBottom = all.bottom;
}

void CSprite::CropOwnedEntries()
{
    // Fresh entries first, so that cropping twice crops the same frame.
    MakeFrameEntries();
    for (size_t i = 0; i < frameImages.size() && i < ownedEntries_.size(); ++i) {
        TPageEntry* e = ownedEntries_[i].get();
        const CBitmap32* image = frameImages[i].get();
        // Cropping uses tolerance 0 whatever the caller chose for the box, so faint pixels that
        // lie outside the collision box are still drawn.
        const PixelBounds ob = image ? BoundsAbove(*image, 0) : PixelBounds{};
        if (!ob.any) {
            // A frame with nothing visible is reduced to a 1x1 target at the origin, which avoids
            // a size of zero. Its source rectangle stays as MakeFrameEntries made it.
            TPageEntry_Set(e, kTPageTargetX, 0);
            TPageEntry_Set(e, kTPageTargetY, 0);
            TPageEntry_Set(e, kTPageTargetWidth, 1);
            TPageEntry_Set(e, kTPageTargetHeight, 1);
            continue;
        }
        // Opaque columns 5 to 20 and rows 3 to 30 give w = 16 and h = 28. The source start moves
        // by (5, 3) and the target offset becomes (5, 3), so the visible pixels keep their place
        // in the frame. The bounding size is not touched and still tells the full frame size.
        const int32_t w = ob.right - ob.left + 1, h = ob.bottom - ob.top + 1;
        TPageEntry_Set(e, kTPageSourceX, ToField(Field(e, kTPageSourceX) + ob.left));
        TPageEntry_Set(e, kTPageSourceY, ToField(Field(e, kTPageSourceY) + ob.top));
        TPageEntry_Set(e, kTPageTargetX, ToField(ob.left));
        TPageEntry_Set(e, kTPageTargetY, ToField(ob.top));
        TPageEntry_Set(e, kTPageTargetWidth, ToField(w));
        TPageEntry_Set(e, kTPageTargetHeight, ToField(h));
        TPageEntry_Set(e, kTPageSourceWidth, ToField(w));
        TPageEntry_Set(e, kTPageSourceHeight, ToField(h));
    }
}

// Reads frames 0 to frameCount - 1 in order and replaces images that are already there. It stops
// at the first frame without an entry, a live texture or readable pixels. A sprite without frames
// counts as success, a sprite of another kind as failure.
bool CSprite::FetchFrameImages()
{
    if (kind != SPRITE_KIND_BITMAP) return false;
    if (frameCount <= 0) return true;
    if (frameImages.size() < size_t(frameCount)) frameImages.resize(size_t(frameCount));
    // The frames read so far stay; no empty image slots are left behind.
    const auto fail = [this](int32_t done) {
        if (frameImages.size() > size_t(done)) frameImages.resize(size_t(done));
        return false;
    };
    for (int32_t i = 0; i < frameCount; ++i) {
        const TPageEntry* e = size_t(i) < frames.size() ? frames[size_t(i)] : nullptr;
        TextureSlot* slot = e ? Texture_GetSlot(Field(e, kTPageTexture)) : nullptr;
        if (slot == nullptr || slot->texture == nullptr) return fail(i);
        const int32_t sw = Field(e, kTPageSourceWidth), sh = Field(e, kTPageSourceHeight);
        uint32_t* read = Graphics::GetTexturePixels(slot->texture, Field(e, kTPageSourceX), Field(e, kTPageSourceY),
                                                    sw, sh);
        if (read == nullptr) return fail(i);
        // Pages hold red first, images blue first.
        Pixels_SwapRedBlue(read, size_t(std::max(sw, 0)) * size_t(std::max(sh, 0)));
        // A page may hold the frame smaller than it is drawn; the image keeps
        // the page's pixels. A factor below 1 counts as 1.
        const int32_t g = sw > 0 ? std::max(1, Field(e, kTPageTargetWidth) / sw) : 1;
        auto image = std::make_unique<CBitmap32>();
        // With a target width of 64 over a source width of 32, g is 2: a bounding width of 100
        // gives an image 50 wide, and a target offset of 10 becomes 5. The factor is taken from
        // the widths and used for heights too. The minimum of 1 avoids an empty image.
        image->InitFilled(std::max(1, Field(e, kTPageBoundingWidth) / g), std::max(1, Field(e, kTPageBoundingHeight) / g),
                          0);
        uint32_t* pixels = image->GetPixels();
        if (pixels != nullptr) {
            const int32_t iw = image->GetWidth(), ih = image->GetHeight();
            // The page holds only the cropped rectangle, so everything around it has to start out
            // fully transparent.
            std::fill(pixels, pixels + size_t(iw) * size_t(ih), 0u);
            const int32_t ox = Field(e, kTPageTargetX) / g, oy = Field(e, kTPageTargetY) / g;
            for (int32_t y = 0; y < sh; ++y) {
                const int32_t ty = oy + y;
                // Rows and columns that fall outside the image are dropped, since writing them
                // would run past its buffer.
                if (ty < 0 || ty >= ih) continue;
                for (int32_t x = 0; x < sw; ++x) {
                    const int32_t tx = ox + x;
                    if (tx < 0 || tx >= iw) continue;
                    pixels[size_t(ty) * size_t(iw) + size_t(tx)] = read[size_t(y) * size_t(sw) + size_t(x)];
                }
            }
        }
        // The pixels read from the page belong to this function and are released once they have
        // been copied.
        MemoryManager::Free(read);
        frameImages[size_t(i)] = std::move(image);
        frameImageCount = i + 1;
    }
    return true;
}

// Gives the caller a new bitmap, or null if the frame has no image. It does not read pages, so
// FetchFrameImages has to run first for frames that lie only there.
std::unique_ptr<TBitmap> CSprite::GetFrameImage(int32_t frame) const
{
    if (kind != SPRITE_KIND_BITMAP || frame < 0 || frame >= frameCount || size_t(frame) >= frameImages.size())
        return nullptr;
    const CBitmap32* image = frameImages[size_t(frame)].get();
    return image ? image->ToTBitmap32() : nullptr;
}

// Vector data, page entries and frame images are tried in that order. Once a sprite has entries, a
// missing one gives the default bounds and the image is not consulted.
SpriteFrameBounds CSprite::GetFrameBounds(int32_t frame) const
{
    SpriteFrameBounds b;
    if (frame < 0 || frame >= frameCount) return b;
    if (kind == SPRITE_KIND_VECTOR) {
        const VectorSpriteData* data = VectorData();
        if (data == nullptr || size_t(frame) >= data->frames.size()) return b;
        const VectorFrame& f = data->frames[size_t(frame)];
        b = {Vector_Truncate(f.left), Vector_Truncate(f.top), Vector_Truncate(f.right), Vector_Truncate(f.bottom)};
        return b;
    }
    if (!frames.empty()) {
        const TPageEntry* e = size_t(frame) < frames.size() ? frames[size_t(frame)] : nullptr;
        if (e == nullptr) return b;
        b.left = Field(e, kTPageTargetX);
        b.top = Field(e, kTPageTargetY);
        // An offset of 5 and a width of 16 give 21, one past the last column, unlike the inclusive
        // edges of the collision box.
        b.right = b.left + Field(e, kTPageSourceWidth);
        b.bottom = b.top + Field(e, kTPageSourceHeight);
        return b;
    }
    if (size_t(frame) < frameImages.size() && frameImages[size_t(frame)]) {
        const CBitmap32::OpaqueBounds ob = frameImages[size_t(frame)]->GetOpaqueBounds();
        b = {ob.left, ob.top, ob.right, ob.bottom};
    }
    return b;
}

bool CSprite::FindSkeletonSlot(CInstance* instance, float x, float y, CDS_List* list) const
{
    if (instance == nullptr || kind != SPRITE_KIND_SKELETON || list == nullptr || skeleton == nullptr) return false;
    // The image index wrapped as the instance draws wrap it, so the search
    // sees the pose the instance shows.
    const auto* own = static_cast<const CSkeletonInstance*>(instance->Instance_GetSkeleton());
    // An instance without a skeleton of its own has no track to measure, so the wrap gets a length
    // of 0.
    const float frame = Frame_Wrap(instance->Instance_GetImageIndex(), own ? own->GetTrackFrameCount(this, 0) : 0);
    const SkeletonPose pose{frame, instance->i_x, instance->i_y, instance->i_imagescalex, instance->i_imagescaley,
                            instance->i_imageangle};
    return skeleton->FindSlotsAt(instance, nullptr, nullptr, pose, x, y, list);
}
