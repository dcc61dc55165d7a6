// A world's particle state: the fluid, the group being assembled with its
// shape, and the group table whose slot indices are the games' handles.
#pragma once

#include <memory>
#include <vector>

#include "physics/physics_fluid.h"

class PhysicsParticles {
public:
    PhysicsParticles();

    // A group in the table, or null for an empty or out-of-range slot.
    PhysicsFluidGroup* Group(int32_t slot) const;
    // The first free slot, the table grown to (capacity * 3 + 3) / 2 when
    // none is free.
    int32_t Store(PhysicsFluidGroup* group);
    void Free(int32_t slot) { table[static_cast<size_t>(slot)] = nullptr; }

    PhysicsFluid fluid;
    FluidGroupDef def;
    // The group shape; a polygon being assembled is a polygon shape whose
    // vertex count grows with each point until the group is made.
    std::unique_ptr<b2Shape> shape;
    std::vector<PhysicsFluidGroup*> table;
};

// Whether at least three of the points stand apart and not on one line: what
// a polygon needs to enclose anything.
bool ParticlePolygon_Usable(const b2Vec2* points, int32_t count);
