// The two-finger recognisers and their starts. A pinch starts when two
// fingers move toward (or away from) each other, a rotate when the direction
// from one finger to the other turned far enough within the rotate time.
// Fingers are found by touch id; a touch that no record carries, or an ended
// one, counts as a lifted finger.
#include <cmath>

#include "core/angles.h"
#include "data/ds_pools.h"
#include "gfx/mouse_mapping.h"
#include "input/gesture_recognisers.h"
#include "input/gesture_settings.h"
#include "input/gesture_touch.h"
#include "input/gestures.h"

namespace {

constexpr int32_t kPinchStart = 6, kPinchIn = 7, kPinchOut = 8, kPinchEnd = 9;
constexpr int32_t kRotateStart = 10, kRotating = 11, kRotateEnd = 12;
constexpr float kGestureDegreesPerRadian = 57.295776f;
constexpr float kRadiansPerDegree = 0.017453292f;
// Below this many inches a finger counts as not moved.
constexpr float kStill = 0.001f;

struct Fingers {
    const TouchRecord* a = nullptr;
    const TouchRecord* b = nullptr;
    const TouchSample* la = nullptr;  // latest samples
    const TouchSample* lb = nullptr;
    bool ended = true;
};

Fingers Find(const CTwoFingerGesture& g)
{
    Fingers f;
    f.a = Touch_Find(g.firstTouch);
    f.b = Touch_Find(g.secondTouch);
    if (f.a) f.la = f.a->Back(0);
    if (f.b) f.lb = f.b->Back(0);
    // The sample tests come first because a missing record leaves its sample null, which stops the
    // expression before a or b is dereferenced.
    f.ended = !f.la || !f.lb || f.a->ended || f.b->ended;
    return f;
}

float Distance(const TouchSample& a, const TouchSample& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The direction from a to b: 0 along +y, turning toward +x; 0 to 2 pi. False
// when the points coincide.
bool Direction(const TouchSample& a, const TouchSample& b, float* angle)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Written as a negation so that a length that is not a number is refused too.
    if (!(length > 0.0f)) return false;
    // Rounding can push the ratio just past 1, where acos gives not-a-number. It covers only 0 to
    // pi, so the next line mirrors the points with negative dx: dx 1, dy 0 gives pi/2, and dx -1,
    // dy 0 gives 3 pi/2.
    float t = std::acos(std::fmax(-1.0f, std::fmin(1.0f, dy / length)));
    if (dx < 0.0f) t = 2.0f * kPiF - t;
    *angle = t;
    return true;
}

// Compares raw pixels of the two latest samples; a touch with only one sample has not moved.
bool Moved(const TouchRecord& r)
{
    const TouchSample* latest = r.Back(0);
    const TouchSample* before = r.Back(1);
    return latest && before && (latest->rawX != before->rawX || latest->rawY != before->rawY);
}

// The 15 entries both kinds share, then the kind's eight.
int32_t TwoFingerMap(const CTwoFingerGesture& g, const Fingers& f, const char* const names[8], const double values[8])
{
    const int32_t map = DsMapCreate();
    DsMapAddRealChecked(map, "gesture", g.id);
    DsMapAddRealChecked(map, "touch1", g.firstTouch);
    DsMapAddRealChecked(map, "touch2", g.secondTouch);
    const TouchSample* samples[2] = {f.la, f.lb};
    const char* const keys[2][6] = {{"posX1", "posY1", "rawposX1", "rawposY1", "guiposX1", "guiposY1"},
                                    {"posX2", "posY2", "rawposX2", "rawposY2", "guiposX2", "guiposY2"}};
    for (int32_t k = 0; k < 2; ++k) {
        const TouchSample* s = samples[k];
        // A touch whose record is already erased is reported at raw 0, 0. Both touch ids are still
        // in the map.
        const float x = s ? static_cast<float>(s->rawX) : 0.0f, y = s ? static_cast<float>(s->rawY) : 0.0f;
        double rx = 0, ry = 0, gx = 0, gy = 0;
        Gesture_ConvertPoint(x, y, g.view, &rx, &ry);
        Gesture_GuiPoint(x, y, &gx, &gy);
        const double v[6] = {rx, ry, x, y, gx, gy};
        for (int32_t i = 0; i < 6; ++i) DsMapAddRealChecked(map, keys[k][i], v[i]);
    }
    for (int32_t i = 0; i < 8; ++i) DsMapAddRealChecked(map, names[i], values[i]);
    return map;
}

// The point's room and GUI forms and the raw point, then the two values.
void PointValues(const CTwoFingerGesture& g, float x, float y, double a, double b, double out[8])
{
    // The order of out has to match the kNames tables of the two Update methods, since
    // TwoFingerMap pairs names and values by index.
    Gesture_ConvertPoint(x, y, g.view, &out[0], &out[1]);
    out[2] = x;
    out[3] = y;
    Gesture_GuiPoint(x, y, &out[4], &out[5]);
    out[6] = a;
    out[7] = b;
}

// The touched instances: afresh for the first subtype, the rest added.
void Collect(std::vector<int32_t>& touched, float x, float y, std::initializer_list<int32_t> subtypes)
{
    bool append = false;
    for (int32_t subtype : subtypes) {
        CollectTouchedInstances(kGestureEventType, subtype, x, y, touched, append);
        append = true;
    }
}

// Whether a new two-finger recogniser of the kind may take the pair: none of
// that kind has both touches, and no two-finger recogniser has just one.
bool PairFree(int32_t kind, int32_t a, int32_t b)
{
    // With a pinch on touches 1 and 2, a rotate may still take 1 and 2, but the pair 1 and 3 is
    // refused for either kind because only one of its touches is in use. The pair 3 and 4 is free.
    for (const auto& g : g_Gestures) {
        if (g->FingerCount() != 2) continue;
        const bool ua = g->UsesTouch(a), ub = g->UsesTouch(b);
        if ((g->kind == kind && ua && ub) || ua != ub) return false;
    }
    return true;
}

// The first update of a two-finger recogniser: the point between the fingers,
// the instances under it for the subtypes (afresh for the first) and the view
// under it. False, finished, when a touch is gone already (it was made from
// two live touches this frame, so that does not happen).
bool Begin(CTwoFingerGesture& g, const Fingers& f, std::initializer_list<int32_t> subtypes, float* x, float* y)
{
    if (!f.la || !f.lb) {
        g.state = kGestureFinished;
        return false;
    }
    *x = (static_cast<float>(f.la->rawX) + static_cast<float>(f.lb->rawX)) / 2.0f;
    *y = (static_cast<float>(f.la->rawY) + static_cast<float>(f.lb->rawY)) / 2.0f;
    Collect(g.touched, *x, *y, subtypes);
    g.view = Mouse_GetViewUnder(*x, *y);
    return true;
}

// Each unordered pair comes up once: three live touches give 1-2, 1-3 and 2-3. The callback may
// append recognisers but must not change g_TouchRecords, which is being walked.
template <class Fn>
void ForEachPair(Fn&& fn)
{
    for (auto a = g_TouchRecords.begin(); a != g_TouchRecords.end(); ++a) {
        if (a->ended || a->Count() == 0) continue;
        for (auto b = std::next(a); b != g_TouchRecords.end(); ++b)
            if (!b->ended && b->Count() > 0) fn(*a, *b);
    }
}

}  // namespace

// The step asks this so that no unclassified recogniser is made for a finger in a pinch or rotate.
// Once a touch's record is erased, its device no longer counts as used by it.
bool CTwoFingerGesture::UsesDevice(int32_t d) const
{
    const TouchRecord* a = Touch_Find(firstTouch);
    const TouchRecord* b = Touch_Find(secondTouch);
    return (a && a->device == d) || (b && b->device == d);
}

CGesturePinch::CGesturePinch(int32_t a, int32_t b, int64_t now)
{
    kind = 4;
    firstTouch = a;
    secondTouch = b;
    state = 0;
    startTime = lastUpdateTime = now;
}

// The first update fixes the midpoint, the view and the touched instances. Later events reuse all
// three even when the fingers wander off.
void CGesturePinch::Update(int64_t)
{
    static const char* const kNames[8] = {"midpointX",    "midpointY",    "rawmidpointX",  "rawmidpointY",
                                          "guimidpointX", "guimidpointY", "relativescale", "absolutescale"};
    const Fingers f = Find(*this);
    double values[8];
    if (state == 0) {
        if (!Begin(*this, f, {kPinchIn, kPinchOut, kPinchStart, kPinchEnd}, &midX, &midY)) return;
        startDistance = lastDistance = Distance(*f.la, *f.lb);
        PointValues(*this, midX, midY, 1, 1, values);
        Gesture_Queue(kPinchStart, TwoFingerMap(*this, f, kNames, values), touched);
        state = 1;
        return;
    }
    if (f.ended) {
        // The end event reports both scales as 1, not the last ones reached.
        PointValues(*this, midX, midY, 1, 1, values);
        Gesture_Queue(kPinchEnd, TwoFingerMap(*this, f, kNames, values), touched);
        Finish();
        return;
    }
    // Frames in which neither finger changed pixel queue nothing.
    if (!Moved(*f.a) && !Moved(*f.b)) return;
    const float d = Distance(*f.la, *f.lb);
    const float absolute = startDistance != 0.0f ? d / startDistance : 1.0f;
    if (lastDistance <= 0.0f) return;
    // The relative scale is against the last measured distance, the absolute one against the
    // start. With 2 inches at the start, 2.5 before and 3 now, they are 1.2 and 1.5, and a pinch
    // out is queued.
    const float relative = d / lastDistance;
    lastDistance = d;
    // Fingers that moved together at an unchanged distance make no event.
    if (relative == 1.0f) return;
    PointValues(*this, midX, midY, relative, absolute, values);
    Gesture_Queue(relative > 1.0f ? kPinchOut : kPinchIn, TwoFingerMap(*this, f, kNames, values), touched);
}

CGestureRotate::CGestureRotate(int32_t a, int32_t b, int64_t now)
{
    kind = 5;
    firstTouch = a;
    secondTouch = b;
    state = 0;
    startTime = lastUpdateTime = now;
}

void CGestureRotate::Update(int64_t)
{
    static const char* const kNames[8] = {"pivotX",    "pivotY",    "rawpivotX",     "rawpivotY",
                                          "guipivotX", "guipivotY", "relativeangle", "absoluteangle"};
    const Fingers f = Find(*this);
    double values[8];
    if (state == 0) {
        if (!Begin(*this, f, {kRotating, kRotateStart, kRotateEnd}, &pivotX, &pivotY)) return;
        float angle = 0;
        if (Direction(*f.la, *f.lb, &angle)) startAngle = lastAngle = angle;
        PointValues(*this, pivotX, pivotY, 0, 0, values);
        Gesture_Queue(kRotateStart, TwoFingerMap(*this, f, kNames, values), touched);
        state = 1;
        return;
    }
    if (f.ended) {
        // Unlike the pinch, the end event of a rotate carries the total reached, with a relative
        // angle of 0.
        PointValues(*this, pivotX, pivotY, 0, accumulated * kGestureDegreesPerRadian, values);
        Gesture_Queue(kRotateEnd, TwoFingerMap(*this, f, kNames, values), touched);
        Finish();
        return;
    }
    float angle = 0;
    // Fingers on the same spot have no direction; the frame is skipped and lastAngle kept, so the
    // next delta runs from the last known direction.
    if (!Direction(*f.la, *f.lb, &angle) || angle == lastAngle) return;
    float delta = angle - lastAngle;
    if (delta > kPiF) delta -= 2.0f * kPiF;
    accumulated += delta;
    lastAngle = angle;
    // Angles are kept in radians and turned into degrees only for the map: a delta of 0.1 is
    // reported as about 5.73.
    PointValues(*this, pivotX, pivotY, delta * kGestureDegreesPerRadian, accumulated * kGestureDegreesPerRadian,
                values);
    Gesture_Queue(kRotating, TwoFingerMap(*this, f, kNames, values), touched);
}

void Gesture_StartPinch(int64_t now)
{
    const GestureSettings& s = g_GestureSettings;
    // The limits are cosines, so they can be compared with dot products of unit vectors. At 45
    // degrees, toward means above about 0.707, away below -0.707, and opposed movements have a
    // product below -0.707.
    const float towards = std::cos(s.pinchAngleTowards * kRadiansPerDegree);
    const float away = -std::cos(s.pinchAngleAway * kRadiansPerDegree);
    const float oppose = -std::cos(s.pinchOppositionAngle * kRadiansPerDegree);
    const float threshold = s.pinchDistance * s.pinchDistance;
    ForEachPair([&](const TouchRecord& A, const TouchRecord& B) {
        // Tested inside the walk, so a pinch started for an earlier pair already blocks later
        // pairs that share one of its fingers.
        if (!PairFree(4, A.touchId, B.touchId)) return;
        const TouchSample& a0 = A.first;
        const TouchSample& b0 = B.first;
        const TouchSample& a1 = *A.Back(0);
        const TouchSample& b1 = *B.Back(0);
        // max and may are the x and y of A's movement since it came down, and mbx and mby those of
        // B. As they are measured from the first sample, a slow pinch adds up over the frames.
        const float max = a1.x - a0.x, may = a1.y - a0.y, mbx = b1.x - b0.x, mby = b1.y - b0.y;
        const float la2 = max * max + may * may, lb2 = mbx * mbx + mby * mby;
        // Squared lengths are compared with the squared limit. One finger past it is enough, so a
        // pinch with a resting thumb can start.
        if (la2 <= threshold && lb2 <= threshold) return;
        const float la = std::sqrt(la2), lb = std::sqrt(lb2);
        float ux = b1.x - a1.x, uy = b1.y - a1.y;
        const float lu = std::sqrt(ux * ux + uy * uy);
        // ux and uy become the unit vector from A to B, or zero when the two coincide, which makes
        // both products below 0.
        ux = lu > 0.0f ? ux / lu : 0.0f;
        uy = lu > 0.0f ? uy / lu : 0.0f;
        const float nax = la > 0.0f ? max / la : 0.0f, nay = la > 0.0f ? may / la : 0.0f;
        const float nbx = lb > 0.0f ? mbx / lb : 0.0f, nby = lb > 0.0f ? mby / lb : 0.0f;
        const float a = nax * ux + nay * uy;
        // The sign is turned because B approaches A against the direction from A to B. A positive
        // value then means toward the other finger for both a and b.
        const float b = -(nbx * ux + nby * uy);
        const auto decisive = [&](float v) { return v > towards || v < away; };
        // A still finger has no useful direction, so the moving one decides alone. When both move,
        // they must also oppose each other: with A left of B, A going right and B going left give
        // a = 1, b = 1 and a product of -1, which starts. Both going right give a product of 1,
        // which does not.
        bool start = false;
        if (la < kStill && lb < kStill)
            start = decisive(a);
        else if (la < kStill)
            start = decisive(b);
        else if (lb < kStill)
            start = decisive(a);
        else
            start = nax * nbx + nay * nby < oppose && (decisive(a) || decisive(b));
        if (start) g_Gestures.push_back(std::make_unique<CGesturePinch>(A.touchId, B.touchId, now));
    });
}

void Gesture_StartRotate(int64_t now)
{
    const float limit = g_GestureSettings.rotateAngle * kRadiansPerDegree;
    // The start of the time window: at now 1000000 with a rotateTime of 160000 it is 840000.
    const int64_t since = now - g_GestureSettings.rotateTime;
    ForEachPair([&](const TouchRecord& A, const TouchRecord& B) {
        if (!PairFree(5, A.touchId, B.touchId)) return;
        int32_t ia = 0, ib = 0;
        bool haveReference = false, reached = false;
        float previous = 0, sum = 0;
        // Walks back from the latest samples and sums the turn between neighbouring directions.
        // Going backward gives the sum the opposite sign of the real turn, which does not matter
        // as only its size is tested below.
        for (;;) {
            const TouchSample* sa = A.Back(ia);
            const TouchSample* sb = B.Back(ib);
            if (!sa || !sb) break;
            float angle = 0;
            if (Direction(*sa, *sb, &angle)) {
                if (haveReference) {
                    float step = angle - previous;
                    if (step > kPiF) step -= 2.0f * kPiF;
                    const float next = sum + step;
                    // A change of sign in the sum means the fingers turned the other way earlier,
                    // so older samples are left out.
                    const bool turned = (sum > 0.0f && next < 0.0f) || (sum < 0.0f && next > 0.0f);
                    sum = next;
                    previous = angle;
                    if (turned) break;
                } else {
                    haveReference = true;
                    previous = angle;
                }
            }
            // The history has to span the whole rotate time before a rotate can start. A ring
            // holds at most 63 samples, about 1.03 seconds at 60 steps a second, so a longer
            // rotateTime is not reached at that rate.
            if (sa->time <= since || sb->time <= since) reached = true;
            if (sa->time < since && sb->time < since) break;
            // The newer of the two samples steps back, or both when their times are equal. This
            // keeps the compared positions close in time, and as at least one index grows each
            // round, the loop ends when a ring runs out.
            if (sa->time >= sb->time) ++ia;
            if (sb->time >= sa->time) ++ib;
        }
        if (reached && std::fabs(sum) > limit)
            g_Gestures.push_back(std::make_unique<CGestureRotate>(A.touchId, B.touchId, now));
    });
}
