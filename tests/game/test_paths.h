// Open straight paths for the path-following tests, made in the path table
// at a given index (the table grows to reach it).
#pragma once

#include <vector>

#include "physics/path_table.h"

struct TestPathPoint {
    float x, y, speed;
};

// Fills the path at `index` for its lifetime; the table is emptied again
// afterwards, so no path outlives its test.
class ScopedTestPath {
public:
    ScopedTestPath(int32_t index, const std::vector<TestPathPoint>& points) : index_(index)
    {
        while (Path_GetCount() <= index_) Path_Add();
        CPath* path = Path_Data(index_);
        path->ClearPoints();
        path->SetKind(0);
        path->SetClosed(false);
        for (const TestPathPoint& p : points) path->AddPoint(p.x, p.y, p.speed);
    }
    ~ScopedTestPath()
    {
        Path_Clear();
    }

private:
    int32_t index_;
};
