// Paths: sampling of straight and smooth paths, positions by fraction of the
// length, edits and transforms, and the line strip a path draws.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gfx/draw_state.h"
#include "gfx/draw_test_support.h"
#include "gfx/vertex_batch.h"
#include "physics/path.h"
#include "support/gpu_harness.h"

namespace {

// Checks how a path turns its points into samples, finds positions along them, and reacts to
// edits, transforms and drawing. MakePath builds a path from bare coordinates and Polyline
// measures the length again from the samples. The tests read results straight after a change with
// no rebuild call between, so the path has to keep its samples and length up to date by itself.
// The drawing test needs the recording device first and a reset batch before each draw, then reads
// the vertices back from the open batch.
struct P {
    float x, y;
};

// The precision passes through the setter and so ends up within 0 to 8. Each point gets speed 100.
CPath MakePath(const std::vector<P>& points, int32_t kind, bool closed, int32_t precision = 4)
{
    CPath path;
    path.SetKind(kind);
    path.SetClosed(closed);
    path.SetPrecision(precision);
    for (const P& p : points) path.AddPoint(p.x, p.y, 100);
    return path;
}

// Sums in double so that many short segments lose little to rounding. With no samples or just one
// the loop does not run and the length is 0.
float Polyline(const CPath& path)
{
    double sum = 0;
    for (int32_t i = 1; i < path.GetSampleCount(); ++i)
        sum += std::hypot(path.GetSample(i).x - path.GetSample(i - 1).x, path.GetSample(i).y - path.GetSample(i - 1).y);
    return float(sum);
}

TEST(PathTest, StraightClosedSquare)
{
    CPath path = MakePath({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 0, true);
    // Four corners and a closing copy of the first.
    EXPECT_EQ(path.GetSampleCount(), 5);
    EXPECT_FLOAT_EQ(path.GetLength(), 400);
    // Half of 400 is 200 along the outline, which is the corner (100, 100). An eighth is 50, the
    // middle of the first side, and 1 is back at the start.
    EXPECT_FLOAT_EQ(path.GetX(0.5f), 100);
    EXPECT_FLOAT_EQ(path.GetY(0.5f), 100);
    EXPECT_FLOAT_EQ(path.GetX(0.125f), 50);
    EXPECT_FLOAT_EQ(path.GetX(1.0f), 0);
    EXPECT_FLOAT_EQ(path.GetY(2.0f), 0) << "t is clamped";
}

TEST(PathTest, EmptyAndOnePointPaths)
{
    CPath empty;
    // The outputs start at values that differ from the expected ones, so the checks prove that an
    // empty path writes all three.
    float x = 1, y = 1, speed = 0;
    empty.GetPosition(0.3f, &x, &y, &speed);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(speed, 100);
    CPath one = MakePath({{7, 9}}, 0, false);
    EXPECT_EQ(one.GetSampleCount(), 1);
    EXPECT_EQ(one.GetLength(), 0);
    // The length is 0, so a fraction cannot select a place; each t must give the one point.
    for (float t : {0.0f, 0.5f, 1.0f}) {
        EXPECT_EQ(one.GetX(t), 7);
        EXPECT_EQ(one.GetY(t), 9);
    }
}

TEST(PathTest, SpeedIsInterpolatedLikeThePosition)
{
    CPath path;
    path.SetClosed(false);
    path.AddPoint(0, 0, 100);
    path.AddPoint(10, 0, 50);
    EXPECT_FLOAT_EQ(path.GetSpeed(0.5f), 75);
}

TEST(PathTest, SmoothOpenCornerCutsThePoint)
{
    CPath path = MakePath({{0, 0}, {100, 0}, {100, 100}}, 1, false);
    ASSERT_GT(path.GetSampleCount(), 2);
    // An open smooth path begins and ends on its real end points, although the corner between them
    // is cut.
    EXPECT_EQ(path.GetSample(0).x, 0);
    EXPECT_EQ(path.GetSample(path.GetSampleCount() - 1).y, 100);
    bool passes = false;
    for (int32_t i = 0; i < path.GetSampleCount(); ++i) {
        const PathSample& s = path.GetSample(i);
        // The curve runs from the midpoint (50, 0) to the midpoint (100, 50) and is pulled towards
        // (100, 0). Halfway along, x = 0.25 * 50 + 0.5 * 100 + 0.25 * 100 = 87.5 and y = 0.25 * 50
        // = 12.5.
        if (s.x == 87.5f && s.y == 12.5f) passes = true;
        EXPECT_FALSE(s.x == 100 && s.y == 0) << i;
    }
    EXPECT_TRUE(passes);
}

// Every sample of a smooth path lies on the quadratic piece of its corner,
// and the length is the polyline's.
TEST(PathTest, SmoothSamplesLieOnTheirQuadraticPieces)
{
    struct Case {
        std::vector<P> points;
        bool closed;
        int32_t precision;
    };
    const Case cases[] = {
        {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true, 4},
        {{{0, 0}, {300, 20}, {40, 260}, {-80, 90}, {10, 5}}, false, 8},
        {{{5, 5}, {200, 0}, {200, 200}}, true, 3},
    };
    for (const Case& c : cases) {
        CPath path = MakePath(c.points, 1, c.closed, c.precision);
        EXPECT_NEAR(path.GetLength(), Polyline(path), 1e-2);
        const int32_t n = int32_t(c.points.size());
        // The index wraps for the closed paths, whose last corners use the first points again. In
        // an open path k + 2 reaches n - 1 at most, so nothing wraps.
        auto pt = [&](int32_t i) { return c.points[size_t(i % n)]; };
        // A closed path has a corner at each point, an open one has none at its two ends.
        const int32_t corners = c.closed ? n : n - 2;
        for (int32_t s = 0; s < path.GetSampleCount(); ++s) {
            const PathSample& sample = path.GetSample(s);
            // Takes the smallest distance over all corners and steps, so the test need not know
            // which corner produced a sample.
            double best = 1e9;
            for (int32_t k = 0; k < corners; ++k) {
                // Each piece starts at the midpoint before the corner and ends at the midpoint
                // after it, with the corner itself as the control point.
                const P a{(pt(k).x + pt(k + 1).x) / 2, (pt(k).y + pt(k + 1).y) / 2};
                const P b = pt(k + 1);
                const P cc{(pt(k + 1).x + pt(k + 2).x) / 2, (pt(k + 1).y + pt(k + 2).y) / 2};
                // De Casteljau splits fall on t = k / 2^precision.
                const int32_t steps = 1 << c.precision;
                for (int32_t step = 0; step <= steps; ++step) {
                    const double t = double(step) / steps, u = 1 - t;
                    const double x = u * u * a.x + 2 * u * t * b.x + t * t * cc.x;
                    const double y = u * u * a.y + 2 * u * t * b.y + t * t * cc.y;
                    best = std::min(best, std::hypot(x - sample.x, y - sample.y));
                }
            }
            // The two ends of an open path are the raw points and lie on no curve piece, so they
            // are left out.
            const bool end = !c.closed && (s == 0 || s == path.GetSampleCount() - 1);
            if (!end) {
                EXPECT_LT(best, 1e-4) << s;
            }
        }
    }
}

// The closing sample copies the first one also when adding it grows the
// sample array (a count just at the array's capacity).
TEST(PathTest, AClosedSmoothPathEndsWithACopyOfItsFirstSample)
{
    for (int32_t corners = 3; corners <= 24; ++corners) {
        for (int32_t precision = 0; precision <= 3; ++precision) {
            std::vector<P> points;
            for (int32_t i = 0; i < corners; ++i)
                points.push_back({static_cast<float>(100 * std::cos(i * 6.2832 / corners)),
                                  static_cast<float>(100 * std::sin(i * 6.2832 / corners))});
            CPath path = MakePath(points, 1, true, precision);
            const int32_t n = path.GetSampleCount();
            // At precision 0 a closed smooth path can have no samples at all, and then there is no
            // first one to compare.
            if (n == 0) continue;
            const PathSample& first = path.GetSample(0);
            const PathSample& last = path.GetSample(n - 1);
            EXPECT_EQ(last.x, first.x) << corners << " " << precision;
            EXPECT_EQ(last.y, first.y) << corners << " " << precision;
            EXPECT_EQ(last.speed, first.speed) << corners << " " << precision;
        }
    }
}

TEST(PathTest, SmoothCornersMakeAtMostTwoToTheDepthSamplesAndOneWhenShort)
{
    // Sides of 3 pixels are too short to be split further, even at precision 8.
    CPath shortPath = MakePath({{0, 0}, {3, 0}, {3, 3}, {0, 3}}, 1, true, 8);
    EXPECT_EQ(shortPath.GetSampleCount(), 5) << "one per corner and the closing copy";
    // Two open points have no corner between them, so just the ends are sampled and the path is a
    // straight line.
    CPath two = MakePath({{0, 0}, {100, 50}}, 1, false, 8);
    EXPECT_EQ(two.GetSampleCount(), 2);
    EXPECT_FLOAT_EQ(two.GetLength(), std::hypot(100.0f, 50.0f));
    // Depth 0 yields no samples for the corners, and with nothing to copy there is no closing
    // sample either.
    CPath zero = MakePath({{0, 0}, {100, 0}, {100, 100}}, 1, true, 0);
    EXPECT_EQ(zero.GetSampleCount(), 0);
    EXPECT_EQ(zero.GetLength(), 0);
}

TEST(PathTest, SettersClampAndEditsKeepTheirRanges)
{
    CPath path;
    EXPECT_EQ(path.GetKind(), 0);
    EXPECT_TRUE(path.GetClosed());
    EXPECT_EQ(path.GetPrecision(), 4);
    // Precision is held within 0 to 8, so 12 becomes 8 and -3 becomes 0.
    path.SetPrecision(12);
    EXPECT_EQ(path.GetPrecision(), 8);
    path.SetPrecision(-3);
    EXPECT_EQ(path.GetPrecision(), 0);
    path.SetKind(5);
    EXPECT_EQ(path.GetKind(), 0);
    path.SetClosed(false);
    EXPECT_EQ(path.AddPoint(1, 2, 3), 0);
    EXPECT_EQ(path.AddPoint(4, 5, 6), 1);
    // With two points, 3 lies beyond the end, so the insert is ignored.
    path.InsertPoint(3, 9, 9, 9);
    EXPECT_EQ(path.GetNumber(), 2) << "past the end changes nothing";
    path.InsertPoint(0, 7, 8, 9);
    EXPECT_EQ(path.GetPoint(0).x, 7);
    EXPECT_EQ(path.GetPoint(1).x, 1);
    path.ChangePoint(1, 10, 11, 12);
    EXPECT_EQ(path.GetPoint(1).y, 11);
    path.DeletePoint(0);
    EXPECT_EQ(path.GetNumber(), 2);
    EXPECT_EQ(path.GetPoint(0).x, 10);
    EXPECT_EQ(path.GetPoint(5).speed, 1) << "outside: the shared point";
    path.DeletePoint(5);
    EXPECT_EQ(path.GetNumber(), 2);
    // Source and target are the same path, so the number of points to copy has to be fixed before
    // the first one is added; otherwise the end would keep moving away. Two points become four.
    path.Append(&path);
    EXPECT_EQ(path.GetNumber(), 4);
    CPath copy;
    copy.Assign(&path);
    // A new path is closed, so an open copy shows that the flag was assigned too.
    EXPECT_FALSE(copy.GetClosed());
    EXPECT_EQ(copy.GetNumber(), 4);
    EXPECT_FLOAT_EQ(copy.GetLength(), path.GetLength());
    path.ClearPoints();
    EXPECT_EQ(path.GetNumber(), 0);
    EXPECT_EQ(path.GetLength(), 0);
    EXPECT_EQ(path.GetSampleCount(), 0);
}

TEST(PathTest, TransformsAboutTheBoxCentre)
{
    CPath path = MakePath({{0, 0}, {100, 0}}, 0, false);
    // The box centre is (50, 0). A quarter turn anticlockwise on screen takes the point 50 to its
    // left to 50 below it, and y grows downwards, hence (50, 50).
    path.Rotate(90);
    EXPECT_NEAR(path.GetPoint(0).x, 50, 1e-4);
    EXPECT_NEAR(path.GetPoint(0).y, 50, 1e-4);
    EXPECT_NEAR(path.GetPoint(1).x, 50, 1e-4);
    EXPECT_NEAR(path.GetPoint(1).y, -50, 1e-4);
    // The box is 10 by 20. Flipping maps y to 20 - y and mirroring maps x to 10 - x. Each of the
    // following steps works on the result of the one before.
    CPath tri = MakePath({{0, 0}, {10, 0}, {0, 20}}, 0, false);
    tri.Flip();
    EXPECT_EQ(tri.GetPoint(2).y, 0);
    EXPECT_EQ(tri.GetPoint(0).y, 20);
    tri.Mirror();
    EXPECT_EQ(tri.GetPoint(1).x, 0);
    // Doubling about the centre x = 5 moves 0 to -5 and 10 to 15. The shift then makes that 20.
    tri.Rescale(2, 1);
    EXPECT_EQ(tri.GetPoint(1).x, -5);
    EXPECT_EQ(tri.GetPoint(0).x, 15);
    tri.Shift(5, 1);
    EXPECT_EQ(tri.GetPoint(0).x, 20);
    EXPECT_EQ(tri.GetPoint(0).y, 21);
    tri.Reverse();
    EXPECT_EQ(tri.GetPoint(2).x, 20);
    CPath one = MakePath({{3, 4}}, 0, false);
    one.Reverse();
    EXPECT_EQ(one.GetPoint(0).x, 3);
}

TEST(PathTest, DrawsALineStripOfOneVertexPerFourPixels)
{
    testsupport::UseRecordingDevice();
    Draw_SetColour(0x123456);
    Draw_SetAlpha(0.5f);
    CPath square = MakePath({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 0, true);
    // Emptying the batch first means that the vertices read back come from this draw alone.
    Graphics::ResetBatchForFrame();
    square.Draw(10, 20, false);
    gfxtest::OpenBatch b = gfxtest::ReadOpenBatch();
    EXPECT_EQ(b.type, kPrimLineStrip);
    // 400 / 4 gives 100, and the closed path has one vertex more. The open path below gets no
    // extra one.
    ASSERT_EQ(b.v16.size(), 101u);
    for (size_t i = 0; i < b.v16.size(); ++i) {
        float x, y, speed;
        // Positions are spread as i / 101, so the last vertex stops just short of the end of the
        // path.
        square.GetPosition(float(i) / 101.0f, &x, &y, &speed);
        EXPECT_FLOAT_EQ(b.v16[i].x, x + 10) << i;
        EXPECT_FLOAT_EQ(b.v16[i].y, y + 20) << i;
        EXPECT_EQ(b.v16[i].colour, Draw_GetColour());
    }
    CPath open = MakePath({{50, 50}, {60, 50}}, 0, false);  // length 10: 2.5 rounds to 2
    Graphics::ResetBatchForFrame();
    open.Draw(0, 0, true);
    b = gfxtest::ReadOpenBatch();
    ASSERT_EQ(b.v16.size(), 2u);
    EXPECT_EQ(b.v16[0].x, 50) << "absolute: the offset is the given point";
    // The two vertices lie at fractions 0 and 1/2, so the second is at 50 + 5 and not at the end
    // point.
    EXPECT_EQ(b.v16[1].x, 55);
    CPath tiny = MakePath({{0, 0}, {1, 0}}, 0, false);
    Graphics::ResetBatchForFrame();
    tiny.Draw(0, 0, false);
    // A length of 1 gives 0.25, which rounds to no vertices, so nothing reaches the batch.
    EXPECT_TRUE(gfxtest::ReadOpenBatch().v16.empty());
    DrawState_Reset();
}

}  // namespace
