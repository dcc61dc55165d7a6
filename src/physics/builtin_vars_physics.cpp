// Physics variables (phy_*): an instance's rigid body in the room's physics
// world, converted between the room's pixels and the world's metres (scale
// s), radians and degrees, and velocities per second and per game step.
//
// Guards: "body" rows need the instance's physics object; "world" rows need
// a current room with a physics world as well. Getters write undefined when
// a guard fails. Setters of world rows ignore the write without a room and
// raise without a world, then apply the body guard.
#include <cmath>

#include "core/timing.h"
#include "core/header_flags.h"
#include "game/instance.h"
#include "game/instance_access.h"
#include "game/run_state.h"
#include "physics/builtin_vars_physics.h"
#include "physics/physics_object.h"
#include "physics/physics_world.h"
#include "room/room.h"
#include "vm/builtin_vars_values.h"
#include "vm/runtime_error.h"

namespace {

// Turns the body's radians, and radians per second, into degrees: an angle of 1.5707964 reads as
// 90.
constexpr float kDegreesPerRadian = 180.0f / 3.1415927f;

// Looked up afresh on each call, so nothing here has to be reset when the room changes. Null
// stands for two cases, no current room and a room with no world; a caller that treats them
// differently tests currentRoom itself first.
CPhysicsWorld* World()
{
    CRoom* room = g_RunState.currentRoom;
    return room != nullptr ? room->physicsWorld.get() : nullptr;
}

// Metres per pixel: setters multiply by it and getters divide. It dereferences World() unchecked,
// so a world must be known to exist before the call. WorldRead tests for one, and the setters get
// here only after WorldWriteGuard has let the write through.
float Scale() { return World()->PixelsToMetres(); }

// Steps per second: the game speed when it drives the frame rate, else the
// current room's speed.
float StepsPerSecond()
{
    // With GameVersion2Flag set, the timer's rate counts even inside a room; without the flag it
    // is only the fallback for having no current room.
    if (GameVersion2Flag || g_RunState.currentRoom == nullptr) return static_cast<float>(GameFrameTimer.GetFps());
    return static_cast<float>(g_RunState.currentRoom->speed);
}

// Reads through the body, undefined without one.
template <class Read>
bool BodyRead(CInstance* self, RValue* out, Read read)
{
    // The callable runs only when there is a body, so the getters built on this need no null test
    // of their own. They pass no scale, which is why they also work without a world.
    const CPhysicsObject* object = Instance_PhysicsObject(self);
    if (object == nullptr) return BVar_SetUndefined(out);
    return BVar_SetReal(out, read(*object));
}

// Reads through the body and the world's scale, undefined without either.
template <class Read>
bool WorldRead(CInstance* self, RValue* out, Read read)
{
    const CPhysicsObject* object = Instance_PhysicsObject(self);
    // Both tests must come before Scale(), which needs the world. The callable receives the scale
    // as s, so one read uses the same value throughout.
    if (object == nullptr || World() == nullptr) return BVar_SetUndefined(out);
    return BVar_SetReal(out, read(*object, Scale()));
}

// Reading without a body quietly gives undefined, but writing raises an error that names the
// instance's object. The setters turn the null answer into a false return and change nothing.
CPhysicsObject* BodyForWrite(CInstance* self)
{
    CPhysicsObject* object = Instance_PhysicsObject(self);
    if (object == nullptr) {
        RaiseRuntimeError(
            "Can not set the physics property for object \"%s\", as physics have not been enabled for this object.",
            Object_GetName(self->i_objindex));
    }
    return object;
}

// The world guard of a write: true with *object set when the write goes on;
// otherwise *result is what the setter returns.
bool WorldWriteGuard(CInstance* self, CPhysicsObject** object, bool* result)
{
    *result = true;
    // *result is still true here: without a room the setter reports success and the value is
    // dropped.
    if (g_RunState.currentRoom == nullptr) return false;
    // Reached only with a current room, so a null world now means that the room has no physics.
    if (World() == nullptr) {
        RaiseRuntimeError("Can not set any physics properties as physics has not been in this room.");
        *result = false;
        return false;
    }
    *object = BodyForWrite(self);
    *result = *object != nullptr;
    // On true, both a world and *object exist, so the caller may use Scale() and the body without
    // further tests.
    return *object != nullptr;
}

// One of the four contact getters: needs the world, not the body.
bool ContactRead(CInstance* self, int32_t index, RValue* out, const char* name, bool normal, bool wantY)
{
    if (g_RunState.currentRoom == nullptr) return BVar_SetUndefined(out);
    // Checked after the room and before the world: a negative index raises an error in a room
    // without physics, but reads as undefined when there is no room at all.
    if (index < 0) {
        RaiseRuntimeError("Invalid index passed to %s %d", name, index);
        return false;
    }
    CPhysicsWorld* world = World();
    if (world == nullptr) return BVar_SetUndefined(out);
    float x = 0.0f, y = 0.0f;
    // Either query fills both coordinates, and wantY then picks the one to store. This lets four
    // variables share one routine.
    const bool found = normal ? world->GetCollisionNormal(self, index, &x, &y)
                              : world->GetCollisionPoint(self, index, &x, &y);
    if (found) BVar_SetReal(out, wantY ? y : x);
    return true;
}

}  // namespace

// ---- rotation and position ----------------------------------------------------

bool GV_PhyRotation(CInstance* self, int32_t, RValue* out)
{
    return BodyRead(self, out, [](const CPhysicsObject& o) { return o.body.angle * kDegreesPerRadian; });
}

bool SV_PhyRotation(CInstance* self, int32_t, RValue* value)
{
    const float degrees = BVar_Float(value);
    CPhysicsObject* object = BodyForWrite(self);
    if (object == nullptr) return false;
    // Passed on in degrees as the script gave it, unlike the read, which converts from radians. No
    // length is involved, so the body guard is enough.
    object->SetBodyRotation(degrees);
    return true;
}

bool GV_PhyPositionX(CInstance* self, int32_t, RValue* out)
{
    // With a scale of 0.1, a body at 3.2 metres reads as 32 pixels.
    return WorldRead(self, out, [](const CPhysicsObject& o, float s) { return o.body.x / s; });
}

bool SV_PhyPositionX(CInstance* self, int32_t, RValue* value)
{
    const float v = BVar_Float(value);
    CPhysicsObject* object = nullptr;
    bool result;
    // Both coordinates are set together, so the other axis is handed back as stored. It is already
    // in metres and must not be scaled again. The object pointer is valid only when the guard
    // answers true.
    if (WorldWriteGuard(self, &object, &result)) object->SetBodyPosition(v * Scale(), object->body.y);
    return result;
}

bool GV_PhyPositionY(CInstance* self, int32_t, RValue* out)
{
    return WorldRead(self, out, [](const CPhysicsObject& o, float s) { return o.body.y / s; });
}

bool SV_PhyPositionY(CInstance* self, int32_t, RValue* value)
{
    const float v = BVar_Float(value);
    CPhysicsObject* object = nullptr;
    bool result;
    // The mirror of the x setter: here x goes back unchanged in metres and only the new y is
    // scaled.
    if (WorldWriteGuard(self, &object, &result)) object->SetBodyPosition(object->body.x, v * Scale());
    return result;
}

// ---- velocities -----------------------------------------------------------------

bool GV_PhyAngularVelocity(CInstance* self, int32_t, RValue* out)
{
    // Degrees per second; the number of game steps plays no part, unlike in the phy_speed
    // variables.
    return BodyRead(self, out, [](const CPhysicsObject& o) { return o.body.angularVelocity * kDegreesPerRadian; });
}

bool SV_PhyAngularVelocity(CInstance* self, int32_t, RValue* value)
{
    const float v = BVar_Float(value);
    CPhysicsObject* object = BodyForWrite(self);
    if (object == nullptr) return false;
    // The value goes on without conversion or scaling, as with the rotation setter.
    object->SetBodyAngularVelocity(v);
    return true;
}

bool GV_PhyLinearVelocityX(CInstance* self, int32_t, RValue* out)
{
    // Pixels per second: at a scale of 0.1, 6 metres per second reads as 60.
    return WorldRead(self, out, [](const CPhysicsObject& o, float s) { return o.body.linearVelocityX / s; });
}

bool SV_PhyLinearVelocityX(CInstance* self, int32_t, RValue* value)
{
    const float v = BVar_Float(value);
    CPhysicsObject* object = nullptr;
    bool result;
    // The y velocity is passed back in metres per second as it stands, so writing one axis keeps
    // the other.
    if (WorldWriteGuard(self, &object, &result)) object->SetBodyLinearVelocity(v * Scale(), object->body.linearVelocityY);
    return result;
}

bool GV_PhyLinearVelocityY(CInstance* self, int32_t, RValue* out)
{
    return WorldRead(self, out, [](const CPhysicsObject& o, float s) { return o.body.linearVelocityY / s; });
}

bool SV_PhyLinearVelocityY(CInstance* self, int32_t, RValue* value)
{
    const float v = BVar_Float(value);
    CPhysicsObject* object = nullptr;
    bool result;
    // Only the new y component is scaled; x returns to the body as it was stored.
    if (WorldWriteGuard(self, &object, &result)) object->SetBodyLinearVelocity(object->body.linearVelocityX, v * Scale());
    return result;
}

bool GV_PhySpeedX(CInstance* self, int32_t, RValue* out)
{
    // The same velocity as phy_linear_velocity_x, but per game step. At a scale of 0.1 and 60
    // steps per second, 6 metres per second is 60 pixels per second, or 1 pixel per step.
    return WorldRead(self, out,
                     [](const CPhysicsObject& o, float s) { return o.body.linearVelocityX / s / StepsPerSecond(); });
}

bool SV_PhySpeedX(CInstance* self, int32_t, RValue* value)
{
    const float v = BVar_Float(value);
    CPhysicsObject* object = nullptr;
    bool result;
    if (WorldWriteGuard(self, &object, &result)) {
        // The inverse of the read: 1 pixel per step * 0.1 * 60 stores 6 metres per second. The
        // step rate is applied at the moment of writing, so a later change of game speed alters
        // what phy_speed_x reads but not the stored velocity.
        object->SetBodyLinearVelocity(v * Scale() * StepsPerSecond(), object->body.linearVelocityY);
    }
    return result;
}

bool GV_PhySpeedY(CInstance* self, int32_t, RValue* out)
{
    return WorldRead(self, out,
                     [](const CPhysicsObject& o, float s) { return o.body.linearVelocityY / s / StepsPerSecond(); });
}

bool SV_PhySpeedY(CInstance* self, int32_t, RValue* value)
{
    const float v = BVar_Float(value);
    CPhysicsObject* object = nullptr;
    bool result;
    if (WorldWriteGuard(self, &object, &result)) {
        // The y counterpart: x stays in metres per second, and v takes both the scale and the step
        // rate.
        object->SetBodyLinearVelocity(object->body.linearVelocityX, v * Scale() * StepsPerSecond());
    }
    return result;
}

// ---- body settings ----------------------------------------------------------------

#define KV_BODY_ROW(Name, read, write)                                                 \
    bool GV_##Name(CInstance* self, int32_t, RValue* out)                              \
    {                                                                                  \
        return BodyRead(self, out, [](const CPhysicsObject& o) { return read; });      \
    }                                                                                  \
    bool SV_##Name(CInstance* self, int32_t, RValue* value)                            \
    {                                                                                  \
        const float v = BVar_Float(value);                                             \
        CPhysicsObject* object = BodyForWrite(self);                                   \
        if (object == nullptr) return false;                                           \
        write;                                                                         \
        object->PushSettingsToLibrary();                                               \
        return true;                                                                   \
    }
// Each row yields a getter and a setter that need the body but not the world, since no scale is
// applied. The setter stores the field first and calls PushSettingsToLibrary afterwards, so the
// new value is in place when the push runs. The three switches read as 1 or 0 and are written by
// the test v > 0.5, so 1 turns one on, while 0.5 and negative values turn it off.
KV_BODY_ROW(PhyAngularDamping, o.body.angularDamping, object->body.angularDamping = v)
KV_BODY_ROW(PhyLinearDamping, o.body.linearDamping, object->body.linearDamping = v)
KV_BODY_ROW(PhyBullet, o.body.bullet ? 1.0f : 0.0f, object->body.bullet = v > 0.5f)
KV_BODY_ROW(PhyFixedRotation, o.body.fixedRotation ? 1.0f : 0.0f, object->body.fixedRotation = v > 0.5f)
KV_BODY_ROW(PhyActive, o.body.active ? 1.0f : 0.0f, object->body.active = v > 0.5f)
#undef KV_BODY_ROW

// ---- read-only facts ------------------------------------------------------------

bool GV_PhyMass(CInstance* self, int32_t, RValue* out)
{
    // Given as stored, with no pixel scale.
    return BodyRead(self, out, [](const CPhysicsObject& o) { return o.body.mass; });
}

bool GV_PhyInertia(CInstance* self, int32_t, RValue* out)
{
    return BodyRead(self, out, [](const CPhysicsObject& o) {
        const PhysicsBody& b = o.body;
        // The parallel-axis theorem: mass times the squared distance of the local centre from the
        // body's origin is added to the stored inertia. With inertia 2, mass 3 and a centre at (1,
        // 2), the answer is 2 + 3 * 5 = 17. A centre at the origin adds nothing. The distance
        // stays in the body's own units, so no world is needed.
        return b.inertia + b.mass * (b.localCentreX * b.localCentreX + b.localCentreY * b.localCentreY);
    });
}

bool GV_PhyComX(CInstance* self, int32_t, RValue* out)
{
    // The centre comes from the object's own method in world units, so it needs the same division
    // as a position.
    return WorldRead(self, out, [](const CPhysicsObject& o, float s) { return o.WorldCentreX() / s; });
}

bool GV_PhyComY(CInstance* self, int32_t, RValue* out)
{
    return WorldRead(self, out, [](const CPhysicsObject& o, float s) { return o.WorldCentreY() / s; });
}

bool GV_PhySpeed(CInstance* self, int32_t, RValue* out)
{
    return WorldRead(self, out, [](const CPhysicsObject& o, float s) {
        // Fetched once, so both components are divided by the same rate. With a scale of 0.1, 60
        // steps per second and a velocity of (18, 24), the components are 3 and 4 pixels per step
        // and the answer is 5. This is a length, so the sign and direction are lost.
        const float f = StepsPerSecond();
        const float vx = o.body.linearVelocityX / s / f;
        const float vy = o.body.linearVelocityY / s / f;
        return std::sqrt(vx * vx + vy * vy);
    });
}

bool GV_PhyDynamic(CInstance* self, int32_t, RValue* out)
{
    // A body that is neither dynamic nor kinematic reads 0 from both this and phy_kinematic.
    return BodyRead(self, out, [](const CPhysicsObject& o) { return o.body.type == PhysicsBodyType::Dynamic ? 1 : 0; });
}

bool GV_PhyKinematic(CInstance* self, int32_t, RValue* out)
{
    return BodyRead(self, out,
                    [](const CPhysicsObject& o) { return o.body.type == PhysicsBodyType::Kinematic ? 1 : 0; });
}

bool GV_PhySleeping(CInstance* self, int32_t, RValue* out)
{
    // The stored flag says awake, so the answer is its reverse.
    return BodyRead(self, out, [](const CPhysicsObject& o) { return o.body.awake ? 0 : 1; });
}

bool GV_PhyPositionXPrevious(CInstance* self, int32_t, RValue* out)
{
    // Kept on the physics object rather than in its body struct, but divided by the same scale, so
    // it can be compared directly with phy_position_x.
    return WorldRead(self, out, [](const CPhysicsObject& o, float s) { return o.previousX / s; });
}

bool GV_PhyPositionYPrevious(CInstance* self, int32_t, RValue* out)
{
    return WorldRead(self, out, [](const CPhysicsObject& o, float s) { return o.previousY / s; });
}

// ---- contacts ---------------------------------------------------------------------

bool GV_PhyCollisionPoints(CInstance* self, int32_t, RValue* out)
{
    CPhysicsWorld* world = World();
    // Covers a missing room as well, since World() is null in both cases. The instance's own
    // physics object is not looked up here.
    if (world == nullptr) return BVar_SetUndefined(out);
    return BVar_SetReal(out, world->GetCollisionPointCount(self));
}

bool GV_PhyCollisionX(CInstance* self, int32_t index, RValue* out)
{
    // The name serves only the error text, which for index -1 reads "Invalid index passed to
    // phy_collision_x -1". The two flags choose the contact point and its x coordinate.
    return ContactRead(self, index, out, "phy_collision_x", false, false);
}

bool GV_PhyCollisionY(CInstance* self, int32_t index, RValue* out)
{
    return ContactRead(self, index, out, "phy_collision_y", false, true);
}

bool GV_PhyColNormalX(CInstance* self, int32_t index, RValue* out)
{
    // The normal is read without the pixel scale, as are the contact points; ContactRead stores
    // the world's answer as it comes.
    return ContactRead(self, index, out, "phy_col_normal_x", true, false);
}

bool GV_PhyColNormalY(CInstance* self, int32_t index, RValue* out)
{
    return ContactRead(self, index, out, "phy_col_normal_y", true, true);
}

// Ties each script name to its functions. A null setter marks a variable with no write function,
// and the contact names must match the ones their getters pass to ContactRead, or the error text
// would name another variable.
void Physics_RegisterBuiltinVariables()
{
    // Static storage keeps the rows in existence after this function returns.
    static constexpr BuiltinVarRow kRows[] = {
        {"phy_rotation", GV_PhyRotation, SV_PhyRotation},
        {"phy_position_x", GV_PhyPositionX, SV_PhyPositionX},
        {"phy_position_y", GV_PhyPositionY, SV_PhyPositionY},
        {"phy_angular_velocity", GV_PhyAngularVelocity, SV_PhyAngularVelocity},
        {"phy_linear_velocity_x", GV_PhyLinearVelocityX, SV_PhyLinearVelocityX},
        {"phy_linear_velocity_y", GV_PhyLinearVelocityY, SV_PhyLinearVelocityY},
        {"phy_speed_x", GV_PhySpeedX, SV_PhySpeedX},
        {"phy_speed_y", GV_PhySpeedY, SV_PhySpeedY},
        {"phy_angular_damping", GV_PhyAngularDamping, SV_PhyAngularDamping},
        {"phy_linear_damping", GV_PhyLinearDamping, SV_PhyLinearDamping},
        {"phy_bullet", GV_PhyBullet, SV_PhyBullet},
        {"phy_fixed_rotation", GV_PhyFixedRotation, SV_PhyFixedRotation},
        {"phy_active", GV_PhyActive, SV_PhyActive},
        {"phy_mass", GV_PhyMass, nullptr},
        {"phy_inertia", GV_PhyInertia, nullptr},
        {"phy_com_x", GV_PhyComX, nullptr},
        {"phy_com_y", GV_PhyComY, nullptr},
        {"phy_speed", GV_PhySpeed, nullptr},
        {"phy_dynamic", GV_PhyDynamic, nullptr},
        {"phy_kinematic", GV_PhyKinematic, nullptr},
        {"phy_sleeping", GV_PhySleeping, nullptr},
        {"phy_position_xprevious", GV_PhyPositionXPrevious, nullptr},
        {"phy_position_yprevious", GV_PhyPositionYPrevious, nullptr},
        {"phy_collision_points", GV_PhyCollisionPoints, nullptr},
        {"phy_collision_x", GV_PhyCollisionX, nullptr},
        {"phy_collision_y", GV_PhyCollisionY, nullptr},
        {"phy_col_normal_x", GV_PhyColNormalX, nullptr},
        {"phy_col_normal_y", GV_PhyColNormalY, nullptr},
    };
    BuiltinVar_RegisterRows(kRows);
}
