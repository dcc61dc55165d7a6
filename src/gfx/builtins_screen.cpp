// Pixel read-back and screenshots: draw_getpixel(_ext) through the view being
// drawn from the canvas the game draws on, and screen_save(_part), which
// write what the window shows as PNG files into the save area, every pixel
// opaque.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/memory_manager.h"
#include "game/run_state.h"
#include "gfx/builtins_graphic.h"
#include "gfx/game_window.h"
#include "gfx/mouse_mapping.h"
#include "gfx/png_writer.h"
#include "gfx/render_targets.h"
#include "gfx/surface.h"
#include "gfx/texture_table.h"
#include "gfx/vertex_batch.h"
#include "vm/arg_getters.h"

namespace {

// The canvas the game's drawing lands on: the application surface while the
// room draw uses it, from the pre-draw pass to the GUI pass and between
// frames (in the post-draw pass it holds the whole room, not yet copied to
// the screen target), else the screen target itself.
uint32_t* CanvasPixel(int32_t x, int32_t y)
{
    int32_t w = 1, h = 1;
    if (!ViewPorts.appSurfaceThisFrame || !Surface_Exists(g_AppSurface.surfaceId))
        return Graphics::GrabScreenPixels(0, 0, x, y, &w, &h);
    GPUTexture* texture = Texture_GetGPUTexture(Surface_GetTexture(g_AppSurface.surfaceId));
    if (texture == nullptr) return nullptr;
    Graphics::Flush();
    return Graphics::ReadSurfacePixels(texture, x, y, w, h);
}

// The canvas pixel under a room position of the view being drawn; the
// rounded position itself when that view has no usable record. 0 when the
// read fails.
uint32_t ScreenPixel(float x, float y)
{
    float px = 0, py = 0;
    Mouse_RoomToWindow(g_RunState.viewBeingDrawn, x, y, &px, &py);
    uint32_t* pixel = CanvasPixel(int32_t(px), int32_t(py));
    if (pixel == nullptr) return 0;
    const uint32_t value = *pixel;
    MemoryManager::Free(pixel);
    return value;
}

void F_DrawGetPixelExt(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const float y = GetArgFloat(args, 1);
    const float x = GetArgFloat(args, 0);
    SetReal(result, ScreenPixel(x, y));
}

void F_DrawGetPixel(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const float y = GetArgFloat(args, 1);
    const float x = GetArgFloat(args, 0);
    SetReal(result, ScreenPixel(x, y) & 0x00FFFFFFu);
}

void Pixels_SetOpaque(uint32_t* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i) pixels[i] |= 0xFF000000u;
}

// Grabs the rectangle, makes it opaque and writes it; nothing when the read
// fails.
void SaveScreen(const char* name, int32_t x, int32_t y, int32_t width, int32_t height)
{
    uint32_t* pixels = Graphics::GrabScreenPixels(0, 0, x, y, &width, &height);
    if (pixels == nullptr) return;
    Pixels_SetOpaque(pixels, size_t(width) * size_t(height));
    write_png_file(name, reinterpret_cast<const uint8_t*>(pixels), width, height);
    MemoryManager::Free(pixels);
}

void F_ScreenSave(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const char* name = GetArgString(args, 0);
    const LetterboxRect box = Window_GetLetterbox();
    const int32_t width = box.right - box.left, height = box.bottom - box.top;
    if (width < 1 || height < 1) return;
    SaveScreen(name, box.left, box.top, width, height);
}

// Reads from the first argument to the last, then clips to the client area.
void F_ScreenSavePart(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const char* name = GetArgString(args, 0);
    int32_t x = GetArgInt32(args, 1);
    int32_t y = GetArgInt32(args, 2);
    int64_t width = GetArgInt32(args, 3);
    int64_t height = GetArgInt32(args, 4);
    if (x < 0) {
        width += x;
        x = 0;
    }
    if (y < 0) {
        height += y;
        y = 0;
    }
    width = std::min<int64_t>(width, int64_t(Window_GetClientWidth()) - x);
    height = std::min<int64_t>(height, int64_t(Window_GetClientHeight()) - y);
    if (width < 1 || height < 1) return;
    SaveScreen(name, x, y, int32_t(width), int32_t(height));
}

const GraphicFunctionRow kScreenRows[] = {
    {"draw_getpixel_ext", F_DrawGetPixelExt, 2},
    {"draw_getpixel", F_DrawGetPixel, 2},
    {"screen_save", F_ScreenSave, 1},
    {"screen_save_part", F_ScreenSavePart, 5},
};

}  // namespace

GraphicFunctionRows ScreenFunctionRows() { return {kScreenRows, std::size(kScreenRows)}; }
