/*
 * Keeps a body's state as plain numbers, turning degrees from the caller into radians. The setters
 * also mark the body awake, and none of them touches the library body.
 */
#include "physics/physics_vars_seam.h"

#include <cmath>

#include "game/instance.h"

namespace {
constexpr float kPi = 3.1415927f;
}

void CPhysicsObject::SetBodyRotation(float degrees)
{
    body.angle = degrees * kPi / 180.0f;
    body.awake = true;
}

void CPhysicsObject::SetBodyPosition(float x, float y)
{
    body.x = x;
    body.y = y;
    body.awake = true;
}

void CPhysicsObject::SetBodyAngularVelocity(float degreesPerSecond)
{
    body.angularVelocity = degreesPerSecond * kPi / 180.0f;
    body.awake = true;
}

void CPhysicsObject::SetBodyLinearVelocity(float x, float y)
{
    body.linearVelocityX = x;
    body.linearVelocityY = y;
    body.awake = true;
}

// Turns the local centre by the body's angle and adds the position: x 2, local centre (1, 0) and a
// quarter turn give 2.
float CPhysicsObject::WorldCentreX() const
{
    return body.x + std::cos(body.angle) * body.localCentreX - std::sin(body.angle) * body.localCentreY;
}

float CPhysicsObject::WorldCentreY() const
{
    return body.y + std::sin(body.angle) * body.localCentreX + std::cos(body.angle) * body.localCentreY;
}

CPhysicsObject* Instance_PhysicsObject(CInstance* instance)
{
    return static_cast<CPhysicsObject*>(instance->physicsObject);
}

