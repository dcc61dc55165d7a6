// Putting a sprite's frame on screen: frame selection, culling against the
// current view, then the back end by the sprite's kind. Bitmap frames become
// textured quads, enabled nine-slice frames go to the nine-slice draw, vector
// frames to the vector draw and skeleton sprites pose and render their
// skeleton. A frame whose texture cannot be drawn prints an error line to the
// debug console and the game goes on.
#pragma once

#include <cstdint>

class CInstance;
class CSprite;

// A real frame (floored), scale, angle in degrees, colour 0xBBGGRR and alpha.
void Sprite_DrawExt(CSprite& sprite, double frame, float x, float y, float xscale, float yscale, float angle,
                    uint32_t colour, float alpha);
// An integer frame at (x, y): scale 1, no rotation, white and the current
// draw alpha.
void Sprite_Draw(CSprite& sprite, int32_t frame, float x, float y);
// An instance's frame (its image index truncated), position, scale, angle,
// blend and alpha.
void Sprite_DrawInstance(CSprite& sprite, CInstance* instance);
// An instance's frame at its position: scale 1, no rotation, white and the
// current draw alpha.
void Sprite_DrawInstanceSimple(CSprite& sprite, CInstance* instance);
// An integer frame stretched over (x, y, width, height), its origin ignored.
// Every kind but vector draws as a bitmap.
void Sprite_DrawStretched(CSprite& sprite, int32_t frame, float x, float y, float width, float height,
                          uint32_t colour, float alpha);

// The draws below refuse nine-slice sprites with a runtime error.
// A part (left, top, width, height of the full frame) of a bitmap frame.
void Sprite_DrawPart(CSprite& sprite, int32_t frame, float left, float top, float width, float height, float x,
                     float y, float xscale, float yscale, uint32_t colour, float alpha);
// A part with an angle and four corner colours (top-left, top-right,
// bottom-right, bottom-left); culled by the part's centre.
void Sprite_DrawGeneral(CSprite& sprite, int32_t frame, float left, float top, float width, float height, float x,
                        float y, float xscale, float yscale, float angle, const uint32_t colours[4], float alpha);
// The frame's image mapped onto four points (x, y pairs, clockwise from the
// top-left); sprites without texture-page entries draw nothing.
void Sprite_DrawPos(CSprite& sprite, int32_t frame, const float points[8], uint32_t colour, float alpha);
// Copies over the view (entries) or the region (texture slots).
void Sprite_DrawTiled(CSprite& sprite, int32_t frame, float x, float y, float xscale, float yscale, bool horizontal,
                      bool vertical, float regionLeft, float regionTop, float regionWidth, float regionHeight,
                      uint32_t colour, float alpha);
