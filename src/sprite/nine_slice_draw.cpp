// Nine-slice drawing: the frame is cut into a 3 x 3 grid of cells by the four
// insets; corners keep their size, edge and centre cells stretch or tile to
// the target size. Geometry is built relative to the target's top-left
// corner, mirrored for a negative size, and placed at emission.
#include <algorithm>
#include <cmath>

#include "gfx/draw_state.h"
#include "gfx/draw_vertices.h"
#include "gfx/texture_table.h"
#include "gfx/vertex_batch.h"
#include "sprite/nine_slice.h"
#include "sprite/sprite.h"

namespace {

// The most copies one tiled cell holds: a tiny source tiled over a huge
// target would otherwise ask for unbounded memory.
constexpr int64_t kMaxCellCopies = int64_t(1) << 18;

// One axis of the grid: source edges (frame pixels) and target edges.
struct AxisCut {
    float source[4];
    float target[4];
    bool centre;  // the centre band has a finite scale and is drawn
};

// The column rule: a target smaller than the start inset shows only that
// much of it; one smaller than both insets shows the first pixels of the end
// inset; otherwise the centre takes the rest. Insets that leave no source
// centre draw no centre.
AxisCut CutAxis(int32_t size, int32_t startInset, int32_t endInset, float target)
{
    const float a = float(startInset), b = float(endInset), s = float(size);
    float aUsed = a, bUsed = b, centreTarget = target - a - b;
    if (target < a) {
        aUsed = target;
        bUsed = 0;
        centreTarget = 0;
    } else if (target < a + b) {
        bUsed = target - a;
        centreTarget = 0;
    }
    const float centreSource = s - a - b;
    AxisCut cut;
    cut.source[0] = 0;
    cut.source[1] = aUsed;
    cut.source[2] = centreSource + aUsed;
    cut.source[3] = cut.source[2] + bUsed;
    cut.target[0] = 0;
    cut.target[1] = aUsed;
    cut.centre = centreSource > 0;
    const float k = cut.centre ? centreTarget / centreSource : 0.0f;
    // Without a drawable centre the end inset still ends at the target edge.
    cut.target[2] = cut.centre ? aUsed + centreSource * k : aUsed + std::max(centreTarget, 0.0f);
    cut.target[3] = cut.target[2] + bUsed;
    return cut;
}

// One band of a cell on one axis: target span and source span (source end
// below its start for a mirrored copy).
struct Span {
    float d0, d1, s0, s1;
};

// The copies of a cell along one axis by its mode.
void AxisSpans(float d0, float d1, float s0, float s1, int32_t mode, std::vector<Span>* out)
{
    out->clear();
    const float dLen = d1 - d0, sLen = s1 - s0;
    if (!(dLen > 0) || !(sLen > 0)) return;
    if (mode == NINESLICE_STRETCH) {
        out->push_back({d0, d1, s0, s1});
        return;
    }
    const double copies = mode == NINESLICE_BLANK_REPEAT ? 1.0 : std::ceil(double(dLen) / double(sLen));
    if (!(copies <= double(kMaxCellCopies))) return;
    for (int64_t i = 0; i < int64_t(copies); ++i) {
        const float start = d0 + float(i) * sLen;
        if (start >= d1) break;
        const float end = std::min(start + sLen, d1);
        const float shown = end - start;
        if (mode == NINESLICE_MIRROR && (i & 1) != 0) {
            out->push_back({start, end, s1, s1 - shown});
        } else {
            out->push_back({start, end, s0, s0 + shown});
        }
    }
}

// Keeps the part of a span whose source lies in [c0, c1]; false when none.
bool ClipSpan(Span* span, float c0, float c1)
{
    const float lo = std::min(span->s0, span->s1), hi = std::max(span->s0, span->s1);
    const float nlo = std::max(lo, c0), nhi = std::min(hi, c1);
    if (!(nhi > nlo)) return false;
    const float scale = (span->d1 - span->d0) / (span->s1 - span->s0);
    const float a = span->s0 < span->s1 ? nlo : nhi;
    const float b = span->s0 < span->s1 ? nhi : nlo;
    const float d0 = span->d0 + (a - span->s0) * scale;
    const float d1 = span->d0 + (b - span->s0) * scale;
    *span = {d0, d1, a, b};
    return true;
}

// Where the frame's pixels are: its texture and the cropped rectangle of
// the frame that the texture holds, with the page position and scale.
struct FrameSource {
    TextureSlot* slot = nullptr;
    float cropX = 0, cropY = 0, cropW = 0, cropH = 0;
    float pageX = 0, pageY = 0;
    float ratioX = 1, ratioY = 1;  // page pixels per frame pixel
};

bool FindFrameSource(CSprite* sprite, int32_t frame, FrameSource* out)
{
    if (!sprite->frames.empty()) {
        if (size_t(frame) >= sprite->frames.size()) return false;
        const TPageEntry* e = sprite->frames[size_t(frame)];
        if (e == nullptr) return false;
        out->slot = Texture_GetSlot(TPageEntry_Get(e, kTPageTexture));
        if (out->slot == nullptr) return false;
        out->cropX = TPageEntry_Get(e, kTPageTargetX);
        out->cropY = TPageEntry_Get(e, kTPageTargetY);
        out->cropW = TPageEntry_Get(e, kTPageTargetWidth);
        out->cropH = TPageEntry_Get(e, kTPageTargetHeight);
        out->pageX = TPageEntry_Get(e, kTPageSourceX);
        out->pageY = TPageEntry_Get(e, kTPageSourceY);
        // A page may hold the frame at another size than it is drawn.
        out->ratioX = out->cropW > 0 ? float(TPageEntry_Get(e, kTPageSourceWidth)) / out->cropW : 0.0f;
        out->ratioY = out->cropH > 0 ? float(TPageEntry_Get(e, kTPageSourceHeight)) / out->cropH : 0.0f;
        return true;
    }
    if (size_t(frame) >= sprite->textureSlots.size()) return false;
    out->slot = Texture_GetSlot(sprite->textureSlots[size_t(frame)]);
    if (out->slot == nullptr) return false;
    out->cropW = out->slot->width;
    out->cropH = out->slot->height;
    return true;
}

// The grid's mode of each cell: corners always stretch.
int32_t CellMode(const CNineSliceData& n, int column, int row)
{
    int32_t mode = NINESLICE_STRETCH;
    if (column == 1 && row == 0) mode = n.tileModes[NINESLICE_TOP];
    if (column == 1 && row == 2) mode = n.tileModes[NINESLICE_BOTTOM];
    if (row == 1) {
        const int32_t middle[3] = {n.tileModes[NINESLICE_LEFT], n.tileModes[NINESLICE_CENTRE],
                                   n.tileModes[NINESLICE_RIGHT]};
        mode = middle[column];
    }
    // Modes are stored unchecked through an index; others draw as stretch.
    return mode >= NINESLICE_STRETCH && mode <= NINESLICE_HIDE ? mode : NINESLICE_STRETCH;
}

// Every triangle of the frame fitted to |width| x |height|, mirrored for a
// negative size, relative to the target's top-left corner. The sink takes
// (x, y, u, v) per vertex.
template <class Sink>
void BuildCells(const CNineSliceData& n, const CSprite& sprite, const FrameSource& src, float width, float height,
                const Sink& sink)
{
    const float sx = width < 0 ? -1.0f : 1.0f, sy = height < 0 ? -1.0f : 1.0f;
    const AxisCut cols = CutAxis(sprite.width, n.left, n.right, std::fabs(width));
    const AxisCut rows = CutAxis(sprite.height, n.top, n.bottom, std::fabs(height));
    const bool mirroredOrder = (sx < 0) != (sy < 0);
    const float texelW = src.slot->texelWidth, texelH = src.slot->texelHeight;
    // Reused from draw to draw (drawing runs on one thread, never nested).
    static std::vector<Span> xs, ys;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if ((column == 1 && !cols.centre) || (row == 1 && !rows.centre)) continue;
            const int32_t mode = CellMode(n, column, row);
            if (mode == NINESLICE_HIDE) continue;
            AxisSpans(cols.target[column], cols.target[column + 1], cols.source[column], cols.source[column + 1],
                      mode, &xs);
            AxisSpans(rows.target[row], rows.target[row + 1], rows.source[row], rows.source[row + 1], mode, &ys);
            if (int64_t(xs.size()) * int64_t(ys.size()) > kMaxCellCopies) continue;
            for (Span y : ys) {
                if (!ClipSpan(&y, src.cropY, src.cropY + src.cropH)) continue;
                const float v0 = ((y.s0 - src.cropY) * src.ratioY + src.pageY) * texelH;
                const float v1 = ((y.s1 - src.cropY) * src.ratioY + src.pageY) * texelH;
                for (Span x : xs) {
                    if (!ClipSpan(&x, src.cropX, src.cropX + src.cropW)) continue;
                    const float u0 = ((x.s0 - src.cropX) * src.ratioX + src.pageX) * texelW;
                    const float u1 = ((x.s1 - src.cropX) * src.ratioX + src.pageX) * texelW;
                    const float px0 = x.d0 * sx, px1 = x.d1 * sx, py0 = y.d0 * sy, py1 = y.d1 * sy;
                    // Top-left, top-right, bottom-right; bottom-right,
                    // bottom-left, top-left. One mirrored axis reverses each
                    // triangle so the winding stays.
                    const float corners[4][4] = {
                        {px0, py0, u0, v0}, {px1, py0, u1, v0}, {px1, py1, u1, v1}, {px0, py1, u0, v1}};
                    const int order[2][6] = {{0, 1, 2, 2, 3, 0}, {0, 2, 1, 2, 0, 3}};
                    for (int i : order[mirroredOrder ? 1 : 0]) {
                        const float* c = corners[i];
                        sink(c[0], c[1], c[2], c[3]);
                    }
                }
            }
        }
    }
}

// Places a geometry point: less the origin offset, turned by the angle,
// plus the drawing position.
struct Placement {
    float x, y, ox, oy, cosA, sinA;
    bool turned;
    void Place(float px, float py, float* outX, float* outY) const
    {
        if (!turned) {
            *outX = px + (x - ox);
            *outY = py + (y - oy);
            return;
        }
        const float cx = px - ox, cy = py - oy;
        *outX = x + cx * cosA + cy * sinA;
        *outY = y - cx * sinA + cy * cosA;
    }
};

Placement MakePlacement(float x, float y, float ox, float oy, float angle)
{
    const float radians = angle * 3.1415927f / 180.0f;
    return Placement{x, y, ox, oy, std::cos(radians), std::sin(radians), angle != 0.0f};
}

bool AllStretch(const CNineSliceData& n)
{
    for (int32_t mode : n.tileModes)
        if (mode != NINESLICE_STRETCH) return false;
    return true;
}

}  // namespace

float NineSlice_MapEdge(float e, int32_t size, int32_t startInset, int32_t endInset, float target)
{
    const AxisCut cut = CutAxis(size, startInset, endInset, target);
    const float centreWidth = cut.target[2] - cut.target[1];
    const float a = float(startInset), end = float(size - endInset);
    float mapped;
    if (e <= a) {
        mapped = e;
    } else if (e < end) {
        mapped = (e - a) / (end - a) * centreWidth + cut.target[1];
    } else {
        mapped = e - end + centreWidth + cut.target[1];
    }
    return std::min(mapped, target);
}

void CNineSliceData::AddGeometryVertex(float x, float y, float u, float v)
{
    if (count >= capacity) {
        capacity = capacity < 1 ? 1 : capacity * 2;
        positions.resize(size_t(capacity) * 2);
        texcoords.resize(size_t(capacity) * 2);
    }
    positions[size_t(count) * 2] = x;
    positions[size_t(count) * 2 + 1] = y;
    texcoords[size_t(count) * 2] = u;
    texcoords[size_t(count) * 2 + 1] = v;
    ++count;
}

bool CNineSliceData::BuildGeometry(float width, float height, int32_t frame, CSprite* sprite)
{
    cacheWidth = width;
    cacheHeight = height;
    cacheSprite = sprite->index;
    cacheFrame = frame;
    dirty = false;
    count = 0;
    ++rebuildCount;
    FrameSource src;
    if (!FindFrameSource(sprite, frame, &src)) return false;
    BuildCells(*this, *sprite, src, width, height,
               [this](float x, float y, float u, float v) { AddGeometryVertex(x, y, u, v); });
    return true;
}

void CNineSliceData::DrawGeometry(float x, float y, float angle, uint32_t colour, float alpha, CSprite* sprite)
{
    FrameSource src;
    if (count <= 0 || !FindFrameSource(sprite, cacheFrame, &src)) return;
    const uint32_t word = Colour_SetAlpha(colour, alpha);
    const float z = Graphics_GetDepth();
    const Placement place = MakePlacement(x, y, originOffsetX, originOffsetY, angle);
    // Whole triangles per batch request.
    const int32_t chunk = int32_t(Graphics::GetMaxBatchVertices() / 3 * 3);
    for (int32_t first = 0; first < count; first += chunk) {
        const int32_t n = std::min(chunk, count - first);
        auto* out = static_cast<Vertex24*>(Graphics::AllocVerts(kPrimTriangleList, src.slot->texture, kFormatTextured, n));
        if (out == nullptr) return;
        for (int32_t i = 0; i < n; ++i) {
            const size_t k = size_t(first + i) * 2;
            Vertex24& v = out[i];
            place.Place(positions[k], positions[k + 1], &v.x, &v.y);
            v.z = z;
            v.u = texcoords[k];
            v.v = texcoords[k + 1];
            v.colour = word;
        }
    }
}

void CNineSliceData::Draw(float x, float y, float width, float height, float angle, uint32_t colour, float alpha,
                          int32_t frame, CSprite* sprite)
{
    if (sprite == nullptr || sprite->kind != SPRITE_KIND_BITMAP || sprite->frameCount <= 0) return;
    if (sprite->width <= 0 || sprite->height <= 0) return;
    int32_t f = frame % sprite->frameCount;
    if (f < 0) f += sprite->frameCount;
    const float sx = width < 0 ? -1.0f : 1.0f, sy = height < 0 ? -1.0f : 1.0f;
    originOffsetX = float(sprite->xOrigin) * std::fabs(width) / float(sprite->width) * sx;
    originOffsetY = float(sprite->yOrigin) * std::fabs(height) / float(sprite->height) * sy;

    if (!AllStretch(*this)) {
        if (dirty || width != cacheWidth || height != cacheHeight || f != cacheFrame || sprite->index != cacheSprite) {
            if (!BuildGeometry(width, height, f, sprite)) return;
        }
        DrawGeometry(x, y, angle, colour, alpha, sprite);
        return;
    }

    // All stretch: at most nine quads, written straight into the batch.
    FrameSource src;
    if (!FindFrameSource(sprite, f, &src)) return;
    struct Point {
        float x, y, u, v;
    };
    Point points[54];
    int32_t used = 0;
    BuildCells(*this, *sprite, src, width, height, [&](float px, float py, float u, float v) {
        if (used < 54) points[used++] = {px, py, u, v};
    });
    if (used == 0) return;
    auto* out = static_cast<Vertex24*>(Graphics::AllocVerts(kPrimTriangleList, src.slot->texture, kFormatTextured, used));
    if (out == nullptr) return;
    const uint32_t word = Colour_SetAlpha(colour, alpha);
    const float z = Graphics_GetDepth();
    const Placement place = MakePlacement(x, y, originOffsetX, originOffsetY, angle);
    for (int32_t i = 0; i < used; ++i) {
        place.Place(points[i].x, points[i].y, &out[i].x, &out[i].y);
        out[i].z = z;
        out[i].u = points[i].u;
        out[i].v = points[i].v;
        out[i].colour = word;
    }
}
