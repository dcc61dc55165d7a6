// A path: control points (position and speed) sampled into a polyline with
// cumulative lengths, so that the position at any fraction of the length is
// a walk over the samples and one interpolation. Straight paths join their
// points with segments; smooth paths are quadratic B-splines through the
// midpoints of their segments, subdivided to `precision` levels per corner.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct PathControlPoint {
    float x = 0, y = 0, speed = 0;
};

// The deepest a smooth corner is subdivided: the range SetPrecision allows.
// A larger precision stored in a data file is kept and reported, but samples
// at this depth: a corner makes at most 2^8 - 1 samples, so what a path
// holds follows from its point count and not from a number in the file.
inline constexpr int32_t kMaxPathPrecision = 8;

struct PathSample {
    float x = 0, y = 0, speed = 0, length = 0;
};

class CPath {
public:
    int32_t GetNumber() const { return m_count; }
    int32_t GetKind() const { return m_kind; }
    bool GetClosed() const { return m_closed; }
    int32_t GetPrecision() const { return m_precision; }
    float GetLength() const { return m_length; }
    int32_t GetSampleCount() const { return m_sampleCount; }
    const PathSample& GetSample(int32_t n) const { return m_samples[size_t(n)]; }
    // The control point n; outside the points a shared (0, 0, 1).
    const PathControlPoint& GetPoint(int32_t n) const;

    // Position and speed at fraction t of the length; (0, 0, 100) when empty.
    void GetPosition(float t, float* x, float* y, float* speed) const;
    float GetX(float t) const;
    float GetY(float t) const;
    float GetSpeed(float t) const;

    void InsertPoint(int32_t n, float x, float y, float speed);
    int32_t AddPoint(float x, float y, float speed);
    void ChangePoint(int32_t n, float x, float y, float speed);
    void DeletePoint(int32_t n);
    void ClearPoints();
    void Append(const CPath* other);
    void Assign(const CPath* other);
    void Shift(float dx, float dy);
    void Flip();
    void Mirror();
    void Rotate(float degrees);
    void Rescale(float sx, float sy);
    void Reverse();
    void SetKind(int32_t kind);
    void SetClosed(bool closed);
    void SetPrecision(int32_t precision);

    // A line strip of about one vertex per 4 pixels; the start lands on (x, y)
    // unless absolute, where (x, y) is an offset.
    void Draw(float x, float y, bool absolute) const;

    // Kind and precision as stored (not clamped; the sampling depth is, see
    // kMaxPathPrecision); points as given.
    bool LoadFromChunk(int32_t kind, bool closed, int32_t precision, const PathControlPoint* points, int32_t count);

    void Compute();

private:
    void ComputeSmooth();
    void Subdivide(int32_t depth, const PathSample& a, const PathSample& b, const PathSample& c);
    // By value: the closing sample of a closed path is a copy of the first,
    // read from the array this may move.
    void AddSample(PathSample s);
    void BoxCentre(float* cx, float* cy) const;
    template <typename F>
    void TransformAboutCentre(F transform);

    int32_t m_capacity = 0;
    std::vector<PathControlPoint> m_points;
    int32_t m_sampleCapacity = 0;
    std::vector<PathSample> m_samples;
    int32_t m_count = 0;
    int32_t m_kind = 0;
    bool m_closed = true;
    int32_t m_precision = 4;
    int32_t m_sampleCount = 0;
    float m_length = 0;
};
