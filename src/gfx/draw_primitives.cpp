/*
 * Turns points, lines, triangles, rectangles, ellipses and derived shapes into coloured vertices
 * in the shared vertex batch. A public function settles the colour words, either the current draw
 * colour or its arguments with the draw alpha added, and most then hand over to a shared helper
 * that works out the corners. The helper reserves vertices under the white texture and writes them
 * in place at the current depth; when the batch gives no room, that piece is dropped quietly. The
 * shapes do not create the white texture themselves, so Draw_EnsureWhiteTexture has to run before
 * them and again after Draw_ForgetWhiteTexture.
 */
#include "gfx/draw_primitives.h"

#include <algorithm>
#include <cmath>

#include "gfx/draw_state.h"
#include "gfx/draw_vertices.h"
#include "gfx/texture_table.h"
#include "gfx/vertex_batch.h"

namespace {

int32_t s_whiteSlot = -1;

// The top byte of the argument is thrown away: 0x000000FF at a draw alpha byte of 128 becomes
// 0x800000FF.
uint32_t WithAlpha(uint32_t colour) { return (colour & 0xFFFFFFu) | uint32_t(Draw_GetAlphaByte()) << 24; }

// The batch returns untyped storage, so the format constant and the vertex struct must change
// together; Alloc24 pairs the other two.
Vertex16* Alloc16(int32_t type, int32_t n)
{
    return static_cast<Vertex16*>(Graphics::AllocVerts(type, Draw_WhiteGPUTexture(), kFormatColour, n));
}

Vertex24* Alloc24(int32_t type, int32_t n)
{
    return static_cast<Vertex24*>(Graphics::AllocVerts(type, Draw_WhiteGPUTexture(), kFormatTextured, n));
}

void Put16(Vertex16* v, float x, float y, uint32_t colour) { *v = {x, y, Graphics_GetDepth(), colour}; }
void Put24(Vertex24* v, float x, float y, uint32_t colour) { *v = {0.0f, 0.0f, colour, x, y, Graphics_GetDepth()}; }

void LineWords(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2)
{
    Vertex16* v = Alloc16(kPrimLineList, 2);
    if (v == nullptr) return;
    Put16(v, x1 + kPrimitiveOffsetX, y1 + kPrimitiveOffsetY, c1);
    Put16(v + 1, x2 + kPrimitiveOffsetX, y2 + kPrimitiveOffsetY, c2);
}

// Builds a four-cornered fan by stepping half the width to each side of the line. From (0, 0) to
// (10, 0) with width 4, ox is 0 and oy is 2, so with the offset the corners are (1, 3), (11, 3),
// (11, -1) and (1, -1).
void WideLineWords(float x1, float y1, float x2, float y2, float width, uint32_t c1, uint32_t c2)
{
    const float length = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    // A line of no length has no direction, and the divisions below would be by zero.
    if (length == 0.0f) return;
    const float h = width / 2.0f;
    const float ox = (y2 - y1) * h / length, oy = (x2 - x1) * h / length;
    Vertex16* v = Alloc16(kPrimTriangleFan, 4);
    if (v == nullptr) return;
    const float px = kPrimitiveOffsetX, py = kPrimitiveOffsetY;
    Put16(v, x1 + px - ox, y1 + py + oy, c1);
    Put16(v + 1, x2 + px - ox, y2 + py + oy, c2);
    Put16(v + 2, x2 + px + ox, y2 + py - oy, c2);
    Put16(v + 3, x1 + px + ox, y1 + py - oy, c1);
}

void TriangleWords(const float p[6], const uint32_t c[3], bool outline)
{
    // An outline needs a fourth vertex, which i % 3 turns back into the first corner to close the
    // strip.
    const int32_t n = outline ? 4 : 3;
    Vertex24* v = Alloc24(outline ? kPrimLineStrip : kPrimTriangleList, n);
    if (v == nullptr) return;
    for (int32_t i = 0; i < n; ++i) {
        const int k = i % 3;
        Put24(v + i, p[2 * k] + kPrimitiveOffsetX, p[2 * k + 1] + kPrimitiveOffsetY, c[k]);
    }
}

// Moves a whole number up by 0.01 and leaves others alone: 10 becomes 10.01, 10.5 stays.
float Nudged(float v) { return std::floor(v) == v ? v + 0.01f : v; }

// Only the second corner gets the primitive offset here, so a rectangle from (0, 0) to (9, 9)
// spans 0 to 10.01 on both axes once the far edges are nudged.
void RectangleWords(float x1, float y1, float x2, float y2, const uint32_t c[4], bool outline)
{
    x2 += kPrimitiveOffsetX;
    y2 += kPrimitiveOffsetY;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x2 = Nudged(x2);
    y2 = Nudged(y2);
    const float xs[4] = {x1, x2, x2, x1}, ys[4] = {y1, y1, y2, y2};
    // The fifth vertex repeats the first. It closes the strip of an outline; in a fan it only adds
    // a triangle with no area.
    Vertex24* v = Alloc24(outline ? kPrimLineStrip : kPrimTriangleFan, 5);
    if (v == nullptr) return;
    for (int i = 0; i < 5; ++i) Put24(v + i, xs[i % 4], ys[i % 4], c[i % 4]);
    if (!outline) return;
    // The strip's corners are drawn again as points so they are never missed.
    Vertex24* p = Alloc24(kPrimPointList, 4);
    if (p == nullptr) return;
    for (int i = 0; i < 4; ++i) Put24(p + i, xs[i], ys[i], c[i]);
}

}  // namespace

// Cheap to call again, since an existing slot is returned as it is. A new texture is made only
// when the remembered slot is no longer in the table.
int32_t Draw_EnsureWhiteTexture()
{
    if (Texture_Exists(s_whiteSlot)) return s_whiteSlot;
    const uint32_t white = 0xFFFFFFFFu;
    s_whiteSlot = Texture_CreateFromData(1, 1, &white, 4);
    return s_whiteSlot;
}

int32_t Draw_WhiteTextureSlot() { return s_whiteSlot; }
GPUTexture* Draw_WhiteGPUTexture() { return Texture_GetGPUTexture(s_whiteSlot); }
// Forgets the number without freeing a texture, so the next Draw_EnsureWhiteTexture makes a new
// one.
void Draw_ForgetWhiteTexture() { s_whiteSlot = -1; }

// The current colour already carries the draw alpha, so adding it a second time changes nothing.
void Draw_Point(float x, float y) { Draw_PointColour(x, y, Draw_GetColour()); }

void Draw_PointColour(float x, float y, uint32_t colour)
{
    Vertex16* v = Alloc16(kPrimPointList, 1);
    if (v) Put16(v, x + kPrimitiveOffsetX, y + kPrimitiveOffsetY, WithAlpha(colour));
}

void Draw_Line(float x1, float y1, float x2, float y2)
{
    LineWords(x1, y1, x2, y2, Draw_GetColour(), Draw_GetColour());
}

void Draw_LineColour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2)
{
    LineWords(x1, y1, x2, y2, WithAlpha(colour1), WithAlpha(colour2));
}

void Draw_LineWidth(float x1, float y1, float x2, float y2, float width)
{
    WideLineWords(x1, y1, x2, y2, width, Draw_GetColour(), Draw_GetColour());
}

void Draw_LineWidthColour(float x1, float y1, float x2, float y2, float width, uint32_t colour1, uint32_t colour2)
{
    WideLineWords(x1, y1, x2, y2, width, WithAlpha(colour1), WithAlpha(colour2));
}

// Draws the shaft, then a filled head whose tip is the end point. The head is no longer than the
// line. From (0, 0) to (10, 0) with size 6, l is 6 and m is 0, giving a head of (4, 2), (10, 0),
// (4, -2) before the offset.
void Draw_Arrow(float x1, float y1, float x2, float y2, float size)
{
    const float length = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    if (length == 0.0f) return;
    Draw_Line(x1, y1, x2, y2);
    const float s = std::min(length, size);
    const float l = (x2 - x1) * s / length, m = (y2 - y1) * s / length;
    const float p[6] = {x2 - l - m / 3, y2 - m + l / 3, x2, y2, x2 - l + m / 3, y2 - m - l / 3};
    const uint32_t c[3] = {Draw_GetColour(), Draw_GetColour(), Draw_GetColour()};
    TriangleWords(p, c, false);
}

void Draw_Triangle(float x1, float y1, float x2, float y2, float x3, float y3, bool outline)
{
    const float p[6] = {x1, y1, x2, y2, x3, y3};
    const uint32_t c[3] = {Draw_GetColour(), Draw_GetColour(), Draw_GetColour()};
    TriangleWords(p, c, outline);
}

void Draw_TriangleColour(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t colour1,
                         uint32_t colour2, uint32_t colour3, bool outline)
{
    const float p[6] = {x1, y1, x2, y2, x3, y3};
    const uint32_t c[3] = {WithAlpha(colour1), WithAlpha(colour2), WithAlpha(colour3)};
    TriangleWords(p, c, outline);
}

void Draw_RectangleColour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2,
                          uint32_t colour3, uint32_t colour4, bool outline)
{
    const uint32_t c[4] = {WithAlpha(colour1), WithAlpha(colour2), WithAlpha(colour3), WithAlpha(colour4)};
    RectangleWords(x1, y1, x2, y2, c, outline);
}

void Draw_Rectangle(float x1, float y1, float x2, float y2, bool outline)
{
    const uint32_t w = Draw_GetColour();
    const uint32_t c[4] = {w, w, w, w};
    RectangleWords(x1, y1, x2, y2, c, outline);
}

// Two triangles split along the diagonal give the upper left and lower right rims, and swapping
// light and dark makes the button look pressed. The face goes on last, inset by 2, so that only
// the rims stay visible around it.
void Draw_Button(float x1, float y1, float x2, float y2, bool up)
{
    const uint32_t light = up ? 0xFFFFFFu : 0x808080u, dark = up ? 0x808080u : 0xFFFFFFu;
    Draw_TriangleColour(x1, y1, x2, y1, x1, y2, light, light, light, false);
    Draw_TriangleColour(x1, y2, x2, y1, x2, y2, dark, dark, dark, false);
    const uint32_t c = Draw_GetColour();
    Draw_RectangleColour(x1 + 2, y1 + 2, x2 - 2, y2 - 2, c, c, c, c, false);
}

void Draw_Healthbar(float x1, float y1, float x2, float y2, float amount, uint32_t backColour, uint32_t minColour,
                    uint32_t midColour, uint32_t maxColour, int32_t direction, bool showBack, bool showBorder)
{
    if (showBack) {
        Draw_RectangleColour(x1, y1, x2, y2, backColour, backColour, backColour, backColour, false);
        if (showBorder) Draw_RectangleColour(x1, y1, x2, y2, 0, 0, 0, 0, true);
    }
    // std::clamp would let NaN through, so it is turned into 0 first. An amount of 0 leaves just
    // the back and its border, if shown.
    amount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 100.0f);
    if (amount == 0.0f) return;
    const float u = amount / 100.0f * (x2 - x1), v = amount / 100.0f * (y2 - y1);
    // The bar grows from the left by default, from the right for 1, from the top for 2 and from
    // the bottom for 3. With x from 0 to 200 and amount 25, u is 50: the default fills 0 to 50,
    // and direction 1 fills 150 to 200.
    switch (direction) {
    case 1: x1 = x2 - u; break;
    case 2: y2 = y1 + v; break;
    case 3: y1 = y2 - v; break;
    default: x2 = x1 + u; break;
    }
    // Each half of the range has its own blend: 25 is halfway from minimum to middle, 50 is the
    // middle colour, 75 is halfway from middle to maximum. Colour_Lerp returns no alpha;
    // Draw_RectangleColour adds it.
    const uint32_t c = amount <= 50.0f ? Colour_Lerp(minColour, midColour, amount / 50.0f)
                                       : Colour_Lerp(midColour, maxColour, (amount - 50.0f) / 50.0f);
    Draw_RectangleColour(x1, y1, x2, y2, c, c, c, c, false);
    // The coordinates were narrowed above, so this border goes round the filled part, not the
    // whole bar.
    if (showBorder) Draw_RectangleColour(x1, y1, x2, y2, 0, 0, 0, 0, true);
}

// The corners may come in either order. An outline uses only the edge colour, while a filled
// ellipse blends from centre to edge. At precision 24 that takes 25 strip vertices or 72 triangle
// vertices.
void Draw_EllipseCore(float x1, float y1, float x2, float y2, uint32_t centre, uint32_t edge, bool outline)
{
    const float rx = std::fabs(x1 - x2) / 2, ry = std::fabs(y1 - y2) / 2;
    const float cx = (x1 + x2) / 2 + kPrimitiveOffsetX, cy = (y1 + y2) / 2 + kPrimitiveOffsetY;
    const int32_t n = Draw_GetCirclePrecision();
    const float* cs = Draw_CircleCos();
    const float* sn = Draw_CircleSin();
    if (outline) {
        Vertex16* v = Alloc16(kPrimLineStrip, n + 1);
        if (v == nullptr) return;
        // Running to k = n is within bounds because the tables hold one entry more than the
        // precision; that entry repeats the first angle and closes the ring.
        for (int32_t k = 0; k <= n; ++k) Put16(v + k, cx + rx * cs[k], cy + ry * sn[k], edge);
        return;
    }
    Vertex16* v = Alloc16(kPrimTriangleList, 3 * n);
    if (v == nullptr) return;
    for (int32_t k = 0; k < n; ++k) {
        Put16(v + 3 * k, cx, cy, centre);
        Put16(v + 3 * k + 1, cx + rx * cs[k], cy + ry * sn[k], edge);
        Put16(v + 3 * k + 2, cx + rx * cs[k + 1], cy + ry * sn[k + 1], edge);
    }
}

void Draw_Ellipse(float x1, float y1, float x2, float y2, bool outline)
{
    Draw_EllipseCore(x1, y1, x2, y2, Draw_GetColour(), Draw_GetColour(), outline);
}

void Draw_EllipseColour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2, bool outline)
{
    Draw_EllipseCore(x1, y1, x2, y2, WithAlpha(colour1), WithAlpha(colour2), outline);
}

// The core halves absolute differences, so a negative radius draws the same circle as a positive
// one.
void Draw_Circle(float x, float y, float r, bool outline)
{
    Draw_EllipseCore(x - r, y - r, x + r, y + r, Draw_GetColour(), Draw_GetColour(), outline);
}

void Draw_CircleColour(float x, float y, float r, uint32_t colour1, uint32_t colour2, bool outline)
{
    Draw_EllipseCore(x - r, y - r, x + r, y + r, WithAlpha(colour1), WithAlpha(colour2), outline);
}

namespace {

// Walks four quarter arcs round the centre, and the straight sides arise between the end of one
// arc and the start of the next. The corner sizes are full widths and heights of the corner
// ellipse, capped at the size of the rectangle.
void RoundRectWords(float x1, float y1, float x2, float y2, float cornerWidth, float cornerHeight, uint32_t centre,
                    uint32_t edge, bool outline)
{
    float left = std::min(x1, x2) + kPrimitiveOffsetX, top = std::min(y1, y2) + kPrimitiveOffsetY;
    float right = Nudged(std::max(x1, x2)) + kPrimitiveOffsetX, bottom = Nudged(std::max(y1, y2)) + kPrimitiveOffsetY;
    const float w = right - left, h = bottom - top;
    const float cw = std::min(w, cornerWidth), ch = std::min(h, cornerHeight);
    const float cx = (left + right) / 2, cy = (top + bottom) / 2;
    // Distance from the middle to the arc centres. A width of 100 with corners 20 wide gives b =
    // 40, and the arc radius of 10 brings the edge out to 50.
    const float b = w / 2 - cw / 2, a = h / 2 - ch / 2;
    const int32_t n = Draw_GetCirclePrecision(), q = n / 4;
    const float* cs = Draw_CircleCos();
    const float* sn = Draw_CircleSin();
    // Each arc has n / 4 + 1 points, so four make n + 4; slot 0 and the closing vertex bring it to
    // n + 6. For n = 24 that is 30. The count fits only while the precision is a multiple of 4,
    // which Draw_SetCirclePrecision ensures.
    Vertex24* v = Alloc24(outline ? kPrimLineStrip : kPrimTriangleFan, n + 6);
    if (v == nullptr) return;
    int32_t at = 1;
    const float sx[4] = {b, -b, -b, b}, sy[4] = {a, a, -a, -a};
    for (int arc = 0; arc < 4; ++arc)
        for (int32_t k = arc * q; k <= (arc + 1) * q; ++k)
            Put24(v + at++, cx + sx[arc] + cw / 2 * cs[k], cy + sy[arc] + ch / 2 * sn[k], edge);
    v[at++] = v[1];
    // A strip has no use for a centre, so slot 0 doubles the first arc point and the first segment
    // has no length.
    if (outline) v[0] = v[1];
    else Put24(v, cx, cy, centre);
}

}  // namespace

void Draw_RoundRect(float x1, float y1, float x2, float y2, float cornerWidth, float cornerHeight, bool outline)
{
    RoundRectWords(x1, y1, x2, y2, cornerWidth, cornerHeight, Draw_GetColour(), Draw_GetColour(), outline);
}

void Draw_RoundRectColour(float x1, float y1, float x2, float y2, float cornerWidth, float cornerHeight,
                          uint32_t colour1, uint32_t colour2, bool outline)
{
    RoundRectWords(x1, y1, x2, y2, cornerWidth, cornerHeight, WithAlpha(colour1), WithAlpha(colour2), outline);
}
