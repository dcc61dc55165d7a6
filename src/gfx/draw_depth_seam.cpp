/*
 * Keeps the current drawing depth, 0 at first and stored unclamped.
 */
#include "gfx/draw_depth_seam.h"

namespace {
float s_depth = 0.0f;
}

float Graphics_GetDepth() { return s_depth; }
void Graphics_SetDepth(float depth) { s_depth = depth; }
