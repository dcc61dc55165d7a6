/*
 * Turns a list of control points into a polyline of samples with running lengths, and answers
 * position queries from those samples. Edits change the points and then call Compute, which
 * rebuilds the samples from scratch, straight or smooth, and measures them; ClearPoints empties
 * both lists itself. GetPosition reads only the samples, so GetX, GetY, GetSpeed and Draw depend
 * on Compute having run after the last edit. The vectors may be longer than their contents:
 * m_count and m_sampleCount say how much is live, and slots past them hold leftovers.
 */
#include "physics/path.h"

#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "gfx/draw_primitives.h"
#include "gfx/draw_state.h"
#include "gfx/draw_vertices.h"
#include "gfx/vertex_batch.h"

namespace {

constexpr int32_t kSparePoints = 5;
constexpr int32_t kSpareSamples = 10;
constexpr float kBoxStart = 100000000.0f;

const PathControlPoint kOutsidePoint{0.0f, 0.0f, 1.0f};

// The length stays 0 here and in Mid; Compute fills it in once the samples stand in order.
PathSample Sample(const PathControlPoint& p) { return {p.x, p.y, p.speed, 0.0f}; }

PathSample Mid(const PathSample& a, const PathSample& b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.speed + b.speed) / 2, 0.0f};
}

// Squared distance on x and y only: the corner test ignores the speed.
bool FartherThanFour(const PathSample& a, const PathSample& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy > 16.0f;
}

}  // namespace

const PathControlPoint& CPath::GetPoint(int32_t n) const
{
    // Tested against m_count, not the vector's size, so spare slots are never handed out.
    if (n < 0 || n >= m_count) return kOutsidePoint;
    return m_points[size_t(n)];
}

void CPath::GetPosition(float t, float* x, float* y, float* speed) const
{
    if (m_sampleCount == 0) {
        *x = 0;
        *y = 0;
        *speed = 100;
        return;
    }
    t = std::clamp(t, 0.0f, 1.0f);
    const PathSample* s = m_samples.data();
    const PathSample* pick = nullptr;
    // With a total length of 0 the samples share one position, so the first one answers for any t.
    if (m_sampleCount == 1 || m_length == 0 || t <= 0) {
        pick = &s[0];
    } else if (t >= 1) {
        pick = &s[m_sampleCount - 1];
    }
    if (pick) {
        *x = pick->x;
        *y = pick->y;
        *speed = pick->speed;
        return;
    }
    // Samples at lengths 0, 10 and 30 with t = 0.5 give d = 15: the search skips the 10, i becomes
    // 1, and f = (15 - 10) / (30 - 10) = 0.25.
    const float d = m_length * t;
    // The first segment whose end lies beyond d (the last one at most): the
    // lengths never decrease, so a binary search finds what a walk from the
    // first sample would.
    const PathSample* found = std::upper_bound(s + 1, s + m_sampleCount - 1, d,
                                               [](float v, const PathSample& e) { return v < e.length; });
    const int32_t i = int32_t(found - (s + 1));
    const float l0 = s[i].length, l1 = s[i + 1].length;
    // Any segment but the last ends beyond d, so only the last can have equal lengths here; the
    // test keeps the division below from dividing by zero.
    if (l1 == l0) {
        *x = s[i].x;
        *y = s[i].y;
        *speed = s[i].speed;
        return;
    }
    const float f = (d - l0) / (l1 - l0);
    *x = s[i].x + (s[i + 1].x - s[i].x) * f;
    *y = s[i].y + (s[i + 1].y - s[i].y) * f;
    *speed = s[i].speed + (s[i + 1].speed - s[i].speed) * f;
}

// Runs the whole lookup and keeps one value; a caller needing several does less work with one
// GetPosition.
float CPath::GetX(float t) const
{
    float x, y, speed;
    GetPosition(t, &x, &y, &speed);
    return x;
}

float CPath::GetY(float t) const
{
    float x, y, speed;
    GetPosition(t, &x, &y, &speed);
    return y;
}

float CPath::GetSpeed(float t) const
{
    float x, y, speed;
    GetPosition(t, &x, &y, &speed);
    return speed;
}

void CPath::InsertPoint(int32_t n, float x, float y, float speed)
{
    // n equal to m_count is allowed and appends.
    if (n < 0 || n > m_count) return;
    if (m_count + 1 > m_capacity) {
        // An empty path gets 6 slots at its first point; the seventh point grows it to 12.
        m_capacity = m_count + 1 + kSparePoints;
        m_points.resize(size_t(m_capacity));
    }
    // The ranges overlap and the target lies higher, so the copy runs from the back to avoid
    // overwriting points not yet moved.
    std::copy_backward(m_points.begin() + n, m_points.begin() + m_count, m_points.begin() + m_count + 1);
    m_points[size_t(n)] = {x, y, speed};
    ++m_count;
    Compute();
}

int32_t CPath::AddPoint(float x, float y, float speed)
{
    InsertPoint(m_count, x, y, speed);
    return m_count - 1;
}

void CPath::ChangePoint(int32_t n, float x, float y, float speed)
{
    if (n < 0 || n >= m_count) return;
    m_points[size_t(n)] = {x, y, speed};
    Compute();
}

void CPath::DeletePoint(int32_t n)
{
    if (n < 0 || n >= m_count) return;
    // Here the target lies lower, so a forward copy is the right one; the capacity stays as it
    // was.
    std::copy(m_points.begin() + n + 1, m_points.begin() + m_count, m_points.begin() + n);
    --m_count;
    Compute();
}

void CPath::ClearPoints()
{
    // Storage is released too, while kind, closed flag and precision survive.
    m_points.clear();
    m_points.shrink_to_fit();
    m_samples.clear();
    m_samples.shrink_to_fit();
    m_capacity = m_sampleCapacity = 0;
    m_count = m_sampleCount = 0;
    m_length = 0;
}

void CPath::Append(const CPath* other)
{
    if (!other || other->m_count == 0) return;
    // Copied first: the other path may be this one.
    const std::vector<PathControlPoint> extra(other->m_points.begin(), other->m_points.begin() + other->m_count);
    // An exact fit, which may drop spare slots; the next InsertPoint grows the array again.
    m_capacity = m_count + int32_t(extra.size());
    m_points.resize(size_t(m_capacity));
    std::copy(extra.begin(), extra.end(), m_points.begin() + m_count);
    m_count = m_capacity;
    Compute();
}

void CPath::Assign(const CPath* other)
{
    if (!other || other == this) return;
    m_kind = other->m_kind;
    m_closed = other->m_closed;
    m_precision = other->m_precision;
    m_count = m_capacity = other->m_count;
    // Only the live points are copied; the samples are rebuilt from them.
    m_points.assign(other->m_points.begin(), other->m_points.begin() + other->m_count);
    Compute();
}

void CPath::Shift(float dx, float dy)
{
    for (int32_t i = 0; i < m_count; ++i) {
        m_points[size_t(i)].x += dx;
        m_points[size_t(i)].y += dy;
    }
    Compute();
}

void CPath::BoxCentre(float* cx, float* cy) const
{
    // Without points the start values cancel out and the centre is (0, 0).
    float minX = kBoxStart, minY = kBoxStart, maxX = -kBoxStart, maxY = -kBoxStart;
    for (int32_t i = 0; i < m_count; ++i) {
        const PathControlPoint& p = m_points[size_t(i)];
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    *cx = (maxX + minX) / 2;
    *cy = (maxY + minY) / 2;
}

// The centre is that of the control points' bounding box, not of the sampled curve. It is taken
// once before any point moves, and transform sees offsets from it.
template <typename F>
void CPath::TransformAboutCentre(F transform)
{
    float cx, cy;
    BoxCentre(&cx, &cy);
    for (int32_t i = 0; i < m_count; ++i) {
        PathControlPoint& p = m_points[size_t(i)];
        float x = p.x - cx, y = p.y - cy;
        transform(&x, &y);
        p.x = x + cx;
        p.y = y + cy;
    }
    Compute();
}

void CPath::Flip()
{
    TransformAboutCentre([](float*, float* y) { *y = -*y; });
}

void CPath::Mirror()
{
    TransformAboutCentre([](float* x, float*) { *x = -*x; });
}

void CPath::Rotate(float degrees)
{
    const float r = degrees * kPiF / 180.0f;
    const float s = std::sin(r), c = std::cos(r);
    // At 90 degrees an offset of (10, 0) becomes (0, -10): anticlockwise where y grows downwards.
    TransformAboutCentre([s, c](float* x, float* y) {
        const float nx = c * *x + s * *y;
        const float ny = c * *y - s * *x;
        *x = nx;
        *y = ny;
    });
}

void CPath::Rescale(float sx, float sy)
{
    TransformAboutCentre([sx, sy](float* x, float* y) {
        *x *= sx;
        *y *= sy;
    });
}

void CPath::Reverse()
{
    if (m_count <= 1) return;
    std::reverse(m_points.begin(), m_points.begin() + m_count);
    Compute();
}

void CPath::SetKind(int32_t kind)
{
    // Unknown kinds fall back to straight, 0.
    m_kind = (kind == 0 || kind == 1) ? kind : 0;
    Compute();
}

void CPath::SetClosed(bool closed)
{
    m_closed = closed;
    Compute();
}

void CPath::SetPrecision(int32_t precision)
{
    m_precision = std::clamp(precision, 0, kMaxPathPrecision);
    Compute();
}

bool CPath::LoadFromChunk(int32_t kind, bool closed, int32_t precision, const PathControlPoint* points, int32_t count)
{
    m_kind = kind;
    m_closed = closed;
    m_precision = precision;
    // A negative count is taken as no points.
    m_count = m_capacity = std::max(count, 0);
    m_points.assign(points, points + m_count);
    Compute();
    return true;
}

void CPath::AddSample(PathSample s)
{
    if (m_sampleCount + 1 > m_sampleCapacity) {
        m_sampleCapacity = m_sampleCount + 1 + kSpareSamples;
        m_samples.resize(size_t(m_sampleCapacity));
    }
    m_samples[size_t(m_sampleCount++)] = s;
}

void CPath::Compute()
{
    // Only the count is reset, so the storage serves the next rebuild.
    m_sampleCount = 0;
    if (m_kind == 1) {
        ComputeSmooth();
    } else {
        for (int32_t i = 0; i < m_count; ++i) AddSample(Sample(m_points[size_t(i)]));
        // Repeating the first point makes the way back to the start part of the length.
        if (m_closed && m_count > 0) AddSample(Sample(m_points[0]));
    }
    m_length = 0;
    for (int32_t i = 0; i < m_sampleCount; ++i) {
        PathSample& s = m_samples[size_t(i)];
        if (i > 0) {
            const PathSample& p = m_samples[size_t(i - 1)];
            const float dx = s.x - p.x, dy = s.y - p.y;
            // Open points (0, 0), (3, 4), (3, 10) get lengths 0, 5 and 11; speed plays no part.
            m_length += std::sqrt(dx * dx + dy * dy);
        }
        s.length = m_length;
    }
}

void CPath::ComputeSmooth()
{
    const int32_t n = m_count;
    // Also keeps the modulo in point from dividing by zero.
    if (n == 0) return;
    auto point = [this, n](int32_t i) { return Sample(m_points[size_t(i % n)]); };
    if (!m_closed) AddSample(point(0));
    // Closed, every point is a corner and the indices wrap; open, the two ends are not. Four open
    // points give i = 0 and 1, the corners 1 and 2.
    const int32_t last = m_closed ? n - 1 : n - 3;
    const int32_t depth = std::min(m_precision, kMaxPathPrecision);
    for (int32_t i = 0; i <= last; ++i) {
        const PathSample b = point(i + 1);
        // Neighbouring corners meet at a shared midpoint, which Subdivide does not emit itself.
        Subdivide(depth, Mid(point(i), b), b, Mid(b, point(i + 2)));
    }
    if (m_closed) {
        // A closed path without corner samples (precision 0) has nothing to
        // close; it stays empty with length 0.
        if (m_sampleCount > 0) AddSample(m_samples[0]);
    } else {
        AddSample(point(n - 1));
    }
}

void CPath::Subdivide(int32_t depth, const PathSample& a, const PathSample& b, const PathSample& c)
{
    if (depth <= 0) return;
    // The middle of the quadratic curve from a to c with control b: (0, 0), (8, 0), (8, 8) give
    // (6, 2).
    const PathSample m{(a.x + 2 * b.x + c.x) / 4, (a.y + 2 * b.y + c.y) / 4, (a.speed + 2 * b.speed + c.speed) / 4,
                       0.0f};
    // Left half, m, right half: this order keeps the samples in path order. A half whose test
    // distance is 4 or less is not split further.
    if (FartherThanFour(a, b)) Subdivide(depth - 1, a, Mid(a, b), m);
    AddSample(m);
    if (FartherThanFour(b, c)) Subdivide(depth - 1, m, Mid(b, c), c);
}

void CPath::Draw(float x, float y, bool absolute) const
{
    float x0, y0, speed;
    GetPosition(0, &x0, &y0, &speed);
    const float ox = absolute ? x : x - x0;
    const float oy = absolute ? y : y - y0;
    const float steps = std::nearbyint(m_length / 4.0f);  // halves to even
    // A length of 2 or less rounds to no steps and draws nothing; the negated test also turns away
    // NaN.
    if (!(steps >= 1.0f) || steps > float(INT32_MAX - 1)) return;
    const int32_t n = int32_t(steps);
    const int32_t v = m_closed ? n + 1 : n;
    auto* out = static_cast<Vertex16*>(
        Graphics::AllocVerts(kPrimLineStrip, Draw_WhiteGPUTexture(), kFormatColour, v));
    if (!out) return;
    const float depth = Graphics_GetDepth();
    const uint32_t colour = Draw_GetColour();
    for (int32_t i = 0; i < v; ++i) {
        float px, py;
        // Vertices are spaced by length, regardless of where the samples lie.
        GetPosition(float(i) / float(v), &px, &py, &speed);
        out[i] = {px + ox, py + oy, depth, colour};
    }
}
