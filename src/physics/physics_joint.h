// Joints between the bodies of two physics instances: the joint table (ids
// from 1, never reused), one creation per kind with the unit conversions of
// its arguments (pixels times the world's scale, degrees to radians), the
// numbered values games read and change, motors and deletion.
//
// Box2D 2.4 has no rope joint: a rope is a distance joint with minimum
// length 0 and the rope's maximum, reported as kind Rope by its record.
// Distance, wheel and weld joints take stiffness and damping in the library;
// the record keeps the frequency and damping ratio the game gave and hands
// the library what the library's stiffness helpers derive from them.
#pragma once

#include <cstdint>

class b2Joint;
struct b2JointDef;
class CPhysicsWorld;
class CPhysicsObject;

enum class PhysicsJointKind : int32_t {
    Unknown = 0,
    Revolute = 1,
    Prismatic = 2,
    Distance = 3,
    Pulley = 4,
    Gear = 6,
    Wheel = 7,
    Weld = 8,
    Friction = 9,
    Rope = 10,
};

// The value codes games pass to read or change a joint.
enum PhysicsJointValue : int32_t {
    kJointAnchor1X = 0,
    kJointAnchor1Y = 1,
    kJointAnchor2X = 2,
    kJointAnchor2Y = 3,
    kJointReactionForceX = 4,
    kJointReactionForceY = 5,
    kJointReactionTorque = 6,
    kJointMotorSpeed = 7,
    kJointAngle = 8,
    kJointMotorTorque = 9,
    kJointMaxMotorTorque = 10,
    kJointTranslation = 11,
    kJointSpeed = 12,
    kJointMotorForce = 13,
    kJointMaxMotorForce = 14,
    kJointLength1 = 15,
    kJointLength2 = 16,
    kJointDampingRatio = 17,
    kJointFrequency = 18,
    kJointLowerAngle = 19,
    kJointUpperAngle = 20,
    kJointLimitEnabled = 21,
    kJointMaxLength = 22,
    kJointMaxTorque = 23,
    kJointMaxForce = 24,
};

class CPhysicsJoint {
public:
    CPhysicsWorld* world = nullptr;
    b2Joint* joint = nullptr;
    int32_t id = 0;
    PhysicsJointKind kind = PhysicsJointKind::Unknown;
    // What the game set for a distance, wheel or weld joint.
    float frequency = 0.0f;
    float dampingRatio = 0.0f;

    // Revolute, prismatic and wheel joints: wakes both bodies and turns the
    // motor on or off. Other kinds are left alone.
    void EnableMotor(bool enable);
    // A code that does not apply to the kind reads 0 and sets nothing.
    float GetValue(int32_t code) const;
    void SetValue(int32_t code, float value);
    // Gives the library the stiffness and damping derived from frequency
    // and dampingRatio (negative values give none); a distance joint with
    // a spring loses its fixed length, one without holds it.
    void ApplySpring();
};

CPhysicsJoint* PhysicsJoint_Find(int32_t id);
// The record holding the library joint, or null.
CPhysicsJoint* PhysicsJoint_FindByJoint(const b2Joint* joint);
// Forgets every record of the world and lets the library free the joints
// with the world (world tear-down).
void PhysicsJoint_ForgetWorld(const CPhysicsWorld* world);
// Deletes every joint record of the body through the table (the body is
// about to be destroyed).
void PhysicsJoint_DeleteBodyJoints(CPhysicsWorld& world, const CPhysicsObject* object);
int32_t PhysicsJoint_Count();

// Creations. a and b are the two instances' physics objects; positions,
// lengths and translation limits in room pixels, angles in degrees. Each
// returns the new joint's id, or -1 when nothing was made (a missing body,
// one body twice, a value that is not finite, or the kind's own refusal).
int32_t PhysicsJoint_CreateDistance(CPhysicsWorld& world, CPhysicsObject* a, CPhysicsObject* b, float x1, float y1,
                                    float x2, float y2, bool collide);
int32_t PhysicsJoint_CreateRope(CPhysicsWorld& world, CPhysicsObject* a, CPhysicsObject* b, float x1, float y1,
                                float x2, float y2, float maxLength, bool collide);
int32_t PhysicsJoint_CreateRevolute(CPhysicsWorld& world, CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                    float lowerAngle, float upperAngle, bool limit, float maxMotorTorque,
                                    float motorSpeed, bool motor, bool collide);
int32_t PhysicsJoint_CreatePrismatic(CPhysicsWorld& world, CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                     float axisX, float axisY, float lowerTranslation, float upperTranslation,
                                     bool limit, float maxMotorForce, float motorSpeed, bool motor, bool collide);
int32_t PhysicsJoint_CreatePulley(CPhysicsWorld& world, CPhysicsObject* a, CPhysicsObject* b, float groundX1,
                                  float groundY1, float groundX2, float groundY2, float localX1, float localY1,
                                  float localX2, float localY2, float ratio, bool collide);
int32_t PhysicsJoint_CreateWheel(CPhysicsWorld& world, CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                 float axisX, float axisY, bool motor, float maxMotorTorque, float motorSpeed,
                                 float frequency, float dampingRatio, bool collide);
int32_t PhysicsJoint_CreateWeld(CPhysicsWorld& world, CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                float referenceAngle, float frequency, float dampingRatio, bool collide);
int32_t PhysicsJoint_CreateFriction(CPhysicsWorld& world, CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                    float maxForce, float maxTorque, bool collide);
// Both joints must be revolute or prismatic.
int32_t PhysicsJoint_CreateGear(CPhysicsWorld& world, CPhysicsObject* a, CPhysicsObject* b, int32_t joint1,
                                int32_t joint2, float ratio);
