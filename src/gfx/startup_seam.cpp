#include <cstddef>

#include "game/main_loop.h"
#include "gfx/startup_seam.h"
#include "gfx/texture_table.h"

#include "gfx/vertex_format.h"

AppSurfaceWords g_AppSurface;

void AppSurface_ResetWords() { g_AppSurface = AppSurfaceWords{}; }
void ViewPorts_Reset() {}
void InitCameraFunctions() {}
void Graphics_SetDisplayMode(int32_t, int32_t, int32_t, int32_t) {}
// No device presents frames yet, so nothing waits for a vertical blank: the
// frame loop must pace by sleeping, as it does when that wait has failed.
// Without this every frame whose speed matches the refresh rate ran unpaced.
bool Graphics_InitDisplay(int32_t, int32_t, uint32_t)
{
    VsyncTimingFailed = 1;
    return true;
}
void Graphics_StartFrame() {}
void Graphics_EndFrame(bool) {}
bool Graphics_DrawSplash(const void*, size_t, int, const float*) { return false; }
void Graphics_WindowSize(int32_t* width, int32_t* height)
{
    *width = 0;
    *height = 0;
}
void Window_SetCursor(int32_t) {}
void EffectsManager_Init() {}
void EffectsManager_Shutdown() {}
void VertexFormats_Shutdown() { VertexFormat_FreeAll(); }
void Textures_Shutdown() { Texture_FreeAll(); }
void Graphics_ShutdownDisplay() {}
