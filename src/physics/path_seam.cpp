/*
 * Keeps borrowed path pointers in one map that registration writes and lookups read, and derives
 * the single-coordinate getters from the virtual GetPosition.
 */
#include "physics/path_seam.h"

#include <map>

namespace {

std::map<int32_t, CPath*>& TestPaths()
{
    // Built on the first call, so it is ready even during static initialisation.
    static std::map<int32_t, CPath*> paths;
    return paths;
}

}  // namespace

float CPath::GetX(float t) const
{
    float x = 0, y = 0, speed = 0;
    GetPosition(t, &x, &y, &speed);
    return x;
}

float CPath::GetY(float t) const
{
    float x = 0, y = 0, speed = 0;
    GetPosition(t, &x, &y, &speed);
    return y;
}

CPath* Path_Data(int32_t index)
{
    const auto found = TestPaths().find(index);
    return found == TestPaths().end() ? nullptr : found->second;
}

bool Path_Exists(int32_t index) { return Path_Data(index) != nullptr; }

void Path_SetForTest(int32_t index, CPath* path)
{
    if (path == nullptr) {
        TestPaths().erase(index);
    } else {
        TestPaths()[index] = path;
    }
}
