/*
 * Carries out the game's window calls by combining stored requests with what the display host
 * reports at that moment. Moves and mouse warps go to the host at once, while a new size is only
 * left pending and WindowSizeCountdown is started. The client rectangle therefore keeps its old
 * size for a while after Window_SetSize. Moving, centring and resizing leave the window alone in
 * full screen.
 */
#include "gfx/game_window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "game/main_window.h"
#include "game/options.h"
#include "gfx/display.h"
#include "input/io_state.h"
#include "platform/window.h"

GameWindowState GameWindow;

namespace {

constexpr int32_t kCursorArrow = 0;
constexpr int32_t kCursorNone = 1;

DisplayBoundsQuery s_boundsQuery = nullptr;

std::vector<DisplayBounds> PlatformBounds()
{
    std::vector<DisplayBounds> out;
    const int32_t n = PlatformDisplay_Count();
    for (int32_t i = 0; i < n; ++i) {
        int32_t x = 0, y = 0, w = 0, h = 0;
        // A display whose bounds cannot be read is left out, so positions in the result may differ
        // from the platform's display numbers. Right and bottom are exclusive edges: x 1920 with
        // width 1920 gives right 3840.
        if (PlatformDisplay_Bounds(i, &x, &y, &w, &h)) out.push_back({x, y, x + w, y + h});
    }
    return out;
}

void ClientRect(int32_t* x, int32_t* y, int32_t* width, int32_t* height)
{
    *x = *y = *width = *height = 0;
    // Cleared again on failure, so callers see four zeros and not a partly written rectangle.
    if (!Graphics_Host().ClientRect(x, y, width, height)) *x = *y = *width = *height = 0;
}

}  // namespace

void GameWindow_Reset()
{
    // The state owns the caption, which must be freed before the assignment below overwrites the
    // pointer.
    std::free(GameWindow.caption);
    GameWindow = GameWindowState{};
}

void Window_SetCaption(const char* utf8, bool)
{
    const char* text = utf8 ? utf8 : "";
    const size_t n = std::strlen(text);
    // The copy is made before the old caption is freed, so the argument may be the pointer
    // Window_GetCaption returned. If memory runs out, the old caption stays.
    char* copy = static_cast<char*>(std::malloc(n + 1));
    if (!copy) return;
    std::memcpy(copy, text, n + 1);
    std::free(GameWindow.caption);
    GameWindow.caption = copy;
    PlatformWindow_SetTitle(copy);
}

// The pointer is good only until the next Window_SetCaption or GameWindow_Reset.
const char* Window_GetCaption() { return GameWindow.caption; }
// Alpha is forced on when stored and masked off when read: 0x123456 is kept as 0xFF123456 and
// returned as 0x123456.
void Window_SetColour(uint32_t colour) { GameWindow.colour = colour | 0xFF000000u; }
uint32_t Window_GetColour() { return GameWindow.colour & 0xFFFFFFu; }
int32_t Window_GetWidth() { return g_Display.windowWidth; }
int32_t Window_GetHeight() { return g_Display.windowHeight; }

void Window_SetMinWidth(int32_t value)
{
    // The limits are set as a group of four, so each of these setters passes the other three back
    // unchanged.
    MainWindow_SetSizeLimits(value, g_MainWindow.minHeight, g_MainWindow.maxWidth, g_MainWindow.maxHeight);
}
void Window_SetMinHeight(int32_t value)
{
    MainWindow_SetSizeLimits(g_MainWindow.minWidth, value, g_MainWindow.maxWidth, g_MainWindow.maxHeight);
}
void Window_SetMaxWidth(int32_t value)
{
    MainWindow_SetSizeLimits(g_MainWindow.minWidth, g_MainWindow.minHeight, value, g_MainWindow.maxHeight);
}
void Window_SetMaxHeight(int32_t value)
{
    MainWindow_SetSizeLimits(g_MainWindow.minWidth, g_MainWindow.minHeight, g_MainWindow.maxWidth, value);
}

int32_t Window_CursorFor(int32_t constant)
{
    // Several constants share a cursor, so the mapping cannot be reversed: -13 to -18 all give 11.
    // Constants without a case, such as -20, give -1.
    switch (constant) {
    case 0:
    case -2: return kCursorArrow;
    case -1:
    case -5: return kCursorNone;
    case -3: return 2;
    case -4: return 3;
    case -6: return 4;
    case -7: return 5;
    case -8: return 6;
    case -9: return 7;
    case -10: return 8;
    case -11: return 9;
    case -12:
    case -21: return 10;
    case -13:
    case -14:
    case -15:
    case -16:
    case -17:
    case -18: return 11;
    case -19: return 12;
    case -22: return 14;
    default: return -1;
    }
}

void Window_SetCursor(int32_t constant)
{
    // Stored before any check, so Window_GetCursor returns the last constant given even when the
    // cursor on screen did not change.
    GameWindow.cursor = constant;
    const int32_t cursor = Window_CursorFor(constant);
    if (cursor < 0) return;
    // With the cursor option off only hiding is applied, so a game that
    // hides the cursor at start-up gets no cursor.
    if (!GameOptions_ForStartUp().showCursor && cursor != kCursorNone) return;
    g_MainWindow.cursor = cursor;
    PlatformWindow_SetCursor(cursor);
}

int32_t Window_GetCursor() { return GameWindow.cursor; }

void Window_SetFullscreen(bool on)
{
    if (on == g_Display.fullScreen) return;
    Graphics_SetFullScreen(on);
    WindowSizeCountdown = 10;
}

bool Window_GetFullscreen() { return g_Display.fullScreen; }

namespace {
// Field 0-3 of the client rectangle: x, y, width, height.
int32_t ClientField(int field)
{
    int32_t r[4];
    ClientRect(&r[0], &r[1], &r[2], &r[3]);
    return r[field];
}
}  // namespace

int32_t Window_GetClientWidth() { return ClientField(2); }
int32_t Window_GetClientHeight() { return ClientField(3); }
int32_t Window_GetX() { return ClientField(0); }
int32_t Window_GetY() { return ClientField(1); }

void Window_SetPosition(int32_t x, int32_t y)
{
    if (g_Display.fullScreen) return;
    int32_t cx, cy, w, h;
    // Only the place changes: the present size is read and handed back with the new position.
    ClientRect(&cx, &cy, &w, &h);
    // The window layer places the client area itself, borders included.
    Graphics_Host().SetClientRect(x, y, w, h);
}

void Window_SetSize(int32_t width, int32_t height)
{
    if (width < 1 || height < 1) return;
    // Remembered even when the window already has this size or is in full screen; a width or
    // height below 1 is not.
    GameWindow.requestedWidth = width;
    GameWindow.requestedHeight = height;
    int32_t x, y, w, h;
    ClientRect(&x, &y, &w, &h);
    if ((w == width && h == height) || g_Display.fullScreen) return;
    Graphics_SetPendingWindowSize(width, height);
    // Each new request starts the wait again, so a countdown at 5 goes back to 10. One at 1, about
    // to end, is left to finish, and one above 10 is not shortened.
    if (WindowSizeCountdown != 1 && WindowSizeCountdown <= 10) WindowSizeCountdown = 10;
}

void Window_SetRectangle(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // The move happens at once with the old size, and the new size follows when the countdown
    // ends.
    Window_SetPosition(x, y);
    Window_SetSize(width, height);
    GameWindow.rectangleSet = true;
}

void Window_Center()
{
    if (g_Display.fullScreen) return;
    int32_t x, y, w, h;
    ClientRect(&x, &y, &w, &h);
    // Uses the present size, not a pending one. A 1280x720 window on a 1920x1080 display goes to
    // (320, 180); a window larger than the display gets a negative position.
    Graphics_Host().SetClientRect((g_Display.displayWidth - w) / 2, (g_Display.displayHeight - h) / 2, w, h);
}

void Window_SetMousePos(int32_t x, int32_t y)
{
    DisplayHost& host = Graphics_Host();
    if (!host.HasFocus()) return;
    int32_t cx, cy, w, h;
    ClientRect(&cx, &cy, &w, &h);
    // Turns client coordinates into desktop ones: with the client area at (100, 50), the point
    // (10, 20) warps to (110, 70).
    host.WarpMouse(cx + x, cy + y);
}

int32_t Window_GetMouseX() { return g_MouseX[0]; }
int32_t Window_GetMouseY() { return g_MouseY[0]; }

void Window_SetDisplayBoundsQuery(DisplayBoundsQuery query) { s_boundsQuery = query; }

std::vector<VisibleRect> Window_GetVisibleRects(double x1, double y1, double x2, double y2)
{
    const std::vector<DisplayBounds> displays = s_boundsQuery ? s_boundsQuery() : PlatformBounds();
    std::vector<VisibleRect> out(displays.size(), VisibleRect{});
    for (size_t i = 0; i < displays.size(); ++i) {
        const DisplayBounds& d = displays[i];
        VisibleRect& r = out[i];
        r[4] = d.left;
        r[5] = d.top;
        r[6] = d.right;
        r[7] = d.bottom;
        // Strict comparisons, so a rectangle that merely touches a display's edge leaves the
        // zeros. With displays spanning x 0-1920 and 1920-3840, a rectangle from x 1800 to 2000
        // gives 1800-1920 on the first and 1920-2000 on the second.
        if (x2 > d.left && x1 < d.right && y2 > d.top && y1 < d.bottom) {
            r[0] = std::max<double>(x1, d.left);
            r[1] = std::max<double>(y1, d.top);
            r[2] = std::min<double>(x2, d.right);
            r[3] = std::min<double>(y2, d.bottom);
        }
    }
    return out;
}
