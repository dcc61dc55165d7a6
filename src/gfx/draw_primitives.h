// Untextured primitives: each ends in the vertex batch with the white
// texture, so colour alone decides what is seen. Colours given as arguments
// are 0xBBGGRR and take the current draw alpha. Primitive vertices sit one
// whole pixel right and down of their coordinates (the primitive offset).
#pragma once

#include <cstdint>

struct GPUTexture;

constexpr float kPrimitiveOffsetX = 1.0f;
constexpr float kPrimitiveOffsetY = 1.0f;

// The white 1 x 1 slot the primitives draw with: made when missing (display
// initialisation makes it first, so it takes slot 0); -1 if it cannot be.
int32_t Draw_EnsureWhiteTexture();
int32_t Draw_WhiteTextureSlot();
GPUTexture* Draw_WhiteGPUTexture();
// Drops the remembered slot (the table was cleared).
void Draw_ForgetWhiteTexture();

void Draw_Point(float x, float y);
void Draw_PointColour(float x, float y, uint32_t colour);
void Draw_Line(float x1, float y1, float x2, float y2);
void Draw_LineColour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2);
void Draw_LineWidth(float x1, float y1, float x2, float y2, float width);
void Draw_LineWidthColour(float x1, float y1, float x2, float y2, float width, uint32_t colour1, uint32_t colour2);
void Draw_Arrow(float x1, float y1, float x2, float y2, float size);
void Draw_Triangle(float x1, float y1, float x2, float y2, float x3, float y3, bool outline);
void Draw_TriangleColour(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t colour1,
                         uint32_t colour2, uint32_t colour3, bool outline);
void Draw_RectangleColour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2,
                          uint32_t colour3, uint32_t colour4, bool outline);
void Draw_Rectangle(float x1, float y1, float x2, float y2, bool outline);
void Draw_Button(float x1, float y1, float x2, float y2, bool up);
void Draw_Healthbar(float x1, float y1, float x2, float y2, float amount, uint32_t backColour, uint32_t minColour,
                    uint32_t midColour, uint32_t maxColour, int32_t direction, bool showBack, bool showBorder);

// Centre and edge words are full 0xAABBGGRR words.
void Draw_EllipseCore(float x1, float y1, float x2, float y2, uint32_t centre, uint32_t edge, bool outline);
void Draw_Ellipse(float x1, float y1, float x2, float y2, bool outline);
void Draw_EllipseColour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2, bool outline);
void Draw_Circle(float x, float y, float r, bool outline);
void Draw_CircleColour(float x, float y, float r, uint32_t colour1, uint32_t colour2, bool outline);
void Draw_RoundRect(float x1, float y1, float x2, float y2, float cornerWidth, float cornerHeight, bool outline);
void Draw_RoundRectColour(float x1, float y1, float x2, float y2, float cornerWidth, float cornerHeight,
                          uint32_t colour1, uint32_t colour2, bool outline);

// The user primitive. `texture` is a texture value's payload: -1 none, a
// texture index, or an entry handed out; anything else raises "Illegal
// texture supplied.".
void Draw_PrimitiveBegin(int32_t kind, int64_t texture);
void Draw_Vertex(float x, float y);
void Draw_VertexColour(float x, float y, uint32_t colour, float alpha);
void Draw_VertexTexture(float x, float y, float u, float v);
void Draw_VertexTextureColour(float x, float y, float u, float v, uint32_t colour, float alpha);
void Draw_PrimitiveEnd();
int32_t Draw_PrimitiveVertexCount();

// World-transformed view bounds for culling.
struct WorldBounds {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};
extern WorldBounds g_WorldBounds;
void Graphics_UpdateWorldBounds();
