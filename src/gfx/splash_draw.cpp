/*
 * Draws a texture untinted over a part of the window given as fractions of the client size, and
 * returns false without a texture, a device or a window area.
 */
#include "gfx/display.h"
#include "gfx/gpu_device.h"
#include "gfx/gpu_texture.h"
#include "gfx/render_targets.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"

bool Graphics_DrawSplash(GPUTexture* texture, const float rect[4])
{
    if (texture == nullptr || Graphics::Device() == nullptr) return false;
    const float width = static_cast<float>(g_Display.clientWidth);
    const float height = static_cast<float>(g_Display.clientHeight);
    if (width <= 0.0f || height <= 0.0f) return false;
    // An orthographic view of the window, one unit a pixel.
    Graphics_SetViewArea(0.0f, 0.0f, width, height, 0.0f);
    // With a client width of 800, rect[0] = 0.25 puts the left edge at pixel 200.
    const float left = rect[0] * width, top = rect[1] * height;
    const float right = rect[2] * width, bottom = rect[3] * height;
    // Corners run clockwise on screen from the top left.
    const float corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    const uint32_t white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    Graphics_EmitQuad(texture, corners, 0.0f, 0.0f, 1.0f, 1.0f, white);
    return true;
}
