// The game's main window: made at start-up from the header's size and info
// flags, and its procedure, which turns the window's events into the input
// layer's entries, the focus flag, size changes for the display and the quit
// request of the main loop. Main thread only.
#pragma once

#include <cstdint>

#include "platform/window.h"

// Header info flags the window reads.
inline constexpr uint32_t kWindowFlagFullScreen = 0x1;
inline constexpr uint32_t kWindowFlagKeepAspect = 0x10;
inline constexpr uint32_t kWindowFlagShowCursor = 0x20;
inline constexpr uint32_t kWindowFlagResizable = 0x40;
inline constexpr uint32_t kWindowFlagBorderless = 0x4000;

struct MainWindowState {
    int32_t heldButtons = 0;        // the mouse is captured while above 0
    bool sizeLoop = false;          // the user is dragging the border
    bool skipNextSize = true;       // the first size change after start is not the user's
    // 1 while the window has the keyboard focus. Kept per process: running
    // copies of the program do not share it.
    bool focused = true;
    bool quitRequested = false;
    bool fullScreenRequested = false;
    int32_t windowWidth = 0;        // the size asked for at creation
    int32_t windowHeight = 0;
    int32_t fullScreenWidth = 0;    // the header's size when it asks for full screen
    int32_t fullScreenHeight = 0;
    int32_t pendingClientWidth = 0; // the size the display applies when the countdown ends
    int32_t pendingClientHeight = 0;
    int32_t cursor = 0;             // the cursor shown over the client area
    // The game's window limits; 0 or less: none.
    int32_t minWidth = 0;
    int32_t minHeight = 0;
    int32_t maxWidth = 0;
    int32_t maxHeight = 0;
};
extern MainWindowState g_MainWindow;
// Back to the start state (each creation; tests).
void MainWindow_ResetState();

// The size the header's width and height become on a screen of the given
// metrics with info flags F.
void MainWindow_FitToScreen(int32_t* width, int32_t* height, uint32_t infoFlags, const WindowMetrics& metrics);

void MainWindow_Create(int32_t width, int32_t height);
void MainWindow_Destroy();
void MainWindow_BringToFront();
// Gives the window the keyboard focus (after start-up).
void MainWindow_SetFocus();
// Handles one event of the window.
void MainWindow_Proc(const WindowEvent& event);
// Handles the window's queued events; false when the program is asked to end.
bool MainWindow_PumpMessages();
// Asks the main loop to end at its next pump.
void MainWindow_PostQuitMessage();
// Whether the next pump will end the main loop (a quit or a close waits, or
// was posted), taking no event: for code that runs long between pumps.
bool MainWindow_QuitPending();
bool MainWindow_HasFocus();
// The window as a pointer value; null without one.
void* MainWindow_Handle();

// The tracking sizes of the window: each positive limit plus the window's
// frame (both sides); 0 for a side without a limit.
struct MainWindowTracking {
    int32_t minWidth = 0;
    int32_t minHeight = 0;
    int32_t maxWidth = 0;
    int32_t maxHeight = 0;
};
MainWindowTracking MainWindow_TrackingSizes();
// Sets the game's limits and applies them to the window.
void MainWindow_SetSizeLimits(int32_t minWidth, int32_t minHeight, int32_t maxWidth, int32_t maxHeight);
