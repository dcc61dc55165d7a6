// A slot or an entry repeated over a region or over the view.
#include <algorithm>
#include <cmath>

#include "gfx/draw_state.h"
#include "gfx/draw_vertices.h"
#include "gfx/texture_draw.h"
#include "gfx/texture_table.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"

namespace {

// More tiles than this in one call is a scale or size gone wrong, not a
// picture: nothing is drawn rather than looping for hours.
constexpr double kMaxTiles = 1 << 22;

// Turns alpha 0..1 into the colour's alpha byte. NaN has to be caught first because std::clamp
// would let it through, and converting NaN or an out-of-range float to an integer is undefined. An
// alpha of 0.25 is 63.75 and becomes 64.
uint32_t TiledRoundedWord(uint32_t colour, float alpha)
{
    const float a = std::isnan(alpha) ? 0.0f : std::clamp(alpha * 255.0f, 0.0f, 255.0f);
    return Colour_SetAlphaByte(colour, uint32_t(std::nearbyint(a)));
}

// The first tile start at or before the region's near edge.
double FirstStart(float position, double tile, float regionStart, bool repeat)
{
    double c = std::nearbyint(double(position));
    // A single, unrepeated tile stays at its rounded position, wherever the region begins.
    if (!repeat) return c;
    // fmod keeps the sign of the position, so the remainder is pulled to zero or below before the
    // walk up. Position 10 with tile 32 and region start 100 gives 10, then -22, then steps
    // through 10 and 42 to 74, where 74 + 32 reaches past 100.
    c = std::fmod(c, tile);
    if (c > 0) c -= tile;
    while (double(regionStart) > c + tile) c += tile;
    return c;
}

}  // namespace

int32_t Texture_DrawTiled(int32_t index, float originX, float originY, float x, float y, float xScale, float yScale,
                          bool horizontal, bool vertical, float regionLeft, float regionTop, float regionWidth,
                          float regionHeight, uint32_t colour, float alpha)
{
    const TextureSlot* slot = Texture_GetSlot(index);
    if (slot == nullptr) return 0;
    // Tiles advance by whole pixels, while the quad below keeps its unrounded size: a 33 pixel
    // slot at scale 0.5 steps by 16 and draws 16.5 wide.
    const double tw = std::trunc(double(slot->width) * xScale), th = std::trunc(double(slot->height) * yScale);
    // Written as a negation so that NaN is turned away along with zero and negative sizes; fmod
    // and the loops below need a positive step.
    if (!(tw > 0) || !(th > 0)) return 0;
    const uint32_t word = TiledRoundedWord(colour, alpha);
    // Corner offsets from the tile position, with the origin scaled too: origin 8, width 32 and
    // scale 2 give left -16 and right 48.
    const float left = -(originX * xScale), right = slot->width * xScale + left;
    const float top = -(originY * yScale), bottom = slot->height * yScale + top;
    const float u1 = slot->width * slot->texelWidth, v1 = slot->height * slot->texelHeight;
    const double regionRight = double(regionLeft) + regionWidth, regionBottom = double(regionTop) + regionHeight;
    const double firstX = FirstStart(x, tw, regionLeft, horizontal);
    // A start at or beyond the far edge, or a NaN on either side, draws nothing but still answers
    // 1, since the slot itself was usable.
    if (!(regionRight > firstX)) return 1;
    const double firstY = FirstStart(y, th, regionTop, vertical);
    if (!(regionBottom > firstY)) return 1;
    // Counted ahead of the loops only to test the limit. From 74 to a region end of 200 with tile
    // 32 it is ceil(3.94) = 4 columns: 74, 106, 138 and 170.
    const double columns = horizontal ? std::ceil((regionRight - firstX) / tw) : 1;
    const double rows = vertical ? std::ceil((regionBottom - firstY) / th) : 1;
    if (columns * rows > kMaxTiles) return 1;
    const float z = Graphics_GetDepth();
    // The equality test lets the first column through in any case; without horizontal repetition
    // it is also the last, as the positive step moves cx away from firstX.
    for (double cx = firstX; cx == firstX || (horizontal && cx < regionRight); cx += tw) {
        for (double cy = firstY; cy == firstY || (vertical && cy < regionBottom); cy += th) {
            auto* v = static_cast<Vertex24*>(Graphics::AllocVerts(kPrimTriangleFan, slot->texture, kFormatTextured, 4));
            // When the batch gives no room the call stops here; tiles written before this one stay
            // in the batch.
            if (v == nullptr) return 1;
            const float fx = float(cx), fy = float(cy);
            v[0] = {0, 0, word, fx + left, fy + top, z};
            v[1] = {u1, 0, word, fx + right, fy + top, z};
            v[2] = {u1, v1, word, fx + right, fy + bottom, z};
            v[3] = {0, v1, word, fx + left, fy + bottom, z};
        }
    }
    return 1;
}

int32_t TPageEntry_DrawTiled(TPageEntry* e, float originX, float originY, float x, float y, float xScale,
                             float yScale, bool horizontal, bool vertical, float, float, float, float,
                             uint32_t colour, float alpha)
{
    // Negative scales end here too, so this function does not draw mirrored tiles.
    if (xScale < 0.0001f || yScale < 0.0001f) return 0;
    if (e == nullptr) return 0;
    const TextureSlot* slot = Texture_GetSlot(TPageEntry_Get(e, kTPageTexture));
    if (slot == nullptr) return 0;
    // Cameras are all two-dimensional here.
    if (!horizontal && !vertical) {
        // The result of the single draw is dropped and 1 returned regardless. The origin only
        // matters on this path.
        TPageEntry_Draw(e, originX, originY, x, y, xScale, yScale, 0.0f, colour, alpha);
        return 1;
    }
    // The step is the bounding size, while the quad drawn further down has the target size at the
    // target offset, so the cropped margins of the full frame remain as gaps between tiles.
    const double tileW = double(TPageEntry_Get(e, kTPageBoundingWidth)) * xScale;
    const double tileH = double(TPageEntry_Get(e, kTPageBoundingHeight)) * yScale;
    if (!(tileW > 0) || !(tileH > 0)) return 0;
    const ViewState& view = g_ViewState;
    double spanX = tileW, startX = x, spanY = tileH, startY = y;
    if (horizontal) {
        // Two columns more than the view needs, because the start may lie almost two tiles left of
        // it. A view of 0..320 with tile 64 gives floor(383 / 64) + 2 = 7 columns; x = 10 starts
        // at -54 and x = -10 at -74, and both reach past 320.
        spanX = tileW * (std::floor((double(view.right) - view.left + (tileW - 1)) / tileW) + 2);
        startX = std::fmod(double(x) - view.left, tileW) + view.left - tileW;
    }
    if (vertical) {
        spanY = tileH * (std::floor((double(view.bottom) - view.top + (tileH - 1)) / tileH) + 2);
        startY = std::fmod(double(y) - view.top, tileH) + view.top - tileH;
    }
    // An axis that does not repeat has a span of one tile and so counts 1.
    const double columns = std::trunc(spanX / tileW), rows = std::trunc(spanY / tileH);
    if (!(columns >= 1) || !(rows >= 1)) return 1;
    if (columns * rows > kMaxTiles) return 1;
    const int64_t cols = int64_t(columns);
    float uv[4];
    const float sx = TPageEntry_Get(e, kTPageSourceX), sy = TPageEntry_Get(e, kTPageSourceY);
    uv[0] = sx * slot->texelWidth;
    uv[1] = sy * slot->texelHeight;
    uv[2] = (sx + TPageEntry_Get(e, kTPageSourceWidth)) * slot->texelWidth;
    uv[3] = (sy + TPageEntry_Get(e, kTPageSourceHeight)) * slot->texelHeight;
    const float qw = TPageEntry_Get(e, kTPageTargetWidth) * xScale, qh = TPageEntry_Get(e, kTPageTargetHeight) * yScale;
    const double offX = startX + TPageEntry_Get(e, kTPageTargetX) * xScale;
    const double offY = startY + TPageEntry_Get(e, kTPageTargetY) * yScale;
    uint32_t words[4];
    Draw_GetQuadColours(colour, alpha, words);
    const float z = Graphics_GetDepth();
    // Each tile the triangles (bl, tl, tr) and (tr, br, bl): the quad of
    // corners bl, tl, tr, br, in requests of the batch's size.
    const int64_t perRequest = Graphics::GetMaxBatchVertices() / 6;
    int64_t remaining = int64_t(columns * rows), quad = 0;
    while (remaining > 0) {
        const int64_t chunk = std::min<int64_t>(remaining, perRequest);
        auto* v = static_cast<Vertex24*>(Graphics::AllocQuads(slot->texture, kFormatTextured, int32_t(chunk)));
        if (v == nullptr) return 1;
        // quad runs on across requests while i restarts, so the grid position carries over: with 7
        // columns, quad 9 is column 2 of row 1.
        for (int64_t i = 0; i < chunk; ++i, ++quad, v += 4) {
            const float l = float(offX + double(quad % cols) * tileW);
            const float t = float(offY + double(quad / cols) * tileH);
            // The words run top-left, top-right, bottom-right, bottom-left but the vertices start
            // at bottom-left, hence the order 3, 0, 1, 2.
            v[0] = Vertex24{uv[0], uv[3], words[3], l, t + qh, z};
            v[1] = Vertex24{uv[0], uv[1], words[0], l, t, z};
            v[2] = Vertex24{uv[2], uv[1], words[1], l + qw, t, z};
            v[3] = Vertex24{uv[2], uv[3], words[2], l + qw, t + qh, z};
        }
        remaining -= chunk;
    }
    return 1;
}
