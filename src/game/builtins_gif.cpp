/*
 * Builds animated GIFs in memory with giflib and turns them into a file or a game buffer. An open
 * writer sits in a slot table whose index is the script's handle, and its UserData carries the
 * index of the buffer that giflib's output callback appends to. Frames pile up in the writer as
 * saved images; nothing is encoded until Encode writes them all, closes the writer and empties its
 * slot, so a handle serves for one save. The caller of Encode then owns the buffer and has to free
 * it or pass it on.
 */
#include "game/builtins_gif.h"

#include <gif_lib.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "core/memory_manager.h"
#include "data/buffer_table.h"
#include "game/builtins_misc.h"
#include "game/gif_neuquant.h"
#include "gfx/render_targets.h"
#include "gfx/surface.h"
#include "gfx/texture_table.h"
#include "gfx/vertex_batch.h"
#include "vm/arg_getters.h"
#include "vm/runtime_error.h"

namespace {

// A starting size only: the buffer is created as BUFFER_GROW, so a longer animation extends it.
constexpr int32_t kGifBufferSize = 16384;
// The smallest canvas, in pixels, for a frame with its own palette: 22 x 22 is 484 and is refused,
// 22 x 23 is 506 and is accepted.
constexpr int32_t kMinQuantisedPixels = 503;
// The GIF format stores sizes in 16 bits.
constexpr int32_t kMaxGifSide = 65535;

// The table is built on first use. A null entry is a free slot, which TakeSlot may hand out again.
std::vector<GifFileType*>& GifWriterTable()
{
    static std::vector<GifFileType*> table;
    return table;
}

// The pointer-sized UserData holds the buffer index itself, as F_GifOpen stored it. It is not an
// address and must not be dereferenced.
int32_t BufferOf(const GifFileType* gif) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(gif->UserData)); }

// giflib's output: every block is appended to the writer's buffer.
int Gif_BufferWrite(GifFileType* gif, const GifByteType* bytes, int length)
{
    IBuffer* buffer = GetBuffer(BufferOf(gif));
    // giflib treats a count other than the requested length as a failed write, so answering 0 for
    // a missing buffer or a failed block reports the error to the encoder.
    if (buffer == nullptr || length < 0) return 0;
    return buffer->WriteBlock(BUFFER_U8, bytes, length) == 0 ? length : 0;
}

// Red and green get 8 levels each and blue 4, which makes 8 * 8 * 4 = 256 entries. Each entry is
// the middle of its range: r = 0 gives 15, r = 7 gives 239, b = 3 gives 223. The index formula
// must stay the same as in GifFixedPaletteIndex, or pixels would get the wrong colours.
ColorMapObject* FixedPalette()
{
    GifColorType colours[256];
    for (int32_t r = 0; r < 8; ++r) {
        for (int32_t g = 0; g < 8; ++g) {
            for (int32_t b = 0; b < 4; ++b) {
                GifColorType& c = colours[32 * r + 4 * g + b];
                c.Red = static_cast<GifByteType>((r + 0.5) * 255 / 8);
                c.Green = static_cast<GifByteType>((g + 0.5) * 255 / 8);
                c.Blue = static_cast<GifByteType>((b + 0.5) * 255 / 4);
            }
        }
    }
    // giflib copies the colours into the new map, so the local array may go out of scope.
    return GifMakeMapObject(256, colours);
}

// The lowest free slot is used before the table grows, so the index of a closed writer can later
// name a different one.
int32_t TakeSlot(GifFileType* gif)
{
    std::vector<GifFileType*>& table = GifWriterTable();
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i] == nullptr) {
            table[i] = gif;
            return static_cast<int32_t>(i);
        }
    }
    const size_t first = table.size();
    // A full table doubles (1, 2, 4, 8). The new writer takes the first added slot and the others
    // stay null, ready for later calls.
    table.resize(first == 0 ? 1 : first * 2, nullptr);
    table[first] = gif;
    return static_cast<int32_t>(first);
}

GifFileType* WriterAt(int32_t index)
{
    const std::vector<GifFileType*>& table = GifWriterTable();
    // The index comes from a script and can be any number. An index out of range and an emptied
    // slot both give null, so callers need one check.
    if (index < 0 || static_cast<size_t>(index) >= table.size()) return nullptr;
    return table[static_cast<size_t>(index)];
}

// The three blocks every frame carries: loop forever, then the delay.
bool AddFrameBlocks(int* count, ExtensionBlock** blocks, int32_t delay)
{
    static const GifByteType kNetscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    // Sub-block id 1 followed by a 16-bit loop count of 0, low byte first; a count of 0 means no
    // end.
    static const GifByteType kLoopForever[] = {1, 0, 0};
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSAL_UNSPECIFIED;
    control.UserInputFlag = false;
    // The GIF format counts the delay in hundredths of a second, so 5 shows the frame for 50
    // milliseconds.
    control.DelayTime = delay;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType controlBytes[4];
    EGifGCBToExtension(&control, controlBytes);
    // The loop data continues the application block, so it has to follow directly after it. A
    // failure stops the chain, and blocks already added stay in the list for the caller to free.
    // giflib copies the bytes, so the casts do not lead to writes into the constants.
    return GifAddExtensionBlock(count, blocks, APPLICATION_EXT_FUNC_CODE,
                                sizeof kNetscape, const_cast<GifByteType*>(kNetscape)) == GIF_OK &&
           GifAddExtensionBlock(count, blocks, CONTINUE_EXT_FUNC_CODE,
                                sizeof kLoopForever, const_cast<GifByteType*>(kLoopForever)) == GIF_OK &&
           GifAddExtensionBlock(count, blocks, GRAPHICS_EXT_FUNC_CODE,
                                sizeof controlBytes, controlBytes) == GIF_OK;
}

// The surface's pixels (0xAABBGGRR), MemoryManager block, or null.
uint32_t* ReadSurface(int32_t surface, int32_t* width, int32_t* height)
{
    const Surface* s = Surface_Get(surface);
    GPUTexture* texture = s ? Texture_GetGPUTexture(s->texture) : nullptr;
    if (texture == nullptr) return nullptr;
    *width = Surface_GetWidth(surface);
    *height = Surface_GetHeight(surface);
    if (*width < 1 || *height < 1) return nullptr;
    // Drawing still waiting in the batch has to reach the surface before the pixels are read back,
    // or the frame would lack it.
    Graphics::Flush();
    return Graphics::ReadSurfacePixels(texture, 0, 0, *width, *height);
}

// The frame's raster from the region at (x, y) of the surface's pixels.
void FillFixed(GifByteType* raster, int32_t w, int32_t h, const uint32_t* pixels, int32_t sw, int32_t sh, int32_t x,
               int32_t y)
{
    for (int32_t i = 0; i < h; ++i) {
        // The sum is taken in 64 bits because y is any number a script passes; near the 32-bit
        // limit, adding i would overflow.
        const int64_t sy = int64_t(y) + i;
        if (sy < 0 || sy >= sh) continue;
        for (int32_t j = 0; j < w; ++j) {
            const int64_t sx = int64_t(x) + j;
            if (sx < 0 || sx >= sw) continue;
            const uint32_t p = pixels[sy * sw + sx];
            raster[int64_t(i) * w + j] =
                static_cast<GifByteType>(GifFixedPaletteIndex(p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF));
        }
    }
}

// Copies the region out first, because the quantiser both learns from it and maps it. Fills the
// palette and the raster, and gives false when the copy cannot be allocated.
bool FillQuantised(GifByteType* raster, ColorMapObject* map, int32_t w, int32_t h, const uint32_t* pixels, int32_t sw,
                   int32_t sh, int32_t x, int32_t y)
{
    std::vector<uint32_t> region;
    try {
        // Places the surface does not cover stay 0, which is black. They take part in the learning
        // and are mapped like real pixels, so the background index laid down by F_GifAddSurface
        // does not survive here as it does in FillFixed.
        region.assign(size_t(w) * size_t(h), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int32_t i = 0; i < h; ++i) {
        const int64_t sy = int64_t(y) + i;
        if (sy < 0 || sy >= sh) continue;
        for (int32_t j = 0; j < w; ++j) {
            const int64_t sx = int64_t(x) + j;
            if (sx >= 0 && sx < sw) region[size_t(i) * size_t(w) + size_t(j)] = pixels[sy * sw + sx];
        }
    }
    auto quantiser = std::make_unique<NeuQuant>();
    quantiser->Process(region.data(), static_cast<int32_t>(region.size()));
    // The caller makes the map with 256 entries, so kNetSize must not exceed that.
    for (int32_t i = 0; i < NeuQuant::kNetSize; ++i) {
        const int32_t* c = quantiser->Colour(i);
        // A learned colour is held blue first, so c[2] is red. Search below takes its arguments in
        // the same order, with blue from bits 16 to 23 of the pixel.
        map->Colors[i].Red = static_cast<GifByteType>(c[2]);
        map->Colors[i].Green = static_cast<GifByteType>(c[1]);
        map->Colors[i].Blue = static_cast<GifByteType>(c[0]);
    }
    for (size_t k = 0; k < region.size(); ++k) {
        const uint32_t p = region[k];
        raster[k] = static_cast<GifByteType>(quantiser->Search((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
    }
    return true;
}

// Encodes every frame into the writer's buffer and closes the writer; the
// slot is emptied. Gives the buffer's index.
int32_t Encode(int32_t index, GifFileType* gif)
{
    // Read before EGifSpew, since the record holding UserData is gone afterwards.
    const int32_t buffer = BufferOf(gif);
    // With the slot emptied first, no script index can reach the writer once it is freed.
    GifWriterTable()[static_cast<size_t>(index)] = nullptr;
    // Closing the writer frees the record but neither the frames nor the
    // global map it was given (the encoder writes from its own copy).
    GifFileType frames{};
    // GifFreeSavedImages needs just the image list and its count, so this bare record can stand in
    // for the writer after it has been freed.
    frames.SavedImages = gif->SavedImages;
    frames.ImageCount = gif->ImageCount;
    ColorMapObject* globalMap = gif->SColorMap;
    EGifSpew(gif);  // closes (and frees) the writer
    GifFreeSavedImages(&frames);
    GifFreeMapObject(globalMap);
    return buffer;
}

}  // namespace

void Gif_CloseAll()
{
    // Closing goes through Encode, so an unsaved animation is encoded in full and its buffer then
    // thrown away.
    std::vector<GifFileType*>& table = GifWriterTable();
    for (size_t i = 0; i < table.size(); ++i)
        if (GifFileType* gif = table[i]) FreeBuffer(Encode(static_cast<int32_t>(i), gif));
    table.clear();
}

int32_t GifFixedPaletteIndex(int32_t red, int32_t green, int32_t blue)
{
    // Integer division picks each channel's step. Red 200, green 100, blue 50 gives 32 * 6 + 4 * 3
    // + 0 = 204. Channels have to be 0 to 255 for the index to stay within the palette.
    return 32 * (red * 8 / 256) + 4 * (green * 8 / 256) + blue * 4 / 256;
}

void F_GifOpen(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc < 2) {
        RaiseRuntimeError("gif_open: must specify dimensions for gif");
        return;
    }
    // Failure is the answer from the start, so the early returns below need not set it.
    SetReal(result, -1);
    const int32_t width = GetArgInt32(args, 0);
    const int32_t height = GetArgInt32(args, 1);
    // A GIF canvas holds 1 to 65,535 pixels each way.
    if (width < 1 || height < 1 || width > kMaxGifSide || height > kMaxGifSide) return;
    int32_t background = 0;
    if (argc > 2) {
        // Red is in the low byte, the same order as in the surface's pixels.
        const uint32_t colour = GetArgUInt32(args, 2);
        background = GifFixedPaletteIndex(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    }
    const int32_t buffer = CreateBuffer(kGifBufferSize, BUFFER_GROW, 1);
    int error = 0;
    // The buffer index is passed as the user pointer, which giflib keeps in UserData for
    // Gif_BufferWrite. If opening fails, no writer owns the buffer, so it is freed here.
    GifFileType* gif = EGifOpen(reinterpret_cast<void*>(static_cast<intptr_t>(buffer)), Gif_BufferWrite, &error);
    if (gif == nullptr) {
        FreeBuffer(buffer);
        return;
    }
    gif->SWidth = width;
    gif->SHeight = height;
    gif->SColorResolution = 8;
    // An index into the fixed palette; F_GifAddSurface also fills each new raster with it.
    gif->SBackGroundColor = background;
    gif->ExtensionBlockCount = 0;
    gif->ExtensionBlocks = nullptr;
    gif->SColorMap = FixedPalette();
    SetReal(result, TakeSlot(gif));
}

void F_GifAddSurface(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1);
    if (argc < 3) return;
    GifFileType* gif = WriterAt(GetArgInt32(args, 0));
    const int32_t surface = GetArgInt32(args, 1);
    if (gif == nullptr || !Surface_Exists(surface)) return;
    const int32_t delay = GetArgInt32(args, 2);
    const int32_t x = argc > 3 ? GetArgInt32(args, 3) : 0;
    const int32_t y = argc > 4 ? GetArgInt32(args, 4) : 0;
    // Without a sixth argument the frame learns its own palette; an explicit 0 selects the fixed
    // one.
    const bool quantised = argc > 5 ? GetArgInt32(args, 5) != 0 : true;
    const int32_t w = gif->SWidth;
    const int32_t h = gif->SHeight;
    if (quantised && int64_t(w) * h < kMinQuantisedPixels) {
        RaiseRuntimeError("Gif too small");
        return;
    }

    // The frame's parts, handed to the writer's new saved image at the end
    // (giflib frees them when the writer closes).
    ColorMapObject* map = quantised ? GifMakeMapObject(256, nullptr) : nullptr;
    auto* raster = static_cast<GifByteType*>(std::malloc(size_t(w) * size_t(h)));
    int blockCount = 0;
    ExtensionBlock* blocks = nullptr;
    // Frees whatever was made so far. A null map, a null raster and an empty block list are all
    // accepted, so every early exit can use it.
    auto release = [&] {
        GifFreeExtensions(&blockCount, &blocks);
        GifFreeMapObject(map);
        std::free(raster);
    };
    if (raster == nullptr || (quantised && map == nullptr) || !AddFrameBlocks(&blockCount, &blocks, delay)) {
        release();
        return;
    }
    // Laid down before the pixels because FillFixed skips places outside the surface, and these
    // then show the background.
    std::memset(raster, gif->SBackGroundColor, size_t(w) * size_t(h));
    int32_t sw = 0;
    int32_t sh = 0;
    uint32_t* pixels = ReadSurface(surface, &sw, &sh);
    if (pixels == nullptr) {
        release();
        SetReal(result, 0);
        return;
    }
    bool filled = true;
    if (quantised) {
        filled = FillQuantised(raster, map, w, h, pixels, sw, sh, x, y);
    } else {
        FillFixed(raster, w, h, pixels, sw, sh, x, y);
    }
    // The read-back block is no longer needed whether or not the fill worked, so it is freed ahead
    // of the check.
    MemoryManager::Free(pixels);
    if (!filled) {  // no memory for a frame this large
        release();
        return;
    }
    // Appends an empty image to the writer. It comes after all steps that can fail, so a failed
    // call leaves no half-filled frame behind.
    SavedImage* frame = GifMakeSavedImage(gif, nullptr);
    if (frame == nullptr) {
        release();
        SetReal(result, 0);
        return;
    }
    frame->ImageDesc.Left = 0;
    frame->ImageDesc.Top = 0;
    frame->ImageDesc.Width = w;
    frame->ImageDesc.Height = h;
    frame->ImageDesc.Interlace = false;
    // Fixed-palette frames use the writer's global map.
    frame->ImageDesc.ColorMap = map;
    // From here the saved image owns the raster, the map and the blocks, so release must not run
    // any more. Encode frees them with the other frames.
    frame->RasterBits = raster;
    frame->ExtensionBlockCount = blockCount;
    frame->ExtensionBlocks = blocks;
    SetReal(result, 0);
}

void F_GifSave(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1);
    if (argc < 2) return;
    const int32_t index = GetArgInt32(args, 0);
    GifFileType* gif = WriterAt(index);
    if (gif == nullptr) return;
    const char* fileName = GetArgString(args, 1);
    // The writer is closed before the file is tried, so after a failed save the same index cannot
    // be used for another attempt.
    const int32_t buffer = Encode(index, gif);
    IBuffer* encoded = GetBuffer(buffer);
    // Only the save area is written; a refused path answers failure.
    const bool saved = encoded != nullptr && encoded->Save(fileName, 0, -1);
    FreeBuffer(buffer);
    SetReal(result, saved ? 0 : -1);
}

void F_GifSaveBuffer(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1);
    if (argc < 1) return;
    const int32_t index = GetArgInt32(args, 0);
    GifFileType* gif = WriterAt(index);
    if (gif == nullptr) return;
    // The buffer is not freed here: its index goes to the script, which owns it from now on.
    SetReal(result, Encode(index, gif));
}
