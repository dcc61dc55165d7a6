/*
 * Turns textures and texture-page entries into coloured quads for the vertex batch. Each draw
 * finds its texture slot, works out four corners with Place (or takes them ready-made), derives
 * texture coordinates from the slot's texel size, packs the colour words and emits the quad. Page
 * entries add two things: a target offset and size that position the stored source rectangle
 * within the full image, and clipping of partial draws to that target area. Corners run top-left,
 * top-right, bottom-right, bottom-left throughout, and angles are in radians. A draw answers false
 * when its slot is not found.
 */
#include "gfx/texture_draw.h"

#include <algorithm>
#include <cmath>

#include "gfx/draw_state.h"
#include "gfx/draw_vertices.h"
#include "gfx/render_targets.h"
#include "gfx/texture_table.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"

namespace {

// In radians, about 0.057 degrees; the general draws use a limit ten times finer. Below it Place
// adds the offsets directly and skips the sine and cosine.
constexpr float kTextureRotationThreshold = 0.001f;
constexpr float kGeneralRotationThreshold = 0.0001f;

struct Corners {
    float p[4][2];  // top-left, top-right, bottom-right, bottom-left
};

// The box (left, top)-(right, bottom) around the pivot, turned by `angle`.
Corners Place(float x, float y, float left, float top, float right, float bottom, float angle, float threshold)
{
    // Offsets from the pivot in the shared corner order. A negative scale simply makes right less
    // than left, which mirrors the image.
    const float dx[4] = {left, right, right, left}, dy[4] = {top, top, bottom, bottom};
    Corners c;
    if (std::fabs(angle) < threshold) {
        for (int i = 0; i < 4; ++i) c.p[i][0] = x + dx[i], c.p[i][1] = y + dy[i];
        return c;
    }
    const float s = std::sin(angle), co = std::cos(angle);
    for (int i = 0; i < 4; ++i) {
        // With y pointing down, a positive angle turns counter-clockwise on screen: at 90 degrees
        // the offset (10, 0) becomes (0, -10), straight up.
        c.p[i][0] = x + co * dx[i] + s * dy[i];
        c.p[i][1] = y - s * dx[i] + co * dy[i];
    }
    return c;
}

uint32_t TruncatedWord(uint32_t colour, float alpha) { return Colour_SetAlpha(colour, alpha); }

uint32_t RoundedWord(uint32_t colour, float alpha)
{
    // NaN is handled first because clamp would pass it through and converting it to an integer is
    // undefined. Under the default rounding mode 0.5 gives 127.5, which goes to the even neighbour
    // 128.
    const float a = std::isnan(alpha) ? 0.0f : std::clamp(alpha * 255.0f, 0.0f, 255.0f);
    return Colour_SetAlphaByte(colour, uint32_t(std::nearbyint(a)));
}

// Overwrites bit 0 and bit 16 of the colour word with a two-bit corner number: corners 0 to 3 get
// 0, 0x1, 0x10000 and 0x10001. The word 0xFFFFFFFF at corner 2 becomes 0xFFFFFFFE, so a colour
// byte shifts by at most one step.
uint32_t WithCornerId(uint32_t word, int k)
{
    uint32_t bits = (k == 1 || k == 3) ? 1u : 0u;
    if (k >= 2) bits |= 0x10000u;
    return (word & ~0x10001u) | bits;
}

void Emit(GPUTexture* texture, const Corners& c, float u0, float v0, float u1, float v1, const uint32_t words[4])
{
    Graphics_EmitQuad(texture, c.p, u0, v0, u1, v1, words);
}

float Field(const TPageEntry* e, TPageField f) { return float(TPageEntry_Get(e, f)); }

// The part of an entry after cropping: what is left to draw and where.
struct ClippedPart {
    float left, top, width, height, x, y;
};

// Takes a part given in full-image coordinates and trims it to the entry's target area, leaving
// left and top relative to that area. With target x 4 and target width 5, a part at left 1 and
// width 10 loses 3 on the left (width 7, left 0) and is then cut to width 5. False means nothing
// is left to draw.
bool ClipPart(const TPageEntry* e, ClippedPart* part, float xScale, float yScale, float angle)
{
    const float s = std::sin(angle), c = std::cos(angle);
    const float tx = Field(e, kTPageTargetX), ty = Field(e, kTPageTargetY);
    if (tx > part->left) {
        // The trimmed strip still takes up room on screen, so the drawing position moves by its
        // scaled width along the turned axis. Without this the rest would slide towards the part's
        // origin.
        const float d = tx - part->left;
        part->width -= d;
        part->left = 0;
        // Along the turned x axis, scaled as x.
        part->x += d * c * xScale;
        part->y -= d * s * xScale;
    } else {
        part->left -= tx;
    }
    if (ty > part->top) {
        const float d = ty - part->top;
        part->height -= d;
        part->top = 0;
        // The same shift along the turned y axis, using the signs Place uses for a vertical
        // offset.
        part->x += d * s * yScale;
        part->y += d * c * yScale;
    } else {
        part->top -= ty;
    }
    const float tw = Field(e, kTPageTargetWidth), th = Field(e, kTPageTargetHeight);
    // The right and bottom edges are cut after the left and top ones, because the test needs left
    // and top already relative to the target area. The position stays put, as the top-left corner
    // does not move.
    if (part->left + part->width > tw) part->width = tw - part->left;
    if (part->top + part->height > th) part->height = th - part->top;
    return part->width > 0 && part->height > 0;
}

void PartUVs(const TPageEntry* e, const TextureSlot* slot, const ClippedPart& p, float uv[4])
{
    const float tw = Field(e, kTPageTargetWidth), th = Field(e, kTPageTargetHeight);
    // Source pixels per target pixel, for entries stored at another size than they are drawn. A
    // source 100 wide for a target 50 wide gives 2, so a part from 10 to 30 reads source pixels 20
    // to 60. A zero target size gives ratio 0 instead of a division by zero.
    const float rx = tw != 0 ? Field(e, kTPageSourceWidth) / tw : 0.0f;
    const float ry = th != 0 ? Field(e, kTPageSourceHeight) / th : 0.0f;
    const float sx = Field(e, kTPageSourceX), sy = Field(e, kTPageSourceY);
    uv[0] = (sx + rx * p.left) * slot->texelWidth;
    uv[1] = (sy + ry * p.top) * slot->texelHeight;
    uv[2] = (sx + rx * (p.left + p.width)) * slot->texelWidth;
    uv[3] = (sy + ry * (p.top + p.height)) * slot->texelHeight;
}

// The clipped part's corners and texture coordinates; false when nothing is left.
bool PlacePart(const TPageEntry* e, const TextureSlot* slot, ClippedPart part, float xScale, float yScale,
               float angle, float threshold, Corners* corners, float uv[4])
{
    if (!ClipPart(e, &part, xScale, yScale, angle)) return false;
    *corners = Place(part.x, part.y, 0, 0, part.width * xScale, part.height * yScale, angle, threshold);
    PartUVs(e, slot, part, uv);
    return true;
}

// The entry's whole source rectangle as texture coordinates, in the order left, top, right,
// bottom.
void SourceUVs(const TPageEntry* e, const TextureSlot* slot, float uv[4])
{
    const float sx = Field(e, kTPageSourceX), sy = Field(e, kTPageSourceY);
    uv[0] = sx * slot->texelWidth;
    uv[1] = sy * slot->texelHeight;
    uv[2] = (sx + Field(e, kTPageSourceWidth)) * slot->texelWidth;
    uv[3] = (sy + Field(e, kTPageSourceHeight)) * slot->texelHeight;
}

// A null entry gives a null slot, so callers that test the slot may then use the entry without a
// test of their own.
TextureSlot* EntrySlot(const TPageEntry* e)
{
    return e ? Texture_GetSlot(TPageEntry_Get(e, kTPageTexture)) : nullptr;
}

// Writes to the entry itself, so the size of 1 stays for later draws. It keeps a zero target size
// from collapsing the quad to nothing.
void FixZeroTargetSize(TPageEntry* e)
{
    if (TPageEntry_Get(e, kTPageTargetWidth) == 0) TPageEntry_Set(e, kTPageTargetWidth, 1);
    if (TPageEntry_Get(e, kTPageTargetHeight) == 0) TPageEntry_Set(e, kTPageTargetHeight, 1);
}

}  // namespace

bool Texture_Draw(int32_t index, float originX, float originY, float x, float y, float xScale, float yScale,
                  float angle, uint32_t colour, float alpha)
{
    TextureSlot* slot = Texture_GetSlot(index);
    if (slot == nullptr) return false;
    // An empty slot is treated as 8 by 8 from here on, the change being stored in the slot. The
    // texel size 0.125 matches it: 8 * 0.125 = 1, so the quad spans the whole texture.
    if (slot->width == 0 || slot->height == 0) {
        slot->width = slot->height = 8;
        slot->texelWidth = slot->texelHeight = 0.125f;
    }
    // The origin is in unscaled pixels and becomes the pivot at (x, y). With origin 8, scale 2 and
    // width 16, the box runs from -16 to 16.
    const float left = -(originX * xScale), top = -(originY * yScale);
    const float right = left + slot->width * xScale, bottom = top + slot->height * yScale;
    const Corners c = Place(x, y, left, top, right, bottom, angle, kTextureRotationThreshold);
    const uint32_t w = TruncatedWord(colour, alpha);
    const uint32_t words[4] = {w, w, w, w};
    Emit(slot->texture, c, 0, 0, slot->width * slot->texelWidth, slot->height * slot->texelHeight, words);
    return true;
}

bool TPageEntry_Draw(TPageEntry* e, float originX, float originY, float x, float y, float xScale, float yScale,
                     float angle, uint32_t colour, float alpha)
{
    TextureSlot* slot = EntrySlot(e);
    if (slot == nullptr) return false;
    FixZeroTargetSize(e);
    // The target offset puts the stored image back where it sat in the full image before the
    // origin is taken off: offset 3, origin 10 and scale 2 give a left edge of -14.
    const float left = (Field(e, kTPageTargetX) - originX) * xScale;
    const float top = (Field(e, kTPageTargetY) - originY) * yScale;
    const float right = left + Field(e, kTPageTargetWidth) * xScale;
    const float bottom = top + Field(e, kTPageTargetHeight) * yScale;
    const Corners c = Place(x, y, left, top, right, bottom, angle, kTextureRotationThreshold);
    float uv[4];
    SourceUVs(e, slot, uv);
    uint32_t words[4];
    Draw_GetQuadColours(colour, alpha, words);
    Emit(slot->texture, c, uv[0], uv[1], uv[2], uv[3], words);
    return true;
}

bool Texture_DrawPart(int32_t index, float left, float top, float width, float height, float x, float y,
                      float xScale, float yScale, float angle, uint32_t colour, float alpha)
{
    const TextureSlot* slot = Texture_GetSlot(index);
    if (slot == nullptr) return false;
    // The part is not clipped to the slot here, unlike the page-entry form, so a rectangle
    // reaching past the image gives texture coordinates past it as well.
    const Corners c = Place(x, y, 0, 0, width * xScale, height * yScale, angle, kTextureRotationThreshold);
    const uint32_t w = TruncatedWord(colour, alpha);
    const uint32_t words[4] = {w, w, w, w};
    Emit(slot->texture, c, left * slot->texelWidth, top * slot->texelHeight, (left + width) * slot->texelWidth,
         (top + height) * slot->texelHeight, words);
    return true;
}

bool TPageEntry_DrawPart(const TPageEntry* e, float left, float top, float width, float height, float x, float y,
                         float xScale, float yScale, float angle, uint32_t colour, float alpha)
{
    const TextureSlot* slot = EntrySlot(e);
    if (slot == nullptr) return false;
    Corners c;
    float uv[4];
    // A part that is clipped away completely still answers true: the entry was found and there was
    // simply nothing to draw.
    if (!PlacePart(e, slot, {left, top, width, height, x, y}, xScale, yScale, angle, kTextureRotationThreshold, &c, uv))
        return true;
    uint32_t words[4];
    Draw_GetQuadColours(colour, alpha, words);
    auto* v = static_cast<Vertex24*>(Graphics::AllocVerts(kPrimTriangleList, slot->texture, kFormatTextured, 6));
    // The batch may give no room for the six vertices; the quad is then skipped and the call still
    // answers true.
    if (v == nullptr) return true;
    const float z = Graphics_GetDepth();
    const Vertex24 tl{uv[0], uv[1], words[0], c.p[0][0], c.p[0][1], z};
    const Vertex24 tr{uv[2], uv[1], words[1], c.p[1][0], c.p[1][1], z};
    const Vertex24 br{uv[2], uv[3], words[2], c.p[2][0], c.p[2][1], z};
    const Vertex24 bl{uv[0], uv[3], words[3], c.p[3][0], c.p[3][1], z};
    // Two triangles sharing the diagonal from top-right to bottom-left. The vertices are written
    // straight into the batch here rather than through Emit.
    v[0] = tl, v[1] = tr, v[2] = bl, v[3] = tr, v[4] = br, v[5] = bl;
    return true;
}

bool Texture_DrawGeneral(int32_t index, float left, float top, float width, float height, float x, float y,
                         float xScale, float yScale, float angle, const uint32_t colours[4], float alpha)
{
    const TextureSlot* slot = Texture_GetSlot(index);
    if (slot == nullptr) return false;
    const Corners c = Place(x, y, 0, 0, width * xScale, height * yScale, angle, kGeneralRotationThreshold);
    uint32_t words[4];
    // Each corner keeps its own colour, while the single alpha goes into all four words.
    for (int k = 0; k < 4; ++k) words[k] = TruncatedWord(colours[k], alpha);
    Emit(slot->texture, c, left * slot->texelWidth, top * slot->texelHeight, (left + width) * slot->texelWidth,
         (top + height) * slot->texelHeight, words);
    return true;
}

bool TPageEntry_DrawGeneral(const TPageEntry* e, float left, float top, float width, float height, float x, float y,
                            float xScale, float yScale, float angle, const uint32_t colours[4], float alpha)
{
    const TextureSlot* slot = EntrySlot(e);
    if (slot == nullptr) return false;
    Corners c;
    float uv[4];
    if (!PlacePart(e, slot, {left, top, width, height, x, y}, xScale, yScale, angle, kGeneralRotationThreshold, &c, uv))
        return true;
    uint32_t words[4];
    for (int k = 0; k < 4; ++k) {
        words[k] = RoundedWord(colours[k], alpha);
        // Done after the alpha is packed, on the finished word, so the corner bits are the last
        // thing written to it.
        if (g_CornerIdEnabled) words[k] = WithCornerId(words[k], k);
    }
    Emit(slot->texture, c, uv[0], uv[1], uv[2], uv[3], words);
    return true;
}

bool TPageEntry_DrawPos(const TPageEntry* e, const float points[8], uint32_t colour, float alpha)
{
    const TextureSlot* slot = EntrySlot(e);
    if (slot == nullptr) return false;
    Corners c;
    // The points are x, y pairs already in screen space and in corner order, so points[4] and
    // points[5] are the bottom-right corner. Target offset and size play no part.
    for (int i = 0; i < 4; ++i) c.p[i][0] = points[2 * i], c.p[i][1] = points[2 * i + 1];
    float uv[4];
    SourceUVs(e, slot, uv);
    uint32_t words[4];
    Draw_GetQuadColours(colour, alpha, words);
    Emit(slot->texture, c, uv[0], uv[1], uv[2], uv[3], words);
    return true;
}

bool Texture_DrawAt(int32_t index, float x, float y)
{
    const TextureSlot* slot = Texture_GetSlot(index);
    if (slot == nullptr) return false;
    const Corners c = Place(x, y, 0, 0, slot->width, slot->height, 0.0f, kTextureRotationThreshold);
    uint32_t words[4];
    // White leaves the texture's colours as they are; the alpha is the current drawing alpha,
    // since the caller passes none.
    Draw_GetQuadColours(0xFFFFFF, Draw_GetAlpha(), words);
    Emit(slot->texture, c, 0, 0, slot->width * slot->texelWidth, slot->height * slot->texelHeight, words);
    return true;
}

bool TPageEntry_DrawAt(TPageEntry* e, float x, float y)
{
    const TextureSlot* slot = EntrySlot(e);
    if (slot == nullptr) return false;
    FixZeroTargetSize(e);
    // Unscaled and unturned, so the target offset is added to (x, y) as it stands and no origin is
    // taken off.
    const float left = Field(e, kTPageTargetX), top = Field(e, kTPageTargetY);
    const Corners c = Place(x, y, left, top, left + Field(e, kTPageTargetWidth), top + Field(e, kTPageTargetHeight),
                            0.0f, kTextureRotationThreshold);
    float uv[4];
    SourceUVs(e, slot, uv);
    uint32_t words[4];
    Draw_GetQuadColours(0xFFFFFF, Draw_GetAlpha(), words);
    Emit(slot->texture, c, uv[0], uv[1], uv[2], uv[3], words);
    return true;
}
