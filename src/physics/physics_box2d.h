// The one place the physics area includes Box2D, and the small glue between
// the library's user-data words and our records.
//
// Box2D 2.4's own filter is 16 bits wide; our categories need 32. Each of
// our fixtures therefore carries a PhysicsFixtureFilter in its user data and
// the world's contact filter applies the library's rule to those fields; the
// library's own filter data stays at its collide-all default.
#pragma once

#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>

class CInstance;

struct PhysicsFixtureFilter {
    uint32_t categoryBits = 1;
    uint32_t maskBits = 0xFFFFFFFFu;
    int16_t groupIndex = 0;
};

inline CInstance* Body_Instance(const b2Body* body)
{
    return reinterpret_cast<CInstance*>(const_cast<b2Body*>(body)->GetUserData().pointer);
}

inline void Body_SetInstance(b2Body* body, CInstance* instance)
{
    body->GetUserData().pointer = reinterpret_cast<uintptr_t>(instance);
}

inline PhysicsFixtureFilter* Fixture_Filter(const b2Fixture* fixture)
{
    return reinterpret_cast<PhysicsFixtureFilter*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

inline void Fixture_SetFilter(b2Fixture* fixture, PhysicsFixtureFilter* filter)
{
    fixture->GetUserData().pointer = reinterpret_cast<uintptr_t>(filter);
}

// The library's pairing rule over 32-bit fields: a shared non-zero group
// decides alone (positive collides, negative never); otherwise each side's
// mask must take the other's category.
bool PhysicsFilter_ShouldCollide(const PhysicsFixtureFilter& a, const PhysicsFixtureFilter& b);

// A value that is not a number would spread through the whole world: the
// operations that take numbers from games refuse them.
inline bool Physics_AllFinite(std::initializer_list<float> values)
{
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}
