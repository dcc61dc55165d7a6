// Animation-curve channels: sampling by type, evaluation, rebuilding after a
// change, and the curve table's queries by id and name.
#include <cmath>
#include <vector>

#include "sequence_fixture.h"
#include "vm/asset_lookup.h"

namespace {

// Builds animation-curve channels from short point lists, evaluates them and compares both the
// returned values and the sample array behind them. Sampling happens inside Evaluate: the first
// call fills samples and sampleCount, and a later call fills them again if a point has been marked
// changed. Tests that look at the samples therefore call Evaluate first, often with an x whose
// result they ignore. The last test leaves channels aside and queries the global curve table,
// where a curve's id is its slot.
class AnimCurveTest : public SequenceTest {
protected:
    // Field order matters, since the tests fill this by position: {0, 0, 0, 0, 0, 3} is a point at
    // the origin whose outY is 3. The handles default to zero, so {x, y} is enough for a point
    // without them.
    struct P {
        float x, y;
        float inX = 0, inY = 0, outX = 0, outY = 0;
    };
    // Types used here are 0 for linear, 1 for Catmull-Rom and 2 for Bezier. Points are added in
    // the order given and nothing here sorts them, so callers list them by rising x.
    static CAnimCurveChannel* Channel(int32_t type, const std::vector<P>& ps, int32_t iterations = 16)
    {
        auto* c = new CAnimCurveChannel();
        c->type = type;
        c->iterations = iterations;
        for (const P& p : ps) {
            auto* point = new CCurvePoint();
            point->posx = p.x;
            point->value = p.y;
            point->inHandleX = p.inX;
            point->inHandleY = p.inY;
            point->outHandleX = p.outX;
            point->outHandleY = p.outY;
            c->AddPoint(point);
        }
        return c;
    }
    std::string Printed(CAnimCurveChannel* c)
    {
        // Clearing first means the returned text comes from this one evaluation, so callers can
        // compare the whole string.
        console.text.clear();
        c->Evaluate(0.5f);
        return console.text;
    }
};

TEST_F(AnimCurveTest, ALinearChannelInterpolatesAndClampsX)
{
    CAnimCurveChannel* c = Channel(0, {{0, 0}, {1, 10}});
    // An x outside the points takes the nearest end: -3 gives 0 and 7 gives 10. Inside, x = 0.25
    // lies a quarter of the way from 0 to 10, hence 2.5.
    const std::pair<float, float> cases[] = {{0.5f, 5}, {-3, 0}, {7, 10}, {0, 0}, {1, 10}, {0.25f, 2.5f}};
    for (auto [x, want] : cases) EXPECT_FLOAT_EQ(c->Evaluate(x), want) << x;
    EXPECT_EQ(c->sampleCount, 2);
    // Any other type samples the points as they are.
    CAnimCurveChannel* odd = Channel(9, {{0, 1}, {0.5f, 3}, {1, 2}});
    // x = 0.75 is halfway between (0.5, 3) and (1, 2), so the answer is 2.5.
    EXPECT_FLOAT_EQ(odd->Evaluate(0.75f), 2.5f);
}

TEST_F(AnimCurveTest, SampleCountsFollowTypeAndIterations)
{
    struct Case {
        int32_t type;
        int32_t points;
        int32_t iterations;
        int32_t samples;
    };
    // Catmull-Rom takes iterations samples per segment and Bezier twice that, plus one closing
    // sample: 5 points at 4 iterations give 4 x 4 + 1 = 17, and a Bezier of 4 points at 2 gives 3
    // x 4 + 1 = 13. Linear has one sample per point whatever the iterations. Zero iterations leave
    // just the closing sample.
    const Case cases[] = {
        {2, 2, 16, 33}, {2, 3, 16, 65}, {2, 2, 1, 3}, {1, 2, 16, 17}, {1, 3, 16, 33},
        {1, 5, 4, 17},  {0, 4, 16, 4},  {1, 2, 0, 1}, {2, 4, 2, 13},
    };
    for (const Case& k : cases) {
        std::vector<P> ps;
        // Spreads x evenly from 0 to exactly 1 and alternates y between 0 and 1. The division
        // needs at least two points in a case.
        for (int32_t i = 0; i < k.points; ++i) ps.push_back({float(i) / float(k.points - 1), float(i % 2)});
        CAnimCurveChannel* c = Channel(k.type, ps, k.iterations);
        c->Evaluate(0);
        EXPECT_EQ(c->sampleCount, k.samples) << k.type << " " << k.points << " " << k.iterations;
        // The last sample is the last point.
        EXPECT_EQ(c->samples[c->sampleCount - 1].x, ps.back().x);
        // Compared exactly, without a tolerance: the curve has to end on the last point itself and
        // not on a rounded result near it.
        EXPECT_EQ(c->samples[c->sampleCount - 1].y, ps.back().y);
    }
}

TEST_F(AnimCurveTest, SampledXNeverGoesBackAndStaysInsideEachSegment)
{
    // The narrow segment from 0.1 to 0.15 sits beside a wide one ending at 0.7. With spacing this
    // uneven, a cubic in x can swing back or leave its segment, which is what the checks below
    // rule out.
    const std::vector<P> ps = {{0, 0}, {0.1f, 5}, {0.15f, -3}, {0.7f, 8}, {1, 1}};
    for (int32_t type : {1, 2}) {
        CAnimCurveChannel* c = Channel(type, ps, 8);
        c->Evaluate(0);
        const int32_t perSegment = type == 1 ? 8 : 16;
        // Stops the test on a wrong count, because the loops below index the samples by it: 33 for
        // type 1 and 65 for type 2.
        ASSERT_EQ(c->sampleCount, 4 * perSegment + 1);
        // Equal neighbours are allowed, going back is not: finding the pair of samples around an x
        // depends on this order.
        for (int32_t i = 1; i < c->sampleCount; ++i) EXPECT_LE(c->samples[i - 1].x, c->samples[i].x) << type << " " << i;
        for (int32_t seg = 0; seg < 4; ++seg) {
            // Covers a segment's own samples, starting with the one on its first point. The sample
            // at the far end counts as the start of the next segment.
            for (int32_t j = 0; j < perSegment; ++j) {
                const float x = c->samples[seg * perSegment + j].x;
                EXPECT_GE(x, ps[size_t(seg)].x) << type << " " << seg << " " << j;
                EXPECT_LE(x, ps[size_t(seg) + 1].x) << type << " " << seg << " " << j;
            }
        }
    }
}

TEST_F(AnimCurveTest, AStraightBezierSamplesTheLineEvenly)
{
    CAnimCurveChannel* c = Channel(2, {{0, 0}, {1, 4}}, 16);
    c->Evaluate(0);
    ASSERT_EQ(c->sampleCount, 33);
    for (int32_t j = 0; j < 33; ++j) {
        // Two points at 16 iterations give 32 steps. Handles are offsets from their point, so a
        // zero handle at (1, 4) puts the control point at (1, 4). At j = 8, t is 0.25, x is 0.1875
        // - 0.03125 = 0.15625 and y is 0.625.
        const float t = float(j) / 32.0f;
        // Zero handles: the control points sit on the ends, so x runs as
        // 3t^2 - 2t^3, and y is 4x.
        EXPECT_NEAR(c->samples[j].x, 3 * t * t - 2 * t * t * t, 1e-6f) << j;
        EXPECT_NEAR(c->samples[j].y, 4 * c->samples[j].x, 1e-5f) << j;
    }
    // Handles pull the middle: out-handle up on the first point.
    CAnimCurveChannel* h = Channel(2, {{0, 0, 0, 0, 0, 3}, {1, 0}}, 1);
    h->Evaluate(0);
    // One iteration gives samples at t = 0, 0.5 and 1, so index 1 is the middle of the curve.
    ASSERT_EQ(h->sampleCount, 3);
    // t = 0.5: 3 u^2 t x 3 = 3 x 0.25 x 0.5 x 3.
    EXPECT_FLOAT_EQ(h->samples[1].y, 1.125f);
}

TEST_F(AnimCurveTest, AThreePointCatmullRomPassesThroughItsPointsAndIsSymmetric)
{
    CAnimCurveChannel* c = Channel(1, {{0, 0}, {0.5f, 1}, {1, 0}}, 16);
    c->Evaluate(0);
    ASSERT_EQ(c->sampleCount, 33);
    // Each segment starts exactly on its first point.
    EXPECT_EQ(c->samples[0].x, 0.0f);
    EXPECT_EQ(c->samples[0].y, 0.0f);
    // With 16 samples per segment, index 16 is the join between the two segments, the middle
    // point.
    EXPECT_FLOAT_EQ(c->samples[16].x, 0.5f);
    EXPECT_FLOAT_EQ(c->samples[16].y, 1.0f);
    EXPECT_FLOAT_EQ(c->Evaluate(0.5f), 1.0f);
    EXPECT_EQ(c->Evaluate(1), 0.0f);
    // Mirror-image points give a mirror-image curve.
    for (float x : {0.1f, 0.2f, 0.3f, 0.4f, 0.45f}) EXPECT_NEAR(c->Evaluate(x), c->Evaluate(1 - x), 1e-5f) << x;
    // Between the points the curve rises above the straight line.
    EXPECT_GT(c->Evaluate(0.25f), 0.5f);
    // The straight line from (0, 0) to (0.5, 1) would give 0.5 at this x, and the peak is 1, so
    // the curve must lie strictly between the two.
    EXPECT_LT(c->Evaluate(0.25f), 1.0f);

    // Collinear points stay on their line (values in 0..1: the range stays 1).
    CAnimCurveChannel* line = Channel(1, {{0, 0}, {0.5f, 0.5f}, {1, 1}}, 16);
    line->Evaluate(0);
    for (int32_t i = 0; i < line->sampleCount; ++i)
        EXPECT_NEAR(line->samples[i].y, line->samples[i].x, 1e-6f) << i;
}

TEST_F(AnimCurveTest, CatmullRomKeepsTheEndValuesOfSmallAndLargeRanges)
{
    // The scales cover a value range below 1 (0.05 to 0.25), a large one (4 to 20) and a negative
    // one where the middle point is the lowest (-20, -100, -40).
    for (float scale : {0.5f, 1.0f, 40.0f, -200.0f}) {
        CAnimCurveChannel* c = Channel(1, {{0, 0.1f * scale}, {0.4f, 0.5f * scale}, {1, 0.2f * scale}}, 8);
        c->Evaluate(0);
        // The tolerance grows with the scale, as float rounding does; fabs keeps it positive for
        // -200, where it is 0.002.
        EXPECT_NEAR(c->samples[0].y, 0.1f * scale, 1e-5f * std::fabs(scale)) << scale;
        EXPECT_NEAR(c->samples[8].y, 0.5f * scale, 1e-5f * std::fabs(scale)) << scale;
        EXPECT_EQ(c->samples[c->sampleCount - 1].y, 0.2f * scale) << scale;
    }
}

TEST_F(AnimCurveTest, EqualConsecutiveXGiveTheFirstY)
{
    // The search settles on the pair (1, 2), (1, 7) for x = 1.
    CAnimCurveChannel* c = Channel(0, {{0, 1}, {1, 2}, {1, 7}});
    EXPECT_EQ(c->Evaluate(1), 2.0f);
    // x = 3 is clamped to 1 and then gives the same answer as x = 1, so the result is 2 even
    // though the last point holds 7.
    EXPECT_EQ(c->Evaluate(3), 2.0f);
    EXPECT_FLOAT_EQ(c->Evaluate(0.5f), 1.5f);
}

TEST_F(AnimCurveTest, TooFewPointsWarnAndEvaluateToTheirOneSampleOrZero)
{
    EXPECT_EQ(Printed(Channel(2, {{0, 4}})), "Cannot evaluate bezier animation curve, a minimum of 2 points is required");
    EXPECT_EQ(Printed(Channel(1, {})), "Cannot evaluate catmull-rom animation curve, a minimum of 2 points is required");
    // A Bezier channel with one point yields 0 and not that point's value of 4, whereas the linear
    // channel below returns its single value at any x.
    EXPECT_EQ(Channel(2, {{0, 4}})->Evaluate(0.5f), 0.0f);
    EXPECT_EQ(Channel(0, {{0.3f, 4}})->Evaluate(0.9f), 4.0f);
    EXPECT_EQ(Channel(0, {})->Evaluate(0.9f), 0.0f);
}

TEST_F(AnimCurveTest, AChangedPointIsSampledAgainOnTheNextEvaluation)
{
    CAnimCurveChannel* c = Channel(0, {{0, 0}, {1, 10}});
    EXPECT_FLOAT_EQ(c->Evaluate(0.5f), 5);
    EXPECT_FALSE(c->NeedsRebuild());
    // Writing the value does not by itself give the point a new stamp. MarkChanged does, and that
    // is what makes the next Evaluate sample again: (0 + 20) / 2 = 10.
    c->points[1]->value = 20;
    c->points[1]->MarkChanged();
    EXPECT_FLOAT_EQ(c->Evaluate(0.5f), 10);
    // Rebuilding leaves the channel with the stamp of its newest point, not a fresh one of its
    // own.
    EXPECT_EQ(c->changeStamp, c->points[1]->changeStamp);
    // A change straight after an evaluation is not lost.
    c->points[0]->value = 10;
    c->points[0]->MarkChanged();
    EXPECT_FLOAT_EQ(c->Evaluate(0.5f), 15);
    // A curve sees the change through its channel.
    auto* curve = new CAnimCurve();
    curve->AddChannel(c);
    // Read after AddChannel, so that a stamp taken by adding the channel cannot pass for the
    // change made next.
    const int32_t before = curve->changeStamp;
    c->points[0]->MarkChanged();
    EXPECT_TRUE(curve->ChangedSince(before));
    // Holds because the ChangedSince call above has just refreshed the curve's stamp from its
    // channel.
    EXPECT_EQ(curve->changeStamp, c->changeStamp);
}

TEST_F(AnimCurveTest, TheCurveTableAnswersByIdAndName)
{
    CAnimCurve* a = AnimCurve_Create();
    CAnimCurve* b = AnimCurve_Create();
    CAnimCurve* c = AnimCurve_Create();
    // Two curves share a name on purpose: lookup returns the lowest matching id, 1 here. The first
    // curve, id 0, stays unnamed.
    b->name = Sequence_CopyText("fade");
    c->name = Sequence_CopyText("fade");
    (void)a;
    EXPECT_EQ(AnimCurve_Find("fade"), 1);
    EXPECT_EQ(AnimCurve_Find("Fade"), -1);
    EXPECT_EQ(AnimCurve_Find(nullptr), -1);
    // Starts at a value the lookup must overwrite, so the 12 checked below has to come from the
    // call.
    int32_t kind = -1;
    EXPECT_EQ(FindAssetByName("fade", &kind), 1) << "asset lookups find animation curves by name";
    EXPECT_EQ(kind, 12);
    EXPECT_STREQ(AnimCurve_GetName(2), "fade");
    // An unnamed curve gives null just as an id outside the table does, so a null name does not
    // mean that the curve is missing.
    EXPECT_EQ(AnimCurve_GetName(0), nullptr);
    EXPECT_EQ(AnimCurve_GetName(3), nullptr);
    EXPECT_EQ(AnimCurve_GetName(-1), nullptr);
    const std::pair<int32_t, bool> exists[] = {{-1, false}, {0, true}, {2, true}, {3, false}, {4, false}};
    for (auto [id, want] : exists) EXPECT_EQ(AnimCurve_Exists(id), want) << id;
    // Removal empties slot 1 without moving later curves: the other "fade" keeps id 2.
    AnimCurve_Remove(b);
    EXPECT_EQ(AnimCurve_Find("fade"), 2);
    EXPECT_FALSE(AnimCurve_Exists(1));
}

}  // namespace
