// Putting a sprite's frame on screen: frame selection, culling against the
// current view, then the back end by the sprite's kind. Bitmap frames become
// textured quads; vector, skeleton and nine-slice frames draw nothing until
// their back ends exist. A frame whose texture cannot be drawn prints an
// error line to the debug console and the game goes on.
#pragma once

#include <cstdint>

class CSprite;

// A real frame (floored), scale, angle in degrees, colour 0xBBGGRR and alpha.
void Sprite_DrawExt(CSprite& sprite, double frame, float x, float y, float xscale, float yscale, float angle,
                    uint32_t colour, float alpha);
// An integer frame at (x, y): scale 1, no rotation, white and the current
// draw alpha.
void Sprite_Draw(CSprite& sprite, int32_t frame, float x, float y);
