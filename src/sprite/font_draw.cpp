// The four line emitters. Page and cache fonts emit one textured quad per
// glyph into the vertex batch (plain and transformed emitters) or go through
// the general textured draw with four corner colours (colour emitters);
// sprite fonts draw sprite frames. Every emitter first lifts the line by the
// font's ascender offset.
#include <cmath>

#include "core/angles.h"
#include "core/colour.h"
#include "gfx/draw_state.h"
#include "gfx/draw_vertices.h"
#include "gfx/texture_draw.h"
#include "gfx/texture_table.h"
#include "gfx/vertex_batch.h"
#include "sprite/font.h"
#include "sprite/sprite.h"
#include "sprite/sprite_draw.h"
#include "sprite/sprite_table.h"

namespace {

// Screen corners of one glyph. The order must match the texture coordinates and corner colours
// that EmitQuad pairs with them by index.
struct Quad {
    float p[4][2];  // top-left, top-right, bottom-right, bottom-left
};

// The slot a page or cache font's pixels lie in, null when it has neither.
const TextureSlot* GlyphSlot(const CFontKV& font)
{
    // The page entry wins when a font has both, and GlyphUVs makes the same choice, so the
    // coordinates belong to the texture returned here.
    if (font.tpe != nullptr) return Texture_GetSlot(TPageEntry_Get(font.tpe, kTPageTexture));
    if (font.cacheTexture >= 0) return Texture_GetSlot(font.cacheTexture);
    return nullptr;
}

// Texture rectangle of a glyph: u0, v0, u1, v1.
void GlyphUVs(const CFontKV& font, const TextureSlot& slot, const FontGlyph& g, float uv[4])
{
    float l, t, r, b;
    if (font.tpe != nullptr) {
        const float px = TPageEntry_Get(font.tpe, kTPageSourceX), py = TPageEntry_Get(font.tpe, kTPageSourceY);
        const float p = font.padding;
        // The rectangle takes one texel of margin on each side, plus the padding. A glyph at X 16,
        // 12 wide, on a page at 0 with padding 0.5 runs from 14.5 to 29.5, which is 15 texels.
        l = px + g.X() - 1 - p;
        t = py + g.Y() - 1 - p;
        r = px + g.X() - 1 + g.W() + 2 + p;
        b = py + g.Y() - 1 + g.H() + 2 + p;
    } else {
        // Cache cells have no page origin and no padding, only the one-texel margin: X 16 and W 12
        // give 15 to 29.
        l = float(g.X()) - 1;
        t = float(g.Y()) - 1;
        r = float(g.X()) + g.W() + 1;
        b = float(g.Y()) + g.H() + 1;
    }
    uv[0] = l * slot.texelWidth;
    uv[1] = t * slot.texelHeight;
    uv[2] = r * slot.texelWidth;
    uv[3] = b * slot.texelHeight;
}

// The glyph's quad (two triangles); false when the batch gives none.
bool EmitQuad(const TextureSlot& slot, const Quad& q, const float uv[4], uint32_t colour)
{
    auto* v = static_cast<Vertex24*>(Graphics::AllocQuads(slot.texture, kFormatTextured, 1));
    if (v == nullptr) return false;
    const float z = Graphics_GetDepth();
    const float u[4] = {uv[0], uv[2], uv[2], uv[0]};
    const float w[4] = {uv[1], uv[1], uv[3], uv[3]};
    uint32_t colours[4] = {colour, colour, colour, colour};
    // Each corner carries its number, 0 to 3, in two bits of its colour: bit 0 holds the low bit
    // and bit 16 the high one. Corner 2 thus has bit 16 set and bit 0 clear. The rest of the
    // colour is unchanged.
    if (g_CornerIdEnabled) {
        colours[0] = colour & ~0x00010001u;
        colours[1] = (colour & ~0x00010000u) | 0x1u;
        colours[2] = (colour & ~0x1u) | 0x00010000u;
        colours[3] = colour | 0x00010001u;
    }
    for (int k = 0; k < 4; ++k) v[k] = Vertex24{u[k], w[k], colours[k], q.p[k][0], q.p[k][1], z};
    return true;
}

uint32_t ColourWord(uint32_t colour, float alpha) { return (colour & 0x00FFFFFFu) | (Font_AlphaByte(alpha) << 24); }

// Pairs of a glyph after `previous` (which had a glyph), scaled.
float KerningAmount(const CFontKV& font, bool havePrevious, uint32_t previous, const FontGlyph& g)
{
    if (!havePrevious || g.Kerning() == 0) return 0.0f;
    const uint8_t* pair = font.FindKerning(previous, &g);
    // A pair is the previous character in two bytes, then the signed amount in two, so a negative
    // amount pulls the glyph back towards its neighbour.
    return pair != nullptr ? float(int16_t(ReadLE16(pair + 2))) : 0.0f;
}

// Corner colours of a glyph spanning [d, d + advance] of a line W wide.
void GradientColours(uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float d, float advance, float width,
                     uint32_t out[4])
{
    const float a = width != 0.0f ? d / width : 0.0f;
    const float b = width != 0.0f ? (d + advance) / width : 0.0f;
    out[0] = Colour_Merge(c1, c2, a);
    out[1] = Colour_Merge(c1, c2, b);
    out[2] = Colour_Merge(c4, c3, b);
    out[3] = Colour_Merge(c4, c3, a);
}

// Walks a line of a page or cache font: each glyph (cached for drawing) with
// the kerning amount (unscaled) for the character before it. `emit` returns
// false to stop the line; a character without a glyph is skipped and breaks
// the kerning chain.
template <class Emit>
void WalkGlyphs(CFontKV& font, const uint32_t* line, Emit emit)
{
    bool havePrevious = false;
    uint32_t previous = 0;
    for (; *line != 0; ++line) {
        // A later lookup may reuse this glyph's cache cell and overwrite its position, so emit has
        // to read X and Y before the walk moves on.
        const FontGlyph* g = font.GetGlyph(*line, true);
        if (g == nullptr) {
            havePrevious = false;
            continue;
        }
        if (!emit(*g, KerningAmount(font, havePrevious, previous, *g))) return;
        havePrevious = true;
        previous = *line;
    }
}

// Walks a sprite font's line: each glyph (not cached) with its sprite.
template <class Draw>
void WalkSpriteGlyphs(CFontKV& font, const uint32_t* line, Draw draw)
{
    // The sprite is looked up once for the whole line; if it is gone, nothing is drawn.
    CSprite* sprite = Sprite_Lookup(font.spriteIndex);
    if (sprite == nullptr) return;
    for (; *line != 0; ++line)
        if (const FontGlyph* g = font.GetGlyph(*line, false)) draw(*sprite, *g);
}

}  // namespace

void CFontKV::DrawLine(float x, float y, const uint32_t* line, uint32_t colour, float alpha)
{
    if (line == nullptr) return;
    y -= float(ascenderOffset) * yScale;
    if (IsSpriteFont()) {
        WalkSpriteGlyphs(*this, line, [&](CSprite& sprite, const FontGlyph& g) {
            // In a sprite font W holds the frame to draw, not a width. A space draws no frame but
            // still advances the pen below.
            if (g.Char() != ' ')
                Sprite_DrawExt(sprite, g.W(), x + g.Offset() * xScale, y, xScale, yScale, 0.0f, colour, alpha);
            x += g.Shift() * xScale;
        });
        return;
    }
    const uint32_t word = ColourWord(colour, alpha);
    WalkGlyphs(*this, line, [&](const FontGlyph& g, float kern) {
        // The slot is looked up after WalkGlyphs has fetched the glyph, and for each glyph anew.
        // Returning false ends the line here.
        const TextureSlot* slot = GlyphSlot(*this);
        if (slot == nullptr) return false;
        // Kerning moves the pen itself, so it shifts this glyph and everything after it.
        x += kern * xScale;
        const float p = padding;
        // The quad has to cover the same margin and padding as the rectangle from GlyphUVs. At
        // scale 1 with x 100, offset 0, W 12 and padding 0.5 it runs from 98.5 to 113.5, 15 pixels
        // for 15 texels.
        const float left = x + g.Offset() * xScale - 1 - p;
        const float right = x + g.Offset() * xScale - 1 + (g.W() + 2) * xScale + p;
        const float top = y - 1 - p, bottom = y - 1 + (g.H() + 2) * yScale + p;
        const Quad q{{{left, top}, {right, top}, {right, bottom}, {left, bottom}}};
        float uv[4];
        GlyphUVs(*this, *slot, g, uv);
        if (!EmitQuad(*slot, q, uv, word)) return false;
        x += g.Shift() * xScale;
        return true;
    });
}

void CFontKV::DrawLineTransformed(float x, float y, const uint32_t* line, float sx, float sy, float angle,
                                  uint32_t colour, float alpha)
{
    if (line == nullptr) return;
    // Angles below a thousandth of a degree count as zero, which gives exact factors 0 and 1 and
    // takes the upright quad below.
    const bool turned = std::fabs(angle) >= 0.001f;
    const double radians = double(angle) * kPi / 180.0;
    const float s = turned ? float(std::sin(radians)) : 0.0f, c = turned ? float(std::cos(radians)) : 1.0f;
    // The ascender lift along the line's own vertical.
    x -= s * sy * float(ascenderOffset);
    y -= c * sy * float(ascenderOffset);
    if (IsSpriteFont()) {
        WalkSpriteGlyphs(*this, line, [&](CSprite& sprite, const FontGlyph& g) {
            const float off = g.Offset() * sx;
            if (g.Char() != ' ')
                Sprite_DrawExt(sprite, g.W(), x + off * c, y - off * s, sx, sy, turned ? angle : 0.0f, colour, alpha);
            // The pen follows the turned baseline. Screen y grows downwards, so a positive angle
            // climbs: at 90 degrees s is 1 and c is 0, and the whole advance is taken off y.
            x += g.Shift() * sx * c;
            y -= g.Shift() * sx * s;
        });
        return;
    }
    const uint32_t word = ColourWord(colour, alpha);
    const float p = padding;
    WalkGlyphs(*this, line, [&](const FontGlyph& g, float kerning) {
        const TextureSlot* slot = GlyphSlot(*this);
        if (slot == nullptr) return false;
        const float kern = kerning * sx;
        x += kern * c;
        y -= kern * s;
        Quad q;
        if (!turned) {
            // Here the margin scales with the glyph: at sx 2 with offset 0, W 12 and no padding
            // the quad runs from x - 2 to x + 26.
            const float left = x + (g.Offset() - 1) * sx - p;
            const float right = x + (g.Offset() - 1) * sx + (g.W() + 2) * sx + p;
            const float top = y - sy - p, bottom = y - sy + (g.H() + 2) * sy + p;
            q = Quad{{{left, top}, {right, top}, {right, bottom}, {left, bottom}}};
        } else {
            const float tlx = x + g.Offset() * sx * c - 1, tly = y - g.Offset() * sx * s + 1;
            // The other corners are reached by two edge vectors, w along the baseline and h down
            // the glyph. At 90 degrees w points straight up the screen and h points right.
            const float wx = (g.W() + 2) * sx * c, wy = -(g.W() + 2) * sx * s;
            const float hx = (g.H() + 2) * sy * s, hy = (g.H() + 2) * sy * c;
            q = Quad{{{tlx - p, tly - p},
                      {tlx + wx - p, tly + wy - p},
                      {tlx + wx + hx + p, tly + wy + hy + p},
                      {tlx + hx + p, tly + hy + p}}};
        }
        float uv[4];
        GlyphUVs(*this, *slot, g, uv);
        if (!EmitQuad(*slot, q, uv, word)) return false;
        x += g.Shift() * sx * c;
        y -= g.Shift() * sx * s;
        return true;
    });
}

void CFontKV::DrawLineColour(float x, float y, const uint32_t* line, uint32_t c1, uint32_t c2, uint32_t c3,
                             uint32_t c4, float alpha)
{
    if (line == nullptr) return;
    y -= float(ascenderOffset) * yScale;
    // The whole line is measured before the walk, since the first glyph's colours already depend
    // on the full width.
    const float width = float(LineWidth(line));
    float d = 0.0f;
    uint32_t colours[4];
    if (IsSpriteFont()) {
        WalkSpriteGlyphs(*this, line, [&](CSprite& sprite, const FontGlyph& g) {
            const float advance = g.Shift() * xScale;
            GradientColours(c1, c2, c3, c4, d, advance, width, colours);
            if (g.Char() != ' ')
                Sprite_DrawGeneral(sprite, g.W(), 0, 0, float(sprite.width), float(sprite.height),
                                   x + g.Offset() * xScale, y, xScale, yScale, 0.0f, colours, alpha);
            x += advance;
            // d must advance together with x and only after the colours are computed, so that the
            // next glyph's left edge takes this one's right-edge fractions. Spaces count too,
            // although they draw nothing.
            d += advance;
        });
        return;
    }
    WalkGlyphs(*this, line, [&](const FontGlyph& g, float kern) {
        // Kerning shifts the pen but is not added to d, so the gradient follows the sum of the
        // advances alone.
        x += kern * xScale;
        const float advance = g.Shift() * xScale;
        GradientColours(c1, c2, c3, c4, d, advance, width, colours);
        // The source rectangle includes the one-texel margin, hence the - 1 on the draw position;
        // the font's padding plays no part in the colour emitters.
        const float left = float(g.X()) - 1, top = float(g.Y()) - 1;
        const float w = float(g.W()) + 2, h = float(g.H()) + 2;
        if (tpe != nullptr)
            TPageEntry_DrawGeneral(tpe, left, top, w, h, x + g.Offset() - 1, y - 1, xScale, yScale, 0.0f, colours,
                                   alpha);
        else if (cacheTexture >= 0)
            Texture_DrawGeneral(cacheTexture, left, top, w, h, x + g.Offset() - 1, y - 1, 1.0f, 1.0f, 0.0f, colours,
                                alpha);
        else
            return false;
        x += advance;
        d += advance;
        return true;
    });
}

void CFontKV::DrawLineTransformedColour(float x, float y, const uint32_t* line, float sx, float sy, float angle,
                                        uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha)
{
    if (line == nullptr) return;
    const double radians = double(angle) * kPi / 180.0;
    // There is no small-angle cut-off here: the angle is used as given, and 0 yields exactly 0 and
    // 1.
    const float s = float(std::sin(radians)), c = float(std::cos(radians));
    x -= s * sy * float(ascenderOffset);
    y -= c * sy * float(ascenderOffset);
    const float width = float(LineWidth(line));
    float d = 0.0f;
    uint32_t colours[4];
    if (IsSpriteFont()) {
        WalkSpriteGlyphs(*this, line, [&](CSprite& sprite, const FontGlyph& g) {
            // The offset moves only the drawn frame along the baseline; the pen is moved by the
            // advance alone.
            const float advance = g.Shift() * sx, off = g.Offset() * sx;
            GradientColours(c1, c2, c3, c4, d, advance, width, colours);
            if (g.Char() != ' ')
                Sprite_DrawGeneral(sprite, g.W(), 0, 0, float(sprite.width), float(sprite.height), x + off * c,
                                   y - off * s, sx, sy, angle, colours, alpha);
            x += advance * c;
            y -= advance * s;
            d += advance;
        });
        return;
    }
    WalkGlyphs(*this, line, [&](const FontGlyph& g, float kerning) {
        // WalkGlyphs hands over the kerning unscaled, so it is scaled here and then split along
        // the turned baseline.
        const float kern = kerning * sx;
        x += kern * c;
        y -= kern * s;
        const float advance = g.Shift() * sx;
        GradientColours(c1, c2, c3, c4, d, advance, width, colours);
        // The source rectangle's top-left: the pen plus the turned offset.
        const float dx = (g.Offset() - 1) * sx, dy = -sx;
        const float px = x + dx * c + dy * s, py = y - dx * s + dy * c;
        const float left = float(g.X()) - 1, top = float(g.Y()) - 1;
        const float w = float(g.W()) + 2, h = float(g.H()) + 2;
        if (tpe != nullptr)
            TPageEntry_DrawGeneral(tpe, left, top, w, h, px, py, sx, sy, angle, colours, alpha);
        else if (cacheTexture >= 0)
            Texture_DrawGeneral(cacheTexture, left, top, w, h, px, py, sx, sy, angle, colours, alpha);
        else
            return false;
        // The pen moves by the turned advance, while d grows by its full length, so the gradient
        // does not depend on the angle.
        x += advance * c;
        y -= advance * s;
        d += advance;
        return true;
    });
}
