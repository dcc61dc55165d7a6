// Textured quads: a texture slot or a texture-page entry plus a position,
// scale, rotation (radians, positive anticlockwise on the y-down screen),
// colour and alpha become vertices of the batch. Each answers false (0 for
// the tiled ones) for an unusable slot or entry and draws nothing.
#pragma once

#include <cstdint>

struct TPageEntry;

bool Texture_Draw(int32_t slot, float originX, float originY, float x, float y, float xScale, float yScale,
                  float angle, uint32_t colour, float alpha);
bool TPageEntry_Draw(TPageEntry* entry, float originX, float originY, float x, float y, float xScale, float yScale,
                     float angle, uint32_t colour, float alpha);
bool Texture_DrawPart(int32_t slot, float left, float top, float width, float height, float x, float y,
                      float xScale, float yScale, float angle, uint32_t colour, float alpha);
// The part is given in the full, uncropped frame and clipped to the image.
bool TPageEntry_DrawPart(const TPageEntry* entry, float left, float top, float width, float height, float x, float y,
                         float xScale, float yScale, float angle, uint32_t colour, float alpha);
// Colours top-left, top-right, bottom-right, bottom-left.
bool Texture_DrawGeneral(int32_t slot, float left, float top, float width, float height, float x, float y,
                         float xScale, float yScale, float angle, const uint32_t colours[4], float alpha);
bool TPageEntry_DrawGeneral(const TPageEntry* entry, float left, float top, float width, float height, float x,
                            float y, float xScale, float yScale, float angle, const uint32_t colours[4], float alpha);
// Points top-left, top-right, bottom-right, bottom-left as x, y pairs.
bool TPageEntry_DrawPos(const TPageEntry* entry, const float points[8], uint32_t colour, float alpha);
bool Texture_DrawAt(int32_t slot, float x, float y);
bool TPageEntry_DrawAt(TPageEntry* entry, float x, float y);
int32_t Texture_DrawTiled(int32_t slot, float originX, float originY, float x, float y, float xScale, float yScale,
                          bool horizontal, bool vertical, float regionLeft, float regionTop, float regionWidth,
                          float regionHeight, uint32_t colour, float alpha);
// Tiles over the current view bounds; the region values are not used.
int32_t TPageEntry_DrawTiled(TPageEntry* entry, float originX, float originY, float x, float y, float xScale,
                             float yScale, bool horizontal, bool vertical, float regionLeft, float regionTop,
                             float regionWidth, float regionHeight, uint32_t colour, float alpha);
