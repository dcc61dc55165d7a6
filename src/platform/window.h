// The game's one top-level window and its event queue, on SDL2 video.
//
// The video driver is SDL's choice (SDL_VIDEODRIVER picks one: tests and CI use
// "offscreen"). When video cannot start at all the layer runs its null back
// end: no window and no window events, nothing ever blocks, and the quit
// request of the window's close button still arrives. SIGINT and SIGTERM are
// not SDL's: platform/termination.h takes them. Main thread only.
#pragma once

#include <cstdint>

enum class WindowEventKind : uint8_t {
    None,
    Quit,           // the program is asked to end (the last window closed)
    Close,          // the window's close button
    Resized,        // x, y: the new client size
    SizeLoopStart,  // the user starts dragging the border
    SizeLoopEnd,    // x, y: the client size when the drag ends
    FocusGained,
    FocusLost,
    KeyDown,        // key, rightSide, repeat, modifiers
    KeyUp,          // key, rightSide, modifiers
    Text,           // text: one piece of typed UTF-8 text
    MouseMove,      // x, y
    ButtonDown,     // button, x, y
    ButtonUp,       // button, x, y
    Wheel,          // wheel, modifiers (with the held-button bits)
    DeviceAdded,    // a joystick or gamepad came
    DeviceRemoved,  // or went
};

inline constexpr uint32_t kWindowModShift = 1;
inline constexpr uint32_t kWindowModAlt = 2;
inline constexpr uint32_t kWindowModControl = 4;
inline constexpr uint32_t kWindowHeldLeft = 8;
inline constexpr uint32_t kWindowHeldRight = 16;
inline constexpr uint32_t kWindowHeldMiddle = 32;

// Mouse buttons as the input layer numbers them.
inline constexpr int32_t kWindowButtonLeft = 1;
inline constexpr int32_t kWindowButtonRight = 2;
inline constexpr int32_t kWindowButtonMiddle = 3;
inline constexpr int32_t kWindowButtonX1 = 4;
inline constexpr int32_t kWindowButtonX2 = 5;

struct WindowEvent {
    WindowEventKind kind = WindowEventKind::None;
    int32_t key = 0;          // virtual key (see window_keys.h)
    bool rightSide = false;   // the right-hand Alt or Control key
    bool repeat = false;
    uint32_t modifiers = 0;   // kWindowMod*, and kWindowHeld* on Wheel
    int32_t x = 0;
    int32_t y = 0;
    int32_t button = 0;       // kWindowButton*
    int32_t wheel = 0;        // above 0 away from the user
    char text[32] = {};       // zero-terminated UTF-8
};

// Screen and decoration sizes used to fit and limit the window.
struct WindowMetrics {
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    int32_t captionHeight = 0;  // 0 when the driver reports no decorations
    int32_t frameWidth = 0;     // one side's sizing border
    int32_t frameHeight = 0;
};

struct WindowSpec {
    int32_t width = 0;   // client size
    int32_t height = 0;
    bool borderless = false;
    bool resizable = false;
    bool fullScreen = false;
};

// Starts SDL's events and, unless noVideo, its video. False: the null back end.
bool PlatformWindow_Start(bool noVideo);
bool PlatformWindow_HasVideo();
// False when SDL refuses the window (the null back end stays).
bool PlatformWindow_Create(const WindowSpec& spec);
void PlatformWindow_Destroy();
// Destroys the window and stops SDL's video and events.
void PlatformWindow_Stop();
// The SDL window, null without one.
void* PlatformWindow_Handle();
// The name of SDL's video driver in use, null without video.
const char* PlatformWindow_DriverName();

// Screen size from the desktop display mode; caption and frame from the
// window's border sizes (0 before there is a window or when the driver has
// none). Tests fix them with an override (null removes it).
WindowMetrics PlatformWindow_Metrics();
void PlatformWindow_SetMetricsOverride(const WindowMetrics* metrics);

void PlatformWindow_SetTitle(const char* utf8);
// 32-bit RGBA pixels, row by row.
void PlatformWindow_SetIcon(const uint8_t* rgba, int32_t width, int32_t height);
// Shows the window and brings it to the top with the focus.
void PlatformWindow_Raise();
// Gives the window the keyboard focus.
void PlatformWindow_Focus();
bool PlatformWindow_IsFullScreen();
void PlatformWindow_SetFullScreen(bool on);
void PlatformWindow_CaptureMouse(bool on);
// The capture last asked for (SDL may not support it under a driver).
bool PlatformWindow_MouseCaptured();
// Client-size limits; 0 leaves a side unlimited.
void PlatformWindow_SetSizeLimits(int32_t minWidth, int32_t minHeight, int32_t maxWidth, int32_t maxHeight);

// The 16 system cursors, in the game's cursor numbering: arrow, none, cross,
// I-beam, size NE-SW, size N-S, size NW-SE, size W-E, up arrow, wait, hand, no,
// app-starting, help, size-all, none. Out-of-range picks the arrow.
inline constexpr int32_t kWindowCursorCount = 16;
void PlatformWindow_SetCursor(int32_t cursor);
int32_t PlatformWindow_CurrentCursor();

// The next queued event without waiting; false when the queue is empty.
bool PlatformWindow_NextEvent(WindowEvent* out);
// Whether a quit or a close of a window waits in the queue; nothing is taken
// from it (the pump still reads every event). For code that runs long
// between pumps.
bool PlatformWindow_QuitPending();
// Whether the left or the right Shift key is down, as the key events drained
// through PlatformWindow_NextEvent left it (up after a focus loss).
bool PlatformKeyboard_ShiftDown(bool right);
// Both Shift keys up (tests, and a stopped window layer).
void PlatformKeyboard_ResetShift();

// ---- the window's place, the displays and their modes --------------------------
// Shows the window without taking the focus.
void PlatformWindow_Show();
// The client area: its size, and its top-left corner on the screen. False
// without a window.
bool PlatformWindow_ClientSize(int32_t* width, int32_t* height);
bool PlatformWindow_ClientPosition(int32_t* x, int32_t* y);
// Moves and sizes the client area (position and size both in pixels).
void PlatformWindow_SetClientRect(int32_t x, int32_t y, int32_t width, int32_t height);
// The window carries the full-screen style (no border) or the windowed one.
void PlatformWindow_SetBorderless(bool on);
// True while the window has the keyboard focus.
bool PlatformWindow_HasFocus();
// The display the window is on (0 without a window, -1 without video).
int32_t PlatformWindow_DisplayIndex();

struct DisplayMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;  // a 32-bit pixel with 24 bits of colour counts 32
    int32_t refreshRate = 0;   // 0: the driver does not say
};
// The display's current mode; false without video or such a display.
bool PlatformDisplay_CurrentMode(int32_t display, DisplayMode* out);
// The display's listed modes (none without video).
int32_t PlatformDisplay_ModeCount(int32_t display);
bool PlatformDisplay_Mode(int32_t display, int32_t index, DisplayMode* out);
// Makes the listed mode closest to `wanted` (0 fields: the current mode's) the
// window's full-screen mode; false when there is none or SDL refuses.
bool PlatformWindow_SetFullScreenMode(const DisplayMode& wanted);

// The displays and their desktop rectangles (none without video).
int32_t PlatformDisplay_Count();
bool PlatformDisplay_Bounds(int32_t display, int32_t* x, int32_t* y, int32_t* width, int32_t* height);

// The mouse in screen coordinates, and moving it there.
void PlatformMouse_GlobalPosition(int32_t* x, int32_t* y);
void PlatformMouse_WarpGlobal(int32_t x, int32_t y);
