// An instance's physics: its rigid body in the room's world and the
// library fixtures bound to it, numbered per instance from 0. `body` holds
// the body's state as the phy_ variables read it, refreshed from the library
// body after each change and each step (SyncFromLibrary).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/hash.h"

class CInstance;
class b2Body;
class b2Fixture;
struct PhysicsFixtureFilter;

enum class PhysicsBodyType : uint8_t { Static = 0, Kinematic = 1, Dynamic = 2 };

struct PhysicsBody {
    float angle = 0.0f;  // radians
    float x = 0.0f, y = 0.0f;
    float linearVelocityX = 0.0f, linearVelocityY = 0.0f;
    float angularVelocity = 0.0f;  // radians per second
    float angularDamping = 0.0f, linearDamping = 0.0f;
    bool bullet = false, fixedRotation = false, active = true, awake = true;
    float mass = 0.0f;
    float inertia = 0.0f;  // about the centre of mass
    float localCentreX = 0.0f, localCentreY = 0.0f;
    PhysicsBodyType type = PhysicsBodyType::Static;
};

class CPhysicsObject {
public:
    CPhysicsObject();
    ~CPhysicsObject();
    CPhysicsObject(const CPhysicsObject&) = delete;
    CPhysicsObject& operator=(const CPhysicsObject&) = delete;

    PhysicsBody body;
    b2Body* libraryBody = nullptr;             // in the room's world
    float offsetX = 0.0f, offsetY = 0.0f;      // instance from body origin, pixels
    float previousX = 0.0f, previousY = 0.0f;  // metres
    int32_t categorySlot = -1;
    int32_t nextFixtureIndex = 0;
    Hash<b2Fixture> fixtures{16};

    // Enters one of the body's fixtures under the next index (the index is
    // taken even for a stranger, which is not entered).
    int32_t AddFixture(b2Fixture* fixture);
    // Forgets the fixture in the current room's contact records and
    // destroys it; false for an unknown index.
    bool RemoveFixture(int32_t index);
    b2Fixture* Fixture(int32_t index) const { return fixtures.Find(index); }
    // A filter record the object owns for one of its fixtures.
    PhysicsFixtureFilter* NewFilter();
    void ReleaseFilter(const PhysicsFixtureFilter* filter);
    // Copies the library body's state into `body`.
    void SyncFromLibrary();
    // Gives the library body the damping, bullet, fixed-rotation and active
    // settings held in `body`.
    void PushSettingsToLibrary();

private:
    std::vector<std::unique_ptr<PhysicsFixtureFilter>> filters_;
public:

    void SetBodyRotation(float degrees);
    void SetBodyPosition(float x, float y);
    void SetBodyAngularVelocity(float degreesPerSecond);
    void SetBodyLinearVelocity(float x, float y);
    // Forces and impulses in newtons and newton-seconds at a point, in world
    // metres (the Local forms in body coordinates); only dynamic bodies take
    // them, and they wake the body. Values that are not finite are ignored.
    void ApplyForce(float fx, float fy, float px, float py);
    void ApplyImpulse(float ix, float iy, float px, float py);
    void ApplyLocalForce(float fx, float fy, float px, float py);
    void ApplyLocalImpulse(float ix, float iy, float px, float py);
    void ApplyAngularImpulse(float impulse);
    void ApplyTorque(float torque);
    // Mass in kilograms, centre in body metres, rotational inertia about the
    // body origin (the library's mass data).
    void SetMassProperties(float mass, float centreX, float centreY, float inertia);

    // The material of the fixture bound under an index; 0 without one.
    float FixtureDensity(int32_t index) const;
    float FixtureFriction(int32_t index) const;
    float FixtureRestitution(int32_t index) const;
    // Density recomputes the body's mass; negative friction is stored as 0.
    void SetFixtureDensity(int32_t index, float density);
    void SetFixtureFriction(int32_t index, float friction);
    void SetFixtureRestitution(int32_t index, float restitution);

    // The body's circles (as squares about the body position) and polygons,
    // and marks for its joints, in the current drawing colour; factor is
    // 1 / scale (metres to pixels).
    void DrawDebug(float factor) const;

    // World centre of mass, metres.
    float WorldCentreX() const;
    float WorldCentreY() const;
};

// The instance's physics object, null when it has none.
CPhysicsObject* Instance_PhysicsObject(CInstance* instance);

