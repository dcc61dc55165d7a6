// The display side of the drawing back end: the device and the swap chain of
// the game window (on this back end the GL context of the window plus a
// back-buffer target of the client size), starting and ending them with the
// game, bracketing each frame in a scene, copying the application surface to
// the window and presenting it, following the refresh rate and the monitor,
// recovering from a lost device and reporting every failed device call.
// Display modes, the cursor and window resizing are here too. The window
// system is reached through DisplayHost so tests can stand in for it.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/window.h"

// Display flags (the header's info flags given to Graphics::Init).
constexpr uint32_t kDisplayFlagFullScreen = 0x1;
constexpr uint32_t kDisplayFlagVsync = 0x2;
constexpr uint32_t kDisplayFlagKeepAspect = 0x10;
constexpr uint32_t kDisplayFlagShowOnce = 0x4000;  // show the window once, not ten times

struct DisplayState {
    void* window = nullptr;
    uint32_t flags = 0;
    int32_t clientWidth = 0, clientHeight = 0;
    int32_t backBufferWidth = 0, backBufferHeight = 0;
    bool deviceLost = false;
    bool swapChain = false;        // the back buffer and the window are set up
    bool fullScreen = false;       // requested
    bool fullScreenReached = false;
    bool fullScreenStyle = false;  // the window carries the full-screen style
    bool resizing = false;
    bool windowShown = false;
    int32_t displayWidth = 0, displayHeight = 0;
    int32_t multisample = 0;
    int32_t inScene = 0;
    bool interpolate = false;
    bool keepAspect = false;
    int64_t presentMicros = 0;     // the last present, without its wait for the blank
    // Window sizes: a client size asked for (-1 none), the windowed size to
    // return to from full screen (-1 none), the windowed client size, and
    // the mark that the size was applied already (the player resized).
    int32_t pendingWidth = -1, pendingHeight = -1;
    int32_t windowedWidth = -1, windowedHeight = -1;
    int32_t windowWidth = 0, windowHeight = 0;
    bool sizeApplied = false;
    // The screen target's size: the frame draws into it and the present
    // copies it to the window, so it follows the client size on every
    // display reset. The game's application surface (g_AppSurface) keeps its
    // own size, which only the game changes (surface_resize).
    int32_t appSurfaceWidth = 0, appSurfaceHeight = 0;
    int32_t whiteSlot = -1;        // the 1 x 1 white texture slot of untextured drawing
};
extern DisplayState g_Display;

// The vsync flag, and the refresh rate the frame loop paces against.
extern bool VsyncEnabled;
extern float DisplayRefreshRate;
// Frames left before the window size is applied (the main window sets 10
// after a change); at 1 the display is reset. 0 when nothing is pending.
extern int32_t WindowSizeCountdown;
// One bit per supported multisample count (2, 4, 8, 16); 0 without a device.
extern int32_t SupportedAAMask;

// What the display needs of the window system.
class DisplayHost {
public:
    virtual ~DisplayHost() = default;
    virtual void* Window() = 0;
    // Makes and installs the device for `window` (Graphics::SetDevice);
    // false with *error when none can be made.
    virtual bool CreateDevice(void* window, std::string* error) = 0;
    virtual void ShowWindow() = 0;
    virtual void PumpMessages() = 0;
    // The client area on the screen.
    virtual bool ClientRect(int32_t* x, int32_t* y, int32_t* width, int32_t* height) = 0;
    virtual void SetClientRect(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void SetFullScreenStyle(bool on) = 0;
    // The window's full-screen state; false when it could not be entered.
    virtual bool SetFullScreen(bool on) = 0;
    virtual void SendIcons() = 0;
    virtual void ScreenSize(int32_t* width, int32_t* height) = 0;
    virtual int32_t Monitor() = 0;
    virtual bool MonitorMode(DisplayMode* out) = 0;
    // The compositor's refresh rate; 0 when there is none to ask.
    virtual double CompositionRate() = 0;
    virtual int32_t ModeCount() = 0;
    virtual bool Mode(int32_t index, DisplayMode* out) = 0;
    virtual bool SetMode(const DisplayMode& wanted) = 0;
    virtual bool HasFocus() = 0;
    virtual void MousePosition(int32_t* x, int32_t* y) = 0;
    virtual void WarpMouse(int32_t x, int32_t y) = 0;
    virtual void SleepMilliseconds(int32_t ms) = 0;
};
// The host in use: the platform window's unless a test installed its own
// (null restores the platform's).
DisplayHost& Graphics_Host();
void Graphics_SetHost(DisplayHost* host);

// Start and end with the game. False: the colour depth is refused.
bool Graphics_InitDisplay(int32_t width, int32_t height, uint32_t flags);
void Graphics_ShutdownDisplay();
// Each frame; false without a device.
bool Graphics_StartFrame();
bool Graphics_EndFrame(bool present);
// The back-buffer size (the client size).
void Graphics_WindowSize(int32_t* width, int32_t* height);
// A client size the window asks for (-1, -1: the window's own size).
void Graphics_SetPendingWindowSize(int32_t width, int32_t height);
// Full screen asked for (or left); entering remembers the windowed size to
// return to. The next display reset applies it.
void Graphics_SetFullScreen(bool on);

// Window size and display reset, run by the frame loop's countdown.
bool Graphics_ResetDisplay();
void Graphics_UpdateWindowSize();

// Draws `texture` over the rectangle (0..1 units of the window) as one white
// opaque quad; false when there is nothing to draw.
struct GPUTexture;
bool Graphics_DrawSplash(GPUTexture* texture, const float rect[4]);

namespace Graphics {

bool Init(void* window, int32_t width, int32_t height, uint32_t flags);
void Shutdown();
// Hooks other platforms need; nothing to do here.
void ApplyGameHeader();
void PrepareForDialog();
void Finalise();

void CreateDevice();
void CreateSwapChain(void* window, int32_t width, int32_t height, uint32_t flags);
void RecoverDevice();
void CheckHResult(uint32_t status, const char* call, const char* file, int line);

void BeginScene();
void EndScene();
void Present();
// Brings the application surface to the screen: the texture to show (the
// surface itself, or the back buffer it was drawn over).
GPUTexture* BlitApplicationSurface();

void SetVsync(bool on);
void SetMultisample(int32_t count);
int32_t GetBackbufferWidth();
int32_t GetBackbufferHeight();

// Display modes: fields of 0 or below are not asked for.
bool SetDisplayMode(int32_t width, int32_t height, int32_t frequency, int32_t bitsPerPixel);
bool TestDisplayMode(int32_t width, int32_t height, int32_t frequency, int32_t bitsPerPixel);
bool SetDisplaySize(int32_t width, int32_t height);
bool SetDisplayColourDepth(int32_t bitsPerPixel);
bool SetDisplayFrequency(int32_t frequency);
int32_t GetDisplayBitsPerPixel();   // -1 when it cannot be read
int32_t GetDisplayFrequency();      // -1 when it cannot be read
int32_t GetMouseScreenX();
int32_t GetMouseScreenY();
void SetMousePosition(int32_t x, int32_t y);

void ApplyWindowSize();
bool ResizeWindow();
bool ResetDevice();

}  // namespace Graphics
