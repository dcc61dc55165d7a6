// Sprites made from image files and decoded pixels: a file found in the save
// area or the game's folder is decoded by its signature (JPEG, GIF, else PNG)
// and cut into a horizontal strip of equal frames.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/console.h"
#include "core/memory_manager.h"
#include "data/file_whole.h"
#include "gfx/bitmap32.h"
#include "gfx/bitmap_loader.h"
#include "gfx/image_gif.h"
#include "gfx/image_jpeg.h"
#include "gfx/image_png.h"
#include "gfx/pixel_order.h"
#include "sprite/skeleton_sprite.h"
#include "sprite/sprite.h"
#include "sprite/sprite_file_load.h"
#include "vm/runtime_error.h"

namespace {

bool EndsWithNoCase(const char* text, const char* suffix)
{
    // The length test comes first because both lengths are unsigned: n - m would wrap to a huge
    // offset for a text shorter than the suffix.
    const size_t n = std::strlen(text), m = std::strlen(suffix);
    if (n < m) return false;
    for (size_t i = 0; i < m; ++i) {
        const char a = text[n - m + i], b = suffix[i];
        // tolower is defined only for unsigned char values and EOF, so a plain char with a
        // negative value has to be cast first. "Hero.JSON" matches ".json".
        if (std::tolower(static_cast<unsigned char>(a)) != std::tolower(static_cast<unsigned char>(b))) return false;
    }
    return true;
}

// Decoders give the bytes red, green, blue, alpha; images keep blue, green,
// red, alpha.
void ToImageOrder(uint8_t* pixels, int32_t width, int32_t height)
{
    // The swap works in place and counts pixels, not bytes. Both sides are widened before
    // multiplying so that a large image does not overflow 32 bits.
    Pixels_SwapRedBlue(reinterpret_cast<uint32_t*>(pixels), size_t(width) * size_t(height));
}

}  // namespace

bool Sprite_HasSignature(const uint8_t* data, size_t size, const char* signature, size_t length)
{
    // The size is checked before comparing, so short data is never read past its end. memcmp is
    // used because the data is binary and may hold zero bytes.
    return data != nullptr && size >= length && std::memcmp(data, signature, length) == 0;
}

uint8_t* Sprite_DecodeImage(const uint8_t* data, size_t size, bool pngFallback, int32_t* width, int32_t* height)
{
    uint8_t* pixels = nullptr;
    if (Sprite_HasSignature(data, size, "\xFF\xD8\xFF", 3)) {
        // Undecodable files answer failure, never a script error.
        const bool suppressed = ErrorsSuppressed, raised = SuppressedErrorRaised;
        // Both flags are saved before the decode and put back after it, so a caller that already
        // suppresses errors keeps its setting and does not see an error raised by this decode.
        ErrorsSuppressed = true;
        pixels = Jpeg_Decode(data, size, width, height);
        ErrorsSuppressed = suppressed;
        SuppressedErrorRaised = raised;
    } else if (Sprite_HasSignature(data, size, "GIF8", 4)) {
        pixels = Gif_Decode(data, size, width, height);
    }
    if (pixels != nullptr) {
        ToImageOrder(pixels, *width, *height);
        return pixels;
    }
    // A JPEG or GIF that failed to decode arrives here too. Without the fallback it ends as null;
    // with it, the data is still tried as PNG.
    if (!pngFallback && !Sprite_HasSignature(data, size, "\x89PNG", 4)) return nullptr;
    const uint8_t* png = Png_ReadTexture(data, size, width, height, false);
    if (png == nullptr) {
        Png_Free();
        return nullptr;
    }
    // The PNG decoder keeps its pixels: hand out a copy of our own.
    const size_t bytes = size_t(*width) * size_t(*height) * 4;
    // Four bytes per pixel, so 100 by 50 takes 20000. The copy comes from MemoryManager because
    // callers release the result with MemoryManager::Free.
    pixels = static_cast<uint8_t*>(MemoryManager::Alloc(bytes, __FILE__, __LINE__, false));
    if (pixels != nullptr) {
        std::memcpy(pixels, png, bytes);
        ToImageOrder(pixels, *width, *height);
    }
    // Freed only after the copy, since png points into the decoder's own pixels. A failed
    // allocation passes through here as well and returns null.
    Png_Free();
    return pixels;
}

char* Sprite_LoadGameFile(const char* path, size_t* size)
{
    // The save area wins, so a file there takes the place of the game's file with the same path.
    if (File_ExistsInSaveArea(path)) return File_LoadFromSaveArea(path, size);
    return File_LoadFromBundle(path, size);
}

bool CSprite::LoadFromFile(const char* path, int32_t frames, bool precise_, bool removeBackground, bool smooth_,
                           bool, int32_t originX, int32_t originY, bool keepAlpha)
{
    if (path == nullptr) return false;
    // A .json path is tried as a skeleton first. If that yields no valid skeleton, the object is
    // deleted and the same path goes on to the image decoding below.
    if (std::strlen(path) > 4 && EndsWithNoCase(path, ".json")) {
        CSkeletonSprite* loaded = CSkeletonSprite::CreateFromFile(path);
        if (loaded != nullptr && loaded->IsValid()) {
            // Cleared only once the new skeleton is known to be valid. The image path likewise
            // returns on a missing or undecodable file before touching the sprite, so a failed
            // load keeps its old content.
            Clear();
            skeleton = loaded;
            kind = SPRITE_KIND_SKELETON;
            frameCount = kSkeletonFrameCount;
            return true;
        }
        delete loaded;
    }
    size_t size = 0;
    char* data = Sprite_LoadGameFile(path, &size);
    if (data == nullptr) return false;
    int32_t w = 0, h = 0;
    uint8_t* pixels = Sprite_DecodeImage(reinterpret_cast<const uint8_t*>(data), size, true, &w, &h);
    MemoryManager::Free(data);
    if (pixels == nullptr) return false;
    // Sprites loaded from files always preload.
    const bool ok = LoadFromPixels(reinterpret_cast<const uint32_t*>(pixels), w, h, frames, precise_, removeBackground,
                                   smooth_, originX, originY, keepAlpha);
    // Released only after LoadFromPixels returns, when the loader built over these pixels is gone
    // too.
    MemoryManager::Free(pixels);
    return ok;
}

bool CSprite::LoadFromPixels(const uint32_t* pixels, int32_t w, int32_t h, int32_t frames, bool precise_,
                             bool removeBackground, bool smooth_, int32_t originX, int32_t originY, bool keepAlpha)
{
    std::unique_ptr<BitmapLoader> loader = BitmapLoader_CreateFromPixels(pixels, w, h);
    // LoadStrip starts with Clear, so the origin, the precise flag and the other settings are
    // assigned after it. It also fills frameImages and the size, from which the steps below work.
    LoadStrip(loader.get(), removeBackground, smooth_, frames, keepAlpha);
    precise = precise_;
    xOrigin = originX;
    yOrigin = originY;
    bboxMode = SPRITE_BBOX_AUTOMATIC;
    preload = true;
    MakeFrameTextures();
    MakeFrameEntries();
    UpdateBBox();
    BuildMasksFromImages();
    return true;
}

void CSprite::LoadStrip(const IBitmapLoader* loader, bool removeBackground, bool smooth_, int32_t frames,
                        bool keepAlpha)
{
    Clear();
    transparent = removeBackground;
    smooth = smooth_;
    frameCount = frames;
    std::unique_ptr<TBitmap> strip = loader && loader->GetCount() > 0 ? loader->GetBitmap(0) : nullptr;
    if (!strip) {
        DebugConsole->Output("CSprite::LoadStrip :: Unable to load sprite data\n");
        // A count of 0 makes the bitmap draws stop before they select a frame.
        frameCount = 0;
        return;
    }
    if (frameCount < 1) frameCount = 1;
    CBitmap32 whole;
    // removeBackground and smooth_ shape the pixels only in the other branch; with keepAlpha they
    // are merely stored in the sprite's fields.
    if (keepAlpha) {
        whole.InitFromTBitmapAlpha(strip.get(), false, false);
    } else {
        whole.InitFromAnyTBitmap(strip.get(), removeBackground, smooth_);
    }
    // At most one frame per pixel column: a script's huge count cannot ask
    // for millions of empty frames.
    frameCount = std::min(frameCount, std::max(1, whole.GetWidth()));
    // The division drops any remainder: a strip 100 wide cut into 3 gives frames 33 wide starting
    // at 0, 33 and 66, and the last column is unused. The limit above never goes below 1, so even
    // an empty image cannot cause a division by zero.
    width = whole.GetWidth() / frameCount;
    height = whole.GetHeight();
    for (int32_t i = 0; i < frameCount; ++i) {
        auto frame = std::make_unique<CBitmap32>();
        frame->InitSubImage(whole, i * width, 0, width, height);
        frameImages.push_back(std::move(frame));
    }
    frameImageCount = int32_t(frameImages.size());
}

void CSprite::SetAlphaFromSprite(const CSprite* source)
{
    if (source == nullptr || source->frameCount <= 0) return;
    // Both sprites must have entries of their own; a shared one on either side raises and leaves
    // the images unchanged.
    if (SharesEntries()) {
        RaiseRuntimeError("sprite_set_alpha_from_sprite() requires the destination sprite to have been duplicated");
        return;
    }
    if (source->SharesEntries()) {
        RaiseRuntimeError("sprite_set_alpha_from_sprite() requires the source sprite to have been duplicated");
        return;
    }
    const size_t sourceImages = source->frameImages.size();
    if (sourceImages == 0) return;
    for (size_t i = 0; i < frameImages.size(); ++i) {
        CBitmap32* image = frameImages[i].get();
        // The source's images repeat when it has fewer: 3 images over 5 frames are used as 0, 1,
        // 2, 0, 1. The divisor cannot be 0, as both an empty image list and a frame count of 0 or
        // less returned earlier.
        const CBitmap32* alpha = source->frameImages[i % std::min(sourceImages, size_t(source->frameCount))].get();
        if (image && alpha) image->SetAlphaFromBitmap(alpha);
    }
    // The alpha was changed only in the images in memory, so the textures and their entries are
    // made again for it to show when drawn.
    MakeFrameTextures();
    MakeFrameEntries();
}
