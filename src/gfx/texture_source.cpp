/*
 * Recognises encoded texture blocks and produces their pixels. Creating a texture reads only the
 * header and stores a pointer to the block, so the block must stay in memory as long as the
 * texture may be uploaded. The pixels are resolved later, and each successful resolve should be
 * paired with a release, because decoded PNG pixels belong to the decoder until Png_Free.
 */
#include "gfx/texture_source.h"

#include <cstring>

#include "core/builtin_images.h"
#include "core/byte_order.h"
#include "core/console.h"
#include "gfx/image_png.h"

namespace {
constexpr uint32_t kPngMagic = 0x474E5089;

}  // namespace

bool IsRawBlock(const void* block, size_t size)
{
    return block != nullptr && size >= 4 && ReadLE32(static_cast<const uint8_t*>(block)) == kRawTextureMagic;
}

// Writes *out only on success, so a caller's header is untouched when the block is refused.
bool ReadRawBlockHeader(const void* block, size_t size, RawBlockHeader* out)
{
    if (!IsRawBlock(block, size)) return false;
    if (size < kRawHeaderBytes) {
        DebugConsole->Output("RAW texture block of %zu bytes is shorter than its 16-byte header\n", size);
        return false;
    }
    const auto* p = static_cast<const uint8_t*>(block);
    const auto width = static_cast<int32_t>(ReadLE32(p + 4)), height = static_cast<int32_t>(ReadLE32(p + 8));
    RawBlockHeader h;
    h.width = width;
    h.height = height;
    // Only the value 1 selects 16-bit pixels; any other value keeps the 32-bit defaults.
    if (ReadLE32(p + 12) == 1) {
        h.format = 11;
        h.bytesPerPixel = 2;
    }
    const int32_t max = Graphics::GetMaxTextureSize();
    if (width <= 0 || height <= 0 || width > max || height > max) {
        DebugConsole->Output("RAW texture block of %d x %d is outside 1..%d\n", width, height, max);
        return false;
    }
    // Computed in size_t after the sizes are known to be positive. A 64 x 32 block of 16-bit
    // pixels needs 4096 bytes, so 4112 with the header. The subtraction below can't wrap, as size
    // was checked against the header length.
    const size_t need = static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(h.bytesPerPixel);
    if (need > size - kRawHeaderBytes) {
        DebugConsole->Output("RAW texture block of %d x %d needs %zu bytes of pixels but holds %zu\n", width, height,
                             need, size - kRawHeaderBytes);
        return false;
    }
    *out = h;
    return true;
}

bool ResolveTextureSource(const GPUTexture* t, TextureSourcePixels* out)
{
    *out = TextureSourcePixels{};
    // An encoded source takes precedence over a CPU copy.
    if (t->source) {
        // Built-in images are drawn on their first upload.
        EmbeddedImages_DrawPixelsAt(t->source);
        RawBlockHeader raw;
        if (IsRawBlock(t->source, t->sourceSize)) {
            if (!ReadRawBlockHeader(t->source, t->sourceSize, &raw)) return false;
            // Raw pixels are used in place, directly behind the header, so nothing has to be freed
            // for them.
            out->pixels = t->source + kRawHeaderBytes;
            out->width = raw.width;
            out->height = raw.height;
            return true;
        }
        int32_t w = -1, h = -1;
        const uint8_t* pixels =
            Png_ReadTexture(t->source, t->sourceSize, &w, &h, (t->flags & kTexDecodeFullSize) == 0);
        if (pixels == nullptr || w <= 0 || h <= 0) {
            // Freed here because decodedPng is still false, and ReleaseTextureSource would
            // therefore skip it.
            Png_Free();
            return false;
        }
        out->pixels = pixels;
        out->width = w;
        out->height = h;
        out->decodedPng = true;
        return true;
    }
    if (t->cpuPixels) {
        out->pixels = t->cpuPixels;
        out->width = t->width;
        out->height = t->height;
    }
    // With neither source nor CPU copy this is still a success, with null pixels and zero sizes.
    return true;
}

void ReleaseTextureSource(TextureSourcePixels* source)
{
    if (source->decodedPng) Png_Free();
    *source = TextureSourcePixels{};
}

namespace Graphics {

GPUTexture* CreateTextureFromMemory(const void* block, size_t size, TextureInfo* info, bool scalable)
{
    if (block == nullptr || size < 4) return nullptr;
    const auto* bytes = static_cast<const uint8_t*>(block);
    GPUTexture* t = nullptr;
    if (IsRawBlock(block, size)) {
        RawBlockHeader raw;
        if (!ReadRawBlockHeader(block, size, &raw)) return nullptr;
        t = CreateTexture(0, 0, 0, 0, raw.format);
        // The texture is created with zero sizes and receives the header's here, as no pixels are
        // supplied yet.
        t->width = raw.width;
        t->height = raw.height;
    } else if (ReadLE32(bytes) == kPngMagic) {
        int32_t w = -1, h = -1;
        if (!Png_GetSize(bytes, size, &w, &h)) {
            DebugConsole->Output("an error occured\n");
            return nullptr;
        }
        if (w <= 0 || h <= 0 || w > GetMaxTextureSize() || h > GetMaxTextureSize()) {
            DebugConsole->Output("PNG texture of %d x %d is outside 1..%d\n", w, h, GetMaxTextureSize());
            return nullptr;
        }
        t = CreateTexture(0, 0, 0, 0, 6);
        t->width = w;
        t->height = h;
        // Remembered on the texture because decoding happens later, when ResolveTextureSource
        // passes the flag on to the PNG reader.
        if (!scalable) t->flags |= kTexDecodeFullSize;
    } else {
        return nullptr;
    }
    t->source = bytes;
    t->sourceSize = size;
    // Format 11 reports 16 bits per pixel and any other 32.
    if (info) *info = TextureInfo{t->width, t->height, t->format == 11 ? 16 : 32, 0, t->format};
    return t;
}

}  // namespace Graphics
