// Display modes, the cursor on the screen, and keeping the window, the back
// buffer and the application surface in step when the size or the
// full-screen state changes.
#include "core/console.h"
#include "core/header_flags.h"
#include "game/main_loop.h"
#include "gfx/display.h"
#include "gfx/gpu_state.h"
#include "gfx/gpu_texture.h"
#include "gfx/render_targets.h"
#include "gfx/surface.h"
#include "gfx/transform.h"

namespace {

// A zero or negative argument becomes 0, which Matches reads as "any value", so a caller can leave
// part of a mode open.
DisplayMode Wanted(int32_t width, int32_t height, int32_t frequency, int32_t bitsPerPixel)
{
    DisplayMode mode;
    mode.width = width > 0 ? width : 0;
    mode.height = height > 0 ? height : 0;
    mode.refreshRate = frequency > 0 ? frequency : 0;
    mode.bitsPerPixel = bitsPerPixel > 0 ? bitsPerPixel : 0;
    return mode;
}

// Compares only the parts that the wanted mode sets: 1920, 1080, 0, 0 accepts that size at
// whatever rate and depth it is listed with.
bool Matches(const DisplayMode& listed, const DisplayMode& wanted)
{
    return (wanted.width == 0 || listed.width == wanted.width) &&
           (wanted.height == 0 || listed.height == wanted.height) &&
           (wanted.refreshRate == 0 || listed.refreshRate == wanted.refreshRate) &&
           (wanted.bitsPerPixel == 0 || listed.bitsPerPixel == wanted.bitsPerPixel);
}

// Both sides must be above zero, so the -1, -1 that ResizeWindow passes at its end counts as no
// pending size.
bool HasPending() { return g_Display.pendingWidth > 0 && g_Display.pendingHeight > 0; }

// The window of client size (width, height) centred on the screen.
void CentreWindow(int32_t width, int32_t height)
{
    // A 1280 wide client on a 1920 wide screen starts at x = 320. A client wider than the screen
    // gets a negative x and overhangs both sides alike.
    int32_t screenWidth = 0, screenHeight = 0;
    Graphics_Host().ScreenSize(&screenWidth, &screenHeight);
    Graphics_Host().SetClientRect((screenWidth - width) / 2, (screenHeight - height) / 2, width, height);
}

}  // namespace

namespace Graphics {

bool SetDisplayMode(int32_t width, int32_t height, int32_t frequency, int32_t bitsPerPixel)
{
    return Graphics_Host().SetMode(Wanted(width, height, frequency, bitsPerPixel));
}

// Changes nothing on the display: it walks the host's list and stops at the first match. An entry
// the host cannot report is skipped. With all four arguments at 0 or below, one readable entry is
// enough for true.
bool TestDisplayMode(int32_t width, int32_t height, int32_t frequency, int32_t bitsPerPixel)
{
    const DisplayMode wanted = Wanted(width, height, frequency, bitsPerPixel);
    DisplayHost& host = Graphics_Host();
    const int32_t count = host.ModeCount();
    for (int32_t i = 0; i < count; ++i) {
        DisplayMode listed;
        if (host.Mode(i, &listed) && Matches(listed, wanted)) return true;
    }
    return false;
}

bool SetDisplaySize(int32_t width, int32_t height) { return SetDisplayMode(width, height, 0, 0); }
bool SetDisplayColourDepth(int32_t bitsPerPixel) { return SetDisplayMode(0, 0, 0, bitsPerPixel); }
bool SetDisplayFrequency(int32_t frequency) { return SetDisplayMode(0, 0, frequency, 0); }

// Gives -1 when the host cannot report the monitor's mode, as GetDisplayFrequency does.
int32_t GetDisplayBitsPerPixel()
{
    DisplayMode mode;
    return Graphics_Host().MonitorMode(&mode) ? mode.bitsPerPixel : -1;
}

int32_t GetDisplayFrequency()
{
    DisplayMode mode;
    return Graphics_Host().MonitorMode(&mode) ? mode.refreshRate : -1;
}

int32_t GetMouseScreenX()
{
    int32_t x = 0, y = 0;
    Graphics_Host().MousePosition(&x, &y);
    return x;
}

int32_t GetMouseScreenY()
{
    int32_t x = 0, y = 0;
    Graphics_Host().MousePosition(&x, &y);
    return y;
}

void SetMousePosition(int32_t x, int32_t y)
{
    // Without focus the request is dropped, not kept for later.
    if (Graphics_Host().HasFocus()) Graphics_Host().WarpMouse(x, y);
}

// Resizes a windowed client in place, keeping its x and y. The pending size is left set, so a
// later ResizeWindow still finds it and rebuilds the swap chain for it.
void ApplyWindowSize()
{
    if (g_Display.fullScreen || !HasPending()) return;
    int32_t x = 0, y = 0, width = 0, height = 0;
    if (!Graphics_Host().ClientRect(&x, &y, &width, &height)) return;
    Graphics_Host().SetClientRect(x, y, g_Display.pendingWidth, g_Display.pendingHeight);
    Graphics_SetRenderSize(g_Display.pendingWidth, g_Display.pendingHeight);
}

// Picks a target size, brings the client, window and surface sizes in g_Display into line for the
// current mode, then recreates the swap chain and the application surface. The pending size is
// dropped last because the steps before it read it.
bool ResizeWindow()
{
    DisplayHost& host = Graphics_Host();
    VsyncTimingFailed = 0;
    const bool leaving = !g_Display.fullScreen && g_Display.fullScreenStyle;
    // The remembered windowed size serves once: it becomes the pending size unless another is
    // already waiting, and is then set to -1 so that a later resize does not go back to it.
    if (!g_Display.fullScreen && g_Display.windowedWidth > 0 && g_Display.windowedHeight > 0) {
        if (!HasPending()) Graphics_SetPendingWindowSize(g_Display.windowedWidth, g_Display.windowedHeight);
        g_Display.windowedWidth = g_Display.windowedHeight = -1;
    }
    // Read after the restore above, so that a restored windowed size counts as pending too.
    const bool pending = HasPending();
    const int32_t targetWidth = pending ? g_Display.pendingWidth : g_Display.clientWidth;
    const int32_t targetHeight = pending ? g_Display.pendingHeight : g_Display.clientHeight;
    const bool unchanged = targetWidth == g_Display.clientWidth && targetHeight == g_Display.clientHeight;
    // Marking the size as applied skips the centring below, so a window that keeps its size is not
    // moved.
    if (unchanged) g_Display.sizeApplied = true;

    if (g_Display.fullScreen) {
        host.SetFullScreenStyle(true);
        g_Display.fullScreenStyle = true;
        int32_t screenWidth = 0, screenHeight = 0;
        host.ScreenSize(&screenWidth, &screenHeight);
        // In full screen the client and the surface follow the screen; a pending size reaches only
        // the window size fields.
        g_Display.clientWidth = g_Display.appSurfaceWidth = screenWidth;
        g_Display.clientHeight = g_Display.appSurfaceHeight = screenHeight;
        if (pending) {
            g_Display.windowWidth = g_Display.pendingWidth;
            g_Display.windowHeight = g_Display.pendingHeight;
        }
        if (!g_Display.sizeApplied) {
            DebugConsole->Output("Resizing fullscreen window...");
            CentreWindow(g_Display.clientWidth, g_Display.clientHeight);
        }
        CreateSwapChain(g_Display.window, g_Display.clientWidth, g_Display.clientHeight, g_Display.flags);
    } else {
        if (leaving) {
            host.SetFullScreenStyle(false);
            g_Display.fullScreenStyle = false;
        }
        if (!pending && !unchanged) {
            g_Display.appSurfaceWidth = g_Display.windowWidth;
            g_Display.appSurfaceHeight = g_Display.windowHeight;
        }
        host.SendIcons();
        if (pending) {
            g_Display.clientWidth = g_Display.windowWidth = g_Display.pendingWidth;
            g_Display.clientHeight = g_Display.windowHeight = g_Display.pendingHeight;
        }
        // With an 800 x 600 client and 1024 x 768 pending, the step above has already set the
        // client and window sizes, and this one carries 1024 x 768 on to the surface. A pending
        // size equal to the old client size leaves the surface size alone.
        if (!unchanged) {
            g_Display.clientWidth = g_Display.appSurfaceWidth = g_Display.windowWidth;
            g_Display.clientHeight = g_Display.appSurfaceHeight = g_Display.windowHeight;
        }
        CreateSwapChain(g_Display.window, g_Display.clientWidth, g_Display.clientHeight, g_Display.flags);
        if (!g_Display.sizeApplied) {
            DebugConsole->Output("Resizing window...");
            CentreWindow(g_Display.clientWidth, g_Display.clientHeight);
        }
    }

    // Lowered again so that the next change of size centres the window.
    g_Display.sizeApplied = false;
    RecreateAppSurface();
    Graphics_SetRenderSize(g_Display.clientWidth, g_Display.clientHeight);
    Clear(0, 1.0f, 3);
    Graphics_SetPendingWindowSize(-1, -1);
    return true;
}

bool ResetDevice() { return ResizeWindow(); }

}  // namespace Graphics

// Surfaces are freed before ResizeWindow recreates the swap chain. GameVersion2Flag then decides
// whether the GPU state is flushed or its render states are reset.
bool Graphics_ResetDisplay()
{
    Surface_FreeAll();
    if (!Graphics::ResetDevice()) return false;
    Graphics::Clear(0, 1.0f, 3);
    if (GameVersion2Flag)
        GPUState_Flush();
    else
        GPUState_ResetRenderStates();
    return true;
}

void Graphics_UpdateWindowSize() { Graphics::ApplyWindowSize(); }
