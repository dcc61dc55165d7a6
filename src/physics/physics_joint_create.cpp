// One creation per joint kind: the arguments converted to metres and
// radians, the library's definition filled from its defaults, both bodies
// woken, the record entered in the joint table.
#include <cmath>

#include "core/angles.h"
#include "physics/physics_assert.h"
#include "physics/physics_box2d.h"
#include "physics/physics_joint.h"
#include "physics/physics_object.h"
#include "physics/physics_world.h"

namespace {


// Two distinct bodies of this world. The library asserts on a joint from a
// body to itself and cannot join bodies of two worlds.
bool Joinable(CPhysicsWorld& world, const CPhysicsObject* a, const CPhysicsObject* b)
{
    // The null tests come first because the later lines read both bodies. Missing bodies and
    // bodies of another world are refused quietly, while one body given twice goes through
    // Physics_Check.
    if (a == nullptr || b == nullptr || a->libraryBody == nullptr || b->libraryBody == nullptr) return false;
    if (!Physics_Check(a->libraryBody != b->libraryBody, "def->bodyA != def->bodyB")) return false;
    return a->libraryBody->GetWorld() == world.World() && b->libraryBody->GetWorld() == world.World();
}


// Room pixels to metres: at a scale of 0.1, (200, 50) becomes (20, 5). The scale is that of the
// world the joint is made in, while GetValue prefers the current room's.
b2Vec2 Scaled(CPhysicsWorld& world, float x, float y)
{
    return b2Vec2(x * world.PixelsToMetres(), y * world.PixelsToMetres());
}

// The shared last step for every kind except rope. The definition must already name both bodies,
// since they are woken through it.
int32_t Enter(CPhysicsWorld& world, b2JointDef& def, PhysicsJointKind kind, bool collide, float frequency = 0.0f,
              float dampingRatio = 0.0f)
{
    def.bodyA->SetAwake(true);
    def.bodyB->SetAwake(true);
    // Must be set before CreateJoint, which reads the definition once; it replaces whatever
    // default the kind's definition came with.
    def.collideConnected = collide;
    CPhysicsJoint* record = world.CreateJoint(def, kind);
    // Reached when the world is locked; the creation functions pass the -1 on to their callers.
    if (record == nullptr) return -1;
    // Both values must be on the record before ApplySpring, which reads them from there. Kinds
    // without a spring keep 0 and ApplySpring passes over them, so it can be called for any kind.
    // A distance joint made with 0 gets equal limits and holds its length.
    record->frequency = frequency;
    record->dampingRatio = dampingRatio;
    record->ApplySpring();
    return record->id;
}

}  // namespace

int32_t PhysicsJoint_CreateDistance(CPhysicsWorld& world, CPhysicsObject* a, CPhysicsObject* b, float x1, float y1,
                                    float x2, float y2, bool collide)
{
    if (!Joinable(world, a, b) || !Physics_AllFinite({x1, y1, x2, y2})) return -1;
    b2DistanceJointDef def;
    // Initialize takes the length from the gap between the two points: (0, 0) and (300, 400) are
    // 500 pixels apart, which at 0.1 is a length of 50 metres.
    def.Initialize(a->libraryBody, b->libraryBody, Scaled(world, x1, y1), Scaled(world, x2, y2));
    return Enter(world, def, PhysicsJointKind::Distance, collide);
}

int32_t PhysicsJoint_CreateRope(CPhysicsWorld& world, CPhysicsObject* a, CPhysicsObject* b, float x1, float y1,
                                float x2, float y2, float maxLength, bool collide)
{
    if (!Joinable(world, a, b) || !Physics_AllFinite({x1, y1, x2, y2, maxLength})) return -1;
    b2DistanceJointDef def;
    // Filled by hand because Initialize would take the length and both limits from the present gap
    // between the anchors, making a rigid rod.
    def.bodyA = a->libraryBody;
    def.bodyB = b->libraryBody;
    // The library stores anchors relative to each body, so the room positions are converted using
    // where the bodies are now.
    def.localAnchorA = a->libraryBody->GetLocalPoint(Scaled(world, x1, y1));
    def.localAnchorB = b->libraryBody->GetLocalPoint(Scaled(world, x2, y2));
    // Slack up to the maximum, taut at it: only the upper limit acts.
    def.maxLength = maxLength * world.PixelsToMetres();
    def.length = def.maxLength;
    def.minLength = 0.0f;
    // Without stiffness nothing pulls the rope towards its length, so the bodies move freely until
    // the maximum is reached.
    def.stiffness = 0.0f;
    def.damping = 0.0f;
    def.bodyA->SetAwake(true);
    def.bodyB->SetAwake(true);
    def.collideConnected = collide;
    // Goes straight to the world and not through Enter, since a rope has no spring values to
    // record or apply.
    CPhysicsJoint* record = world.CreateJoint(def, PhysicsJointKind::Rope);
    return record != nullptr ? record->id : -1;
}

int32_t PhysicsJoint_CreateRevolute(CPhysicsWorld& world, CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                    float lowerAngle, float upperAngle, bool limit, float maxMotorTorque,
                                    float motorSpeed, bool motor, bool collide)
{
    if (!Joinable(world, a, b) || !Physics_AllFinite({x, y, lowerAngle, upperAngle, maxMotorTorque, motorSpeed})) return -1;
    b2RevoluteJointDef def;
    def.Initialize(a->libraryBody, b->libraryBody, Scaled(world, x, y));
    // Degrees to radians: 90 becomes about 1.571. SetValue and GetValue use degrees for these
    // limits too.
    def.lowerAngle = lowerAngle * kPiF / 180.0f;
    def.upperAngle = upperAngle * kPiF / 180.0f;
    def.enableLimit = limit;
    def.maxMotorTorque = maxMotorTorque;
    // Passed on unconverted, so it is in radians per second, unlike the limits above.
    def.motorSpeed = motorSpeed;
    def.enableMotor = motor;
    return Enter(world, def, PhysicsJointKind::Revolute, collide);
}

int32_t PhysicsJoint_CreatePrismatic(CPhysicsWorld& world, CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                     float axisX, float axisY, float lowerTranslation, float upperTranslation,
                                     bool limit, float maxMotorForce, float motorSpeed, bool motor, bool collide)
{
    if (!Joinable(world, a, b) ||
        !Physics_AllFinite({x, y, axisX, axisY, lowerTranslation, upperTranslation, maxMotorForce, motorSpeed}))
        return -1;
    b2PrismaticJointDef def;
    // The axis is not scaled because only its direction counts: the library normalises it, so (2,
    // 0) and (1, 0) make the same joint.
    def.Initialize(a->libraryBody, b->libraryBody, Scaled(world, x, y), b2Vec2(axisX, axisY));
    // The limits are distances along the axis and need the scale: 100 pixels at 0.1 is 10 metres.
    def.lowerTranslation = lowerTranslation * world.PixelsToMetres();
    def.upperTranslation = upperTranslation * world.PixelsToMetres();
    def.enableLimit = limit;
    def.maxMotorForce = maxMotorForce;
    def.motorSpeed = motorSpeed;
    def.enableMotor = motor;
    return Enter(world, def, PhysicsJointKind::Prismatic, collide);
}

int32_t PhysicsJoint_CreatePulley(CPhysicsWorld& world, CPhysicsObject* a, CPhysicsObject* b, float groundX1,
                                  float groundY1, float groundX2, float groundY2, float localX1, float localY1,
                                  float localX2, float localY2, float ratio, bool collide)
{
    if (!Joinable(world, a, b) ||
        !Physics_AllFinite({groundX1, groundY1, groundX2, groundY2, localX1, localY1, localX2, localY2, ratio}))
        return -1;
    // The library divides by the ratio.
    if (!(ratio > b2_epsilon)) return -1;
    // Initialize wants world points, so each local anchor goes through its body's transform first.
    // It also measures both rope sides, and the joint then keeps length A + ratio * length B
    // constant. With sides 3 and 4 and ratio 2 the sum is 11, so when A reaches 5, B is down to 3.
    b2PulleyJointDef def;
    // The local anchors are already in metres.
    def.Initialize(a->libraryBody, b->libraryBody, Scaled(world, groundX1, groundY1),
                   Scaled(world, groundX2, groundY2), b2Mul(a->libraryBody->GetTransform(), b2Vec2(localX1, localY1)),
                   b2Mul(b->libraryBody->GetTransform(), b2Vec2(localX2, localY2)), ratio);
    return Enter(world, def, PhysicsJointKind::Pulley, collide);
}

int32_t PhysicsJoint_CreateWheel(CPhysicsWorld& world, CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                 float axisX, float axisY, bool motor, float maxMotorTorque, float motorSpeed,
                                 float frequency, float dampingRatio, bool collide)
{
    if (!Joinable(world, a, b) || !Physics_AllFinite({x, y, axisX, axisY, maxMotorTorque, motorSpeed, frequency, dampingRatio}))
        return -1;
    b2WheelJointDef def;
    def.Initialize(a->libraryBody, b->libraryBody, Scaled(world, x, y), b2Vec2(axisX, axisY));
    def.enableMotor = motor;
    def.maxMotorTorque = maxMotorTorque;
    def.motorSpeed = motorSpeed;
    // Frequency and ratio travel through Enter and not the definition, which takes stiffness and
    // damping; ApplySpring derives those from the bodies' masses.
    return Enter(world, def, PhysicsJointKind::Wheel, collide, frequency, dampingRatio);
}

int32_t PhysicsJoint_CreateWeld(CPhysicsWorld& world, CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                float referenceAngle, float frequency, float dampingRatio, bool collide)
{
    if (!Joinable(world, a, b) || !Physics_AllFinite({x, y, referenceAngle, frequency, dampingRatio})) return -1;
    b2WeldJointDef def;
    // Must run before the angle is set, because Initialize fills referenceAngle with the bodies'
    // present relative angle. The argument replaces that: 90 degrees is stored as about -1.571.
    def.Initialize(a->libraryBody, b->libraryBody, Scaled(world, x, y));
    // Body angles run the other way round from room angles.
    def.referenceAngle = -referenceAngle * kPiF / 180.0f;
    return Enter(world, def, PhysicsJointKind::Weld, collide, frequency, dampingRatio);
}

int32_t PhysicsJoint_CreateFriction(CPhysicsWorld& world, CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                    float maxForce, float maxTorque, bool collide)
{
    if (!Joinable(world, a, b) || !Physics_AllFinite({x, y, maxForce, maxTorque})) return -1;
    b2FrictionJointDef def;
    def.Initialize(a->libraryBody, b->libraryBody, Scaled(world, x, y));
    // These are upper bounds on the friction: the force resists sliding between the bodies and the
    // torque resists turning. Neither is scaled.
    def.maxForce = maxForce;
    def.maxTorque = maxTorque;
    return Enter(world, def, PhysicsJointKind::Friction, collide);
}

int32_t PhysicsJoint_CreateGear(CPhysicsWorld& world, CPhysicsObject* a, CPhysicsObject* b, int32_t joint1,
                                int32_t joint2, float ratio)
{
    if (!Joinable(world, a, b) || !Physics_AllFinite({ratio})) return -1;
    const CPhysicsJoint* first = PhysicsJoint_Find(joint1);
    const CPhysicsJoint* second = PhysicsJoint_Find(joint2);
    // The null test covers an id that was never made or has been deleted. The world test matters
    // because ids are shared by all worlds, and the kind test because the library can couple only
    // these two kinds.
    auto coupled = [&](const CPhysicsJoint* j) {
        return j != nullptr && j->world == &world &&
               (j->kind == PhysicsJointKind::Revolute || j->kind == PhysicsJointKind::Prismatic);
    };
    if (!coupled(first) || !coupled(second)) return -1;
    b2GearJointDef def;
    // b2GearJointDef has no Initialize, so its fields are set one by one.
    def.bodyA = a->libraryBody;
    def.bodyB = b->libraryBody;
    // The gear keeps these pointers for as long as it lives, which is why DeleteJoint removes a
    // gear before either joint it couples.
    def.joint1 = first->joint;
    def.joint2 = second->joint;
    // The library keeps coordinate 1 + ratio * coordinate 2 constant, a coordinate being an angle
    // or a translation. With two revolute joints and ratio 2, turning the first by 1 radian turns
    // the second by -0.5.
    def.ratio = ratio;
    return Enter(world, def, PhysicsJointKind::Gear, false);
}
