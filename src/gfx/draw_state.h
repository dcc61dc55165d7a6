// The drawing state every 2-D draw shares: the draw colour word (0xAABBGGRR)
// with its alpha byte, the drawing depth, the circle precision and its
// cosine/sine table, and the colour arithmetic of quads and primitives.
#pragma once

#include <cstdint>

// Corner-id switch: while on, corner colour words carry the corner index in
// bit 0 (1, 3) and bit 16 (2, 3) so a shader can tell the corners apart.
extern bool g_CornerIdEnabled;
// Vector sprites: anti-aliasing switch and level (0..1, 1 at load).
extern bool g_SwfAntialias;
extern float g_SwfAntialiasLevel;
// Skeleton drawing honours the slots' blend modes while on.
extern bool g_SkeletonBlendModes;

void Draw_SetColour(uint32_t colour);
uint32_t Draw_GetColour();
void Draw_SetAlpha(float alpha);
float Draw_GetAlpha();
int32_t Draw_GetAlphaByte();

float Graphics_GetDepth();
void Graphics_SetDepth(float depth);

// Below 4 gives 4, above 64 gives 64, else rounded down to a multiple of 4.
void Draw_SetCirclePrecision(int32_t precision);
int32_t Draw_GetCirclePrecision();
void Draw_InitCircleTable();
// Entries 0..precision of cos and sin of 2 pi k / precision.
const float* Draw_CircleCos();
const float* Draw_CircleSin();

uint32_t Colour_Make(int32_t red, int32_t green, int32_t blue);
uint32_t Colour_SetAlphaByte(uint32_t colour, uint32_t byte);
uint32_t Colour_SetAlpha(uint32_t colour, float alpha);
uint32_t Alpha_ToByte(float alpha);
// Red, green and blue rounded to nearest; alpha byte 0.
uint32_t Colour_Lerp(uint32_t a, uint32_t b, float t);
// Corner words top-left, top-right, bottom-right, bottom-left.
void Draw_GetQuadColours(uint32_t colour, float alpha, uint32_t out[4]);
void Draw_Clear(uint32_t colour);
void Draw_ClearAlpha(uint32_t colour, float alpha);

// Back to the load state (start-up and tests).
void DrawState_Reset();
