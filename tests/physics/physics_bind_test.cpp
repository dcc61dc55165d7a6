// Script fixtures bound to instances of a running room: shapes, points,
// body types, fixture indices, filters, the phy_ body setters, overlap.
#include <gtest/gtest.h>

#include <cmath>

#include "../support/raised_message.h"
#include "physics/physics_script_fixture.h"
#include "physics_fixture.h"

namespace physicstest {
namespace {

using physicstest::kPi;

// Builds script fixtures, binds them to instances and checks the Box2D bodies that result. A test
// defines an object, makes an instance, gives a fixture its shape and density and passes both to
// BindFixture. It then looks at the library body through BodyOf and at the runtime's record
// through Instance_PhysicsObject. Instance positions are in pixels and body positions in world
// units, related by the room's scale: 50 pixels are 5 units. Script fixtures outlive a bind, so
// TearDown deletes them before the base fixture is torn down.
class BindTest : public PhysicsTest {
protected:
    void TearDown() override
    {
        PhysicsFixture_DeleteAll();
        PhysicsTest::TearDown();
    }
    // A box fixture of half extents (hw, hh) pixels.
    CPhysicsFixture* BoxFixture(float hw, float hh, float density)
    {
        CPhysicsFixture* f = PhysicsFixture_Create();
        // The shape takes world units, so the pixel extents are scaled here: 4 pixels become 0.4.
        f->SetBoxShape(hw * Scale(), hh * Scale());
        f->SetDensity(density);
        return f;
    }
    static std::string Raised(const std::function<void()>& call) { return testsupport::RaisedMessage(call); }
};

TEST_F(BindTest, FixturesAreNumberedFromOneAndNeverReused)
{
    CPhysicsFixture* a = PhysicsFixture_Create();
    CPhysicsFixture* b = PhysicsFixture_Create();
    EXPECT_EQ(b->id, a->id + 1);
    EXPECT_EQ(PhysicsFixture_Find(a->id), a);
    EXPECT_NEAR(a->Definition().friction, 0.2f, 1e-6);
    EXPECT_EQ(a->maskBits, 0xFFFFu);
    // The number is copied out first, because the fixture must not be read once it is deleted.
    const int32_t gone = a->id;
    EXPECT_TRUE(PhysicsFixture_Delete(gone));
    EXPECT_FALSE(PhysicsFixture_Delete(gone));
    EXPECT_EQ(PhysicsFixture_Find(gone), nullptr);
    // The freed number is not handed out again; numbering goes on past the highest one used.
    EXPECT_GT(PhysicsFixture_Create()->id, b->id);
}

TEST_F(BindTest, APolygonTakesEightPointsAndRefusesTheNinth)
{
    CPhysicsFixture* f = PhysicsFixture_Create();
    f->SetPolygonShape();
    // The points go round a regular octagon in the one order that polygons accept. Eight is the
    // limit, and a refused ninth leaves the count as it was.
    for (int32_t k = 0; k < 8; ++k)
        EXPECT_TRUE(f->AddPoint(std::cos(2 * kPi * k / 8), std::sin(2 * kPi * k / 8))) << k;
    EXPECT_FALSE(f->AddPoint(0.5f, 0.5f));
    EXPECT_EQ(f->PointCount(), 8);
}

TEST_F(BindTest, PointOrderAndShapeRules)
{
    CPhysicsFixture* f = PhysicsFixture_Create();
    // Adding a point before a shape is chosen raises an error, whereas a shape that takes no
    // points just returns false.
    EXPECT_EQ(Raised([&] { f->AddPoint(0, 0); }), "physics_fixture_add_point called without shape having been set");
    f->SetPolygonShape();
    EXPECT_TRUE(f->AddPoint(0, 0));
    EXPECT_TRUE(f->AddPoint(10, 0));
    EXPECT_TRUE(f->AddPoint(10, 10));
    // Choosing the polygon shape again drops the points collected so far.
    f->SetPolygonShape();
    EXPECT_EQ(f->PointCount(), 0);
    f->AddPoint(0, 0);
    EXPECT_TRUE(f->AddPoint(10, 10));
    // The same three corners were accepted above as (0, 0), (10, 0), (10, 10). Here the last two
    // are swapped, which turns the outline the other way.
    EXPECT_EQ(Raised([&] { f->AddPoint(10, 0); }),
              "ERROR: The polygon shape for fixture " + std::to_string(f->id) + " is concave or ordered anti-clockwise");
    struct Case {
        const char* name;
        std::function<void()> set;
    };
    const Case refusing[] = {
        {"circle", [&] { f->SetCircleShape(1); }},
        {"edge", [&] { f->SetEdgeShape(0, 0, 1, 0); }},
        {"box", [&] { f->SetBoxShape(1, 1); }},
    };
    for (const Case& c : refusing) {
        c.set();
        EXPECT_FALSE(f->AddPoint(0, 0)) << c.name;
    }
    f->SetChainShape(false);
    // A chain is not bound by the polygon's limit of eight and takes a ninth point.
    for (int32_t k = 0; k < 9; ++k) EXPECT_TRUE(f->AddPoint(static_cast<float>(k), 0));
    EXPECT_EQ(f->PointCount(), 9);
    EXPECT_GE(f->PointCapacity(), 12);
}

TEST_F(BindTest, ShapesThatCannotBeBuiltAreRefusedByName)
{
    Def(0, "thing");
    CInstance* inst = Make(0, 50, 50);
    CPhysicsFixture* f = PhysicsFixture_Create();
    f->SetPolygonShape();
    f->AddPoint(0, 0);
    f->AddPoint(1, 0);
    EXPECT_EQ(Raised([&] { World().BindFixture(f, inst, 0, 0, false); }),
              "Too few vertices in polygon shape fixture for thing");
    // The number of points is now sufficient, but they enclose no area, so the bind is refused in
    // the same way.
    f->AddPoint(2, 0);  // three points on a line
    EXPECT_EQ(Raised([&] { World().BindFixture(f, inst, 0, 0, false); }),
              "Too few vertices in polygon shape fixture for thing");
    CPhysicsFixture* none = PhysicsFixture_Create();
    EXPECT_EQ(Raised([&] { World().BindFixture(none, inst, 0, 0, false); }),
              "No fixture shape data present for thing\n");
    CPhysicsFixture* chain = PhysicsFixture_Create();
    chain->SetChainShape(false);
    // One point makes no segment, so a chain needs more than this as well.
    chain->AddPoint(0, 0);
    EXPECT_EQ(Raised([&] { World().BindFixture(chain, inst, 0, 0, false); }),
              "Too few vertices in polygon shape fixture for thing");
    // A refused bind must leave nothing on the instance, not even an empty physics object.
    EXPECT_EQ(inst->physicsObject, nullptr);
}

TEST_F(BindTest, DensityAndKinematicChooseTheBodyType)
{
    Def(0, "thing");
    struct Case {
        float density;
        bool kinematic;
        b2BodyType type;
    };
    // Density decides first: above zero the body is dynamic. At zero it is static unless the
    // fixture was marked kinematic.
    const Case cases[] = {{0.0f, false, b2_staticBody}, {0.0f, true, b2_kinematicBody}, {0.5f, false, b2_dynamicBody}};
    for (const Case& c : cases) {
        // A new instance for each case, so that each bind creates a body of its own.
        CInstance* inst = Make(0, 50, 50);
        CPhysicsFixture* f = BoxFixture(4, 4, c.density);
        if (c.kinematic) f->SetKinematic();
        EXPECT_EQ(World().BindFixture(f, inst, 0, 0, false), 0);
        EXPECT_EQ(BodyOf(inst)->GetType(), c.type) << c.density << c.kinematic;
        EXPECT_EQ(Body_Instance(BodyOf(inst)), inst);
        EXPECT_NEAR(BodyOf(inst)->GetPosition().x, 5.0f, 1e-5);
    }
}

TEST_F(BindTest, BindingTwiceGivesTwoIndicesAndRemovingTheFirstKeepsTheSecond)
{
    Def(0, "thing");
    CInstance* inst = Make(0, 50, 50);
    CPhysicsFixture* f = BoxFixture(4, 4, 1);
    EXPECT_EQ(World().BindFixture(f, inst, 0, 0, false), 0);
    // The same script fixture is bound again, 10 pixels to the right, which is 1 unit. The bind
    // returns the index of the new fixture on this body.
    EXPECT_EQ(World().BindFixture(f, inst, 10, 0, false), 1);
    CPhysicsObject* object = Instance_PhysicsObject(inst);
    b2Fixture* second = object->Fixture(1);
    ASSERT_NE(second, nullptr);
    // The second binding's shape was moved by its offset; the fixture's own
    // shape stays where it was.
    EXPECT_NEAR(static_cast<b2PolygonShape*>(second->GetShape())->m_centroid.x, 1.0f, 1e-5);
    EXPECT_NEAR(static_cast<b2PolygonShape*>(f->Shape())->m_centroid.x, 0.0f, 1e-6);
    // Indices stay fixed when a fixture is removed: 0 becomes empty and cannot be removed twice,
    // and 1 still finds the second fixture.
    EXPECT_TRUE(object->RemoveFixture(0));
    EXPECT_FALSE(object->RemoveFixture(0));
    EXPECT_EQ(object->Fixture(1), second);
    EXPECT_EQ(BodyOf(inst)->GetFixtureList(), second);
    // Deleting the script fixture leaves the bound fixture in place.
    EXPECT_TRUE(PhysicsFixture_Delete(f->id));
    EXPECT_EQ(BodyOf(inst)->GetFixtureList(), second);
}

TEST_F(BindTest, AnObjectWithoutPairsTouchesNothing)
{
    Def(0, "loner");
    CInstance* inst = Make(0, 50, 50);
    World().BindFixture(BoxFixture(4, 4, 1), inst, 0, 0, false);
    const PhysicsFixtureFilter* filter = Fixture_Filter(BodyOf(inst)->GetFixtureList());
    ASSERT_NE(filter, nullptr);
    // The object has no collision partner defined, so both its category and its mask are empty and
    // match no other filter.
    EXPECT_EQ(filter->categoryBits, 0u);
    EXPECT_EQ(filter->maskBits, 0u);
}

TEST_F(BindTest, ALaterPartnerWidensTheEarlierFixturesMask)
{
    BoxAndGround();
    CInstance* box = Make(0, 50, 0);
    // The box is bound while no ground exists yet. Binding the ground later has to update the
    // box's filter as well, or the pair would match in one direction only.
    World().BindFixture(BoxFixture(4, 4, 1), box, 0, 0, false);
    CInstance* ground = Make(1, 50, 60);
    World().BindFixture(BoxFixture(50, 4, 0), ground, 0, 0, false);
    const PhysicsFixtureFilter* a = Fixture_Filter(BodyOf(box)->GetFixtureList());
    const PhysicsFixtureFilter* b = Fixture_Filter(BodyOf(ground)->GetFixtureList());
    EXPECT_NE(a->maskBits & b->categoryBits, 0u);
    EXPECT_NE(b->maskBits & a->categoryBits, 0u);
    Frames(120);
    EXPECT_GT(Count(kCollision, 1), 0u);
    // The ground is centred at 60 with a half height of 4, so its top is at 56. The box, also 4 in
    // half height, comes to rest with its centre near 52.
    EXPECT_NEAR(box->i_y, 52.0f, 1.5f);  // resting on the ground's top at 56
}

TEST_F(BindTest, TheBodySettersReachTheLibraryBody)
{
    Def(0, "thing");
    CInstance* inst = Make(0, 50, 50);
    World().BindFixture(BoxFixture(4, 4, 0), inst, 0, 0, false);
    CPhysicsObject* object = Instance_PhysicsObject(inst);
    object->SetBodyAngularVelocity(90);  // static: ignored
    EXPECT_EQ(BodyOf(inst)->GetAngularVelocity(), 0.0f);
    // A static body cannot move, so setting a linear velocity turns it into a kinematic one. The
    // runtime's own record has to change together with the library body.
    object->SetBodyLinearVelocity(3, 0);
    EXPECT_EQ(BodyOf(inst)->GetType(), b2_kinematicBody);
    EXPECT_EQ(object->body.type, PhysicsBodyType::Kinematic);
    EXPECT_NEAR(BodyOf(inst)->GetLinearVelocity().x, 3.0f, 1e-6);
    object->SetBodyPosition(1, 2);
    EXPECT_NEAR(BodyOf(inst)->GetPosition().y, 2.0f, 1e-6);
    // The setter takes degrees, while the body stores radians: 90 becomes pi / 2.
    object->SetBodyRotation(90);
    EXPECT_NEAR(BodyOf(inst)->GetAngle(), kPi / 2, 1e-5);
    EXPECT_NEAR(object->body.angle, kPi / 2, 1e-5);
}

TEST_F(BindTest, KeepOffsetTurnsTheInstanceAboutTheBodyOrigin)
{
    Def(0, "wheel");
    CInstance* inst = Make(0, 50, 50);
    CPhysicsFixture* f = PhysicsFixture_Create();
    f->SetCircleShape(8 * Scale());
    f->SetDensity(1);
    World().BindFixture(f, inst, -10, 0, true);
    // The body sits at the circle's centre, 10 px right of the origin.
    EXPECT_NEAR(BodyOf(inst)->GetPosition().x, 6.0f, 1e-5);
    // Without gravity the frame adds no motion of its own, so the new position comes from the
    // rotation alone.
    World().SetGravity(0, 0);
    Instance_PhysicsObject(inst)->SetBodyRotation(180);
    Frames(1);
    // The instance's origin was 10 pixels left of the body at x = 60. Half a turn puts it 10
    // pixels to the right, at 70, with y unchanged.
    EXPECT_NEAR(inst->i_x, 70.0f, 1e-3);
    EXPECT_NEAR(inst->i_y, 50.0f, 1e-3);
}

TEST_F(BindTest, OverlapTestsEveryChildOfAChain)
{
    Def(0, "wall");
    Def(1, "probe");
    CInstance* wall = Make(0, 0, 0);
    CPhysicsFixture* chain = PhysicsFixture_Create();
    // Four points in a row make three separate segments, 0 to 1, 1 to 2 and 2 to 3, and each is a
    // child of the one chain shape.
    chain->SetChainShape(false);
    chain->AddPoint(0, 0);
    chain->AddPoint(1, 0);
    chain->AddPoint(2, 0);
    chain->AddPoint(3, 0);
    World().BindFixture(chain, wall, 0, 0, false);
    CInstance* probe = Make(1, 0, 0);
    CPhysicsFixture* box = PhysicsFixture_Create();
    box->SetBoxShape(0.2f, 0.2f);
    World().BindFixture(box, probe, 0, 0, false);
    EXPECT_TRUE(World().TestOverlap(probe, wall, 2.5f, 0.0f, 0.0f));  // the third segment
    // The box reaches 0.2 from its centre, so at a distance of 1 from the chain it cannot touch
    // it.
    EXPECT_FALSE(World().TestOverlap(probe, wall, 2.5f, 1.0f, 0.0f));
    // An instance with nothing bound to it has no shape to test and so overlaps nothing.
    EXPECT_FALSE(World().TestOverlap(probe, Make(1, 0, 0), 0, 0, 0));
}

TEST_F(BindTest, ARoomWithoutAUsableScaleMakesNoBody)
{
    Def(0, "thing");
    CInstance* inst = Make(0, 50, 50);
    // NaN fails every ordered comparison, so a test for scale <= 0 would let it through; it needs
    // its own case beside zero and a negative value.
    for (float scale : {0.0f, std::nanf(""), -1.0f}) {
        World().SetScale(scale);
        EXPECT_EQ(World().BindFixture(BoxFixture(4, 4, 1), inst, 0, 0, false), -1);
        EXPECT_EQ(inst->physicsObject, nullptr);
    }
}

TEST_F(BindTest, DestroyingAnInstanceReleasesItsBody)
{
    Def(0, "thing");
    CInstance* inst = Make(0, 50, 50);
    World().BindFixture(BoxFixture(4, 4, 1), inst, 0, 0, false);
    EXPECT_EQ(World().World()->GetBodyCount(), 1);
    // Releasing has to do both things: clear the instance's pointer and take the body out of the
    // world, so that neither is left referring to the other.
    Physics_ReleaseInstance(inst);
    EXPECT_EQ(inst->physicsObject, nullptr);
    EXPECT_EQ(World().World()->GetBodyCount(), 0);
}

}  // namespace
}  // namespace physicstest
