// Stand-in until physics is built: the rigid body the phy_ variables reach, kept
// as plain numbers; nothing makes one yet, and no contact points exist.
#pragma once

#include <cstdint>

class CInstance;
class CPhysicsWorld;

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
    PhysicsBody body;
    float previousX = 0.0f, previousY = 0.0f;  // metres

    void SetBodyRotation(float degrees);
    void SetBodyPosition(float x, float y);
    void SetBodyAngularVelocity(float degreesPerSecond);
    void SetBodyLinearVelocity(float x, float y);
    // World centre of mass, metres.
    float WorldCentreX() const;
    float WorldCentreY() const;
};

// The instance's physics object, null when it has none.
CPhysicsObject* Instance_PhysicsObject(CInstance* instance);

// Contact points of the instance in the world's current collision record.
int32_t PhysicsWorld_GetCollisionPointCount(CPhysicsWorld* world, CInstance* instance);
// False when the world has no such point for the instance.
bool PhysicsWorld_GetCollisionPoint(CPhysicsWorld* world, CInstance* instance, int32_t index, float* x, float* y);
bool PhysicsWorld_GetCollisionNormal(CPhysicsWorld* world, CInstance* instance, int32_t index, float* x, float* y);
