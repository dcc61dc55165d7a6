// Drawing a surface: its texture slot through the textured-quad operations,
// always from the surface's top-left corner.
#include "core/angles.h"
#include "gfx/draw_state.h"
#include "gfx/render_targets.h"
#include "gfx/surface.h"
#include "gfx/texture_draw.h"
#include "gfx/texture_table.h"
#include "vm/runtime_error.h"

// Scales and turns about the surface's top-left corner, since the origin passed on is (0, 0). The
// angle arrives in degrees and the texture layer works in radians.
bool Surface_Draw(int32_t id, float x, float y, float xScale, float yScale, float angle, uint32_t colour,
                  float alpha)
{
    const Surface* s = Surface_Get(id);
    if (s == nullptr) return false;
    return Texture_Draw(s->texture, 0, 0, x, y, xScale, yScale, angle * kDegreesToRadiansF, colour, alpha);
}

bool Surface_DrawStretched(int32_t id, float x, float y, float width, float height, uint32_t colour, float alpha)
{
    const Surface* s = Surface_Get(id);
    if (s == nullptr) return false;
    // Sizes of zero or less are refused on both sides: the record's size is a divisor below, and a
    // negative target size would mirror the image.
    if (width <= 0 || height <= 0 || s->width <= 0 || s->height <= 0) return false;
    // The wanted size becomes a scale: a surface 320 wide drawn 640 wide gets an x scale of 2.
    return Texture_Draw(s->texture, 0, 0, x, y, width / float(s->width), height / float(s->height), 0, colour, alpha);
}

bool Surface_CopyStretchedIfExact(int32_t id, float x, float y, float width, float height)
{
    const Surface* s = Surface_Get(id);
    if (s == nullptr || width <= 0 || height <= 0 || s->width <= 0 || s->height <= 0) return false;
    const TextureSlot* slot = Texture_GetSlot(s->texture);
    if (slot == nullptr || slot->width == 0 || slot->height == 0) return false;
    // The quad Surface_DrawStretched lays down: the slot's texels from (0, 0).
    const float xScale = width / float(s->width), yScale = height / float(s->height);
    // The scale comes from the record's size but is applied to the slot's size, as in the ordinary
    // draw, so the quad tested is the one that would be drawn. The current depth is passed as part
    // of that quad.
    return Graphics::CopyTextureIfDrawIsExact(slot->texture, slot->width * slot->texelWidth,
                                              slot->height * slot->texelHeight, x, y, slot->width * xScale,
                                              slot->height * yScale, Graphics_GetDepth());
}

bool Surface_DrawPart(int32_t id, float left, float top, float width, float height, float x, float y, float xScale,
                      float yScale, uint32_t colour, float alpha)
{
    const Surface* s = Surface_Get(id);
    if (s == nullptr) {
        RaiseRuntimeError("Trying to use non-existing surface.");
        return false;
    }
    // The rectangle is in surface pixels and (x, y) is where its top-left corner lands. The angle
    // is fixed at 0.
    return Texture_DrawPart(s->texture, left, top, width, height, x, y, xScale, yScale, 0, colour, alpha);
}

bool Surface_DrawGeneral(int32_t id, float left, float top, float width, float height, float x, float y,
                         float xScale, float yScale, float angle, const uint32_t colours[4], float alpha)
{
    const Surface* s = Surface_Get(id);
    if (s == nullptr) return false;
    // The four colours keep their corner order and share one alpha. Rotation is about the part's
    // top-left corner at (x, y).
    return Texture_DrawGeneral(s->texture, left, top, width, height, x, y, xScale, yScale, angle * kDegreesToRadiansF,
                               colours, alpha);
}

bool Surface_DrawAt(int32_t id, float x, float y)
{
    const Surface* s = Surface_Get(id);
    if (s == nullptr) return false;
    return Texture_DrawAt(s->texture, x, y);
}

bool Surface_DrawTiled(int32_t id, float x, float y, float xScale, float yScale, bool horizontal, bool vertical,
                       float regionLeft, float regionTop, float regionWidth, float regionHeight, uint32_t colour,
                       float alpha)
{
    const Surface* s = Surface_Get(id);
    if (s == nullptr) return false;
    // Origin (0, 0) again; the numeric result is reduced to whether it was nonzero.
    return Texture_DrawTiled(s->texture, 0, 0, x, y, xScale, yScale, horizontal, vertical, regionLeft, regionTop,
                             regionWidth, regionHeight, colour, alpha) != 0;
}
