// Stand-in until paths are read from the game data file: the path table is
// empty, so every lookup answers "no path". Tests register paths of their own
// through Path_SetForTest; the table's getters answer them like real paths.
#pragma once

#include <cstdint>

// One path's geometry as path following and drawing use it. Positions t run
// from 0 (the first point) to 1 (the last) along the path's length.
class CPath {
public:
    virtual ~CPath() = default;
    virtual float GetLength() const = 0;
    // The point at t and the path's speed factor there (100 is normal speed).
    virtual void GetPosition(float t, float* x, float* y, float* speed) const = 0;
    float GetX(float t) const;
    float GetY(float t) const;
};

// The path with that index, or null.
CPath* Path_Data(int32_t index);
bool Path_Exists(int32_t index);

// Test hook: makes `path` (not owned; null to remove) answer for `index`.
void Path_SetForTest(int32_t index, CPath* path);
