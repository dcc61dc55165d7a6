// The world's frame step: falling bodies, speed and pause, sub-steps at the
// world's own update speed, the write-back with offsets and angles, and the
// world's settings, gravity and copy.
#include "game/event_types.h"
#include "game/instance_motion.h"
#include "game/test_paths.h"
#include "physics_fixture.h"

namespace {

using physicstest::PhysicsTest;

// Each step adds to the speed before it moves the body, so n steps of h seconds drop g * h * h * n
// * (n + 1) / 2 metres. For 60 steps that is 10 / 3600 * 1830 = 5.083 m, or 50.83 pixels.
TEST_F(PhysicsTest, ABoxFallsUnderTheDefaultGravityForOneSecond)
{
    Def(0, "box");
    CInstance* box = Box(0, b2_dynamicBody, 100, 100, 8, 8);
    Frames(60);
    // 60 steps of 1/60 s under 10 m/s^2: 10 * 61 / 120 m, at 10 px a metre.
    EXPECT_NEAR(box->i_y - 100.0f, 50.83f, 0.01f);
    EXPECT_NEAR(box->i_x, 100.0f, 1e-4f);
    // previousY is in metres and holds the place before the last step, so it counts 59 steps from
    // 10 m: about 14.92.
    EXPECT_NEAR(Instance_PhysicsObject(box)->previousY, 10.0f + 5.0f * 59.0f * 60.0f / 3600.0f, 1e-3f);
}

TEST_F(PhysicsTest, SpeedZeroMovesNothingRaisesNothingAndAdvancesNoPath)
{
    BoxAndGround();
    ScopedTestPath path(0, {{0, 0, 100}, {100, 0, 100}});
    CInstance* box = Box(0, b2_dynamicBody, 50, 42, 8, 8);
    Box(1, b2_staticBody, 50, 60, 40, 10);
    CInstance* walker = Make(1, 0, 0);
    Instance_StartPath(walker, 0, 10, 1, 0, false, 0);
    // Both speeds run on the same world, so the checks below fail if either call moves anything;
    // one real frame would carry the walker 10 pixels along its path.
    for (int32_t speed : {0, -60}) StepPhysicsWorld(room.get(), speed, true);
    EXPECT_EQ(box->i_y, 42.0f);
    EXPECT_EQ(walker->i_x, 0.0f);
    EXPECT_EQ(walker->pathTimeline->pathPosition, 0.0f);
    EXPECT_TRUE(frametest::g_fired.empty());
}

TEST_F(PhysicsTest, APausedWorldAdvancesPathsAndTheirKinematicBodiesButStepsNothing)
{
    Def(0, "thing");
    ScopedTestPath path(0, {{0, 0, 100}, {100, 0, 100}});
    CInstance* mover = Box(0, b2_kinematicBody, 0, 0, 4, 4);
    CInstance* faller = Box(0, b2_dynamicBody, 50, 50, 4, 4);
    Instance_StartPath(mover, 0, 10, 1, 0, false, 0);
    Instance_StartPath(faller, 0, 0, 1, 0, true, 0);
    World().SetPaused(true);
    // The path runs at 10 pixels a step, so the mover goes to x 10 and its body to 1.0 m. The
    // faller keeps 5.0 m, its start at 50 pixels, though the path it is on lies at y 0.
    StepPhysicsWorld(room.get(), 60, true);
    EXPECT_FLOAT_EQ(mover->i_x, 10.0f);
    EXPECT_FLOAT_EQ(BodyOf(mover)->GetPosition().x, 1.0f);
    EXPECT_TRUE(BodyOf(mover)->IsAwake());
    // Dynamic bodies are not moved by paths, and nothing is stepped.
    EXPECT_FLOAT_EQ(BodyOf(faller)->GetPosition().y, 5.0f);
    EXPECT_FLOAT_EQ(BodyOf(faller)->GetLinearVelocity().y, 0.0f);
}

TEST_F(PhysicsTest, TheEndOfAPathRaisesItsEventInAPhysicsRoom)
{
    On(Def(0, "walker"), kEventOther, kOtherEndOfPath);
    ScopedTestPath path(0, {{0, 0, 100}, {10, 0, 100}});
    CInstance* walker = Make(0, 0, 0);
    // At 20 pixels a step on a path of 10, one frame runs past the end.
    Instance_StartPath(walker, 0, 20, 1, 0, false, 0);
    StepPhysicsWorld(room.get(), 60, true);
    EXPECT_EQ(Count(kEventOther, kOtherEndOfPath), 1u);
}

// One frame at room speed 60 from rest: the drop tells which steps ran.
struct SubStepCase {
    int32_t updateSpeed;
    float dropMetres;
};

TEST_F(PhysicsTest, SubStepsCutTheFrameAtTheWorldsUpdateSpeed)
{
    // A frame is cut into whole steps of 1 / updateSpeed seconds and a shorter rest. At 100 the
    // whole step ends at 0.1 m/s after 0.001 m; the rest is 1/60 - 1/100 = 1/150 s, which adds
    // 10/150 to the speed and moves the body by the new speed times 1/150.
    const SubStepCase cases[] = {
        {60, 10.0f / 3600.0f},                                // one step of 1/60
        {30, 10.0f / 3600.0f},                                // one half step: 1/60
        {120, 10.0f * 3.0f / 14400.0f},                       // two full steps of 1/120
        {100, 0.001f + (0.1f + 10.0f / 150.0f) / 150.0f},     // 0.01, then 1/150
        {0, 0.0f},                                            // no steps at all
    };
    Def(0, "box");
    for (const SubStepCase& c : cases) {
        SCOPED_TRACE(c.updateSpeed);
        CInstance* box = Box(0, b2_dynamicBody, 0, 0, 4, 4);
        World().SetUpdateRate(c.updateSpeed);
        StepPhysicsWorld(room.get(), 60, false);
        EXPECT_NEAR(BodyOf(box)->GetPosition().y, c.dropMetres, 1e-6f);
        // The speed gained would carry over, so each case gets a fresh box at rest.
        World().DestroyPhysicsObject(box);
    }
}

TEST_F(PhysicsTest, AnOffsetTurnsWithTheBody)
{
    Def(0, "box");
    CInstance* box = Box(0, b2_staticBody, 50, 50, 4, 4);
    // The offset is in pixels and in the body's own frame: a quarter turn takes (10, 0) to (0,
    // 10), so the instance stands at 50, 60 while the body stays at 50, 50. The image angle is in
    // degrees and has the opposite sign.
    Instance_PhysicsObject(box)->offsetX = 10.0f;
    BodyOf(box)->SetTransform(BodyOf(box)->GetPosition(), b2_pi / 2);
    StepPhysicsWorld(room.get(), 60, false);
    EXPECT_NEAR(box->i_x, 50.0f, 1e-4f);
    EXPECT_NEAR(box->i_y, 60.0f, 1e-4f);
    EXPECT_NEAR(box->i_imageangle, -90.0f, 1e-4f);
    EXPECT_TRUE(box->flags & kInstBoxDirty);
}

TEST_F(PhysicsTest, ABodyWhoseAngleGrowsTurnsItsImageTheOtherWay)
{
    Def(0, "box");
    World().SetGravity(0, 0);
    CInstance* box = Box(0, b2_dynamicBody, 50, 50, 4, 4);
    BodyOf(box)->SetAngularVelocity(1.0f);
    Frames(1);
    const float first = box->i_imageangle;
    Frames(1);
    EXPECT_LT(first, 0.0f);
    EXPECT_LT(box->i_imageangle, first);
    EXPECT_NEAR(box->i_imageangle, -BodyOf(box)->GetAngle() * 180.0f / 3.1415927f, 1e-4f);
}

TEST_F(PhysicsTest, ADestroyedInstanceLosesItsBodyAtTheNextStep)
{
    BoxAndGround();
    CInstance* box = Box(0, b2_dynamicBody, 50, 42, 8, 8);
    Box(1, b2_staticBody, 50, 60, 40, 10);
    RefreshFilters();
    Frames(5);
    ASSERT_GT(Count(physicstest::kCollision, 1), 0u);
    // The contact events of the first five frames are dropped here, so the last check sees just
    // the step that removes the body.
    frametest::g_fired.clear();
    box->flags |= kInstDestroyed;
    StepPhysicsWorld(room.get(), 60, false);
    EXPECT_EQ(box->physicsObject, nullptr);
    EXPECT_EQ(World().World()->GetBodyCount(), 1);
    EXPECT_TRUE(frametest::g_fired.empty());
    box->flags &= ~kInstDestroyed;
}

TEST_F(PhysicsTest, NonZeroGravityWakesSleepingDynamicBodies)
{
    Def(0, "box");
    CInstance* box = Box(0, b2_dynamicBody, 50, 50, 4, 4);
    BodyOf(box)->SetAwake(false);
    World().SetGravity(0, 0);
    EXPECT_FALSE(BodyOf(box)->IsAwake());
    // Box2D's own SetGravity leaves sleeping bodies asleep, and a sleeping body ignores the new
    // pull, so the wake has to come from the wrapper.
    World().SetGravity(2, 3);
    EXPECT_TRUE(BodyOf(box)->IsAwake());
    EXPECT_EQ(World().GravityX(), 2.0f);
    EXPECT_EQ(World().GravityY(), 3.0f);
}

TEST(PhysicsWorld, StartsWithTheDefaultsAndCopiesOnlyItsSettings)
{
    CPhysicsWorld source(0.2f, 30);
    EXPECT_EQ(source.GravityY(), 10.0f);
    EXPECT_EQ(source.Iterations(), 10);
    EXPECT_EQ(source.Category(31).objectIndex, -1);
    source.SetIterations(4);
    source.SetGravity(1, 2);
    source.SetPaused(true);
    b2BodyDef def;
    source.World()->CreateBody(&def);

    // Built with other values than the source, so that 0.2 and 30 can come just from CopyFrom. The
    // pause and the bodies are not taken over.
    CPhysicsWorld copy(1.0f, 60);
    copy.CopyFrom(source);
    EXPECT_EQ(copy.PixelsToMetres(), 0.2f);
    EXPECT_EQ(copy.UpdateRate(), 30);
    EXPECT_EQ(copy.Iterations(), 4);
    EXPECT_EQ(copy.GravityX(), 1.0f);
    EXPECT_EQ(copy.GravityY(), 2.0f);
    EXPECT_FALSE(copy.Paused());
    EXPECT_EQ(copy.World()->GetBodyCount(), 0);
}

}  // namespace

namespace {

TEST_F(PhysicsTest, RoomEndReleasesTheBodyAndOnlyDetachesObjectsOfNoBodyHere)
{
    Def(0, "box");
    CInstance* box = Box(0, b2_dynamicBody, 50, 50, 4, 4);
    Instance_DestroyPhysicsBody(box);
    EXPECT_EQ(box->physicsObject, nullptr);
    EXPECT_EQ(World().World()->GetBodyCount(), 0);
    CPhysicsObject unbound;  // no body in this world: not the world's to free
    CInstance* other = Make(0);
    // The object lives on the stack, so the call must clear the pointer without deleting what it
    // points to.
    other->physicsObject = &unbound;
    Instance_DestroyPhysicsBody(other);
    EXPECT_EQ(other->physicsObject, nullptr);
}

}  // namespace
