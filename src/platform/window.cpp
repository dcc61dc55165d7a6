/*
 * Keeps one SDL window, its cursors and its mouse capture in a single record reached through
 * Layer(). PlatformWindow_Start brings up events and then video; only with video up can
 * PlatformWindow_Create make a window. Calls that act on the window do nothing while there is
 * none, so callers need not test for the null back end. PlatformWindow_Stop takes everything down
 * in reverse and leaves the record ready for another start.
 */
#include "platform/window.h"

#include <SDL.h>

#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/event_script.h"
#include "platform/sanitizer.h"

#ifdef KV_ASAN
#include <dlfcn.h>
#include <link.h>
#endif

namespace {

// eventsUp and videoUp record which SDL subsystems this layer started, so that Stop quits just
// those. captured and cursor hold what was last asked for, whether or not SDL could carry it out.
struct WindowLayer {
    bool eventsUp = false;
    bool videoUp = false;
    SDL_Window* window = nullptr;
    SDL_Cursor* cursors[kWindowCursorCount] = {};
    int32_t cursor = 0;
    bool captured = false;
    bool metricsOverridden = false;
    WindowMetrics metricsOverride;
};

WindowLayer& Layer()
{
    static WindowLayer layer;
    return layer;
}

// SDL's system cursor for each game cursor; -1 hides the pointer.
constexpr int kCursorShapes[kWindowCursorCount] = {
    SDL_SYSTEM_CURSOR_ARROW,    -1,
    SDL_SYSTEM_CURSOR_CROSSHAIR, SDL_SYSTEM_CURSOR_IBEAM,
    SDL_SYSTEM_CURSOR_SIZENESW, SDL_SYSTEM_CURSOR_SIZENS,
    SDL_SYSTEM_CURSOR_SIZENWSE, SDL_SYSTEM_CURSOR_SIZEWE,
    SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_WAIT,
    SDL_SYSTEM_CURSOR_HAND,     SDL_SYSTEM_CURSOR_NO,
    SDL_SYSTEM_CURSOR_WAITARROW, SDL_SYSTEM_CURSOR_ARROW,
    SDL_SYSTEM_CURSOR_SIZEALL,  -1,
};

// Skips the hidden entries and shapes already loaded. A shape SDL cannot create stays null, which
// PlatformWindow_SetCursor allows for.
void LoadCursors()
{
    WindowLayer& layer = Layer();
    for (int i = 0; i < kWindowCursorCount; ++i) {
        if (kCursorShapes[i] >= 0 && !layer.cursors[i])
            layer.cursors[i] = SDL_CreateSystemCursor(static_cast<SDL_SystemCursor>(kCursorShapes[i]));
    }
}

void FreeCursors()
{
    // Iterates by reference so that each slot is really nulled; LoadCursors fills only null slots
    // after a restart.
    for (SDL_Cursor*& cursor : Layer().cursors) {
        if (cursor) SDL_FreeCursor(cursor);
        cursor = nullptr;
    }
}

// Under LeakSanitizer: GL drivers keep blocks they never free; once SDL
// unloads the driver with its window, the sanitizer can no longer tell
// them from ours. Every library loaded when the first GL window is made
// stays loaded for the process instead.
void KeepGraphicsLibrariesLoaded()
{
#ifdef KV_ASAN
    static bool kept = false;
    if (kept) return;
    kept = true;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) -> int {
            // The main program is listed with an empty name and is skipped.
            if (info->dlpi_name && info->dlpi_name[0]) {
                // RTLD_NOLOAD yields a handle only for a library already in memory, and
                // RTLD_NODELETE pins it there. The dlclose then gives back just the reference
                // taken here, without unloading anything.
                void* handle = dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
                if (handle) dlclose(handle);
            }
            return 0;
        },
        nullptr);
#endif
}

}  // namespace

bool PlatformWindow_Start(bool noVideo)
{
    WindowLayer& layer = Layer();
    // SIGINT and SIGTERM stay with the termination layer: SDL's handler would
    // turn them into a quit event that a busy main thread never reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Each subsystem is started only while it is down, so a repeated call retries one that failed.
    // The result speaks for video alone: it is false without video even when events came up.
    if (!layer.eventsUp) layer.eventsUp = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    EventScript_LoadFromEnvironment();
    if (!noVideo && !layer.videoUp) {
        layer.videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (layer.videoUp) {
            Clipboard_UseSdl(true);
            LoadCursors();
        }
    }
    return layer.videoUp;
}

bool PlatformWindow_HasVideo() { return Layer().videoUp; }

const char* PlatformWindow_DriverName() { return Layer().videoUp ? SDL_GetCurrentVideoDriver() : nullptr; }

bool PlatformWindow_Create(const WindowSpec& spec)
{
    WindowLayer& layer = Layer();
    if (!layer.videoUp) return false;
    // The record holds one window, so an earlier one goes first, together with its mouse capture.
    PlatformWindow_Destroy();
    // Created hidden and shown once at the end, after either attempt has succeeded.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (spec.borderless) flags |= SDL_WINDOW_BORDERLESS;
    if (spec.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (spec.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A zero or negative size is raised to 1.
    const int width = spec.width > 0 ? spec.width : 1;
    const int height = spec.height > 0 ? spec.height : 1;
    // A GL window when the driver can make one, so the display can draw in it.
    layer.window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                    flags | SDL_WINDOW_OPENGL);
    if (layer.window)
        KeepGraphicsLibrariesLoaded();
    else
        layer.window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!layer.window) return false;
    SDL_ShowWindow(layer.window);
    return true;
}

void PlatformWindow_Destroy()
{
    WindowLayer& layer = Layer();
    // The capture is released while its window still exists. Clearing both fields makes a second
    // call harmless.
    if (layer.captured) SDL_CaptureMouse(SDL_FALSE);
    layer.captured = false;
    if (layer.window) SDL_DestroyWindow(layer.window);
    layer.window = nullptr;
}

// The window and the cursors belong to SDL's video, so they are freed before that subsystem quits;
// afterwards their pointers would be stale. Clearing the flags lets PlatformWindow_Start run
// again.
void PlatformWindow_Stop()
{
    WindowLayer& layer = Layer();
    Dialogs_CloseQueued();  // its drawn window goes with the video
    PlatformWindow_Destroy();
    FreeCursors();
    if (layer.videoUp) {
        Clipboard_UseSdl(false);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (layer.eventsUp) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    layer.videoUp = false;
    layer.eventsUp = false;
    PlatformKeyboard_ResetShift();
    layer.cursor = 0;
}

void* PlatformWindow_Handle() { return Layer().window; }

WindowMetrics PlatformWindow_Metrics()
{
    WindowLayer& layer = Layer();
    // The override wins even without video, so fixed sizes also work on the null back end.
    if (layer.metricsOverridden) return layer.metricsOverride;
    WindowMetrics metrics;
    if (!layer.videoUp) return metrics;
    SDL_DisplayMode mode;
    // Without a window the first display is measured, as it is when SDL answers with a negative
    // index for the window's display.
    const int display = layer.window ? SDL_GetWindowDisplayIndex(layer.window) : 0;
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) == 0) {
        metrics.screenWidth = mode.w;
        metrics.screenHeight = mode.h;
    }
    int top = 0, left = 0, bottom = 0, right = 0;
    if (layer.window && SDL_GetWindowBordersSize(layer.window, &top, &left, &bottom, &right) == 0) {
        // The caption is what the top border has beyond the sizing frame.
        metrics.frameWidth = left > right ? left : right;
        metrics.frameHeight = bottom;
        // With borders of 30 above and 4 below, the frame height is 4 and the caption 26; a top
        // border no larger than the bottom one gives 0.
        metrics.captionHeight = top > bottom ? top - bottom : 0;
    }
    return metrics;
}

void PlatformWindow_SetMetricsOverride(const WindowMetrics* metrics)
{
    WindowLayer& layer = Layer();
    layer.metricsOverridden = metrics != nullptr;
    // Copied, so the caller's record need not outlive the call.
    if (metrics) layer.metricsOverride = *metrics;
}

void PlatformWindow_SetTitle(const char* utf8)
{
    if (Layer().window) SDL_SetWindowTitle(Layer().window, utf8 ? utf8 : "");
}

// The pixels must be tightly packed, width * 4 bytes to a row. The surface only borrows them and
// SDL copies the icon, so the surface can be freed at once and the caller keeps its buffer.
void PlatformWindow_SetIcon(const uint8_t* rgba, int32_t width, int32_t height)
{
    if (!Layer().window || !rgba || width <= 0 || height <= 0) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(Layer().window, surface);
    SDL_FreeSurface(surface);
}

void PlatformWindow_Raise()
{
    if (!Layer().window) return;
    SDL_ShowWindow(Layer().window);
    SDL_RaiseWindow(Layer().window);
}

void PlatformWindow_Focus()
{
    // Window managers may refuse; the focus events then tell the truth.
    if (Layer().window) SDL_SetWindowInputFocus(Layer().window);
}

bool PlatformWindow_IsFullScreen()
{
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this one test
    // covers both kinds of full screen.
    return Layer().window && (SDL_GetWindowFlags(Layer().window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void PlatformWindow_SetFullScreen(bool on)
{
    if (Layer().window) SDL_SetWindowFullscreen(Layer().window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// The request is recorded even when there is no window, and repeating the current state does
// nothing. Destroying or re-creating the window resets it to off.
void PlatformWindow_CaptureMouse(bool on)
{
    WindowLayer& layer = Layer();
    if (layer.captured == on) return;
    layer.captured = on;
    if (layer.window) SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

bool PlatformWindow_MouseCaptured() { return Layer().captured; }

void PlatformWindow_SetSizeLimits(int32_t minWidth, int32_t minHeight, int32_t maxWidth, int32_t maxHeight)
{
    SDL_Window* window = Layer().window;
    if (!window) return;
    SDL_SetWindowMinimumSize(window, minWidth > 0 ? minWidth : 0, minHeight > 0 ? minHeight : 0);
    // SDL takes 0 on a side as "no maximum" only when both are 0; a large
    // value stands in for an unlimited side.
    constexpr int kUnlimited = 16384;
    // A limit of 800 by 0 is passed on as 800 by 16384.
    if (maxWidth > 0 || maxHeight > 0)
        SDL_SetWindowMaximumSize(window, maxWidth > 0 ? maxWidth : kUnlimited, maxHeight > 0 ? maxHeight : kUnlimited);
}

void PlatformWindow_SetCursor(int32_t cursor)
{
    WindowLayer& layer = Layer();
    if (cursor < 0 || cursor >= kWindowCursorCount) cursor = 0;
    // Stored before the video test, so PlatformWindow_CurrentCursor reports the choice on the null
    // back end too. An index such as 16 or -1 has already become 0, the arrow.
    layer.cursor = cursor;
    if (!layer.videoUp) return;
    if (kCursorShapes[cursor] < 0) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    // When the shape could not be loaded, the previous one stays. The pointer is still shown
    // again, since an earlier choice may have hidden it.
    if (layer.cursors[cursor]) SDL_SetCursor(layer.cursors[cursor]);
    SDL_ShowCursor(SDL_ENABLE);
}

int32_t PlatformWindow_CurrentCursor() { return Layer().cursor; }
