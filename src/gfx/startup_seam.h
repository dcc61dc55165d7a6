// Stand-in until the drawing back end and the window are built: with no device
// there is nothing to set up, draw or free.
#pragma once

#include <cstdint>

#include "gfx/draw_state.h"

// Application-surface words (surface id, size, automatic draw, resize).
struct AppSurfaceWords {
    uint32_t surfaceId = 0xFEEEDEAD;  // not made yet
    int32_t width = -1;
    int32_t height = -1;
    bool autoDraw = true;
    int32_t resizePending = 0;
    int32_t pendingWidth = -1;
    int32_t pendingHeight = -1;
};
extern AppSurfaceWords g_AppSurface;
void AppSurface_ResetWords();

void ViewPorts_Reset();
void InitCameraFunctions();
// Values of -1 stay unchanged.
void Graphics_SetDisplayMode(int32_t width, int32_t height, int32_t refreshRate, int32_t colourDepth);
// True: there is no device to fail.
bool Graphics_InitDisplay(int32_t windowWidth, int32_t windowHeight, uint32_t infoFlags);
void Graphics_StartFrame();
void Graphics_EndFrame(bool present);
// Draws encoded image bytes (or built-in image `builtinIndex` when bytes is
// null) over the rectangle of the window in 0..1 units; false, nothing is
// drawn without a device.
bool Graphics_DrawSplash(const void* bytes, size_t size, int builtinIndex, const float rect[4]);
void Graphics_WindowSize(int32_t* width, int32_t* height);
void Window_SetCursor(int32_t cursor);
void EffectsManager_Init();
void EffectsManager_Shutdown();
void VertexFormats_Shutdown();
void Textures_Shutdown();
void Graphics_ShutdownDisplay();
