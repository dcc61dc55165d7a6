// Clipping by concave outlines: whatever the outline's shape and winding,
// the clipped triangles cover every point inside both the outline and the
// drawn triangles exactly once, and nothing outside. Coverage is sampled on
// a grid at odd offsets, so no sample sits on an edge of an outline or of
// the fans the clipper makes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sprite/skeleton.h"

namespace {

float TwiceArea(const float* a, const float* b, const float* c)
{
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

bool InsideTriangle(float x, float y, const float* a, const float* b, const float* c)
{
    const float q[2] = {x, y};
    const float s1 = TwiceArea(a, b, q), s2 = TwiceArea(b, c, q), s3 = TwiceArea(c, a, q);
    return (s1 > 0 && s2 > 0 && s3 > 0) || (s1 < 0 && s2 < 0 && s3 < 0);
}

// How many clipped triangles hold the point.
int Coverage(const spSkeletonClipping& c, float x, float y)
{
    int hits = 0;
    const auto& v = c.clippedVertices;
    const auto& t = c.clippedTriangles;
    for (size_t i = 0; i + 2 < t.size(); i += 3)
        hits += InsideTriangle(x, y, &v[2 * t[i]], &v[2 * t[i + 1]], &v[2 * t[i + 2]]) ? 1 : 0;
    return hits;
}

float ClippedArea(const spSkeletonClipping& c)
{
    float area = 0;
    const auto& v = c.clippedVertices;
    const auto& t = c.clippedTriangles;
    for (size_t i = 0; i + 2 < t.size(); i += 3) area += TwiceArea(&v[2 * t[i]], &v[2 * t[i + 1]], &v[2 * t[i + 2]]);
    return area / 2;
}

struct Case {
    const char* what;
    std::vector<float> outline;
    float area;         // of the outline (the drawn square covers it all)
    size_t mostPieces;  // convex pieces the outline may be cut into
};

// The drawn mesh: the square [-20, 30] x [-20, 30] as two triangles, with
// texture coordinates that follow the position.
const float kSquare[] = {-20, -20, 30, -20, 30, 30, -20, 30};
const float kSquareUVs[] = {0, 0, 1, 0, 1, 1, 0, 1};
const unsigned short kSquareTriangles[] = {0, 1, 2, 2, 3, 0};

const Case kCases[] = {
    {"convex square stays one piece", {0, 0, 10, 0, 10, 10, 0, 10}, 100, 1},
    {"L shape", {0, 0, 10, 0, 10, 4, 4, 4, 4, 10, 0, 10}, 64, 2},
    {"L shape clockwise", {0, 10, 4, 10, 4, 4, 10, 4, 10, 0, 0, 0}, 64, 2},
    {"arrow head with a notch", {0, 0, 10, 5, 0, 10, 4, 5}, 30, 2},
    {"U shape", {0, 0, 12, 0, 12, 10, 8, 10, 8, 4, 4, 4, 4, 10, 0, 10}, 96, 3},
    {"comb with repeated and collinear points",
     {0, 0, 5, 0, 5, 0, 10, 0, 10, 10, 8, 10, 8, 3, 6, 3, 6, 10, 4, 10, 4, 3, 2, 3, 2, 10, 0, 10, 0, 5},
     100 - 2 * (2 * 7), 8},
    {"five-pointed star",
     {10, 0, 12.4f, 6.7f, 19.5f, 6.9f, 13.9f, 11.3f, 15.9f, 18.1f, 10, 14, 4.1f, 18.1f, 6.1f, 11.3f, 0.5f, 6.9f,
      7.6f, 6.7f},
     0, 8},
};

float OutlineArea(const std::vector<float>& p)
{
    float a = 0;
    const size_t n = p.size() / 2;
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        a += p[2 * i] * p[2 * j + 1] - p[2 * j] * p[2 * i + 1];
    }
    return std::abs(a) / 2;
}

TEST(SkeletonConcaveClipping, EveryPointInsideTheOutlineIsDrawnOnceAndNothingOutside)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        spSkeletonClipping clipper;
        spClippingAttachment clip;
        spSkeletonClipping_clipStartPolygon(&clipper, &clip, c.outline.data(), int(c.outline.size()));
        ASSERT_TRUE(spSkeletonClipping_isClipping(&clipper));
        EXPECT_GE(clipper.convexPieces.size(), 1u);
        EXPECT_LE(clipper.convexPieces.size(), c.mostPieces);
        spSkeletonClipping_clipTriangles(&clipper, kSquare, 8, kSquareTriangles, 6, kSquareUVs);
        const float area = c.area > 0 ? c.area : OutlineArea(c.outline);
        EXPECT_NEAR(ClippedArea(clipper), area, 1e-2f);
        spPolygon polygon;
        polygon.vertices = c.outline;
        for (float y = -1.6629f; y < 21; y += 0.5f)
            for (float x = -1.2877f; x < 21; x += 0.5f) {
                const int want = spPolygon_containsPoint(&polygon, x, y) ? 1 : 0;
                ASSERT_EQ(Coverage(clipper, x, y), want) << "at " << x << ", " << y;
            }
        // Texture coordinates follow the position: u = (x + 20) / 50.
        for (size_t i = 0; i < clipper.clippedVertices.size(); i += 2) {
            EXPECT_NEAR(clipper.clippedUVs[i], (clipper.clippedVertices[i] + 20) / 50, 1e-4f);
            EXPECT_NEAR(clipper.clippedUVs[i + 1], (clipper.clippedVertices[i + 1] + 20) / 50, 1e-4f);
        }
        // Every piece is convex and counter-clockwise.
        for (const auto& piece : clipper.convexPieces) {
            const size_t n = piece.size() / 2;
            for (size_t i = 0; i < n; ++i)
                EXPECT_GE(TwiceArea(&piece[2 * i], &piece[2 * ((i + 1) % n)], &piece[2 * ((i + 2) % n)]), 0);
        }
        spSkeletonClipping_clipEnd2(&clipper);
        EXPECT_TRUE(clipper.convexPieces.empty());
    }
}

TEST(SkeletonConcaveClipping, ATriangleHalfInTheNotchKeepsOnlyItsPartInsideTheOutline)
{
    // The L shape's notch is [4, 10] x [4, 10]; the triangle spans it and the arms.
    const std::vector<float> outline = {0, 0, 10, 0, 10, 4, 4, 4, 4, 10, 0, 10};
    spSkeletonClipping clipper;
    spClippingAttachment clip;
    spSkeletonClipping_clipStartPolygon(&clipper, &clip, outline.data(), int(outline.size()));
    const float vertices[] = {2, 2, 12, 2, 2, 12};
    const float uvs[] = {0, 0, 1, 0, 0, 1};
    const unsigned short triangles[] = {0, 1, 2};
    spSkeletonClipping_clipTriangles(&clipper, vertices, 6, triangles, 3, uvs);
    // Inside both: the arms' parts of the triangle, [2, 10] x [2, 4] and
    // [2, 4] x [4, 10] (the hypotenuse x + y = 14 misses both).
    EXPECT_NEAR(ClippedArea(clipper), 8 * 2 + 2 * 6, 1e-3f);
    EXPECT_EQ(Coverage(clipper, 6.3f, 6.3f), 0);  // in the notch
    EXPECT_EQ(Coverage(clipper, 3.1f, 8.9f), 1);
    EXPECT_EQ(Coverage(clipper, 9.1f, 3.3f), 1);
}

TEST(SkeletonConcaveClipping, OutlinesWithoutAnInsideClipEverythingAway)
{
    const struct {
        const char* what;
        std::vector<float> outline;
    } cases[] = {
        {"points on one line", {0, 0, 5, 5, 10, 10, 2, 2}},
        {"one point repeated", {3, 3, 3, 3, 3, 3, 3, 3}},
        {"not a number", {0, 0, NAN, 0, 10, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        spSkeletonClipping clipper;
        spClippingAttachment clip;
        spSkeletonClipping_clipStartPolygon(&clipper, &clip, c.outline.data(), int(c.outline.size()));
        spSkeletonClipping_clipTriangles(&clipper, kSquare, 8, kSquareTriangles, 6, kSquareUVs);
        EXPECT_TRUE(clipper.clippedTriangles.empty());
    }
}

TEST(SkeletonConcaveClipping, ASelfCrossingOutlineStillEndsAndDrawsInsideItsBox)
{
    // A bow tie: the edges cross at (5, 5).
    const std::vector<float> outline = {0, 0, 10, 10, 10, 0, 0, 10, 0, 5};
    spSkeletonClipping clipper;
    spClippingAttachment clip;
    spSkeletonClipping_clipStartPolygon(&clipper, &clip, outline.data(), int(outline.size()));
    spSkeletonClipping_clipTriangles(&clipper, kSquare, 8, kSquareTriangles, 6, kSquareUVs);
    for (size_t i = 0; i < clipper.clippedVertices.size(); i += 2) {
        EXPECT_GE(clipper.clippedVertices[i], -1e-3f);
        EXPECT_LE(clipper.clippedVertices[i], 10 + 1e-3f);
    }
}

}  // namespace
