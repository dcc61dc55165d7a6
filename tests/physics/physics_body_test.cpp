// Bodies in a running room: forces, impulses and mass, the material of bound
// fixtures, binding to every instance of a target, and the shape an instance
// takes from its object's physics data when it is created.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "../support/raised_message.h"
#include "core/memory_manager.h"
#include "game/object_definitions.h"
#include "physics/physics_script_fixture.h"
#include "physics_fixture.h"
#include "sprite/sprite.h"
#include "sprite/sprite_table.h"

namespace physicstest {
namespace {

// Passed as the binding target it reaches the instances of both objects in the test, where a plain
// object index such as 0 reaches that object's instances only.
constexpr int32_t kAllInstances = -3;

// Two ways to a body: Body() binds a box fixture to an instance by hand, while PhysicsDef() fills
// in an object definition so that Make() itself builds the shape. Tests read results from the
// library body and, where it matters, from the engine's own copy of them.
class BodyTest : public PhysicsTest {
protected:
    // The tests leave the fixtures from BoxFixture() undeleted, so all of them are dropped here.
    // The sprite table goes last because the definitions refer to sprites by index.
    void TearDown() override
    {
        PhysicsFixture_DeleteAll();
        PhysicsTest::TearDown();
        Sprite_Free();
    }
    // hw and hh are half sizes in pixels. At 0.1 metre per pixel, 5 by 5 becomes a box 1 m on a
    // side, so its mass in the library equals its density.
    CPhysicsFixture* BoxFixture(float hw, float hh, float density)
    {
        CPhysicsFixture* f = PhysicsFixture_Create();
        f->SetBoxShape(hw * Scale(), hh * Scale());
        f->SetDensity(density);
        return f;
    }
    // A density of 0 gives a body that forces do not move, which the tests use as a wall.
    CPhysicsObject* Body(float x, float y, float density = 1.0f)
    {
        // Object 0 is defined on the first call only, so several bodies in one test share it.
        if (!defined_) Def(0, "thing");
        defined_ = true;
        CInstance* instance = Make(0, x, y);
        World().BindFixture(BoxFixture(5, 5, density), instance, 0, 0, false);
        return Instance_PhysicsObject(instance);
    }
    // An object using physics with the shape and the vertices (pixel pairs),
    // drawn with a sprite so instances of it take their shape.
    CObjectDef* PhysicsDef(int32_t index, const char* name, int32_t shape, std::vector<float> vertices,
                           float density = 1.0f)
    {
        CObjectDef* d = Def(index, name);
        d->usesPhysics = 1;
        d->shape = shape;
        d->density = density;
        d->friction = 0.3f;
        d->restitution = 0.4f;
        d->awake = 1;
        // The vertices arrive flat as x, y pairs: {8, 8, 8, 0} is four floats and so two vertices.
        d->vertexCount = static_cast<int32_t>(vertices.size() / 2);
        // The definition holds a raw pointer, so the points are copied to memory that outlives the
        // by-value vector.
        d->physicsVertices = static_cast<float*>(KV_ALLOC(vertices.size() * sizeof(float), false));
        for (size_t k = 0; k < vertices.size(); ++k) d->physicsVertices[k] = vertices[k];
        d->spriteIndex = SpriteIndex();
        return d;
    }
    // One blank sprite is appended on first use and its index is shared by every definition of the
    // test.
    int32_t SpriteIndex()
    {
        if (sprite_ < 0) sprite_ = Sprite_AppendSlot(std::make_unique<CSprite>());
        return sprite_;
    }
    static std::string Raised(const std::function<void()>& call) { return testsupport::RaisedMessage(call); }
    // One library step of 1/60 s: a force of m * 60 adds 1 m/s.
    void StepOnce() { World().World()->Step(1.0f / 60.0f, 8, 3); }
    static b2Fixture* OnlyFixture(CInstance* instance) { return BodyOf(instance)->GetFixtureList(); }

    bool defined_ = false;
    int32_t sprite_ = -1;
};

TEST_F(BodyTest, ImpulsesAndForcesMoveOnlyDynamicBodies)
{
    CPhysicsObject* body = Body(50, 50);
    CPhysicsObject* wall = Body(100, 50, 0);
    // Without gravity the later step changes the velocity by the applied force alone.
    World().SetGravity(0, 0);
    const float mass = body->libraryBody->GetMass();
    const b2Vec2 centre = body->libraryBody->GetWorldCenter();
    body->ApplyImpulse(2, 0, centre.x, centre.y);
    EXPECT_NEAR(body->libraryBody->GetLinearVelocity().x, 2 / mass, 1e-5);
    // The engine's copy of the velocity is up to date straight after the call, with no step in
    // between.
    EXPECT_NEAR(body->body.linearVelocityX, 2 / mass, 1e-5);
    EXPECT_EQ(body->libraryBody->GetAngularVelocity(), 0.0f);
    // Off the centre an impulse also turns the body.
    body->ApplyImpulse(0, 1, centre.x + 0.5f, centre.y);
    // The arm is 0.5 m and the impulse 1, so the angular impulse is 0.5. A 1 m square of mass 1
    // has inertia 1/6, which gives about 3 rad/s.
    EXPECT_NEAR(body->libraryBody->GetAngularVelocity(), 0.5f / body->libraryBody->GetInertia(), 1e-4);

    wall->ApplyImpulse(5, 5, 10, 5);
    wall->ApplyForce(5, 5, 10, 5);
    wall->ApplyTorque(3);
    wall->ApplyAngularImpulse(3);
    EXPECT_EQ(wall->libraryBody->GetLinearVelocity().x, 0.0f);
    EXPECT_EQ(wall->libraryBody->GetAngularVelocity(), 0.0f);

    body->SetBodyLinearVelocity(0, 0);
    body->SetBodyAngularVelocity(0);
    // A sleeping body is not integrated, so ApplyForce has to wake it or the step below would
    // leave it still.
    body->libraryBody->SetAwake(false);
    body->ApplyForce(mass * 60, 0, centre.x, centre.y);
    EXPECT_TRUE(body->libraryBody->IsAwake());
    // Added to the pending force, a NaN would turn the velocity into NaN and spoil the result of
    // the valid force before it.
    body->ApplyForce(std::nanf(""), 0, 0, 0);  // ignored
    StepOnce();
    EXPECT_NEAR(body->libraryBody->GetLinearVelocity().x, 1.0f, 1e-4);
}

TEST_F(BodyTest, AngularImpulseTorqueAndLocalForms)
{
    CPhysicsObject* body = Body(50, 50);
    World().SetGravity(0, 0);
    const float inertia = body->libraryBody->GetInertia();
    body->ApplyAngularImpulse(inertia * 2);
    EXPECT_NEAR(body->libraryBody->GetAngularVelocity(), 2.0f, 1e-4);
    body->SetBodyAngularVelocity(0);
    // A torque of inertia * 60 held for 1/60 s adds 1 rad/s.
    body->ApplyTorque(inertia * 60);
    StepOnce();
    EXPECT_NEAR(body->libraryBody->GetAngularVelocity(), 1.0f, 1e-4);

    // Turned a quarter: a push along the body's x goes along the world's y.
    body->SetBodyAngularVelocity(0);
    body->SetBodyRotation(90);
    body->ApplyLocalImpulse(1, 0, 0, 0);
    const float mass = body->libraryBody->GetMass();
    EXPECT_NEAR(body->libraryBody->GetLinearVelocity().x, 0.0f, 1e-5);
    EXPECT_NEAR(body->libraryBody->GetLinearVelocity().y, 1 / mass, 1e-5);
    body->SetBodyLinearVelocity(0, 0);
    // With the quarter turn the body's y axis points along the world's negative x, so 1 m/s gained
    // shows up as x = -1.
    body->ApplyLocalForce(0, mass * 60, 0, 0);
    StepOnce();
    EXPECT_NEAR(body->libraryBody->GetLinearVelocity().x, -1.0f, 1e-4);
    EXPECT_NEAR(body->libraryBody->GetLinearVelocity().y, 0.0f, 1e-4);
}

TEST_F(BodyTest, MassPropertiesAndFixtureMaterial)
{
    CPhysicsObject* body = Body(50, 50);
    body->SetMassProperties(3, 0, 0, 2);
    EXPECT_NEAR(body->libraryBody->GetMass(), 3.0f, 1e-6);
    EXPECT_NEAR(body->libraryBody->GetInertia(), 2.0f, 1e-5);
    // An inertia smaller than the centre's share leaves the body unable to
    // turn instead of tripping the library.
    body->SetMassProperties(3, 1, 0, 1);
    EXPECT_NEAR(body->libraryBody->GetLocalCenter().x, 1.0f, 1e-6);
    EXPECT_NEAR(body->body.localCentreX, 1.0f, 1e-6);
    body->ApplyAngularImpulse(5);
    EXPECT_EQ(body->libraryBody->GetAngularVelocity(), 0.0f);

    EXPECT_NEAR(body->FixtureDensity(0), 1.0f, 1e-6);
    // BoxFixture() sets no friction or restitution, so 0.2 and 0 are the values a fixture starts
    // with.
    EXPECT_NEAR(body->FixtureFriction(0), 0.2f, 1e-6);
    EXPECT_EQ(body->FixtureRestitution(0), 0.0f);
    // Index 1 names no fixture of this body, and the query answers 0 instead of raising.
    EXPECT_EQ(body->FixtureDensity(1), 0.0f);
    const float before = body->libraryBody->GetMass();
    // Setting a density works the mass out again from the fixtures, which replaces the 3 given by
    // hand above.
    body->SetFixtureDensity(0, 2);
    EXPECT_NEAR(body->libraryBody->GetMass(), 2.0f, 1e-5);  // 1 m square at density 2
    EXPECT_NE(body->libraryBody->GetMass(), before);
    body->SetFixtureDensity(0, -1);  // the library asserts on a negative density
    EXPECT_NEAR(body->FixtureDensity(0), 2.0f, 1e-6);
    // A negative friction is clamped to 0, unlike a negative density, which is refused and leaves
    // the old value.
    body->SetFixtureFriction(0, -1);
    EXPECT_EQ(body->FixtureFriction(0), 0.0f);
    body->SetFixtureRestitution(0, 0.5f);
    EXPECT_NEAR(body->FixtureRestitution(0), 0.5f, 1e-6);
    body->SetFixtureRestitution(7, 0.5f);  // no such fixture: nothing
}

TEST_F(BodyTest, BindingToATargetBindsEveryLiveInstance)
{
    Def(0, "crate");
    Def(1, "other");
    CInstance* a = Make(0, 10, 10);
    CInstance* b = Make(0, 30, 10);
    CInstance* gone = Make(0, 50, 10);
    // Flagged before any binding, so the instance is still among its object's instances but must
    // be passed over.
    gone->flags |= kInstDestroyed;
    CInstance* stranger = Make(1, 70, 10);
    CPhysicsFixture* f = BoxFixture(2, 2, 1);
    // Target 0 is an object index here. The call returns the fixture index of the last binding
    // made, and 0 is the first on an instance.
    EXPECT_EQ(PhysicsFixture_BindToTarget(a, nullptr, f->id, 0, 0, 0), 0);
    EXPECT_NE(a->physicsObject, nullptr);
    EXPECT_NE(b->physicsObject, nullptr);
    EXPECT_EQ(gone->physicsObject, nullptr);
    EXPECT_EQ(stranger->physicsObject, nullptr);
    // An instance id; the second binding of one instance is its index 1.
    EXPECT_EQ(PhysicsFixture_BindToTarget(a, nullptr, f->id, b->i_id, 4, 0), 1);
    // Everything: the last binding made is the stranger's first.
    EXPECT_EQ(PhysicsFixture_BindToTarget(a, nullptr, f->id, kAllInstances, 0, 0), 0);
    // Instance b was bound by object, by id and by "all", taking indices 0, 1 and 2, so the next
    // is 3.
    EXPECT_EQ(Instance_PhysicsObject(b)->nextFixtureIndex, 3);
    EXPECT_NE(stranger->physicsObject, nullptr);
    // Nothing named: no binding.
    EXPECT_EQ(PhysicsFixture_BindToTarget(a, nullptr, f->id, 100000 + 5, 0, 0), -1);

    EXPECT_EQ(Raised([&] { PhysicsFixture_BindToTarget(a, nullptr, 999999, 0, 0, 0); }),
              "The physics fixture does not exist");
    // The world is moved aside, not destroyed, because the bodies bound above live in it. It goes
    // back into the room afterwards so that teardown finds it.
    std::unique_ptr<CPhysicsWorld> world = std::move(room->physicsWorld);
    EXPECT_EQ(Raised([&] { PhysicsFixture_BindToTarget(a, nullptr, f->id, 0, 0, 0); }),
              "Cannot bind a fixture if no physics world exists for the current room");
    room->physicsWorld = std::move(world);
}

TEST_F(BodyTest, ACircleObjectTurnsAboutItsCentre)
{
    // Centre (8, 8), radius 8: the body sits on the circle's centre.
    PhysicsDef(0, "ball", 0, {8, 8, 8, 0});
    // The centre lies at 50 + 8 = 58 pixels on each axis, which is 5.8 m.
    CInstance* ball = Make(0, 50, 50);
    ASSERT_NE(ball->physicsObject, nullptr);
    EXPECT_NEAR(BodyOf(ball)->GetPosition().x, 5.8f, 1e-5);
    EXPECT_NEAR(BodyOf(ball)->GetPosition().y, 5.8f, 1e-5);
    EXPECT_EQ(BodyOf(ball)->GetType(), b2_dynamicBody);
    const b2Fixture* f = OnlyFixture(ball);
    EXPECT_EQ(f->GetType(), b2Shape::e_circle);
    EXPECT_NEAR(f->GetShape()->m_radius, 0.8f, 1e-6);
    EXPECT_NEAR(f->GetFriction(), 0.3f, 1e-6);
    EXPECT_NEAR(f->GetRestitution(), 0.4f, 1e-6);
    World().SetGravity(0, 0);
    // The instance's origin sits 8 pixels up and left of the centre at (58, 58). Half a turn
    // carries it to the opposite side, (66, 66), and the frame copies that back to the instance.
    Instance_PhysicsObject(ball)->SetBodyRotation(180);
    Frames(1);
    EXPECT_NEAR(ball->i_x, 66.0f, 1e-3);
    EXPECT_NEAR(ball->i_y, 66.0f, 1e-3);
}

TEST_F(BodyTest, PolygonObjectsTakeTheirPointsScaledAndMirrored)
{
    PhysicsDef(0, "plank", 2, {0, 0, 16, 0, 16, 8, 0, 8});
    CInstance* plain = Make(0, 50, 50);
    ASSERT_NE(plain->physicsObject, nullptr);
    const auto* shape = static_cast<const b2PolygonShape*>(OnlyFixture(plain)->GetShape());
    ASSERT_EQ(shape->m_count, 4);
    b2AABB box;
    shape->ComputeAABB(&box, b2Transform(b2Vec2(0, 0), b2Rot(0)), 0);
    // The library widens a polygon's bounding box by its skin, so 16 pixels reach 1.6 m plus
    // b2_polygonRadius.
    EXPECT_NEAR(box.upperBound.x, 1.6f + b2_polygonRadius, 1e-5);
    EXPECT_NEAR(box.upperBound.y, 0.8f + b2_polygonRadius, 1e-5);

    // A mirrored instance: the points are reversed to stay clockwise.
    CObjectDef* def = ObjectTable_Lookup(0);
    // Physics is off while the instance is made, as Make() would otherwise build the shape at
    // scale 1. It is turned on again once the scale is set, and the shape is then built by hand.
    def->usesPhysics = 0;
    CInstance* mirrored = Make(0, 50, 50);
    mirrored->Instance_SetImageXScale(-2);
    def->usesPhysics = 1;
    Physics_CreateInstanceFixture(mirrored, room.get());
    ASSERT_NE(mirrored->physicsObject, nullptr);
    static_cast<const b2PolygonShape*>(OnlyFixture(mirrored)->GetShape())
        ->ComputeAABB(&box, b2Transform(b2Vec2(0, 0), b2Rot(0)), 0);
    // 16 pixels * -2 * 0.1 is -3.2 m, so the shape lies wholly left of the origin.
    EXPECT_NEAR(box.lowerBound.x, -3.2f - b2_polygonRadius, 1e-5);
    EXPECT_NEAR(box.upperBound.x, 0.0f + b2_polygonRadius, 1e-5);
}

TEST_F(BodyTest, ObjectSettingsChooseTheBodyAndItsFilter)
{
    CObjectDef* d = PhysicsDef(0, "lift", 1, {0, 0, 8, 0, 8, 8, 0, 8}, 0.0f);
    // The density is 0 as well, and the kinematic setting still decides the body's type.
    d->kinematic = 1;
    d->sensor = 1;
    d->collisionGroup = 0x10003;  // wider than the library's group: truncated
    d->linearDamping = 0.25f;
    CInstance* lift = Make(0, 20, 20);
    ASSERT_NE(lift->physicsObject, nullptr);
    EXPECT_EQ(BodyOf(lift)->GetType(), b2_kinematicBody);
    EXPECT_NEAR(BodyOf(lift)->GetLinearDamping(), 0.25f, 1e-6);
    EXPECT_TRUE(OnlyFixture(lift)->IsSensor());
    EXPECT_EQ(Fixture_Filter(OnlyFixture(lift))->groupIndex, 3);
}

TEST_F(BodyTest, ObjectDataThatMakesNoShape)
{
    // No vertices; no sprite; a circle of one vertex; a circle scaled unevenly.
    PhysicsDef(0, "empty", 1, {});
    EXPECT_EQ(Make(0, 10, 10)->physicsObject, nullptr);
    CObjectDef* unseen = PhysicsDef(1, "unseen", 1, {0, 0, 8, 0, 8, 8});
    unseen->spriteIndex = -1;
    EXPECT_EQ(Make(1, 10, 10)->physicsObject, nullptr);

    CObjectDef* dot = PhysicsDef(2, "dot", 0, {4, 4});
    CObjectDef* oval = PhysicsDef(3, "oval", 0, {4, 4, 4, 0});
    // Turned off so that Make() succeeds and the error is raised inside Raised(), where its text
    // can be compared.
    dot->usesPhysics = oval->usesPhysics = 0;
    CInstance* a = Make(2, 10, 10);
    CInstance* b = Make(3, 10, 10);
    // Only x is scaled, leaving y at 1: the circle would become an ellipse, which the library's
    // circle shape cannot hold.
    b->Instance_SetImageXScale(2);
    dot->usesPhysics = oval->usesPhysics = 1;
    EXPECT_EQ(Raised([&] { Physics_CreateInstanceFixture(a, room.get()); }), "Corrupt shape data for dot\n");
    EXPECT_EQ(Raised([&] { Physics_CreateInstanceFixture(b, room.get()); }),
              "Image scale for physics object using circle collision should not vary across axes: oval\n");
    EXPECT_EQ(a->physicsObject, nullptr);
    EXPECT_EQ(b->physicsObject, nullptr);
    // A room without a world gives no shape.
    CObjectDef* crate = PhysicsDef(4, "crate", 1, {0, 0, 8, 0, 8, 8, 0, 8});
    crate->usesPhysics = 0;
    CInstance* c = Make(4, 10, 10);
    crate->usesPhysics = 1;
    // The definition has physics on and a valid square, so the absent world is the one reason for
    // getting no shape.
    CRoom bare;
    Physics_CreateInstanceFixture(c, &bare);
    EXPECT_EQ(c->physicsObject, nullptr);
}

}  // namespace
}  // namespace physicstest
