// PNG decoding with libpng from memory.
//
// libpng reports errors by long-jumping to the frame that set its jump
// buffer. Every libpng call that can fail runs inside one of the small
// "Guarded" functions below, which set the buffer themselves and hold no
// object with a destructor; allocation and clean-up stay outside them, so a
// long jump never skips C++ unwinding.
#include "gfx/image_png.h"

#include <png.h>

#include <cstring>

#include "core/console.h"
#include "core/memory_manager.h"
#include "gfx/image_limits.h"

int32_t TextureGlobalScale = 1;

namespace {

constexpr size_t kSignatureSize = 8;

PngDecodeRecord* s_held = nullptr;

// Hands the library the next n bytes; asking for more than remain is a
// decoder error (the load fails instead of reading past the source).
void PngMemRead(png_structp png, png_bytep destination, size_t n)
{
    auto* record = static_cast<PngDecodeRecord*>(png_get_io_ptr(png));
    if (n > record->size - record->cursor) png_error(png, "PNG data ends early");
    std::memcpy(destination, record->source + record->cursor, n);
    record->cursor += n;
}

void DestroyLibraryStructs(PngDecodeRecord* record)
{
    if (record->png) png_destroy_read_struct(&record->png, &record->info, &record->endInfo);
    record->png = nullptr;
    record->info = nullptr;
    record->endInfo = nullptr;
}

void FreeRecord(PngDecodeRecord* record)
{
    DestroyLibraryStructs(record);
    KV_FREE(record->pixels);
    KV_FREE(record->rows);
    delete record;
}

// Reads the header and sets up the transformations that turn every PNG into
// 8-bit RGBA rows. False when the library fails or the result would not be
// width x 4 bytes a row.
bool ReadHeaderGuarded(PngDecodeRecord* record)
{
    png_structp png = record->png;
    png_infop info = record->info;
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, record, PngMemRead);
    png_set_sig_bytes(png, static_cast<int>(kSignatureSize));
    png_set_user_limits(png, static_cast<png_uint_32>(kImageMaxSide), static_cast<png_uint_32>(kImageMaxSide));
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!Image_SizeAllowed(width, height)) return false;
    const int colour = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);

    png_bytep alphas = nullptr;
    int alphaCount = 0;
    png_color_16p keyColour = nullptr;
    const bool paletteAlpha = colour == PNG_COLOR_TYPE_PALETTE && png_get_valid(png, info, PNG_INFO_tRNS) &&
                              png_get_tRNS(png, info, &alphas, &alphaCount, &keyColour) && alphaCount > 0;
    const bool grey = colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA;
    if (grey) png_set_gray_to_rgb(png);
    if ((colour == PNG_COLOR_TYPE_PALETTE && !paletteAlpha) || colour == PNG_COLOR_TYPE_GRAY ||
        colour == PNG_COLOR_TYPE_RGB) {
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    // Callers read 4 bytes a pixel: 16-bit samples become 8 bits and grey
    // of 1, 2 or 4 bits is widened.
    if (depth == 16) png_set_scale_16(png);
    if (grey && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    if (png_get_bit_depth(png, info) != 8 || png_get_channels(png, info) != 4 ||
        png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) {
        return false;
    }
    record->width = static_cast<int32_t>(width);
    record->height = static_cast<int32_t>(height);
    return true;
}

bool ReadRowsGuarded(PngDecodeRecord* record)
{
    if (setjmp(png_jmpbuf(record->png))) return false;
    png_read_image(record->png, record->rows);
    return true;
}

bool Fail(PngDecodeRecord* record)
{
    DestroyLibraryStructs(record);
    record->error = true;
    DebugConsole->Output("ReadPNG :: a PNG error occured\n");
    return false;
}

// A record for the source after `read` has run on it; null, with sizes -1,
// when it failed.
PngDecodeRecord* DecodeNew(const uint8_t* source, size_t size, bool (*read)(PngDecodeRecord*), int32_t* width,
                           int32_t* height)
{
    auto* record = new PngDecodeRecord;
    record->source = source;
    record->size = source ? size : 0;
    if (read(record)) return record;
    FreeRecord(record);
    *width = -1;
    *height = -1;
    return nullptr;
}

}  // namespace

bool ReadPNGInfo(PngDecodeRecord* record)
{
    if (!record->source || record->size < kSignatureSize || png_sig_cmp(record->source, 0, kSignatureSize) != 0) {
        DebugConsole->Output("Not a PNG\n");
        return Fail(record);
    }
    // The library's own version: it refuses to run for any other.
    record->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!record->png) return Fail(record);
    record->info = png_create_info_struct(record->png);
    record->endInfo = png_create_info_struct(record->png);
    if (!record->info || !record->endInfo) return Fail(record);
    record->cursor = kSignatureSize;
    if (!ReadHeaderGuarded(record)) return Fail(record);
    return true;
}

bool ReadPNG(PngDecodeRecord* record)
{
    if (!ReadPNGInfo(record)) return false;
    const size_t rowBytes = static_cast<size_t>(record->width) * 4;
    const size_t height = static_cast<size_t>(record->height);
    if (!record->pixels) record->pixels = static_cast<uint8_t*>(KV_ALLOC(rowBytes * height, false));
    KV_FREE(record->rows);
    record->rows = static_cast<uint8_t**>(KV_ALLOC(height * sizeof(uint8_t*), false));
    if (!record->pixels || !record->rows) return Fail(record);
    for (size_t i = 0; i < height; ++i) record->rows[i] = record->pixels + i * rowBytes;
    if (!ReadRowsGuarded(record)) return Fail(record);
    return true;
}

uint8_t* Png_ReadTexture(const uint8_t* source, size_t size, int32_t* width, int32_t* height, bool halve)
{
    if (s_held) {
        // The held image as it stands: it was already scaled when decoded.
        *width = s_held->width;
        *height = s_held->height;
        return s_held->pixels;
    }
    PngDecodeRecord* record = DecodeNew(source, size, ReadPNG, width, height);
    if (!record) return nullptr;
    s_held = record;
    if (halve) {
        for (int32_t factor = TextureGlobalScale; factor >= 2 && record->width >= 2 && record->height >= 2;
             factor /= 2) {
            const int32_t w = record->width / 2;
            const int32_t h = record->height / 2;
            HalfTextureRGBA(w, h, record->pixels, record->width, record->height, record->pixels);
            record->width = w;
            record->height = h;
        }
    }
    *width = record->width;
    *height = record->height;
    return record->pixels;
}

bool Png_GetSize(const uint8_t* source, size_t size, int32_t* width, int32_t* height)
{
    if (!s_held) {
        s_held = DecodeNew(source, size, ReadPNGInfo, width, height);
        if (!s_held) return false;
    }
    *width = s_held->width;
    *height = s_held->height;
    Png_Free();
    return true;
}

void Png_Free()
{
    if (!s_held) return;
    FreeRecord(s_held);
    s_held = nullptr;
}

void HalfTextureRGBA(int32_t destWidth, int32_t destHeight, uint8_t* dest, int32_t sourceWidth, int32_t sourceHeight,
                     const uint8_t* source)
{
    if (destWidth < 1 || destHeight < 1 || sourceWidth < 1 || sourceHeight < 1) return;
    const int64_t stepX = (static_cast<int64_t>(sourceWidth) << 16) / destWidth;
    const int64_t stepY = (static_cast<int64_t>(sourceHeight) << 16) / destHeight;
    const size_t sourceRow = static_cast<size_t>(sourceWidth) * 4;
    for (int32_t i = 0; i < destHeight; ++i) {
        int64_t y = (i * stepY) >> 16;
        if (y > sourceHeight - 1) y = sourceHeight - 1;
        const int64_t y1 = y + 1 < sourceHeight ? y + 1 : y;
        for (int32_t j = 0; j < destWidth; ++j) {
            int64_t x = (j * stepX) >> 16;
            if (x > sourceWidth - 1) x = sourceWidth - 1;
            const int64_t x1 = x + 1 < sourceWidth ? x + 1 : x;
            const uint8_t* a = source + y * sourceRow + x * 4;
            const uint8_t* b = source + y * sourceRow + x1 * 4;
            const uint8_t* c = source + y1 * sourceRow + x * 4;
            const uint8_t* d = source + y1 * sourceRow + x1 * 4;
            uint8_t* out = dest + (static_cast<size_t>(i) * destWidth + j) * 4;
            for (int k = 0; k < 4; ++k) out[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k]) >> 2);
        }
    }
}
