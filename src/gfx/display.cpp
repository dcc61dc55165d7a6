/*
 * Starts, rebuilds and ends the game's display, keeping its state in g_Display and reaching the
 * window through a replaceable DisplayHost. Graphics_InitDisplay checks the colour depth, then
 * Graphics::Init makes the device, the swap chain, the screen textures and the shaders in that
 * order, since each step draws on the ones before. RecoverDevice repeats those steps after a loss,
 * from the window, size and flags that CreateSwapChain stored. Where no real device can be made a
 * null device takes its place, so the same path runs on without pictures.
 */
#include "gfx/display.h"

#include <cstdio>
#include <cstring>

#include "core/console.h"
#include "core/matrix.h"
#include "debug/debug_overlay.h"
#include "game/entry.h"
#include "game/main_loop.h"
#include "gfx/frame_pacing.h"
#include "gfx/game_shaders.h"
#include "gfx/gpu_device.h"
#include "gfx/gpu_state.h"
#include "gfx/gpu_texture.h"
#include "gfx/render_targets.h"
#include "gfx/surface.h"
#include "gfx/state_manager.h"
#include "gfx/texture_table.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "platform/dialogs.h"
#include "platform/gpu.h"
#include "platform/thread.h"

DisplayState g_Display;
bool VsyncEnabled = false;
float DisplayRefreshRate = 60.0f;
int32_t WindowSizeCountdown = 0;
int32_t SupportedAAMask = 0;

namespace {

// The main window through the platform layer.
class PlatformHost final : public DisplayHost {
public:
    void* Window() override { return PlatformWindow_Handle(); }
    bool CreateDevice(void* window, std::string* error) override
    {
        std::unique_ptr<gpu::Device> gl = gpu::CreateGLDevice(window, error);
        // On failure the installed device is left alone; on success Graphics takes over ownership.
        if (!gl) return false;
        Graphics::SetDevice(std::move(gl));
        return true;
    }
    void ShowWindow() override { PlatformWindow_Show(); }
    void PumpMessages() override { ProcessMessages(); }
    bool ClientRect(int32_t* x, int32_t* y, int32_t* width, int32_t* height) override
    {
        return PlatformWindow_ClientPosition(x, y) && PlatformWindow_ClientSize(width, height);
    }
    void SetClientRect(int32_t x, int32_t y, int32_t width, int32_t height) override
    {
        PlatformWindow_SetClientRect(x, y, width, height);
    }
    void SetFullScreenStyle(bool on) override { PlatformWindow_SetBorderless(on); }
    bool SetFullScreen(bool on) override
    {
        // A window in a full-screen display mode keeps it.
        if (PlatformWindow_IsFullScreen() != on) PlatformWindow_SetFullScreen(on);
        // The state is read back from the window, so a refused switch shows up as false.
        return PlatformWindow_IsFullScreen() == on;
    }
    void SendIcons() override {}  // SDL keeps the window's icon across style changes
    void ScreenSize(int32_t* width, int32_t* height) override
    {
        const WindowMetrics metrics = PlatformWindow_Metrics();
        *width = metrics.screenWidth;
        *height = metrics.screenHeight;
    }
    int32_t Monitor() override { return PlatformWindow_DisplayIndex(); }
    bool MonitorMode(DisplayMode* out) override
    {
        return PlatformDisplay_CurrentMode(PlatformWindow_DisplayIndex(), out);
    }
    // Zero says there is no compositor, which leaves the refresh rate to the monitor's mode.
    double CompositionRate() override { return 0.0; }
    int32_t ModeCount() override { return PlatformDisplay_ModeCount(PlatformWindow_DisplayIndex()); }
    bool Mode(int32_t index, DisplayMode* out) override
    {
        return PlatformDisplay_Mode(PlatformWindow_DisplayIndex(), index, out);
    }
    bool SetMode(const DisplayMode& wanted) override { return PlatformWindow_SetFullScreenMode(wanted); }
    bool HasFocus() override { return PlatformWindow_HasFocus(); }
    void MousePosition(int32_t* x, int32_t* y) override { PlatformMouse_GlobalPosition(x, y); }
    void WarpMouse(int32_t x, int32_t y) override { PlatformMouse_WarpGlobal(x, y); }
    void SleepMilliseconds(int32_t ms) override { Platform_Sleep(ms); }
};

PlatformHost s_platformHost;
// Never null: Graphics_SetHost turns null into the platform host, so callers of Graphics_Host need
// no check.
DisplayHost* s_host = &s_platformHost;

// Software rasterisers stand where an adapter's fallback device would.
bool IsSoftwareRenderer(const char* name)
{
    // The match is case-sensitive and may fall anywhere in the name. It only picks the console
    // message in CreateDevice.
    return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") || std::strstr(name, "swrast"));
}

void UnbindTargets()
{
    gpu::Device* device = Graphics::Device();
    if (device == nullptr) return;
    const gpu::Handle none[gpu::kColourTargets] = {};
    device->SetRenderTargets(none, 0);
}

}  // namespace

DisplayHost& Graphics_Host() { return *s_host; }
void Graphics_SetHost(DisplayHost* host) { s_host = host ? host : &s_platformHost; }

void Graphics_WindowSize(int32_t* width, int32_t* height)
{
    *width = g_Display.backBufferWidth;
    *height = g_Display.backBufferHeight;
}

void Graphics_SetPendingWindowSize(int32_t width, int32_t height)
{
    g_Display.pendingWidth = width;
    g_Display.pendingHeight = height;
}

void Graphics_SetFullScreen(bool on)
{
    // Only the step from windowed to full screen records the size. Without the second test, a
    // repeated request at 1920 x 1080 would overwrite a remembered 1280 x 720, and leaving full
    // screen would have the wrong size to return to.
    if (on && !g_Display.fullScreen) {
        g_Display.windowedWidth = g_Display.clientWidth;
        g_Display.windowedHeight = g_Display.clientHeight;
    }
    g_Display.fullScreen = on;
}

bool Graphics_InitDisplay(int32_t width, int32_t height, uint32_t flags)
{
    Graphics_SetRenderSize(width, height);
    // A display whose depth cannot be read (no video at all) is not refused:
    // the run goes on without pictures.
    const int32_t depth = Graphics::GetDisplayBitsPerPixel();
    // -1 means unreadable and passes; a readable depth such as 24 is refused before any device is
    // made.
    if (depth != -1 && depth != 16 && depth != 32) {
        Platform_ShowMessage("This program requires 16-bit (High Color) or 32-bit (Full Color) mode. Please change "
                             "this in your display properties and run again.");
        return false;
    }
    const bool ok = Graphics::Init(Graphics_Host().Window(), width, height, flags);
    Matrix identity;
    Matrix_Identity(identity);
    Graphics::SetMatrix(kMatrixWorld, identity);
    Texture_ClearTable();
    GPUState_SetDefaults();
    GPUState_ResetRenderStates();
    Graphics::Clear(0, 1.0f, 3);
    if (Graphics::Device()) {
        Graphics::Flush();
        Graphics_SetPort(0, 0, g_Display.clientWidth, g_Display.clientHeight);
    }
    Graphics_SetViewArea(0.0f, 0.0f, static_cast<float>(g_Display.clientWidth),
                         static_cast<float>(g_Display.clientHeight), 0.0f);
    // A negative slot means there is no white texture yet. All four bytes of the pixel are 255, so
    // the order of the channels does not matter.
    if (g_Display.whiteSlot < 0) {
        const uint32_t white = 0xFFFFFFFFu;
        g_Display.whiteSlot = Texture_CreateFromData(1, 1, &white, sizeof(white));
    }
    Overlay_Init();
    return ok;
}

void Graphics_ShutdownDisplay()
{
    // The slot is given back before Graphics::Shutdown removes the device.
    if (g_Display.whiteSlot >= 0) Texture_Free(g_Display.whiteSlot);
    g_Display.whiteSlot = -1;
    Graphics::Shutdown();
    // A restarted game starts from a new window.
    g_Display = DisplayState{};
}

namespace Graphics {

bool Init(void* window, int32_t width, int32_t height, uint32_t flags)
{
    // No compositor to raise the priority of: the scheduling call is a no-op.
    const bool fullScreen = (flags & kDisplayFlagFullScreen) != 0;
    // fullScreenReached is only a first assumption here; in full screen, CreateSwapChain replaces
    // it with the host's answer.
    g_Display.fullScreen = g_Display.fullScreenReached = g_Display.fullScreenStyle = fullScreen;
    if (g_Display.fullScreen) {
        g_Display.windowedWidth = width;
        g_Display.windowedHeight = height;
        // This overwrites the parameters, so everything below works with the screen's size. Asking
        // for 1280 x 720 on a 1920 x 1080 screen remembers the former as the windowed size and
        // uses the latter for the back buffer and the application surface.
        Graphics_Host().ScreenSize(&width, &height);
        g_AppSurface.width = width;
        g_AppSurface.height = height;
    }
    // In a window, an application surface size that was set earlier is kept; only an unset one
    // takes the window's size.
    if (g_AppSurface.width <= 0 || g_AppSurface.height <= 0) {
        g_AppSurface.width = width;
        g_AppSurface.height = height;
    }
    g_Display.appSurfaceWidth = width;
    g_Display.appSurfaceHeight = height;
    g_Display.windowWidth = width;
    g_Display.windowHeight = height;
    g_Display.multisample = 0;
    VsyncEnabled = (flags & kDisplayFlagVsync) != 0;
    Pacing_Reset();
    VsyncTimingFailed = 0;
    // Recorded now so that the first presented frame does not take the starting monitor for a
    // change and reset the pacing statistics.
    g_Pacing.monitor = Graphics_Host().Monitor();
    CreateDevice();
    CreateSwapChain(window, width, height, flags);
    CreateScreenTextures();
    CreateAllShaders();
    // A new device knows none of the cached state, so all of it has to be sent again.
    g_StateManager.dirty = kSMDirtyAll;
    g_Display.interpolate = (flags & kDisplayFlagInterpolate) != 0;
    g_Display.keepAspect = (flags & kDisplayFlagKeepAspect) != 0;
    Graphics_DisplayFlags = flags;
    gpu::Device* device = Graphics::Device();
    // 0x10114 has bits 2, 4, 8 and 16 set, bit n standing for n samples; other counts a device may
    // report, such as 1 or 32, are dropped.
    SupportedAAMask = device ? static_cast<int32_t>(device->SupportedSampleCounts() & 0x10114u) : 0;
    return true;
}

void Shutdown()
{
    Overlay_Shutdown();
    FreeScreenTextures();
    ReleaseBackBuffer();
    // Makes the next CreateSwapChain take its first-time branch instead of the resize one.
    g_Display.swapChain = false;
    g_Display.windowShown = false;
    g_Display.inScene = 0;
    if (Device()) {
        UnbindTargets();
        ResetRenderTargets();
        // Every texture makes its device side again on a later device.
        Graphics_FlushAllTextures(true);
        // The device goes last, because unbinding the targets and flushing the textures still need
        // it.
        SetDevice(nullptr);
    }
    SupportedAAMask = 0;
}

void ApplyGameHeader() {}
void PrepareForDialog() {}
void Finalise() {}

void CreateDevice()
{
    // Cleared before the attempt, because CheckHResult stays silent while it is set and a failure
    // to make the replacement would go unreported.
    g_Display.deviceLost = false;
    std::string error;
    DisplayHost& host = Graphics_Host();
    if (host.Window() != nullptr && host.CreateDevice(host.Window(), &error)) {
        const std::string renderer = Device()->Renderer();
        DebugConsole->Output(IsSoftwareRenderer(renderer.c_str()) ? "DirectX11: Using warp device\n"
                                                      : "DirectX11: Using hardware device\n");
        // Built-in shaders are made for a real device only; the null device path below skips them.
        CreateBuiltinShaders();
        return;
    }
    // No window (no video, "-headless"): nothing to draw into, by choice.
    if (host.Window() == nullptr)
        DebugConsole->Output("GPU: no window; nothing will be drawn\n");
    else {
        // The report names the call; the reason the GL layer gave goes to the
        // debug console first, so the box is not all a user learns.
        DebugConsole->Output("GPU: %s\n", error.empty() ? "no GL device" : error.c_str());
        CheckHResult(gpu::kStatusUnavailable, "CreateDevice", __FILE__, __LINE__);
    }
    // Later calls still find a device, so Init and RecoverDevice need no separate path for a
    // failed creation.
    SetDevice(gpu::CreateNullDevice());
}

void CreateSwapChain(void* window, int32_t width, int32_t height, uint32_t flags)
{
    // RecoverDevice and the present's error handling call this function again with these stored
    // values.
    g_Display.window = window;
    g_Display.flags = flags;
    g_Display.clientWidth = g_Display.backBufferWidth = width;
    g_Display.clientHeight = g_Display.backBufferHeight = height;
    DisplayHost& host = Graphics_Host();
    // An existing chain is resized: its back buffer is released and the window's full-screen state
    // is brought in line with the request. The first call has nothing to release and leaves a
    // windowed window as it is.
    if (g_Display.swapChain) {
        DebugConsole->Output("Resizing swap chain...\n");
        g_Display.resizing = true;
        // The back buffer may still be bound as a target, so it is unbound before its release.
        UnbindTargets();
        ReleaseBackBuffer();
        if (g_Display.fullScreen) {
            // A refusal clears only fullScreenReached; the request in fullScreen stands, so a
            // later reset can try again.
            g_Display.fullScreenReached = host.SetFullScreen(true);
            if (!g_Display.fullScreenReached)
                DebugConsole->Output(
                    "Couldn't set app to fullscreen as it's occluded by something. Will try again later...\n");
        } else {
            host.SetFullScreen(false);
            g_Display.fullScreenReached = false;
        }
        g_Display.resizing = false;
    } else {
        UnbindTargets();
        host.ScreenSize(&g_Display.displayWidth, &g_Display.displayHeight);
        if (g_Display.fullScreen) {
            g_Display.fullScreenReached = host.SetFullScreen(true);
            if (!g_Display.fullScreenReached)
                DebugConsole->Output(
                    "Couldn't set app to fullscreen as it's occluded by something. Will try again later...\n");
        }
        g_Display.swapChain = true;
    }
    // Fetched only now, after the old buffer is gone and the new size is stored.
    GPUTexture* back = BackBufferTexture();
    gpu::Device* device = Device();
    // A back buffer without a device side skips the viewport, the binding and the clear to black.
    if (device && back && back->device) {
        device->SetViewport({0, 0, width, height, 0.0f, 1.0f});
        const gpu::Handle colour[gpu::kColourTargets] = {back->device->texture, 0, 0, 0};
        device->SetRenderTargets(colour, 0);
        static constexpr float kOpaqueBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        device->ClearColour(0, kOpaqueBlack);
    }
    // The chain now has its size, so an earlier request is dropped; -1 means none is pending.
    Graphics_SetPendingWindowSize(-1, -1);
}

void RecoverDevice()
{
    Surface_FreeAll();
    // The old chain died with its device, so CreateSwapChain must start afresh rather than resize.
    g_Display.swapChain = false;
    // A scene left open would make the next BeginScene return early, without binding the
    // application surface.
    g_Display.inScene = 0;
    UnbindTargets();
    // Everything tied to the old device is let go before CreateDevice puts another in its place.
    FreeScreenTextures();
    ReleaseBackBuffer();
    Graphics_FlushAllTextures(true);
    // Installing the new device releases the batch ring, the built-in and
    // game shaders' device objects and the state objects of the old one.
    CreateDevice();
    CreateSwapChain(g_Display.window, g_Display.backBufferWidth, g_Display.backBufferHeight, g_Display.flags);
    CreateScreenTextures();
    CreateAllShaders();
    g_StateManager.dirty = kSMDirtyAll;
}

void CheckHResult(uint32_t status, const char* call, const char* file, int line)
{
    // Codes with the top bit clear are successes.
    if ((status & 0x80000000u) == 0 || g_Display.deviceLost) return;
    const char* name = file ? file : "";
    // Keeps what follows the last slash: "src/gfx/display.cpp" becomes "display.cpp".
    if (const char* slash = std::strrchr(name, '/')) name = slash + 1;
    char text[1024];
    int n = std::snprintf(text, sizeof(text), "Win32 function failed: HRESULT: 0x%x\n\nCall: %s at line %d in file %s",
                          status, call ? call : "", line, name);
    if (status == gpu::kStatusDeviceRemoved) {
        // Set before any box is shown, so failures reported in the meantime stay quiet.
        g_Display.deviceLost = true;
        const uint32_t reason = gpu::DeviceRemovedReason();
        // snprintf returns the length the full text would need, which can exceed the buffer; the
        // reason is appended only when the first part fitted.
        if (n > 0 && static_cast<size_t>(n) < sizeof(text))
            std::snprintf(text + n, sizeof(text) - static_cast<size_t>(n), "\nDevice lost - reason: 0x%x\n", reason);
        // When the reason merely repeats the removal code, the text goes to the console and no box
        // interrupts the game; other reasons fall through to the box.
        if (reason == gpu::kStatusDeviceRemoved) {
            DebugConsole->Output("%s", text);
            return;
        }
    }
    Platform_ShowMessage(text);
}

void SetVsync(bool on) { VsyncEnabled = on; }

void SetMultisample(int32_t count)
{
    // The upper limit keeps the shift within 32 bits. With a mask of 0x14, a count of 4 tests bit
    // 0x10 and is kept, while 8 tests 0x100 and turns multisampling off.
    const bool supported = count > 0 && count < 32 && (SupportedAAMask & (1 << count)) != 0;
    g_Display.multisample = supported ? count : 0;
}

int32_t GetBackbufferWidth() { return g_Display.backBufferWidth; }
int32_t GetBackbufferHeight() { return g_Display.backBufferHeight; }

}  // namespace Graphics
