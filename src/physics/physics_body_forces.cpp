// Forces, impulses and mass on an instance's body, and the material of its
// bound fixtures. Callers convert units; these act in metres, kilograms and
// radians as the library does.
#include "physics/physics_box2d.h"
#include "physics/physics_object.h"

void CPhysicsObject::ApplyForce(float fx, float fy, float px, float py)
{
    if (libraryBody == nullptr || !Physics_AllFinite({fx, fy, px, py})) return;
    libraryBody->ApplyForce(b2Vec2(fx, fy), b2Vec2(px, py), true);
    SyncFromLibrary();
}

void CPhysicsObject::ApplyImpulse(float ix, float iy, float px, float py)
{
    if (libraryBody == nullptr || !Physics_AllFinite({ix, iy, px, py})) return;
    libraryBody->ApplyLinearImpulse(b2Vec2(ix, iy), b2Vec2(px, py), true);
    SyncFromLibrary();
}

void CPhysicsObject::ApplyLocalForce(float fx, float fy, float px, float py)
{
    if (libraryBody == nullptr) return;
    const b2Vec2 force = libraryBody->GetWorldVector(b2Vec2(fx, fy));
    const b2Vec2 point = libraryBody->GetWorldPoint(b2Vec2(px, py));
    ApplyForce(force.x, force.y, point.x, point.y);
}

void CPhysicsObject::ApplyLocalImpulse(float ix, float iy, float px, float py)
{
    if (libraryBody == nullptr) return;
    const b2Vec2 impulse = libraryBody->GetWorldVector(b2Vec2(ix, iy));
    const b2Vec2 point = libraryBody->GetWorldPoint(b2Vec2(px, py));
    ApplyImpulse(impulse.x, impulse.y, point.x, point.y);
}

void CPhysicsObject::ApplyAngularImpulse(float impulse)
{
    if (libraryBody == nullptr || !Physics_AllFinite({impulse})) return;
    libraryBody->ApplyAngularImpulse(impulse, true);
    SyncFromLibrary();
}

void CPhysicsObject::ApplyTorque(float torque)
{
    if (libraryBody == nullptr || !Physics_AllFinite({torque})) return;
    libraryBody->ApplyTorque(torque, true);
    SyncFromLibrary();
}

void CPhysicsObject::SetMassProperties(float mass, float centreX, float centreY, float inertia)
{
    if (libraryBody == nullptr || !Physics_AllFinite({mass, centreX, centreY, inertia})) return;
    b2MassData data;
    data.mass = mass;
    data.center.Set(centreX, centreY);
    data.I = inertia;
    // The library moves the inertia to the centre of mass and asserts that
    // something is left; an inertia too small for its centre means none
    // (the body keeps its angle), as an inertia of 0 does.
    const float effectiveMass = mass > 0.0f ? mass : 1.0f;
    if (!(inertia - effectiveMass * data.center.LengthSquared() > 0.0f)) data.I = 0.0f;
    libraryBody->SetMassData(&data);
    SyncFromLibrary();
}

float CPhysicsObject::FixtureDensity(int32_t index) const
{
    const b2Fixture* f = Fixture(index);
    return f != nullptr ? f->GetDensity() : 0.0f;
}

float CPhysicsObject::FixtureFriction(int32_t index) const
{
    const b2Fixture* f = Fixture(index);
    return f != nullptr ? f->GetFriction() : 0.0f;
}

float CPhysicsObject::FixtureRestitution(int32_t index) const
{
    const b2Fixture* f = Fixture(index);
    return f != nullptr ? f->GetRestitution() : 0.0f;
}

void CPhysicsObject::SetFixtureDensity(int32_t index, float density)
{
    b2Fixture* f = Fixture(index);
    // The library asserts on a negative density.
    if (f == nullptr || !Physics_AllFinite({density}) || density < 0.0f) return;
    f->SetDensity(density);
    libraryBody->ResetMassData();
    SyncFromLibrary();
}

void CPhysicsObject::SetFixtureFriction(int32_t index, float friction)
{
    b2Fixture* f = Fixture(index);
    if (f == nullptr || !Physics_AllFinite({friction})) return;
    f->SetFriction(friction < 0.0f ? 0.0f : friction);
}

void CPhysicsObject::SetFixtureRestitution(int32_t index, float restitution)
{
    b2Fixture* f = Fixture(index);
    if (f == nullptr || !Physics_AllFinite({restitution})) return;
    f->SetRestitution(restitution);
}
