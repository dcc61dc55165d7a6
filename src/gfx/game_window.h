// The game's view of its window: caption, colour, cursor, size and place,
// full screen, size limits and the rectangles of the displays it touches.
// What changes the window's size is stored here and applied by the display
// when its countdown ends. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct GameWindowState {
    char* caption = nullptr;       // UTF-8 copy, null before the first caption
    uint32_t colour = 0xFF000000;  // stored with alpha 255
    int32_t cursor = 0;            // the constant last given
    bool rectangleSet = false;     // position and size set together
    int32_t requestedWidth = -1, requestedHeight = -1;
};
extern GameWindowState GameWindow;
// Frees the caption and returns to the start state.
void GameWindow_Reset();

void Window_SetCaption(const char* utf8, bool force);
const char* Window_GetCaption();
void Window_SetColour(uint32_t colour);
uint32_t Window_GetColour();
int32_t Window_GetWidth();
int32_t Window_GetHeight();
void Window_SetMinWidth(int32_t value);
void Window_SetMinHeight(int32_t value);
void Window_SetMaxWidth(int32_t value);
void Window_SetMaxHeight(int32_t value);
// The window layer's cursor for a constant; -1 when the constant is unmapped.
int32_t Window_CursorFor(int32_t constant);
void Window_SetCursor(int32_t constant);
int32_t Window_GetCursor();
void Window_SetFullscreen(bool on);
bool Window_GetFullscreen();
int32_t Window_GetClientWidth();
int32_t Window_GetClientHeight();
int32_t Window_GetX();
int32_t Window_GetY();
void Window_SetPosition(int32_t x, int32_t y);
void Window_SetSize(int32_t width, int32_t height);
void Window_SetRectangle(int32_t x, int32_t y, int32_t width, int32_t height);
void Window_Center();
void Window_SetMousePos(int32_t x, int32_t y);
int32_t Window_GetMouseX();
int32_t Window_GetMouseY();

// One record per display: [0..3] the part of (x1, y1)-(x2, y2) on it (all 0
// when none), [4..7] its desktop rectangle (left, top, right, bottom).
using VisibleRect = std::array<double, 8>;
std::vector<VisibleRect> Window_GetVisibleRects(double x1, double y1, double x2, double y2);

// Where the display rectangles come from: the window layer's displays unless
// a test installs its own list (null restores the window layer's).
struct DisplayBounds {
    int32_t left, top, right, bottom;
};
using DisplayBoundsQuery = std::vector<DisplayBounds> (*)();
void Window_SetDisplayBoundsQuery(DisplayBoundsQuery query);
