// Clipping attachments (triangles cut by a polygon, texture coordinates
// carried along) and the point and segment tests of the bounding polygons.
//
// Sutherland-Hodgman clipping is only right against a convex polygon, and
// clipping outlines drawn by artists are often concave. So when clipping
// starts, the outline is cut into triangles by ear clipping, and the
// triangles are merged back into convex pieces wherever two of them share an
// edge and stay convex together (a convex outline stays one piece). The
// pieces do not overlap, so clipping every triangle by each piece in turn
// covers exactly the inside of the outline, nothing twice.
#include <algorithm>
#include <cmath>

#include "sprite/skeleton.h"

namespace {

bool s_yDown = false;

// Twice the signed area of the x, y pairs (positive: counter-clockwise in a
// y-up frame).
float SignedArea(const std::vector<float>& p)
{
    float area = 0;
    const size_t n = p.size() / 2;
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        area += p[2 * i] * p[2 * j + 1] - p[2 * j] * p[2 * i + 1];
    }
    return area;
}

// Sutherland-Hodgman against one convex counter-clockwise polygon; points
// are x, y, u, v quadruples.
void ClipPolygon(const std::vector<float>& clip, std::vector<float>* points, std::vector<float>* out)
{
    const size_t edges = clip.size() / 2;
    for (size_t e = 0; e < edges && !points->empty(); ++e) {
        const float ax = clip[2 * e], ay = clip[2 * e + 1];
        const float bx = clip[2 * ((e + 1) % edges)], by = clip[2 * ((e + 1) % edges) + 1];
        auto side = [&](const float* p) { return (bx - ax) * (p[1] - ay) - (by - ay) * (p[0] - ax); };
        out->clear();
        const size_t n = points->size() / 4;
        for (size_t i = 0; i < n; ++i) {
            const float* cur = points->data() + 4 * i;
            const float* next = points->data() + 4 * ((i + 1) % n);
            const float sc = side(cur), sn = side(next);
            if (sc >= 0) out->insert(out->end(), cur, cur + 4);
            if ((sc >= 0) != (sn >= 0)) {
                const float t = sc / (sc - sn);
                for (int k = 0; k < 4; ++k) out->push_back(cur[k] + (next[k] - cur[k]) * t);
            }
        }
        points->swap(*out);
    }
}

constexpr size_t kMostOutlinePoints = 512;

// Whether the three x, y, u, v points of `triangle` are all inside (or on)
// the convex counter-clockwise polygon.
bool WhollyInside(const std::vector<float>& clip, const float* triangle)
{
    const size_t edges = clip.size() / 2;
    for (size_t e = 0; e < edges; ++e) {
        const float ax = clip[2 * e], ay = clip[2 * e + 1];
        const float bx = clip[2 * ((e + 1) % edges)], by = clip[2 * ((e + 1) % edges) + 1];
        for (int k = 0; k < 3; ++k) {
            const float* p = triangle + 4 * k;
            if ((bx - ax) * (p[1] - ay) - (by - ay) * (p[0] - ax) < 0) return false;
        }
    }
    return true;
}

float Cross(const float* a, const float* b, const float* c)
{
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

// The outline without repeated points and without points on the line
// through their neighbours (they would make zero-area ears).
std::vector<float> Simplified(const std::vector<float>& p)
{
    std::vector<float> out;
    const size_t n = p.size() / 2;
    for (size_t i = 0; i < n; ++i) {
        if (!std::isfinite(p[2 * i]) || !std::isfinite(p[2 * i + 1])) return {};
        if (!out.empty() && out[out.size() - 2] == p[2 * i] && out.back() == p[2 * i + 1]) continue;
        out.insert(out.end(), {p[2 * i], p[2 * i + 1]});
    }
    while (out.size() >= 4 && out[0] == out[out.size() - 2] && out[1] == out.back()) out.resize(out.size() - 2);
    bool removed = true;
    while (removed && out.size() >= 6) {
        removed = false;
        const size_t m = out.size() / 2;
        for (size_t i = 0; i < m; ++i) {
            const float* a = &out[2 * ((i + m - 1) % m)];
            const float* b = &out[2 * i];
            const float* c = &out[2 * ((i + 1) % m)];
            if (Cross(a, b, c) == 0) {
                out.erase(out.begin() + std::ptrdiff_t(2 * i), out.begin() + std::ptrdiff_t(2 * i + 2));
                removed = true;
                break;
            }
        }
    }
    return out;
}

bool IsConvex(const std::vector<float>& p)
{
    const size_t n = p.size() / 2;
    for (size_t i = 0; i < n; ++i)
        if (Cross(&p[2 * i], &p[2 * ((i + 1) % n)], &p[2 * ((i + 2) % n)]) < 0) return false;
    return true;
}

// Whether q lies inside or on the counter-clockwise triangle a, b, c.
bool InTriangle(const float* q, const float* a, const float* b, const float* c)
{
    return Cross(a, b, q) >= 0 && Cross(b, c, q) >= 0 && Cross(c, a, q) >= 0;
}

// Ear clipping of a counter-clockwise simple outline into triangles (point
// indices). An outline that crosses itself can leave no ear: the convex
// corner with the largest turn is then cut anyway, so the walk always ends.
std::vector<size_t> Triangulate(const std::vector<float>& p)
{
    std::vector<size_t> left(p.size() / 2), out;
    for (size_t i = 0; i < left.size(); ++i) left[i] = i;
    auto at = [&](size_t k) { return &p[2 * left[k % left.size()]]; };
    while (left.size() > 3) {
        const size_t m = left.size();
        size_t ear = m, fallback = m;
        float widest = 0;
        for (size_t k = 0; k < m && ear == m; ++k) {
            const float* a = at(k + m - 1);
            const float* b = at(k);
            const float* c = at(k + 1);
            const float turn = Cross(a, b, c);
            if (turn <= 0) continue;
            if (turn > widest) {
                widest = turn;
                fallback = k;
            }
            bool empty = true;
            for (size_t j = 0; j < m && empty; ++j) {
                const float* q = at(j);
                if (q == a || q == b || q == c) continue;
                if ((q[0] == a[0] && q[1] == a[1]) || (q[0] == b[0] && q[1] == b[1]) || (q[0] == c[0] && q[1] == c[1]))
                    continue;
                empty = !InTriangle(q, a, b, c);
            }
            if (empty) ear = k;
        }
        if (ear == m) ear = fallback;
        if (ear == m) return out;  // no convex corner left: nothing with an inside remains
        out.insert(out.end(), {left[(ear + m - 1) % m], left[ear], left[(ear + 1) % m]});
        left.erase(left.begin() + std::ptrdiff_t(ear));
    }
    if (left.size() == 3 && Cross(at(0), at(1), at(2)) > 0) out.insert(out.end(), {left[0], left[1], left[2]});
    return out;
}

// Joins piece b into piece a across their shared edge when the union is
// convex. Pieces are lists of outline point indices, counter-clockwise.
bool TryMerge(const std::vector<float>& p, std::vector<size_t>* a, const std::vector<size_t>& b)
{
    const size_t na = a->size(), nb = b.size();
    for (size_t i = 0; i < na; ++i) {
        const size_t u = (*a)[i], v = (*a)[(i + 1) % na];
        for (size_t j = 0; j < nb; ++j) {
            if (b[j] != v || b[(j + 1) % nb] != u) continue;
            // a's edge u -> v is b's edge v -> u: insert b's other points
            // (after u, going round b) between u and v.
            std::vector<size_t> merged(a->begin(), a->begin() + std::ptrdiff_t(i + 1));
            for (size_t k = 2; k < nb; ++k) merged.push_back(b[(j + k) % nb]);
            merged.insert(merged.end(), a->begin() + std::ptrdiff_t(i + 1), a->end());
            std::vector<float> xy;
            for (size_t q : merged) xy.insert(xy.end(), {p[2 * q], p[2 * q + 1]});
            if (!IsConvex(xy)) return false;
            *a = std::move(merged);
            return true;
        }
    }
    return false;
}

// The convex pieces of a counter-clockwise outline, as x, y pairs.
std::vector<std::vector<float>> ConvexPieces(const std::vector<float>& outline)
{
    const std::vector<float> p = Simplified(outline);
    if (p.size() < 6) return {};
    // Ear clipping is quadratic or worse in the point count and runs at every
    // draw; an outline far past anything drawn by hand clips as given.
    if (IsConvex(p) || p.size() / 2 > kMostOutlinePoints) return {p};
    const std::vector<size_t> triangles = Triangulate(p);
    std::vector<std::vector<size_t>> pieces;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const std::vector<size_t> tri = {triangles[t], triangles[t + 1], triangles[t + 2]};
        bool merged = false;
        for (auto& piece : pieces)
            if ((merged = TryMerge(p, &piece, tri))) break;
        if (!merged) pieces.push_back(tri);
    }
    std::vector<std::vector<float>> out;
    for (const auto& piece : pieces) {
        std::vector<float> xy;
        for (size_t q : piece) xy.insert(xy.end(), {p[2 * q], p[2 * q + 1]});
        out.push_back(std::move(xy));
    }
    return out;
}

}  // namespace

void spBone_setYDown(bool yDown) { s_yDown = yDown; }
bool spBone_isYDown() { return s_yDown; }

spSkeletonClipping* spSkeletonClipping_create() { return new spSkeletonClipping(); }
void spSkeletonClipping_dispose(spSkeletonClipping* clipping) { delete clipping; }

void spSkeletonClipping_clipStart(spSkeletonClipping* clipping, const spSlot* slot, spClippingAttachment* clip)
{
    if (clipping == nullptr || clip == nullptr || clipping->clipAttachment != nullptr) return;
    const int length = std::max(clip->worldVerticesLength, 0) & ~1;
    if (length < 6) return;
    std::vector<float> world(size_t(length), 0.0f);
    spVertexAttachment_computeWorldVertices(clip, slot, world.data());
    spSkeletonClipping_clipStartPolygon(clipping, clip, world.data(), length);
}

void spSkeletonClipping_clipStartPolygon(spSkeletonClipping* clipping, spClippingAttachment* clip,
                                         const float* world, int length)
{
    if (clipping == nullptr || clip == nullptr || clipping->clipAttachment != nullptr || length < 6) return;
    clipping->clippingPolygon.assign(world, world + (length & ~1));
    std::vector<float>& p = clipping->clippingPolygon;
    if (SignedArea(p) < 0) {
        // Reverse the point order so the inside is always to the left.
        const size_t n = p.size() / 2;
        for (size_t i = 0; i < n / 2; ++i) {
            std::swap(p[2 * i], p[2 * (n - 1 - i)]);
            std::swap(p[2 * i + 1], p[2 * (n - 1 - i) + 1]);
        }
    }
    clipping->convexPieces = ConvexPieces(p);
    clipping->pieceBounds.clear();
    for (const std::vector<float>& piece : clipping->convexPieces) {
        float box[4] = {piece[0], piece[1], piece[0], piece[1]};
        for (size_t i = 2; i + 1 < piece.size(); i += 2) {
            box[0] = std::min(box[0], piece[i]);
            box[1] = std::min(box[1], piece[i + 1]);
            box[2] = std::max(box[2], piece[i]);
            box[3] = std::max(box[3], piece[i + 1]);
        }
        clipping->pieceBounds.insert(clipping->pieceBounds.end(), box, box + 4);
    }
    clipping->clipAttachment = clip;
}

bool spSkeletonClipping_isClipping(const spSkeletonClipping* clipping)
{
    return clipping != nullptr && clipping->clipAttachment != nullptr;
}

void spSkeletonClipping_clipTriangles(spSkeletonClipping* clipping, const float* vertices, int verticesLength,
                                      const unsigned short* triangles, int triangleCount, const float* uvs)
{
    clipping->clippedVertices.clear();
    clipping->clippedUVs.clear();
    clipping->clippedTriangles.clear();
    const int vertexCount = verticesLength / 2;
    for (int t = 0; t + 2 < triangleCount; t += 3) {
        std::vector<float>& points = clipping->scratch;
        points.clear();
        bool bad = false;
        for (int k = 0; k < 3; ++k) {
            const int i = triangles[t + k];
            if (i >= vertexCount) bad = true;
            if (bad) break;
            points.insert(points.end(), {vertices[2 * i], vertices[2 * i + 1], uvs[2 * i], uvs[2 * i + 1]});
        }
        if (bad) continue;
        clipping->scratchTriangle = points;
        const float* q = clipping->scratchTriangle.data();
        const float minX = std::min({q[0], q[4], q[8]}), maxX = std::max({q[0], q[4], q[8]});
        const float minY = std::min({q[1], q[5], q[9]}), maxY = std::max({q[1], q[5], q[9]});
        for (size_t k = 0; k < clipping->convexPieces.size(); ++k) {
            // A piece whose box misses the triangle's cuts it away entirely.
            const float* box = &clipping->pieceBounds[4 * k];
            if (maxX < box[0] || minX > box[2] || maxY < box[1] || minY > box[3]) continue;
            const std::vector<float>& piece = clipping->convexPieces[k];
            points = clipping->scratchTriangle;
            // Pieces do not overlap: a triangle wholly inside one meets no other.
            const bool whole = WhollyInside(piece, q);
            if (!whole) ClipPolygon(piece, &points, &clipping->scratchOut);
            const size_t n = points.size() / 4;
            if (n < 3) continue;
            const size_t base = clipping->clippedVertices.size() / 2;
            if (base + n > 0xFFFF) return;
            for (size_t i = 0; i < n; ++i) {
                clipping->clippedVertices.insert(clipping->clippedVertices.end(), {points[4 * i], points[4 * i + 1]});
                clipping->clippedUVs.insert(clipping->clippedUVs.end(), {points[4 * i + 2], points[4 * i + 3]});
            }
            // A triangle cut by a convex piece is convex: a fan covers it.
            for (size_t i = 1; i + 1 < n; ++i)
                clipping->clippedTriangles.insert(
                    clipping->clippedTriangles.end(),
                    {static_cast<unsigned short>(base), static_cast<unsigned short>(base + i),
                     static_cast<unsigned short>(base + i + 1)});
            if (whole) break;
        }
    }
}

void spSkeletonClipping_clipEnd(spSkeletonClipping* clipping, const spSlot* slot)
{
    if (clipping == nullptr || clipping->clipAttachment == nullptr || slot == nullptr) return;
    if (clipping->clipAttachment->endSlot == slot->data) spSkeletonClipping_clipEnd2(clipping);
}

void spSkeletonClipping_clipEnd2(spSkeletonClipping* clipping)
{
    if (clipping == nullptr) return;
    clipping->clipAttachment = nullptr;
    clipping->clippingPolygon.clear();
    clipping->convexPieces.clear();
    clipping->pieceBounds.clear();
}

bool spPolygon_containsPoint(const spPolygon* polygon, float x, float y)
{
    const std::vector<float>& v = polygon->vertices;
    const size_t n = v.size() / 2;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const float xi = v[2 * i], yi = v[2 * i + 1], xj = v[2 * j], yj = v[2 * j + 1];
        if ((yi < y && yj >= y) || (yj < y && yi >= y)) {
            if (xi + (y - yi) / (yj - yi) * (xj - xi) < x) inside = !inside;
        }
    }
    return inside;
}

spBoundingBoxAttachment* spSkeletonBounds_containsPoint(const spSkeletonBounds* bounds, float x, float y)
{
    for (size_t i = 0; i < bounds->polygons.size(); ++i)
        if (spPolygon_containsPoint(&bounds->polygons[i], x, y))
            return i < bounds->boundingBoxes.size() ? bounds->boundingBoxes[i] : nullptr;
    return nullptr;
}

bool spPolygon_intersectsSegment(const spPolygon* polygon, float x1, float y1, float x2, float y2)
{
    const std::vector<float>& v = polygon->vertices;
    const size_t n = v.size() / 2;
    if (n < 2) return false;
    const float width12 = x1 - x2, height12 = y1 - y2;
    const float det1 = x1 * y2 - y1 * x2;
    float x3 = v[2 * (n - 1)], y3 = v[2 * (n - 1) + 1];
    for (size_t i = 0; i < n; ++i) {
        const float x4 = v[2 * i], y4 = v[2 * i + 1];
        const float det2 = x3 * y4 - y3 * x4;
        const float width34 = x3 - x4, height34 = y3 - y4;
        const float det3 = width12 * height34 - height12 * width34;
        if (det3 != 0) {
            const float x = (det1 * width34 - width12 * det2) / det3;
            const float y = (det1 * height34 - height12 * det2) / det3;
            const bool onFirst = ((x >= x3 && x <= x4) || (x >= x4 && x <= x3)) &&
                                 ((x >= x1 && x <= x2) || (x >= x2 && x <= x1));
            const bool onSecond = ((y >= y3 && y <= y4) || (y >= y4 && y <= y3)) &&
                                  ((y >= y1 && y <= y2) || (y >= y2 && y <= y1));
            if (onFirst && onSecond) return true;
        }
        x3 = x4;
        y3 = y4;
    }
    return false;
}

spBoundingBoxAttachment* spSkeletonBounds_intersectsSegment(const spSkeletonBounds* bounds, float x1, float y1,
                                                            float x2, float y2)
{
    for (size_t i = 0; i < bounds->polygons.size(); ++i)
        if (spPolygon_intersectsSegment(&bounds->polygons[i], x1, y1, x2, y2))
            return i < bounds->boundingBoxes.size() ? bounds->boundingBoxes[i] : nullptr;
    return nullptr;
}
