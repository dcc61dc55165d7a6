// Clipping attachments (triangles cut by a polygon, texture coordinates
// carried along) and the point and segment tests of the bounding polygons.
#include <algorithm>
#include <cmath>

#include "platform/skeleton.h"

namespace {

// Shared by all skeletons; the two accessors below are its only users here.
bool s_yDown = false;

// Twice the signed area of the x, y pairs (positive: counter-clockwise in a
// y-up frame).
float SignedArea(const std::vector<float>& p)
{
    // The unit square (0,0), (1,0), (1,1), (0,1) sums to 2, and the same points in reverse order
    // to -2.
    float area = 0;
    const size_t n = p.size() / 2;
    for (size_t i = 0; i < n; ++i) {
        // The last point pairs with the first, closing the outline.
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
    // Each edge cuts what the previous edge left, so the loop can stop once nothing remains.
    for (size_t e = 0; e < edges && !points->empty(); ++e) {
        const float ax = clip[2 * e], ay = clip[2 * e + 1];
        const float bx = clip[2 * ((e + 1) % edges)], by = clip[2 * ((e + 1) % edges) + 1];
        // Cross product of the edge with the point: positive to the left of a to b, which is
        // inside for a counter-clockwise polygon, and 0 on the line itself, which counts as
        // inside.
        auto side = [&](const float* p) { return (bx - ax) * (p[1] - ay) - (by - ay) * (p[0] - ax); };
        out->clear();
        const size_t n = points->size() / 4;
        for (size_t i = 0; i < n; ++i) {
            const float* cur = points->data() + 4 * i;
            const float* next = points->data() + 4 * ((i + 1) % n);
            const float sc = side(cur), sn = side(next);
            if (sc >= 0) out->insert(out->end(), cur, cur + 4);
            if ((sc >= 0) != (sn >= 0)) {
                // The two distances lie on different sides, so the divisor is not zero. With sc =
                // 1 and sn = -3, t is 0.25: the new point lies a quarter of the way along, and its
                // u and v are blended by the same share.
                const float t = sc / (sc - sn);
                for (int k = 0; k < 4; ++k) out->push_back(cur[k] + (next[k] - cur[k]) * t);
            }
        }
        // The result becomes the input for the next edge. Reading one buffer while filling the
        // other keeps cur and next valid during the inserts.
        points->swap(*out);
    }
}

}  // namespace

void spBone_setYDown(bool yDown) { s_yDown = yDown; }
bool spBone_isYDown() { return s_yDown; }

spSkeletonClipping* spSkeletonClipping_create() { return new spSkeletonClipping(); }
void spSkeletonClipping_dispose(spSkeletonClipping* clipping) { delete clipping; }

void spSkeletonClipping_clipStart(spSkeletonClipping* clipping, const spSlot* slot, spClippingAttachment* clip)
{
    // While one clip is active a further start is ignored, so clips do not nest; the first has to
    // end before another can begin.
    if (clipping == nullptr || clip == nullptr || clipping->clipAttachment != nullptr) return;
    // An odd length is rounded down to whole x, y pairs, and fewer than three points cannot
    // enclose anything.
    const int length = std::max(clip->worldVerticesLength, 0) & ~1;
    if (length < 6) return;
    // The buffer has to be sized before the call below, which fills it through a raw pointer.
    clipping->clippingPolygon.assign(size_t(length), 0.0f);
    spVertexAttachment_computeWorldVertices(clip, slot, clipping->clippingPolygon.data());
    std::vector<float>& p = clipping->clippingPolygon;
    if (SignedArea(p) < 0) {
        // Reverse the point order so the inside is always to the left.
        const size_t n = p.size() / 2;
        for (size_t i = 0; i < n / 2; ++i) {
            std::swap(p[2 * i], p[2 * (n - 1 - i)]);
            std::swap(p[2 * i + 1], p[2 * (n - 1 - i) + 1]);
        }
    }
    // Set last, so the early returns above leave the object reporting that it is not clipping.
    clipping->clipAttachment = clip;
}

bool spSkeletonClipping_isClipping(const spSkeletonClipping* clipping)
{
    return clipping != nullptr && clipping->clipAttachment != nullptr;
}

void spSkeletonClipping_clipTriangles(spSkeletonClipping* clipping, const float* vertices, int verticesLength,
                                      const unsigned short* triangles, int triangleCount, const float* uvs)
{
    // Each call replaces the previous output, so the caller must take the results before clipping
    // the next attachment. The triangleCount argument counts indexes, three to a triangle, as the
    // loop's step shows.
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
            // An index past the vertices drops its whole triangle before anything is read through
            // it.
            if (i >= vertexCount) bad = true;
            if (bad) break;
            points.insert(points.end(), {vertices[2 * i], vertices[2 * i + 1], uvs[2 * i], uvs[2 * i + 1]});
        }
        if (bad) continue;
        // The scratch vectors live in the clipping object, so their memory is reused from triangle
        // to triangle.
        ClipPolygon(clipping->clippingPolygon, &points, &clipping->scratchOut);
        const size_t n = points.size() / 4;
        if (n < 3) continue;
        // Indexes of this piece start after the vertices already written. A piece of four points
        // at base 10 yields the triangles 10, 11, 12 and 10, 12, 13.
        const size_t base = clipping->clippedVertices.size() / 2;
        // Output indexes are 16 bits wide. Once a piece would not fit, clipping stops and the
        // pieces written so far stay.
        if (base + n > 0xFFFF) return;
        for (size_t i = 0; i < n; ++i) {
            clipping->clippedVertices.insert(clipping->clippedVertices.end(), {points[4 * i], points[4 * i + 1]});
            clipping->clippedUVs.insert(clipping->clippedUVs.end(), {points[4 * i + 2], points[4 * i + 3]});
        }
        // The clipped piece is convex: a fan covers it.
        for (size_t i = 1; i + 1 < n; ++i)
            clipping->clippedTriangles.insert(clipping->clippedTriangles.end(),
                                              {static_cast<unsigned short>(base), static_cast<unsigned short>(base + i),
                                               static_cast<unsigned short>(base + i + 1)});
    }
}

void spSkeletonClipping_clipEnd(spSkeletonClipping* clipping, const spSlot* slot)
{
    if (clipping == nullptr || clipping->clipAttachment == nullptr || slot == nullptr) return;
    // Compares slot data, not slots, so the clip runs until the slot named as its end has been
    // passed in; other slots leave it active.
    if (clipping->clipAttachment->endSlot == slot->data) spSkeletonClipping_clipEnd2(clipping);
}

// Ends the clip whatever slot is current. The clipped output vectors are left alone.
void spSkeletonClipping_clipEnd2(spSkeletonClipping* clipping)
{
    if (clipping == nullptr) return;
    clipping->clipAttachment = nullptr;
    clipping->clippingPolygon.clear();
}

// Even-odd test: counts the edges crossed to the left of the point, an odd number meaning inside.
// In a square from 0 to 2, the point (1, 1) crosses only the left side. An empty polygon contains
// nothing.
bool spPolygon_containsPoint(const spPolygon* polygon, float x, float y)
{
    const std::vector<float>& v = polygon->vertices;
    const size_t n = v.size() / 2;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const float xi = v[2 * i], yi = v[2 * i + 1], xj = v[2 * j], yj = v[2 * j + 1];
        // One end is compared strictly and the other is not, so a vertex exactly at height y is
        // not counted by both edges that pass through it. Horizontal edges fail both halves, which
        // keeps the division below from dividing by zero.
        if ((yi < y && yj >= y) || (yj < y && yi >= y)) {
            if (xi + (y - yi) / (yj - yi) * (xj - xi) < x) inside = !inside;
        }
    }
    return inside;
}

// Polygons and boxes correspond by index. The first polygon that holds the point decides, even if
// it has no box and the answer is null.
spBoundingBoxAttachment* spSkeletonBounds_containsPoint(const spSkeletonBounds* bounds, float x, float y)
{
    for (size_t i = 0; i < bounds->polygons.size(); ++i)
        if (spPolygon_containsPoint(&bounds->polygons[i], x, y))
            return i < bounds->boundingBoxes.size() ? bounds->boundingBoxes[i] : nullptr;
    return nullptr;
}

// Intersects the two infinite lines by determinants, then checks that the meeting point lies
// within both pieces. Only the outline counts: a segment wholly inside the polygon crosses no edge
// and gives false.
bool spPolygon_intersectsSegment(const spPolygon* polygon, float x1, float y1, float x2, float y2)
{
    const std::vector<float>& v = polygon->vertices;
    const size_t n = v.size() / 2;
    if (n < 2) return false;
    const float width12 = x1 - x2, height12 = y1 - y2;
    const float det1 = x1 * y2 - y1 * x2;
    // Starting from the last vertex makes the closing edge the first one tested.
    float x3 = v[2 * (n - 1)], y3 = v[2 * (n - 1) + 1];
    for (size_t i = 0; i < n; ++i) {
        const float x4 = v[2 * i], y4 = v[2 * i + 1];
        const float det2 = x3 * y4 - y3 * x4;
        const float width34 = x3 - x4, height34 = y3 - y4;
        const float det3 = width12 * height34 - height12 * width34;
        // Zero means the lines are parallel, and the edge is passed over without dividing.
        if (det3 != 0) {
            // Segment (0,0)-(2,2) against edge (0,2)-(2,0): det1 is 0, det2 is -4 and det3 is -8,
            // so x and y both come to 1.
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
    // Takes the first polygon hit, paired with its box as in spSkeletonBounds_containsPoint.
    for (size_t i = 0; i < bounds->polygons.size(); ++i)
        if (spPolygon_intersectsSegment(&bounds->polygons[i], x1, y1, x2, y2))
            return i < bounds->boundingBoxes.size() ? bounds->boundingBoxes[i] : nullptr;
    return nullptr;
}
