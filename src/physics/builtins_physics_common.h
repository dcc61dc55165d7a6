// Shared by the physics built-in files: results, the current room's world and
// the error texts the built-ins raise.
#pragma once

#include <cstdint>

#include "core/value.h"
#include "vm/builtin_registry.h"

class CInstance;
class CPhysicsWorld;
class CPhysicsObject;

namespace physbi {

inline constexpr const char* kNoRoom = "No room is available to create a physics world for";
inline constexpr const char* kNoWorld = "The current room does not have a physics world representation";
inline constexpr const char* kNoPhysics = "The instance does not have an associated physics representation";
inline constexpr const char* kNoFixture = "The physics fixture does not exist";
inline constexpr const char* kNoJoint = "A joint does not exist";

struct Row {
    const char* name;
    BuiltinFunctionHandler handler;
    int32_t argumentCount;
};

template <int N>
void Register(const Row (&rows)[N])
{
    for (const Row& row : rows) RegisterBuiltinFunction(row.name, row.handler, row.argumentCount, 0);
}

// The current room's world, or null.
CPhysicsWorld* CurrentWorld();
// Raise W (the plain text) and give null when there is no world.
CPhysicsWorld* WorldOrRaise();
// The same with "<name>() " before the text.
CPhysicsWorld* WorldOrRaiseNamed(const char* name);
// The instance's physics object, or null (also for a null instance).
CPhysicsObject* PhysicsOf(CInstance* instance);

}  // namespace physbi

#define KV_PHYSICS_BUILTIN(handler) \
    void handler([[maybe_unused]] RValue& result, [[maybe_unused]] CInstance* self, [[maybe_unused]] CInstance* other, \
                 int32_t, [[maybe_unused]] RValue* args)
