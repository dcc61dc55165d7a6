// Polyline paths for the path-following tests, registered through the path
// table's test hook: points with a speed factor each, positions by length.
#pragma once

#include <cmath>
#include <vector>

#include "physics/path_seam.h"

struct TestPathPoint {
    float x, y, speed;
};

class TestPolylinePath : public CPath {
public:
    explicit TestPolylinePath(std::vector<TestPathPoint> points) : points_(std::move(points))
    {
        for (size_t i = 1; i < points_.size(); ++i) length_ += Segment(i);
    }
    float GetLength() const override { return length_; }
    void GetPosition(float t, float* x, float* y, float* speed) const override
    {
        float along = t * length_;
        for (size_t i = 1; i < points_.size(); ++i) {
            const float seg = Segment(i);
            if (along <= seg || i + 1 == points_.size()) {
                const float f = seg > 0 ? along / seg : 0.0f;
                const TestPathPoint& a = points_[i - 1];
                const TestPathPoint& b = points_[i];
                *x = a.x + (b.x - a.x) * f;
                *y = a.y + (b.y - a.y) * f;
                *speed = a.speed + (b.speed - a.speed) * f;
                return;
            }
            along -= seg;
        }
        *x = points_.empty() ? 0 : points_[0].x;
        *y = points_.empty() ? 0 : points_[0].y;
        *speed = 100;
    }

private:
    float Segment(size_t i) const
    {
        return std::hypot(points_[i].x - points_[i - 1].x, points_[i].y - points_[i - 1].y);
    }
    std::vector<TestPathPoint> points_;
    float length_ = 0;
};

// Registers the path for its lifetime.
class ScopedTestPath {
public:
    ScopedTestPath(int32_t index, std::vector<TestPathPoint> points) : index_(index), path_(std::move(points))
    {
        Path_SetForTest(index_, &path_);
    }
    ~ScopedTestPath() { Path_SetForTest(index_, nullptr); }

private:
    int32_t index_;
    TestPolylinePath path_;
};
