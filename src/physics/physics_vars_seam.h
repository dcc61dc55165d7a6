// Stand-in until fixtures and bodies are built: the rigid body the phy_
// variables reach, kept as plain numbers. The world's step uses the library
// body, the offset and the previous position; nothing else makes one yet.
#pragma once

#include <cstdint>

class CInstance;
class b2Body;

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
    b2Body* libraryBody = nullptr;             // in the room's world
    float offsetX = 0.0f, offsetY = 0.0f;      // instance from body origin, pixels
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

