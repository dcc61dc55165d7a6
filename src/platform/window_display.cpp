// The window's place on the screen, the displays' modes and the global mouse.
#include <SDL.h>

#include "platform/window.h"

namespace {

// The handle is fetched again on each call and may be null, so the functions below test it before
// they pass it to SDL.
SDL_Window* Window() { return static_cast<SDL_Window*>(PlatformWindow_Handle()); }

DisplayMode FromSdl(const SDL_DisplayMode& mode)
{
    DisplayMode out;
    out.width = mode.w;
    out.height = mode.h;
    // SDL counts the bits that carry data here, not the storage size. SDL_PIXELFORMAT_RGB888 gives
    // 24 bits in 4 bytes and is raised to 32 below, while a format packed into 3 bytes stays at
    // 24.
    out.bitsPerPixel = static_cast<int32_t>(SDL_BITSPERPIXEL(mode.format));
    // XRGB: 24 bits of colour in a 32-bit pixel.
    if (out.bitsPerPixel == 24 && SDL_BYTESPERPIXEL(mode.format) == 4) out.bitsPerPixel = 32;
    out.refreshRate = mode.refresh_rate;
    return out;
}

}  // namespace

void PlatformWindow_Show()
{
    if (Window()) SDL_ShowWindow(Window());
}

bool PlatformWindow_ClientSize(int32_t* width, int32_t* height)
{
    // Without a window the outputs keep whatever the caller put there, so the result must be
    // checked before they are read.
    if (!Window()) return false;
    int w = 0, h = 0;
    SDL_GetWindowSize(Window(), &w, &h);
    *width = w;
    *height = h;
    return true;
}

bool PlatformWindow_ClientPosition(int32_t* x, int32_t* y)
{
    if (!Window()) return false;
    int px = 0, py = 0;
    SDL_GetWindowPosition(Window(), &px, &py);
    *x = px;
    *y = py;
    return true;
}

void PlatformWindow_SetClientRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // A zero or negative size drops the whole request, the new position included.
    if (!Window() || width <= 0 || height <= 0) return;
    SDL_SetWindowSize(Window(), width, height);
    SDL_SetWindowPosition(Window(), x, y);
}

void PlatformWindow_SetBorderless(bool on)
{
    if (Window()) SDL_SetWindowBordered(Window(), on ? SDL_FALSE : SDL_TRUE);
}

bool PlatformWindow_HasFocus()
{
    return Window() && (SDL_GetWindowFlags(Window()) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

int32_t PlatformWindow_DisplayIndex()
{
    // -1 is kept for having no video at all. With video but no window, or when SDL cannot place
    // the window, the answer falls back to display 0.
    if (!PlatformWindow_HasVideo()) return -1;
    if (!Window()) return 0;
    const int index = SDL_GetWindowDisplayIndex(Window());
    return index < 0 ? 0 : index;
}

bool PlatformDisplay_CurrentMode(int32_t display, DisplayMode* out)
{
    if (!PlatformWindow_HasVideo()) return false;
    SDL_DisplayMode mode;
    // SDL returns 0 for success. A display number out of range fails here and leaves *out
    // untouched.
    if (SDL_GetCurrentDisplayMode(display, &mode) != 0) return false;
    *out = FromSdl(mode);
    return true;
}

int32_t PlatformDisplay_ModeCount(int32_t display)
{
    if (!PlatformWindow_HasVideo()) return 0;
    const int count = SDL_GetNumDisplayModes(display);
    // SDL reports failure as a negative number; turned into 0, it makes a loop over the modes run
    // no times.
    return count < 0 ? 0 : count;
}

bool PlatformDisplay_Mode(int32_t display, int32_t index, DisplayMode* out)
{
    if (!PlatformWindow_HasVideo()) return false;
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(display, index, &mode) != 0) return false;
    *out = FromSdl(mode);
    return true;
}

bool PlatformWindow_SetFullScreenMode(const DisplayMode& wanted)
{
    SDL_Window* window = Window();
    if (!window) return false;
    const int display = PlatformWindow_DisplayIndex();
    SDL_DisplayMode current;
    if (SDL_GetCurrentDisplayMode(display, &current) != 0) return false;
    // The current mode fills in what the caller leaves at zero or below. On a 1920x1080 display at
    // 60 Hz, a wish for 1280x720 with refresh rate 0 asks for 1280x720 at 60 Hz.
    SDL_DisplayMode request = current;
    if (wanted.width > 0) request.w = wanted.width;
    if (wanted.height > 0) request.h = wanted.height;
    if (wanted.refreshRate > 0) request.refresh_rate = wanted.refreshRate;
    // Depth has two outcomes: up to 16 bits asks for RGB565, and anything above, 24 and 32 alike,
    // asks for RGB888.
    if (wanted.bitsPerPixel > 0)
        request.format = wanted.bitsPerPixel <= 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
    SDL_DisplayMode closest;
    // The window is given a mode the display really has, not the raw request. SDL returns null
    // when no mode is big enough, and the window is then left as it was.
    if (!SDL_GetClosestDisplayMode(display, &request, &closest)) return false;
    if (SDL_SetWindowDisplayMode(window, &closest) != 0) return false;
    // A full-screen window takes the mode at once; a windowed one when it
    // next goes full screen.
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)
        return SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0;
    return true;
}

void PlatformMouse_GlobalPosition(int32_t* x, int32_t* y)
{
    // With no video the position reads as 0, 0, so the outputs are written either way.
    int gx = 0, gy = 0;
    if (PlatformWindow_HasVideo()) SDL_GetGlobalMouseState(&gx, &gy);
    *x = gx;
    *y = gy;
}

void PlatformMouse_WarpGlobal(int32_t x, int32_t y)
{
    if (PlatformWindow_HasVideo()) SDL_WarpMouseGlobal(x, y);
}

int32_t PlatformDisplay_Count()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return 0;
    const int n = SDL_GetNumVideoDisplays();
    return n > 0 ? n : 0;
}

bool PlatformDisplay_Bounds(int32_t display, int32_t* x, int32_t* y, int32_t* width, int32_t* height)
{
    SDL_Rect r{};
    // The four outputs are written together on success or not at all. The origin is in desktop
    // coordinates, so x or y can be negative for a display left of or above the primary one.
    if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetDisplayBounds(display, &r) != 0) return false;
    *x = r.x;
    *y = r.y;
    *width = r.w;
    *height = r.h;
    return true;
}
