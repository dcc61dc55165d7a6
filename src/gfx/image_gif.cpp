// GIF decoding with giflib from memory.
//
// Records are read one at a time up to the first image rather than slurping
// the whole file: slurping allocates every image's raster at the size its
// descriptor claims before any pixel data is read, so a few hostile bytes
// could ask for gigabytes. Only the canvas (within the image limits) and one
// row of the first image are allocated here.
#include "gfx/image_gif.h"

#include <gif_lib.h>

#include <cstring>
#include <vector>

#include "core/memory_manager.h"
#include "gfx/image_limits.h"

namespace {

constexpr int kGraphicsControl = 0xF9;

struct GifMemSource {
    const uint8_t* cursor;
    const uint8_t* end;
};

// giflib's input callback. A request for more bytes than remain copies what
// is left and answers that count, which giflib takes as a read error.
int Gif_MemRead(GifFileType* gif, GifByteType* destination, int count)
{
    auto* src = static_cast<GifMemSource*>(gif->UserData);
    if (count <= 0) return 0;
    size_t n = static_cast<size_t>(count);
    const size_t left = static_cast<size_t>(src->end - src->cursor);
    if (n > left) n = left;
    std::memcpy(destination, src->cursor, n);
    src->cursor += n;
    return static_cast<int>(n);
}

struct GifCloser {
    GifFileType* gif;
    ~GifCloser()
    {
        int error = 0;
        if (gif) DGifCloseFile(gif, &error);
    }
};

// Walks one extension record; keeps the transparent index of a graphics
// control block whose flag is set.
bool ReadExtension(GifFileType* gif, int* transparent)
{
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
    if (code == kGraphicsControl && block && block[0] == 4 && (block[1] & 1)) *transparent = block[4];
    while (block) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
    }
    return true;
}

void PutPixel(uint8_t* out, int index, const ColorMapObject* map, int transparent)
{
    if (index < map->ColorCount) {
        const GifColorType& c = map->Colors[index];
        out[0] = c.Red;
        out[1] = c.Green;
        out[2] = c.Blue;
    } else {
        out[0] = out[1] = out[2] = 0;
    }
    out[3] = index == transparent ? 0 : 255;
}

// Reads the first image's rows onto the canvas, clipped to it.
bool ReadImage(GifFileType* gif, uint8_t* canvas, int canvasWidth, int canvasHeight, int transparent)
{
    const GifImageDesc& desc = gif->Image;
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!map || !map->Colors || desc.Width <= 0 || desc.Height <= 0) return true;
    std::vector<GifPixelType> row(static_cast<size_t>(desc.Width));
    // Interlaced rows arrive in four passes: every 8th from 0, every 8th
    // from 4, every 4th from 2, every 2nd from 1.
    static const int kStart[] = {0, 4, 2, 1};
    static const int kStep[] = {8, 8, 4, 2};
    const int passes = desc.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int start = desc.Interlace ? kStart[pass] : 0;
        const int step = desc.Interlace ? kStep[pass] : 1;
        for (int y = start; y < desc.Height; y += step) {
            if (DGifGetLine(gif, row.data(), desc.Width) == GIF_ERROR) return false;
            const int cy = desc.Top + y;
            if (cy < 0 || cy >= canvasHeight) continue;
            for (int x = 0; x < desc.Width; ++x) {
                const int cx = desc.Left + x;
                if (cx < 0 || cx >= canvasWidth) continue;
                PutPixel(canvas + (static_cast<size_t>(cy) * canvasWidth + cx) * 4, row[x], map, transparent);
            }
        }
    }
    return true;
}

}  // namespace

uint8_t* Gif_Decode(const uint8_t* source, size_t size, int32_t* width, int32_t* height)
{
    *width = 0;
    *height = 0;
    if (!source) return nullptr;
    GifMemSource src{source, source + size};
    int error = 0;
    GifCloser closer{DGifOpen(&src, Gif_MemRead, &error)};
    GifFileType* gif = closer.gif;
    if (!gif || !Image_SizeAllowed(gif->SWidth, gif->SHeight)) return nullptr;

    int transparent = -1;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) return nullptr;
        if (type == EXTENSION_RECORD_TYPE) {
            if (!ReadExtension(gif, &transparent)) return nullptr;
        } else if (type == IMAGE_DESC_RECORD_TYPE) {
            break;
        } else {
            return nullptr;  // the end of the file before any image
        }
    }
    if (DGifGetImageDesc(gif) == GIF_ERROR) return nullptr;
    const int canvasWidth = gif->SWidth;
    const int canvasHeight = gif->SHeight;
    auto* canvas = static_cast<uint8_t*>(KV_ALLOC(static_cast<size_t>(canvasWidth) * canvasHeight * 4, true));
    if (!canvas) return nullptr;
    if (!ReadImage(gif, canvas, canvasWidth, canvasHeight, transparent)) {
        KV_FREE(canvas);
        return nullptr;
    }
    *width = canvasWidth;
    *height = canvasHeight;
    return canvas;
}
