// Sampling and evaluation of animation-curve channels, and the curve table's
// queries by id and name.
#include <cfloat>
#include <cmath>
#include <cstring>

#include "core/console.h"
#include "core/memory_manager.h"
#include "sequence/anim_curve.h"
#include "sequence/sequence_tables.h"

namespace {

// Script-set iteration counts could ask for billions of samples; a channel
// stops sampling here instead of overflowing its count.
constexpr int32_t kMaxSamples = 1 << 24;

struct Scratch {
    CurveSample* items = nullptr;
    int32_t capacity = 0;
};
Scratch s_scratch;

// ((tq - t) p + (t - tp) q) / (tq - tp) per coordinate, rounded to float.
CurveSample Blend(double t, CurveSample p, CurveSample q, double tp, double tq)
{
    // Yields p at t = tp and q at t = tq, and extrapolates outside that span. The knots must
    // differ, which is why KnotStep gives a coincident pair a positive step.
    const double d = tq - tp;
    return CurveSample{float(((tq - t) * double(p.x) + (t - tp) * double(q.x)) / d),
                       float(((tq - t) * double(p.y) + (t - tp) * double(q.y)) / d)};
}

// The knot step between two scratch points: the square root of their
// distance (centripetal), with a coincident pair given a small distance.
double KnotStep(CurveSample a, CurveSample b)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float d = dx * dx + dy * dy;
    const double dd = d == 0.0f ? 0.0001 : double(d);
    // dd is the squared distance, so the two roots leave the distance to the power 0.5: points
    // 0.25 apart have dd = 0.0625 and a step of 0.5. A coincident pair gets a step of 0.1.
    return std::pow(std::sqrt(dd), 0.5);
}

}  // namespace

CurveSample* CurveScratch_Reserve(int32_t n)
{
    if (n > s_scratch.capacity) {
        s_scratch.items = static_cast<CurveSample*>(KV_REALLOC(s_scratch.items, sizeof(CurveSample) * size_t(n)));
        s_scratch.capacity = n;
    }
    return s_scratch.items;
}

void CAnimCurveChannel::AddSampledPoint(float x, float y)
{
    if (sampleCount >= kMaxSamples) return;
    // Doubling from 1 lands exactly on kMaxSamples, itself a power of two, so the capacity stops
    // there as well.
    if (sampleCount == sampleCapacity) {
        const int32_t grown = sampleCapacity == 0 ? 1 : sampleCapacity * 2;
        samples = static_cast<CurveSample*>(KV_REALLOC(samples, sizeof(CurveSample) * size_t(grown)));
        sampleCapacity = grown;
    }
    samples[sampleCount++] = CurveSample{x, y};
}

bool CAnimCurveChannel::NeedsRebuild()
{
    if (sampleCount == 0) return true;
    // Once samples exist, the points are scanned at most once per value of the change counter. A
    // true answer must be acted on at once, because asking again at the same counter value gives
    // false.
    if (refreshedAt >= SequenceChangeCounter) return false;
    refreshedAt = SequenceChangeCounter;
    for (int32_t i = 0; i < pointCount; ++i)
        if (points[i] != nullptr && points[i]->ChangedSince(changeStamp)) return true;
    return false;
}

void CAnimCurveChannel::Rebuild(bool, bool, bool)
{
    // Only the count is reset; the buffer and its capacity are kept for the new samples.
    sampleCount = 0;
    switch (type) {
    case 1: BuildCatmullRom(); break;
    case 2: BuildBezier(); break;
    default:
        for (int32_t i = 0; i < pointCount; ++i)
            if (points[i] != nullptr) AddSampledPoint(points[i]->posx, points[i]->value);
        break;
    }
    for (int32_t i = 0; i < pointCount; ++i)
        if (points[i] != nullptr && points[i]->changeStamp > changeStamp) changeStamp = points[i]->changeStamp;
}

void CAnimCurveChannel::BuildBezier()
{
    const int32_t n = pointCount;
    // A null point leaves the channel without samples, as Rebuild has already reset the count.
    // Evaluate then gives 0 and tries to rebuild on its next call.
    for (int32_t i = 0; i < n; ++i) {
        if (points[i] == nullptr) return;
    }
    if (n < 2) {
        DebugConsole->Output("Cannot evaluate bezier animation curve, a minimum of 2 points is required");
        return;
    }
    // Each pair of neighbouring points gets twice the iteration count: 3 points at the default of
    // 16 give 2 * 32 samples plus the end point, 65 in all.
    const int32_t steps = 2 * iterations;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const CCurvePoint* a = points[i];
        const CCurvePoint* b = points[i + 1];
        const float p0x = a->posx, p0y = a->value;
        const float p3x = b->posx, p3y = b->value;
        const float p1x = p0x + a->outHandleX, p1y = p0y + a->outHandleY;
        const float p2x = p3x + b->inHandleX, p2y = p3y + b->inHandleY;
        // t stops short of 1 because the next segment starts on that same point; the last point of
        // all is added after the loops.
        for (int32_t j = 0; j < steps && sampleCount < kMaxSamples; ++j) {
            const float t = float(j) / float(steps);
            const float u = 1.0f - t;
            // The cubic weights sum to 1: at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
            const float c0 = u * u * u, c1 = 3.0f * u * u * t, c2 = 3.0f * u * t * t, c3 = t * t * t;
            AddSampledPoint(c0 * p0x + c1 * p1x + c2 * p2x + c3 * p3x, c0 * p0y + c1 * p1y + c2 * p2y + c3 * p3y);
        }
    }
    AddSampledPoint(points[n - 1]->posx, points[n - 1]->value);
}

void CAnimCurveChannel::BuildCatmullRom()
{
    const int32_t n = pointCount;
    for (int32_t i = 0; i < n; ++i) {
        if (points[i] == nullptr) return;
    }
    if (n < 2) {
        DebugConsole->Output("Cannot evaluate catmull-rom animation curve, a minimum of 2 points is required");
        return;
    }
    // The two extra places hold copies of the end points, so the first and last segments also have
    // four points to blend. With 3 points, p runs from 0 to 4.
    CurveSample* p = CurveScratch_Reserve(n + 2);
    float lowest = FLT_MAX, highest = FLT_MIN;
    for (int32_t i = 0; i < n; ++i) {
        if (points[i]->value < lowest) lowest = points[i]->value;
        if (points[i]->value > highest) highest = points[i]->value;
    }
    float range = highest - lowest;
    // Knot distances mix x and height, so a tall curve is scaled down first: a range of 4 gives a
    // scale of 0.25. Ranges below 1 are held at 1, which also avoids dividing by zero, and the
    // negated test catches a NaN.
    if (!(range > 1.0f)) range = 1.0f;
    const float scale = 1.0f / range;
    for (int32_t k = 1; k <= n; ++k) p[k] = CurveSample{points[k - 1]->posx, (points[k - 1]->value - lowest) * scale};
    p[0] = p[1];
    p[n + 1] = p[n];

    for (int32_t i = 0; i + 1 < n; ++i) {
        // The segment runs from P1 to P2; P0 and P3 only shape how it enters and leaves.
        const CurveSample P0 = p[i], P1 = p[i + 1], P2 = p[i + 2], P3 = p[i + 3];
        const double t0 = 0.0;
        const double t1 = t0 + KnotStep(P0, P1);
        const double t2 = t1 + KnotStep(P1, P2);
        const double t3 = t2 + KnotStep(P2, P3);
        float previousX = P1.x;
        for (int32_t j = 0; j < iterations && sampleCount < kMaxSamples; ++j) {
            const double t = t1 + double(j) * (t2 - t1) / double(iterations);
            // Three rounds of blending reduce four points to three, then two, then the one on the
            // curve at t.
            const CurveSample A1 = Blend(t, P0, P1, t0, t1);
            const CurveSample A2 = Blend(t, P1, P2, t1, t2);
            const CurveSample A3 = Blend(t, P2, P3, t2, t3);
            const CurveSample B1 = Blend(t, A1, A2, t0, t2);
            const CurveSample B2 = Blend(t, A2, A3, t1, t3);
            const CurveSample C = Blend(t, B1, B2, t1, t2);
            float x = C.x;
            // Evaluate searches by x, so a sample may not step back or pass the segment's end: an
            // x of 0.31 after 0.33 is stored as 0.33.
            if (x <= previousX) x = previousX;
            if (P2.x <= x) x = P2.x;
            previousX = x;
            AddSampledPoint(x, C.y * range + lowest);
        }
    }
    AddSampledPoint(points[n - 1]->posx, points[n - 1]->value);
}

float CAnimCurveChannel::Evaluate(float x)
{
    // Rebuild leaves the channel at its newest point's stamp. Taking the
    // counter's value instead would let a point changed right after this
    // call share the channel's stamp and go unnoticed.
    if (NeedsRebuild()) Rebuild();
    if (x < 0.0f) x = 0.0f;
    if (x > 1.0f) x = 1.0f;
    const int32_t m = sampleCount;
    if (m == 0) return 0.0f;
    if (m == 1) return samples[0].y;
    int32_t lo = 0, hi = m - 1, mid = hi / 2;
    // Narrows to neighbours lo and hi, so mid + 1 is in range once the loop ends. With samples at
    // 0, 0.25, 0.5, 0.75 and 1, x = 0.6 moves lo to 2 and hi to 3, and the result lies 0.4 of the
    // way between those two.
    while (mid != lo) {
        if (samples[mid].x <= x) lo = mid;
        else hi = mid;
        mid = (lo + hi) / 2;
    }
    const CurveSample a = samples[mid], b = samples[mid + 1];
    // Two samples at one x would divide by zero below.
    if (a.x == b.x) return a.y;
    return a.y + (x - a.x) / (b.x - a.x) * (b.y - a.y);
}

void CAnimCurveChannel::RefreshChangeStamp()
{
    for (int32_t i = 0; i < pointCount; ++i) {
        if (points[i] == nullptr || !points[i]->ChangedSince(changeStamp)) continue;
        // One rebuild reads every point, so the scan ends at the first changed one.
        Rebuild();
        int32_t newest = points[i]->changeStamp;
        for (int32_t k = 0; k < pointCount; ++k)
            if (points[k] != nullptr && points[k]->changeStamp > newest) newest = points[k]->changeStamp;
        changeStamp = newest;
        return;
    }
}

void CAnimCurve::RefreshChangeStamp()
{
    // Keeps the starting stamp apart, since changeStamp may move during the loop and each channel
    // is to be measured against the same value.
    const int32_t entry = changeStamp;
    for (int32_t i = 0; i < channelCount; ++i) SequenceStamp_TakeNewer(&changeStamp, entry, channels[i]);
}

bool AnimCurve_Exists(int32_t id) { return ObjectArray_Get(id) != nullptr; }

int32_t AnimCurve_Find(const char* name)
{
    if (name == nullptr) return -1;
    for (int32_t i = 0; i < AnimCurveManager.capacity; ++i) {
        const CAnimCurve* c = AnimCurveManager.curves[i];
        // Free slots and unnamed curves are passed over.
        if (c != nullptr && c->name != nullptr && std::strcmp(c->name, name) == 0) return i;
    }
    return -1;
}

const char* AnimCurve_GetName(int32_t id)
{
    const CAnimCurve* c = ObjectArray_Get(id);
    return c != nullptr ? c->name : nullptr;
}
