// Putting a sprite's frame on screen: frame selection, culling against the
// current view, then the back end by the sprite's kind. Bitmap frames become
// textured quads; vector, skeleton and nine-slice frames draw nothing until
// their back ends exist. A frame whose texture cannot be drawn prints an
// error line to the debug console and the game goes on.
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
