// The physics built-ins of the world, the script fixtures and the calling
// instance's body: positions and lengths in pixels times the world's scale,
// angles in degrees.
#include <memory>

#include "core/angles.h"
#include "core/header_flags.h"
#include "game/data_file.h"
#include "game/instance_lifecycle.h"
#include "game/run_state.h"
#include "physics/builtins_physics.h"
#include "physics/builtins_physics_common.h"
#include "physics/physics_object.h"
#include "physics/physics_script_fixture.h"
#include "physics/physics_world.h"
#include "room/room.h"
#include "vm/arg_getters.h"
#include "vm/runtime_error.h"

namespace physbi {

// Finds the physics world of the current room and carries out the script built-ins for that world,
// for fixtures and for the calling instance's body. The lookups in physbi return null when
// something is missing, and the raising variants also report an error, so handlers test the
// pointer and stop. Fixtures are set up by id, independent of any instance, and then bound to a
// target. Lengths are multiplied by the world's PixelsToMetres before they reach a shape or body,
// so those handlers need a world even when they otherwise touch only the fixture or body.
// InitPhysicsFunctions registers all the physics tables.
CPhysicsWorld* CurrentWorld()
{
    CRoom* room = g_RunState.currentRoom;
    // Null covers two cases, no current room and a room that never had a world created. Callers
    // that need to tell them apart test the room first, as RoomWorld does.
    return room != nullptr ? room->physicsWorld.get() : nullptr;
}

// Raises the general error and then still returns null, so each caller needs its own test before
// using the pointer.
CPhysicsWorld* WorldOrRaise()
{
    CPhysicsWorld* world = CurrentWorld();
    if (world == nullptr) RaiseRuntimeError("%s", kNoWorld);
    return world;
}

// Same contract as WorldOrRaise, but the message starts with the built-in's script name, as in
// "physics_pause_enable() " followed by the common text.
CPhysicsWorld* WorldOrRaiseNamed(const char* name)
{
    CPhysicsWorld* world = CurrentWorld();
    if (world == nullptr) RaiseRuntimeError("%s() %s", name, kNoWorld);
    return world;
}

// Accepts a null instance, which lets handlers pass `self` without testing it. A null result means
// either no instance or no physics object on it.
CPhysicsObject* PhysicsOf(CInstance* instance)
{
    return instance != nullptr ? Instance_PhysicsObject(instance) : nullptr;
}

}  // namespace physbi

using namespace physbi;

namespace {

// R then W: the world of the current room.
CPhysicsWorld* RoomWorld()
{
    // Tested apart from the world so that a missing room gets its own message; the return stops a
    // second error about the world from following.
    if (g_RunState.currentRoom == nullptr) {
        RaiseRuntimeError("%s", kNoRoom);
        return nullptr;
    }
    return WorldOrRaise();
}

CPhysicsFixture* FixtureOrRaise(RValue* args)
{
    // The fixture id is read from argument 0, so every built-in using this helper must take the id
    // first and its own values from argument 1 on.
    CPhysicsFixture* fixture = PhysicsFixture_Find(GetArgInt32(args, 0));
    if (fixture == nullptr) RaiseRuntimeError("%s", kNoFixture);
    return fixture;
}

// I: the calling instance's physics object.
CPhysicsObject* SelfPhysics(CInstance* self)
{
    // A result that isn't null also proves that `self` isn't null, and F_PhysicsTestOverlap relies
    // on this when it reads self->i_id.
    CPhysicsObject* physics = PhysicsOf(self);
    if (physics == nullptr) RaiseRuntimeError("%s", kNoPhysics);
    return physics;
}

// ---- the world ---------------------------------------------------------------

KV_PHYSICS_BUILTIN(F_PhysicsWorldCreate)
{
    const float scale = GetArgFloat(args, 0);
    CRoom* room = g_RunState.currentRoom;
    if (room == nullptr) {
        RaiseRuntimeError("%s", kNoRoom);
        return;
    }
    // With GameVersion2Flag set the step rate follows the speed of the whole game, otherwise that
    // of the room. With a game speed of 60 and a room speed of 30, the world gets 60 in the first
    // case and 30 in the second.
    const int32_t speed = GameVersion2Flag ? static_cast<int32_t>(g_GameData.gameSpeed) : room->speed;
    // Calling physics_world_create again in the same room adjusts the world in place. Assigning a
    // new one would destroy the old world, as the room's unique_ptr owns it.
    if (room->physicsWorld != nullptr) {
        // An existing world keeps its bodies.
        room->physicsWorld->SetScale(scale);
        // This also replaces a rate set earlier through physics_world_update_speed, so a script
        // that wants its own rate has to set it after this call.
        room->physicsWorld->SetUpdateRate(speed);
        return;
    }
    // The room owns the world, and other code gets only the raw pointer from CurrentWorld. That
    // pointer is good for the length of a call and must not be kept beyond the room's world.
    room->physicsWorld = std::make_unique<CPhysicsWorld>(scale, speed);
}

KV_PHYSICS_BUILTIN(F_PhysicsWorldGravity)
{
    const float x = GetArgFloat(args, 0), y = GetArgFloat(args, 1);
    // Gravity is passed on as given, without the pixel scale that is applied to lengths and
    // positions.
    if (CPhysicsWorld* world = RoomWorld()) world->SetGravity(x, y);
}

KV_PHYSICS_BUILTIN(F_PhysicsWorldUpdateSpeed)
{
    const int32_t speed = GetArgInt32(args, 0);
    // Replaces the rate chosen when the world was created; scale and bodies are left alone.
    if (CPhysicsWorld* world = RoomWorld()) world->SetUpdateRate(speed);
}

KV_PHYSICS_BUILTIN(F_PhysicsWorldUpdateIterations)
{
    const int32_t count = GetArgInt32(args, 0);
    if (CPhysicsWorld* world = RoomWorld()) world->SetIterations(count);
}

KV_PHYSICS_BUILTIN(F_PhysicsWorldDrawDebug)
{
    const uint32_t flags = GetArgUInt32(args, 0);
    // Uses WorldOrRaise, not RoomWorld, so a missing room is reported with the no-world message
    // here.
    if (CPhysicsWorld* world = WorldOrRaise()) world->DrawDebug(flags);
}

KV_PHYSICS_BUILTIN(F_PhysicsPauseEnable)
{
    const bool pause = GetArgBool(args, 0);
    if (CPhysicsWorld* world = WorldOrRaiseNamed("physics_pause_enable")) world->SetPaused(pause);
}

// ---- script fixtures -----------------------------------------------------------

KV_PHYSICS_BUILTIN(F_PhysicsFixtureCreate) { SetReal(result, PhysicsFixture_Create()->id); }

// The statement works on the macro's local `f` and runs only if the id was found, so with an
// unknown id the value argument is never read. No world is needed, which lets a script prepare
// these properties before one exists.
#define KV_FIXTURE_SETTER(handler, statement)             \
    KV_PHYSICS_BUILTIN(handler)                           \
    {                                                     \
        if (CPhysicsFixture* f = FixtureOrRaise(args)) { \
            statement;                                    \
        }                                                 \
    }

// Each line passes one value through unscaled, since none of them is a length. The collision group
// is cut to 16 bits, so values should stay within -32768 to 32767.
KV_FIXTURE_SETTER(F_PhysicsFixtureSetKinematic, f->SetKinematic())
KV_FIXTURE_SETTER(F_PhysicsFixtureSetAwake, f->SetAwake(GetArgBool(args, 1)))
KV_FIXTURE_SETTER(F_PhysicsFixtureSetDensity, f->SetDensity(GetArgFloat(args, 1)))
KV_FIXTURE_SETTER(F_PhysicsFixtureSetRestitution, f->SetRestitution(GetArgFloat(args, 1)))
KV_FIXTURE_SETTER(F_PhysicsFixtureSetFriction, f->SetFriction(GetArgFloat(args, 1)))
KV_FIXTURE_SETTER(F_PhysicsFixtureSetCollisionGroup, f->SetCollisionGroup(static_cast<int16_t>(GetArgInt32(args, 1))))
KV_FIXTURE_SETTER(F_PhysicsFixtureSetSensor, f->SetSensor(GetArgBool(args, 1)))
KV_FIXTURE_SETTER(F_PhysicsFixtureSetLinearDamping, f->SetLinearDamping(GetArgFloat(args, 1)))
KV_FIXTURE_SETTER(F_PhysicsFixtureSetAngularDamping, f->SetAngularDamping(GetArgFloat(args, 1)))
KV_FIXTURE_SETTER(F_PhysicsFixtureSetPolygonShape, f->SetPolygonShape())
KV_FIXTURE_SETTER(F_PhysicsFixtureSetChainShape, f->SetChainShape(GetArgBool(args, 1)))

// F then W: shapes in pixels become metres.
#define KV_FIXTURE_SHAPE(handler, statement)             \
    KV_PHYSICS_BUILTIN(handler)                          \
    {                                                    \
        CPhysicsFixture* f = FixtureOrRaise(args);       \
        if (f == nullptr) return;                        \
        CPhysicsWorld* world = WorldOrRaise();           \
        if (world == nullptr) return;                    \
        const float s = world->PixelsToMetres();         \
        statement;                                       \
    }

KV_FIXTURE_SHAPE(F_PhysicsFixtureSetCircleShape, f->SetCircleShape(GetArgFloat(args, 1) * s))
KV_FIXTURE_SHAPE(F_PhysicsFixtureSetBoxShape, f->SetBoxShape(GetArgFloat(args, 1) * s, GetArgFloat(args, 2) * s))
KV_FIXTURE_SHAPE(F_PhysicsFixtureSetEdgeShape, f->SetEdgeShape(GetArgFloat(args, 1) * s, GetArgFloat(args, 2) * s,
                                                               GetArgFloat(args, 3) * s, GetArgFloat(args, 4) * s))
constexpr const char* kNotAPolygon =
    "The fixture must be a polygon shape, convex, ordered clockwise and have no more than 8 points";

// Adds one corner to the shape, scaled like the other lengths: with s = 0.1, the pixel point (32,
// 16) is passed as (3.2, 1.6). AddPoint can refuse a point by returning false, and that is the one
// case that raises kNotAPolygon. The statement is an `if` without a semicolon because the macro
// supplies it.
KV_FIXTURE_SHAPE(F_PhysicsFixtureAddPoint, if (!f->AddPoint(GetArgFloat(args, 1) * s, GetArgFloat(args, 2) * s))
                                               RaiseRuntimeError("%s", kNotAPolygon))

#undef KV_FIXTURE_SETTER
#undef KV_FIXTURE_SHAPE

KV_PHYSICS_BUILTIN(F_PhysicsFixtureBind)
{
    // The same binding as the extended variant, with both offsets fixed at zero. `self` and
    // `other` go along with the target number, and the result is what the bind function returns.
    SetReal(result, PhysicsFixture_BindToTarget(self, other, GetArgInt32(args, 0), GetArgInt32(args, 1), 0.0f, 0.0f));
}

KV_PHYSICS_BUILTIN(F_PhysicsFixtureBindExt)
{
    // The two offsets are handed over as the script gave them; no pixel scale is applied at this
    // point.
    SetReal(result, PhysicsFixture_BindToTarget(self, other, GetArgInt32(args, 0), GetArgInt32(args, 1),
                                                GetArgFloat(args, 2), GetArgFloat(args, 3)));
}

// The id goes straight to PhysicsFixture_Delete without FixtureOrRaise, so this handler itself
// raises no error for an unknown id.
KV_PHYSICS_BUILTIN(F_PhysicsFixtureDelete) { PhysicsFixture_Delete(GetArgInt32(args, 0)); }

// ---- the calling instance's body -----------------------------------------------

// I then W: a point in pixels and a vector in its own units.
#define KV_BODY_AT_POINT(handler, call)                                                     \
    KV_PHYSICS_BUILTIN(handler)                                                             \
    {                                                                                       \
        const float x = GetArgFloat(args, 0), y = GetArgFloat(args, 1);                     \
        const float vx = GetArgFloat(args, 2), vy = GetArgFloat(args, 3);                   \
        CPhysicsObject* physics = SelfPhysics(self);                                        \
        if (physics == nullptr) return;                                                     \
        CPhysicsWorld* world = WorldOrRaise();                                              \
        if (world == nullptr) return;                                                       \
        const float s = world->PixelsToMetres();                                            \
        physics->call(vx, vy, x * s, y * s);                                                \
    }

// The script gives the point first and the vector second, but the body's methods take the vector
// first. Only the point is scaled: with s = 0.1, a force (0, 50) at (100, 40) becomes
// ApplyForce(0, 50, 10, 4). The second macro argument is the bare method name, so the four methods
// must share one signature.
KV_BODY_AT_POINT(F_PhysicsApplyForce, ApplyForce)
KV_BODY_AT_POINT(F_PhysicsApplyImpulse, ApplyImpulse)
KV_BODY_AT_POINT(F_PhysicsApplyLocalForce, ApplyLocalForce)
KV_BODY_AT_POINT(F_PhysicsApplyLocalImpulse, ApplyLocalImpulse)

#undef KV_BODY_AT_POINT

KV_PHYSICS_BUILTIN(F_PhysicsApplyAngularImpulse)
{
    const float impulse = GetArgFloat(args, 0);
    CPhysicsObject* physics = SelfPhysics(self);
    // The order matters: if there is no body, the || stops before WorldOrRaise, so only one error
    // is raised. The world is merely required to exist; an angular impulse has no point to scale.
    if (physics == nullptr || WorldOrRaise() == nullptr) return;
    physics->ApplyAngularImpulse(impulse);
}

KV_PHYSICS_BUILTIN(F_PhysicsApplyTorque)
{
    const float torque = GetArgFloat(args, 0);
    // Only the body is needed here, and the torque goes through unscaled.
    if (CPhysicsObject* physics = SelfPhysics(self)) physics->ApplyTorque(torque);
}

KV_PHYSICS_BUILTIN(F_PhysicsMassProperties)
{
    const float mass = GetArgFloat(args, 0), x = GetArgFloat(args, 1), y = GetArgFloat(args, 2);
    const float inertia = GetArgFloat(args, 3);
    CPhysicsObject* physics = SelfPhysics(self);
    if (physics == nullptr) return;
    CPhysicsWorld* world = WorldOrRaise();
    if (world == nullptr) return;
    const float s = world->PixelsToMetres();
    // Only x and y are positions and get the scale; mass and inertia keep the script's values.
    physics->SetMassProperties(mass, x * s, y * s, inertia);
}

KV_PHYSICS_BUILTIN(F_PhysicsDrawDebug)
{
    CPhysicsWorld* world = WorldOrRaise();
    if (world == nullptr) return;
    const float s = world->PixelsToMetres();
    // PhysicsOf is used instead of SelfPhysics so that an instance without a body simply draws
    // nothing. Drawing goes from metres back to pixels, hence the reciprocal: s = 0.1 gives 10. A
    // scale of zero gives 0 instead of a division by zero.
    if (CPhysicsObject* physics = PhysicsOf(self)) physics->DrawDebug(s != 0.0f ? 1.0f / s : 0.0f);
}

KV_PHYSICS_BUILTIN(F_PhysicsTestOverlap)
{
    // Preset to 0, so a missing body, a missing world, no matching instance and no overlap all end
    // in the same answer.
    SetReal(result, 0);
    const float x = GetArgFloat(args, 0), y = GetArgFloat(args, 1), angle = GetArgFloat(args, 2);
    int32_t target = GetArgInt32(args, 3);
    // The pointer itself isn't used, but the check must stay ahead of the lines below, which
    // dereference `self`.
    if (SelfPhysics(self) == nullptr) return;
    CPhysicsWorld* world = WorldOrRaise();
    if (world == nullptr) return;
    // -1 tests the caller against itself, by its id.
    if (target == -1) target = self->i_id;
    const float s = world->PixelsToMetres();
    const float radians = static_cast<float>(angle * kDegreesToRadians);
    // Returning true moves on to the next instance and false ends the search, so the first overlap
    // settles the result as 1. Position and angle are the ones to test the caller at, converted
    // here to metres and radians.
    ForEachLiveInstance(target, self, other, [&](CInstance* instance) {
        if (!world->TestOverlap(self, instance, x * s, y * s, radians)) return true;
        SetReal(result, 1);
        return false;
    });
}

KV_PHYSICS_BUILTIN(F_PhysicsRemoveFixture)
{
    // Remains -1 if there is no world or if no live instance of the target has a physics object.
    SetReal(result, -1);
    const int32_t target = GetArgInt32(args, 0), index = GetArgInt32(args, 1);
    if (CurrentWorld() == nullptr) {
        RaiseRuntimeError("%s", "Cannot bind a fixture if no physics world exists for the current room");
        return;
    }
    ForEachLiveInstance(target, self, other, [&](CInstance* instance) {
        // Instances without a body are skipped and leave the result alone. The walk never stops
        // early, so with several targets the last one that has a body decides: removed from the
        // first but not from the second gives 0.
        if (CPhysicsObject* physics = PhysicsOf(instance)) SetReal(result, physics->RemoveFixture(index) ? 1 : 0);
        return true;
    });
}

// `getter` is the bare name of a CPhysicsObject method taking the fixture index. The index refers
// to a fixture on the caller's own body, not to the id of a script fixture. The result stays -1
// when the caller has no body.
#define KV_MATERIAL_GET(handler, getter)                                          \
    KV_PHYSICS_BUILTIN(handler)                                                   \
    {                                                                             \
        SetReal(result, -1);                                                      \
        const int32_t index = GetArgInt32(args, 0);                               \
        if (CPhysicsObject* physics = SelfPhysics(self)) SetReal(result, physics->getter(index)); \
    }
// The result is 0 whether or not the value was set; a missing body shows only through the raised
// error. Index and value are read before the body is looked up.
#define KV_MATERIAL_SET(handler, setter)                                          \
    KV_PHYSICS_BUILTIN(handler)                                                   \
    {                                                                             \
        SetReal(result, 0);                                                       \
        const int32_t index = GetArgInt32(args, 0);                               \
        const float value = GetArgFloat(args, 1);                                 \
        if (CPhysicsObject* physics = SelfPhysics(self)) physics->setter(index, value); \
    }

// Friction, density and restitution are read and changed on the live body here, while the
// physics_fixture_set_ built-ins of the same names act on a script fixture found by its id.
KV_MATERIAL_GET(F_PhysicsGetFriction, FixtureFriction)
KV_MATERIAL_GET(F_PhysicsGetDensity, FixtureDensity)
KV_MATERIAL_GET(F_PhysicsGetRestitution, FixtureRestitution)
KV_MATERIAL_SET(F_PhysicsSetFriction, SetFixtureFriction)
KV_MATERIAL_SET(F_PhysicsSetDensity, SetFixtureDensity)
KV_MATERIAL_SET(F_PhysicsSetRestitution, SetFixtureRestitution)

#undef KV_MATERIAL_GET
#undef KV_MATERIAL_SET

const Row kWorldRows[] = {
    {"physics_world_create", F_PhysicsWorldCreate, 1},
    {"physics_world_gravity", F_PhysicsWorldGravity, 2},
    {"physics_world_update_speed", F_PhysicsWorldUpdateSpeed, 1},
    {"physics_world_update_iterations", F_PhysicsWorldUpdateIterations, 1},
    {"physics_world_draw_debug", F_PhysicsWorldDrawDebug, 1},
    {"physics_pause_enable", F_PhysicsPauseEnable, 1},
    {"physics_fixture_create", F_PhysicsFixtureCreate, 0},
    {"physics_fixture_set_kinematic", F_PhysicsFixtureSetKinematic, 1},
    {"physics_fixture_set_awake", F_PhysicsFixtureSetAwake, 2},
    {"physics_fixture_set_density", F_PhysicsFixtureSetDensity, 2},
    {"physics_fixture_set_restitution", F_PhysicsFixtureSetRestitution, 2},
    {"physics_fixture_set_friction", F_PhysicsFixtureSetFriction, 2},
    {"physics_fixture_set_collision_group", F_PhysicsFixtureSetCollisionGroup, 2},
    {"physics_fixture_set_sensor", F_PhysicsFixtureSetSensor, 2},
    {"physics_fixture_set_linear_damping", F_PhysicsFixtureSetLinearDamping, 2},
    {"physics_fixture_set_angular_damping", F_PhysicsFixtureSetAngularDamping, 2},
    {"physics_fixture_set_circle_shape", F_PhysicsFixtureSetCircleShape, 2},
    {"physics_fixture_set_box_shape", F_PhysicsFixtureSetBoxShape, 3},
    {"physics_fixture_set_edge_shape", F_PhysicsFixtureSetEdgeShape, 5},
    {"physics_fixture_set_polygon_shape", F_PhysicsFixtureSetPolygonShape, 1},
    {"physics_fixture_set_chain_shape", F_PhysicsFixtureSetChainShape, 2},
    {"physics_fixture_add_point", F_PhysicsFixtureAddPoint, 3},
    {"physics_fixture_bind", F_PhysicsFixtureBind, 2},
    {"physics_fixture_bind_ext", F_PhysicsFixtureBindExt, 4},
    {"physics_fixture_delete", F_PhysicsFixtureDelete, 1},
    {"physics_apply_force", F_PhysicsApplyForce, 4},
    {"physics_apply_impulse", F_PhysicsApplyImpulse, 4},
    {"physics_apply_angular_impulse", F_PhysicsApplyAngularImpulse, 1},
    {"physics_apply_local_force", F_PhysicsApplyLocalForce, 4},
    {"physics_apply_local_impulse", F_PhysicsApplyLocalImpulse, 4},
    {"physics_apply_torque", F_PhysicsApplyTorque, 1},
    {"physics_mass_properties", F_PhysicsMassProperties, 4},
    {"physics_draw_debug", F_PhysicsDrawDebug, 0},
    {"physics_test_overlap", F_PhysicsTestOverlap, 4},
    {"physics_remove_fixture", F_PhysicsRemoveFixture, 2},
    {"physics_get_friction", F_PhysicsGetFriction, 1},
    {"physics_get_density", F_PhysicsGetDensity, 1},
    {"physics_get_restitution", F_PhysicsGetRestitution, 1},
    {"physics_set_friction", F_PhysicsSetFriction, 2},
    {"physics_set_density", F_PhysicsSetDensity, 2},
    {"physics_set_restitution", F_PhysicsSetRestitution, 2},
};

}  // namespace

// Registers the handlers of this file alone; the joint and particle tables have init functions of
// their own.
void InitPhysicsWorldFunctions() { Register(kWorldRows); }

// The common entry point for the physics built-ins. A new group of them needs its init function
// called here, or its names stay unregistered.
void InitPhysicsFunctions()
{
    InitPhysicsWorldFunctions();
    InitPhysicsJointFunctions();
    InitPhysicsParticleFunctions();
}
