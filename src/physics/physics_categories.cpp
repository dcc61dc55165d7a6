// Collision categories: physics instances collide only with objects that
// have a collision event with theirs, in either direction. Each object (or
// the highest ancestor taking part in as many pairs) takes one of the
// world's 32 slots; partners' slots take each other into their masks.
#include <vector>

#include "game/instance_access.h"
#include "game/object_definitions.h"
#include "physics/physics_world.h"
#include "vm/runtime_error.h"

namespace {

int32_t PairsNaming(int32_t object)
{
    int32_t n = 0;
    for (int32_t k = 0; k < PhysicsCollisionPairs.count; ++k) {
        const PhysicsCollisionPair& p = PhysicsCollisionPairs.items[k];
        if (p.objectA == object || p.objectB == object) ++n;
    }
    return n;
}

}  // namespace

int32_t CPhysicsWorld::AssignCollisionCategory(int32_t object)
{
    std::vector<int32_t> partners;
    for (int32_t k = 0; k < PhysicsCollisionPairs.count; ++k) {
        const PhysicsCollisionPair& p = PhysicsCollisionPairs.items[k];
        if (p.objectA == object) partners.push_back(p.objectB);
        else if (p.objectB == object) partners.push_back(p.objectA);
    }
    const int32_t n = static_cast<int32_t>(partners.size());
    if (n == 0) return -1;

    int32_t representative = object;
    // Each step goes one parent up; the visited count bounds a cyclic chain.
    for (int32_t steps = 0; steps < 1 << 16; ++steps) {
        const CObjectDef* def = ObjectTable_Lookup(representative);
        if (def == nullptr || def->parentIndex < 0 || !Object_Exists(def->parentIndex)) break;
        if (PairsNaming(def->parentIndex) != n) break;
        representative = def->parentIndex;
    }

    int32_t chosen = -1;
    for (int32_t i = 0; i < kPhysicsCategorySlots && chosen < 0; ++i)
        if (categories_[i].objectIndex == representative) chosen = i;
    for (int32_t i = 0; i < kPhysicsCategorySlots && chosen < 0; ++i) {
        if (categories_[i].objectIndex != -1) continue;
        categories_[i] = PhysicsCollisionCategory{representative, 1u << i, 0u};
        chosen = i;
    }
    if (chosen < 0) {
        RaiseRuntimeError(
            "Unable to assign a collision category for object %s.\nConsider using parenting to reduce collision "
            "overheads where possible.",
            Object_GetName(representative));
        return -1;
    }

    PhysicsCollisionCategory& mine = categories_[chosen];
    for (int32_t partner : partners) {
        for (PhysicsCollisionCategory& slot : categories_) {
            if (slot.objectIndex != partner) continue;
            mine.maskBits |= slot.categoryBits;
            slot.maskBits |= mine.categoryBits;
        }
    }
    return chosen;
}
