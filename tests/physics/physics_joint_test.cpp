// Joints between bound bodies in a running room: the table, each kind's
// creation and units, the numbered values, motors, the rope and spring
// bridging, deletion with a body, and refusals of what the library cannot
// take.
#include <gtest/gtest.h>

#include <cmath>

#include "game/instance_lifecycle.h"
#include "physics/physics_joint.h"
#include "physics/physics_script_fixture.h"
#include "physics_fixture.h"

namespace physicstest {
namespace {

using physicstest::kPi;

// The helpers hand back physics objects and joint ids rather than instances, because the joint
// calls take those. Lengths and anchors go into a creation call in room pixels, while the library
// holds metres at 0.1 metre a pixel, so 100 pixels are 10 metres.
class JointTest : public PhysicsTest {
protected:
    void TearDown() override
    {
        // Body makes a fixture record on each call and keeps no pointer to it, so the whole
        // fixture table is emptied here.
        PhysicsFixture_DeleteAll();
        PhysicsTest::TearDown();
        EXPECT_EQ(PhysicsJoint_Count(), 0);  // the world forgot its joints
    }
    // An instance at (x, y) pixels with a 4 px box body, dynamic unless the
    // density is 0 (static).
    CPhysicsObject* Body(float x, float y, float density = 1.0f)
    {
        // Object 0 is defined on the first call only. A test that brings its own definitions sets
        // the flag itself.
        if (!defined_) Def(0, "thing");
        defined_ = true;
        CInstance* instance = Make(0, x, y);
        CPhysicsFixture* f = PhysicsFixture_Create();
        // The shape takes metres, unlike the position: 4 pixels at scale 0.1 are 0.4.
        f->SetBoxShape(4 * Scale(), 4 * Scale());
        f->SetDensity(density);
        World().BindFixture(f, instance, 0, 0, false);
        return Instance_PhysicsObject(instance);
    }
    CPhysicsJoint* Joint(int32_t id)
    {
        // A refused creation returns -1, so a joint that was not made is reported here, before the
        // caller reads its record.
        EXPECT_GT(id, 0);
        return PhysicsJoint_Find(id);
    }
    int32_t Distance(CPhysicsObject* a, CPhysicsObject* b)
    {
        // The body's position is in metres and the call wants pixels, hence the division: 10 / 0.1
        // = 100. With both anchors at the body origins, the joint's length is the distance between
        // the two bodies.
        return PhysicsJoint_CreateDistance(World(), a, b, a->body.x / Scale(), a->body.y / Scale(),
                                           b->body.x / Scale(), b->body.y / Scale(), false);
    }
    int32_t Revolute(CPhysicsObject* a, CPhysicsObject* b, float lower = -45, float upper = 45)
    {
        // The hinge is fixed at (100, 100) whatever the bodies' positions. The limits are degrees
        // and are switched on; the motor starts off with no torque and no speed.
        return PhysicsJoint_CreateRevolute(World(), a, b, 100, 100, lower, upper, true, 0, 0, false, false);
    }
    bool defined_ = false;
};

TEST_F(JointTest, TheTableNumbersJointsAndDeletesThem)
{
    CPhysicsObject* a = Body(100, 100, 0);
    CPhysicsObject* b = Body(200, 100);
    const int32_t first = Distance(a, b);
    // A second joint between the same two bodies is allowed and gets its own record.
    const int32_t second = Distance(a, b);
    EXPECT_EQ(second, first + 1);
    CPhysicsJoint* record = Joint(first);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->id, first);
    EXPECT_EQ(record->world, &World());
    EXPECT_EQ(record->kind, PhysicsJointKind::Distance);
    // The lookup also works backwards, from the library's joint to the record that owns the id.
    EXPECT_EQ(PhysicsJoint_FindByJoint(record->joint), record);
    EXPECT_TRUE(World().DeleteJoint(first));
    // The id is gone after the first deletion, so deleting it again reports false and does no harm
    // to the joint that remains.
    EXPECT_FALSE(World().DeleteJoint(first));
    EXPECT_EQ(PhysicsJoint_Find(first), nullptr);
    // The library's joint went together with the record; only the second one is left.
    EXPECT_EQ(World().World()->GetJointCount(), 1);
    EXPECT_GT(Distance(a, b), second);  // ids are never reused
}

TEST_F(JointTest, ADistanceJointKeepsItsLengthInPixelsAndMetres)
{
    CPhysicsObject* a = Body(100, 100, 0);
    CPhysicsObject* b = Body(200, 100);
    CPhysicsJoint* j = Joint(Distance(a, b));
    auto* library = static_cast<b2DistanceJoint*>(j->joint);
    // 100 pixels between the bodies times 0.1 gives 10 metres.
    EXPECT_NEAR(library->GetLength(), 10.0f, 1e-4);
    EXPECT_NEAR(j->GetValue(kJointLength1), 100.0f, 1e-3);
    EXPECT_NEAR(j->GetValue(kJointAnchor1X), 100.0f, 1e-3);
    EXPECT_NEAR(j->GetValue(kJointAnchor2X), 200.0f, 1e-3);
    EXPECT_NEAR(j->GetValue(kJointAnchor2Y), 100.0f, 1e-3);
    // Setting takes metres as given.
    j->SetValue(kJointLength1, 100);
    EXPECT_NEAR(library->GetLength(), 100.0f, 1e-3);
    // Reading divides by the scale while setting does not: 100 metres read back as 100 / 0.1 =
    // 1000 pixels. Setting a value that was just read would therefore make the joint ten times
    // longer.
    EXPECT_NEAR(j->GetValue(kJointLength1), 1000.0f, 1e-2);
    // Without a spring the joint holds its length exactly.
    EXPECT_NEAR(library->GetMinLength(), 100.0f, 1e-3);
    EXPECT_NEAR(library->GetMaxLength(), 100.0f, 1e-3);
    Frames(30);
    // The first body is static, so the solver has to move the second one from 10 to 100 metres
    // away within these frames.
    EXPECT_NEAR(library->GetCurrentLength(), 100.0f, 0.05f);
}

TEST_F(JointTest, CodesThatDoNotApplyReadZeroAndSetNothing)
{
    CPhysicsObject* a = Body(100, 100, 0);
    CPhysicsObject* b = Body(200, 100);
    CPhysicsJoint* distance = Joint(Distance(a, b));
    // These codes belong to other kinds of joint, apart from the bare numbers 25 and -1. The
    // maximum length is among them: it is read from a rope, not from a distance joint, although
    // both are the same joint type in the library.
    for (int32_t code : std::initializer_list<int32_t>{kJointMotorSpeed, kJointAngle, kJointMotorTorque, kJointMaxMotorTorque, kJointTranslation,
                         kJointSpeed, kJointMotorForce, kJointMaxMotorForce, kJointLength2, kJointLowerAngle,
                         kJointUpperAngle, kJointLimitEnabled, kJointMaxLength, kJointMaxTorque, kJointMaxForce, 25,
                         -1}) {
        distance->SetValue(code, 7);
        EXPECT_EQ(distance->GetValue(code), 0.0f) << code;
    }
    // Had any of the writes of 7 reached the length, it would read 7 / 0.1 = 70 here.
    EXPECT_NEAR(distance->GetValue(kJointLength1), 100.0f, 1e-3);
}

TEST_F(JointTest, RevoluteLimitsMotorAndAngle)
{
    CPhysicsObject* a = Body(100, 100, 0);
    CPhysicsObject* b = Body(120, 100);
    CPhysicsJoint* j = Joint(Revolute(a, b));
    EXPECT_NEAR(j->GetValue(kJointLowerAngle), -45.0f, 1e-4);
    EXPECT_NEAR(j->GetValue(kJointUpperAngle), 45.0f, 1e-4);
    EXPECT_EQ(j->GetValue(kJointLimitEnabled), 1.0f);
    // Degrees become radians on the way in, with the sign kept: -45 is -pi / 4.
    EXPECT_NEAR(static_cast<b2RevoluteJoint*>(j->joint)->GetLowerLimit(), -kPi / 4, 1e-5);
    j->SetValue(kJointUpperAngle, 90);
    EXPECT_NEAR(j->GetValue(kJointUpperAngle), 90.0f, 1e-4);
    // The library sets both limits in one call, so changing one must pass the other on unchanged.
    EXPECT_NEAR(j->GetValue(kJointLowerAngle), -45.0f, 1e-4);
    // Crossed limits are refused: the library cannot hold them.
    j->SetValue(kJointLowerAngle, 100);
    // 100 would lie above the upper limit of 90, so the old lower limit stays.
    EXPECT_NEAR(j->GetValue(kJointLowerAngle), -45.0f, 1e-4);
    j->SetValue(kJointLimitEnabled, 0.4f);
    // The switch is not a test for non-zero: 0.4 counts as off.
    EXPECT_EQ(j->GetValue(kJointLimitEnabled), 0.0f);

    j->SetValue(kJointMotorSpeed, 2);
    j->SetValue(kJointMaxMotorTorque, 50);
    EXPECT_EQ(j->GetValue(kJointMotorSpeed), 2.0f);
    EXPECT_EQ(j->GetValue(kJointMaxMotorTorque), 50.0f);
    // Speed and torque alone do not start the motor, since creation left it disabled.
    j->EnableMotor(true);
    EXPECT_TRUE(static_cast<b2RevoluteJoint*>(j->joint)->IsMotorEnabled());
    // Without gravity, any turning comes from the motor. The limits were switched off above and
    // cannot stop it.
    World().SetGravity(0, 0);
    Frames(30);
    EXPECT_GT(j->GetValue(kJointAngle), 0.1f);
    // A value that is not a number changes nothing.
    j->SetValue(kJointMotorSpeed, std::nanf(""));
    EXPECT_EQ(j->GetValue(kJointMotorSpeed), 2.0f);
}

TEST_F(JointTest, AGearCouplesOnlyRevoluteAndPrismaticJoints)
{
    CPhysicsObject* ground = Body(100, 100, 0);
    CPhysicsObject* a = Body(150, 100);
    CPhysicsObject* b = Body(200, 100);
    // Two distance joints serve as the wrong kind for a gear: both ids exist, and the gear is
    // still refused.
    const int32_t d1 = Distance(ground, a);
    const int32_t d2 = Distance(ground, b);
    EXPECT_EQ(PhysicsJoint_CreateGear(World(), a, b, d1, d2, 1), -1);
    // An id that is not in the table is refused in the same way as a wrong kind.
    EXPECT_EQ(PhysicsJoint_CreateGear(World(), a, b, 999999, d2, 1), -1);
    // The static ground is the first body of both joints and the moving body is the second. The
    // gear then couples the two moving bodies.
    const int32_t revolute = PhysicsJoint_CreateRevolute(World(), ground, a, 150, 100, 0, 0, false, 0, 0, false, false);
    const int32_t prismatic = PhysicsJoint_CreatePrismatic(World(), ground, b, 200, 100, 1, 0, -10, 10, true, 0, 0,
                                                           false, false);
    const int32_t gear = PhysicsJoint_CreateGear(World(), a, b, revolute, prismatic, 2);
    CPhysicsJoint* record = Joint(gear);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->kind, PhysicsJointKind::Gear);
    EXPECT_FALSE(record->joint->GetCollideConnected());
    // The gear points at the revolute joint: it goes first.
    const int32_t before = World().World()->GetJointCount();
    EXPECT_TRUE(World().DeleteJoint(revolute));
    EXPECT_EQ(PhysicsJoint_Find(gear), nullptr);
    // Five joints existed: two distance joints, the revolute, the prismatic and the gear. Deleting
    // the revolute takes the gear along, which leaves three.
    EXPECT_EQ(World().World()->GetJointCount(), before - 2);
    // A gear that outlived its revolute joint would make the solver follow a dangling pointer in
    // these steps.
    Frames(2);
}

TEST_F(JointTest, AWeldHoldsTheBodiesAtItsAngle)
{
    CPhysicsObject* a = Body(100, 100, 0);
    CPhysicsObject* b = Body(110, 100);
    CPhysicsJoint* j = Joint(PhysicsJoint_CreateWeld(World(), a, b, 105, 100, 90, 0, 0, false));
    // The angle given as 90 degrees is stored with its sign turned, and it reads back in radians,
    // unlike the revolute limits, which read in degrees.
    EXPECT_NEAR(j->GetValue(kJointAngle), -kPi / 2, 1e-5);
    Frames(120);
    // The second body starts at angle 0, so the weld has to turn it a quarter turn. The static
    // body stays where it is.
    EXPECT_NEAR(b->libraryBody->GetAngle() - a->libraryBody->GetAngle(), -kPi / 2, 0.02f);
}

TEST_F(JointTest, ARopeKeepsItsBodiesWithinItsLength)
{
    CPhysicsObject* a = Body(100, 100, 0);
    CPhysicsObject* b = Body(100, 120);
    CPhysicsJoint* j = Joint(PhysicsJoint_CreateRope(World(), a, b, 100, 100, 100, 120, 50, false));
    EXPECT_EQ(j->kind, PhysicsJointKind::Rope);
    // The library has no rope of its own here: the rope is a distance joint with a maximum length,
    // and only the record's kind tells the two apart.
    EXPECT_EQ(j->joint->GetType(), e_distanceJoint);
    EXPECT_NEAR(j->GetValue(kJointMaxLength), 50.0f, 1e-3);
    // Values are chosen by the record's kind, so the rope has no first length even though its
    // library joint has one.
    EXPECT_EQ(j->GetValue(kJointLength1), 0.0f);
    // Slack: the body falls until the rope is taut, then hangs.
    Frames(120);
    // Y grows downwards, so a body hanging below the static one gives a positive number.
    const float hang = (b->libraryBody->GetPosition().y - a->libraryBody->GetPosition().y) / Scale();
    EXPECT_NEAR(hang, 50.0f, 1.0f);
    j->SetValue(kJointMaxLength, 3);  // metres
    // 3 metres are 3 / 0.1 = 30 pixels.
    EXPECT_NEAR(j->GetValue(kJointMaxLength), 30.0f, 1e-3);
    b->libraryBody->SetAwake(true);  // the value alone wakes nothing
    Frames(120);
    // Only an upper bound holds: a rope limits the distance from above and leaves the body free to
    // come nearer.
    EXPECT_LE((b->libraryBody->GetPosition().y - a->libraryBody->GetPosition().y) / Scale(), 31.0f);
}

TEST_F(JointTest, SpringsKeepTheGameFrequencyAndGiveTheLibraryStiffness)
{
    CPhysicsObject* a = Body(100, 100, 0);
    CPhysicsObject* b = Body(150, 100);
    // The wheel slides along the axis (0, 1). Its motor is on with a torque of 10 and a speed of
    // 1, and its spring has a frequency of 4 and a damping ratio of 0.7.
    CPhysicsJoint* wheel =
        Joint(PhysicsJoint_CreateWheel(World(), a, b, 150, 100, 0, 1, true, 10, 1, 4, 0.7f, false));
    // The library keeps only stiffness and damping, so the frequency and ratio that were given
    // have to be remembered in the record.
    EXPECT_NEAR(wheel->GetValue(kJointFrequency), 4.0f, 1e-6);
    EXPECT_NEAR(wheel->GetValue(kJointDampingRatio), 0.7f, 1e-6);
    float stiffness = 0, damping = 0;
    // The stiffness depends on the masses of both bodies, so it must be worked out from the pair
    // the joint connects.
    b2LinearStiffness(stiffness, damping, 4, 0.7f, a->libraryBody, b->libraryBody);
    EXPECT_NEAR(static_cast<b2WheelJoint*>(wheel->joint)->GetStiffness(), stiffness, 1e-4);
    EXPECT_NEAR(static_cast<b2WheelJoint*>(wheel->joint)->GetDamping(), damping, 1e-4);
    EXPECT_EQ(wheel->GetValue(kJointMotorSpeed), 1.0f);
    EXPECT_EQ(wheel->GetValue(kJointMaxMotorTorque), 10.0f);

    CPhysicsJoint* distance = Joint(Distance(a, b));
    distance->SetValue(kJointFrequency, 2);
    distance->SetValue(kJointDampingRatio, 0.5f);
    auto* d = static_cast<b2DistanceJoint*>(distance->joint);
    EXPECT_EQ(distance->GetValue(kJointFrequency), 2.0f);
    EXPECT_GT(d->GetStiffness(), 0.0f);
    // The library applies a distance spring only while the minimum length is below the maximum, so
    // a stiffness alone would have no effect.
    EXPECT_LT(d->GetMinLength(), d->GetMaxLength());  // the spring acts
    // A negative frequency is kept but gives the library no spring.
    distance->SetValue(kJointFrequency, -3);
    EXPECT_EQ(distance->GetValue(kJointFrequency), -3.0f);
    EXPECT_EQ(d->GetStiffness(), 0.0f);
    // With the spring gone the two lengths meet again and the joint is rigid.
    EXPECT_EQ(d->GetMinLength(), d->GetMaxLength());

    CPhysicsJoint* weld = Joint(PhysicsJoint_CreateWeld(World(), a, b, 125, 100, 0, 3, 0.2f, false));
    // A weld's spring acts on the angle, so its stiffness comes from the rotational inertias
    // instead of the masses.
    b2AngularStiffness(stiffness, damping, 3, 0.2f, a->libraryBody, b->libraryBody);
    EXPECT_NEAR(static_cast<b2WeldJoint*>(weld->joint)->GetStiffness(), stiffness, 1e-4);
}

TEST_F(JointTest, PrismaticPulleyAndFrictionValues)
{
    CPhysicsObject* ground = Body(100, 100, 0);
    CPhysicsObject* a = Body(150, 200);
    CPhysicsObject* b = Body(250, 200);
    CPhysicsJoint* prismatic = Joint(PhysicsJoint_CreatePrismatic(World(), ground, a, 150, 200, 0, 1, -20, 20, true,
                                                                  30, 1, false, false));
    auto* p = static_cast<b2PrismaticJoint*>(prismatic->joint);
    // The limits of a prismatic joint are distances, not angles: 20 pixels are 2 metres.
    EXPECT_NEAR(p->GetUpperLimit(), 2.0f, 1e-5);
    // Forces pass through without a change of units.
    EXPECT_EQ(prismatic->GetValue(kJointMaxMotorForce), 30.0f);
    prismatic->SetValue(kJointMaxMotorForce, 40);
    EXPECT_EQ(p->GetMaxMotorForce(), 40.0f);

    // Ground anchors 100 px above each body; body anchors at their origins.
    CPhysicsJoint* pulley =
        Joint(PhysicsJoint_CreatePulley(World(), a, b, 150, 100, 250, 100, 0, 0, 0, 0, 1, false));
    EXPECT_NEAR(pulley->GetValue(kJointLength1), 100.0f, 1e-3);
    EXPECT_NEAR(pulley->GetValue(kJointLength2), 100.0f, 1e-3);
    // A ratio of 0 is refused, as the library asserts that it is not zero.
    EXPECT_EQ(PhysicsJoint_CreatePulley(World(), a, b, 150, 100, 250, 100, 0, 0, 0, 0, 0, false), -1);

    CPhysicsJoint* friction = Joint(PhysicsJoint_CreateFriction(World(), ground, b, 250, 200, 5, 6, false));
    EXPECT_EQ(friction->GetValue(kJointMaxForce), 5.0f);
    EXPECT_EQ(friction->GetValue(kJointMaxTorque), 6.0f);
    friction->SetValue(kJointMaxForce, 8);
    friction->SetValue(kJointMaxTorque, -1);  // the library asserts on a negative value
    EXPECT_EQ(friction->GetValue(kJointMaxForce), 8.0f);
    EXPECT_EQ(friction->GetValue(kJointMaxTorque), 6.0f);
    Frames(5);
    // The body hangs on a slider and a pulley at once, so no exact value is expected, only that
    // the solver stayed finite.
    EXPECT_TRUE(std::isfinite(prismatic->GetValue(kJointReactionForceX)));
    EXPECT_TRUE(std::isfinite(prismatic->GetValue(kJointTranslation)));
}

TEST_F(JointTest, CreationRefusesWhatTheLibraryCannotTake)
{
    CPhysicsObject* a = Body(100, 100, 0);
    CPhysicsObject* b = Body(200, 100);
    CPhysicsObject bodiless;
    const float nan = std::nanf("");
    // A joint needs two different bodies.
    EXPECT_EQ(PhysicsJoint_CreateDistance(World(), a, a, 0, 0, 10, 0, false), -1);
    // An object that was never bound has no library body to attach to.
    EXPECT_EQ(PhysicsJoint_CreateDistance(World(), a, &bodiless, 0, 0, 10, 0, false), -1);
    EXPECT_EQ(PhysicsJoint_CreateDistance(World(), a, nullptr, 0, 0, 10, 0, false), -1);
    EXPECT_EQ(PhysicsJoint_CreateDistance(World(), a, b, nan, 0, 10, 0, false), -1);
    EXPECT_EQ(PhysicsJoint_CreateRope(World(), a, b, 0, 0, 10, 0, INFINITY, false), -1);
    EXPECT_EQ(PhysicsJoint_CreateWeld(World(), a, b, 0, 0, nan, 0, 0, false), -1);
    EXPECT_EQ(PhysicsJoint_CreateGear(World(), a, b, 1, 2, nan), -1);
    // A refusal leaves nothing half made, neither a joint in the library nor a record in the
    // table.
    EXPECT_EQ(World().World()->GetJointCount(), 0);
    EXPECT_EQ(PhysicsJoint_Count(), 0);
}

TEST_F(JointTest, DestroyingABodyDeletesItsJoints)
{
    CPhysicsObject* ground = Body(100, 100, 0);
    CPhysicsObject* a = Body(150, 100);
    CPhysicsObject* b = Body(200, 100);
    const int32_t revolute = PhysicsJoint_CreateRevolute(World(), ground, a, 150, 100, 0, 0, false, 0, 0, false, false);
    const int32_t other = PhysicsJoint_CreateRevolute(World(), ground, b, 200, 100, 0, 0, false, 0, 0, false, false);
    const int32_t gear = PhysicsJoint_CreateGear(World(), a, b, revolute, other, 1);
    // This joint does not touch the ground, so it has to survive the ground's removal.
    const int32_t kept = Distance(a, b);
    ASSERT_GT(gear, 0);
    // The ground carries both revolute joints; the gear hangs on them.
    CInstance* groundInstance = Body_Instance(ground->libraryBody);
    // The library destroys a body's joints along with the body. The records must go too, and the
    // gear before the two revolute joints it points at.
    Physics_ReleaseInstance(groundInstance);
    EXPECT_EQ(PhysicsJoint_Find(revolute), nullptr);
    EXPECT_EQ(PhysicsJoint_Find(other), nullptr);
    EXPECT_EQ(PhysicsJoint_Find(gear), nullptr);
    EXPECT_NE(PhysicsJoint_Find(kept), nullptr);
    EXPECT_EQ(World().World()->GetJointCount(), 1);
    Frames(2);
}

TEST_F(JointTest, DestroyingAnInstanceInItsOwnCollisionEventKeepsTheOtherRecordsSafe)
{
    BoxAndGround();
    // The objects exist already, so Body must not define object 0 again.
    defined_ = true;
    auto bind = [&](int32_t object, float x, float y, float hw, float density) {
        CInstance* instance = Make(object, x, y);
        CPhysicsFixture* f = PhysicsFixture_Create();
        f->SetBoxShape(hw * Scale(), 4 * Scale());
        f->SetDensity(density);
        World().BindFixture(f, instance, 0, 0, false);
        return instance;
    };
    // The static ground reaches from x = 5 to 95 with its top at y = 56. The boxes end at y = 44
    // and fall 12 pixels before they touch it.
    bind(1, 50, 60, 45, 0);
    CInstance* doomed = bind(0, 20, 40, 4, 1);
    CInstance* kept = bind(0, 80, 40, 4, 1);
    const int32_t joint = Distance(Instance_PhysicsObject(doomed), Instance_PhysicsObject(kept));
    ASSERT_GT(joint, 0);
    bool destroyed = false;
    frametest::g_onEvent = [&](CInstance* self) {
        // Events of other instances are passed over, and the flag keeps a later event from
        // destroying the instance twice.
        if (self != doomed || destroyed) return;
        destroyed = true;
        // This runs while the room is still delivering collision events, so the body and its joint
        // disappear in the middle of that work.
        DestroyInstancesOf(self, nullptr, self->i_id, true);
    };
    frametest::g_fired.clear();
    Frames(60);
    ASSERT_TRUE(destroyed);
    EXPECT_EQ(PhysicsJoint_Find(joint), nullptr);
    EXPECT_EQ(World().World()->GetJointCount(), 0);
    // The ground and the kept box remain.
    EXPECT_EQ(World().World()->GetBodyCount(), 2);
    size_t keptEvents = 0;
    for (const frametest::Fired& f : frametest::g_fired) keptEvents += f.self == kept ? 1 : 0;
    // The kept box still received its own events although its neighbour was destroyed during
    // delivery.
    EXPECT_GT(keptEvents, 0u);
    // The hook is global and refers to this test's local variables, so it must not stay set after
    // the test ends.
    frametest::g_onEvent = nullptr;
}

}  // namespace
}  // namespace physicstest
