// Instance motion: the direction/speed coupling with its snapping, friction
// and gravity, motion_add, and path following with its end actions.
#include <gtest/gtest.h>

#include <cmath>

#include "game/instance_motion.h"
#include "game_objects_support.h"
#include "test_paths.h"

namespace {

// Drives the Instance_ motion functions on bare instances and compares the resulting fields with
// numbers worked out by hand. Direction is in degrees with 90 pointing up, while y grows downward,
// so upward motion has a negative vspeed. Speed and direction on one side and hspeed and vspeed on
// the other describe the same velocity, and the setters keep the two in step. The path tests build
// on the same fixture and add three registered paths; there a start call sets up the instance's
// pathTimeline block, and each advance call then moves the instance one step.
class InstanceMotionTest : public GameObjectsTest {
protected:
    CInstance* At(float x, float y)
    {
        // Object index -1 gives an instance without an object definition, and the counter gives
        // each one in a test its own id.
        CInstance* i = Make(-1, 100001 + count_++);
        i->i_x = x;
        i->i_y = y;
        return i;
    }
    int32_t count_ = 0;
};

TEST_F(InstanceMotionTest, DirectionAndSpeedFromTheComponents)
{
    // In the last row hspeed 3 and vspeed 4 point right and down, 53.13 degrees below the x axis,
    // which becomes 360 - 53.13 = 306.87. Zero motion yields direction 0.
    const struct {
        float h, v, direction, speed;
    } cases[] = {
        {3, 0, 0, 3}, {0, -2, 90, 2}, {-1, 0, 180, 1}, {0, 2, 270, 2}, {0, 0, 0, 0}, {3, 4, 306.869897f, 5},
    };
    for (const auto& c : cases) {
        CInstance* i = At(0, 0);
        i->i_hspeed = c.h;
        i->i_vspeed = c.v;
        // Cleared first, so that the box flag checked below can only come from the call under
        // test.
        i->flags = 0;
        Instance_ComputeDirectionSpeed(i);
        EXPECT_NEAR(i->i_direction, c.direction, 1e-4) << c.h << "," << c.v;
        EXPECT_EQ(i->i_speed, c.speed) << c.h << "," << c.v;
        EXPECT_NE(i->flags & kInstBoxDirty, 0u);
    }
}

TEST_F(InstanceMotionTest, ComponentsSnapToWholeNumbers)
{
    // Pi as 3.1415927 in single precision leaves cos(90 degrees) at about
    // -4.4e-8: the unsnapped hspeed for speed 2 would be about -8.7e-8.
    EXPECT_NEAR(std::cos(static_cast<double>(Motion_Radians(90.0f))) * 2.0, -8.7e-8, 0.1e-8);
    CInstance* i = At(0, 0);
    Instance_SetSpeed(i, 2);
    Instance_SetDirection(i, 90);
    EXPECT_EQ(i->i_hspeed, 0.0f);
    EXPECT_EQ(i->i_vspeed, -2.0f);
    // Directions are brought into 0 to 360: -90 is stored as 270, and 720 as 0.
    Instance_SetDirection(i, -90);
    EXPECT_EQ(i->i_direction, 270.0f);
    EXPECT_EQ(i->i_vspeed, 2.0f);
    Instance_SetDirection(i, 720);
    EXPECT_EQ(i->i_direction, 0.0f);
    EXPECT_EQ(i->i_hspeed, 2.0f);
}

TEST_F(InstanceMotionTest, SettersRecomputeOnlyOnChangeExceptDirection)
{
    CInstance* i = At(0, 0);
    Instance_SetHSpeed(i, 3);
    // Written past the setter as a marker: any recompute from hspeed 3 and vspeed 0 would put the
    // direction back to 0.
    i->i_direction = 45;
    Instance_SetHSpeed(i, 3);
    EXPECT_EQ(i->i_direction, 45.0f);
    Instance_SetVSpeed(i, -3);
    EXPECT_EQ(i->i_direction, 45.0f);
    // The direction would read 45 with or without a recompute, so the speed, the root of 18, is
    // what shows that the changed vspeed was taken in.
    EXPECT_NEAR(i->i_speed, 4.2426f, 1e-4);
    // A marker again: setting an equal speed leaves the 7 alone, while setting an equal direction
    // rebuilds hspeed as 4.2426 * cos(45) and snaps it to 3.
    i->i_hspeed = 7;
    Instance_SetSpeed(i, i->i_speed);
    EXPECT_EQ(i->i_hspeed, 7.0f);
    Instance_SetDirection(i, 45);
    EXPECT_EQ(i->i_hspeed, 3.0f);
}

TEST_F(InstanceMotionTest, FrictionSlowsAndStopsButNeverReverses)
{
    // Friction acts on the magnitude: -3 becomes -2, and 0.5 with friction 1 stops at 0 instead of
    // turning into -0.5. A negative friction speeds the instance up.
    const struct {
        float speed, friction, after;
    } cases[] = {{0.5f, 1, 0}, {-3, 1, -2}, {3, 1, 2}, {0, 1, 0}, {2, -1, 3}};
    for (const auto& c : cases) {
        CInstance* i = At(0, 0);
        Instance_SetSpeed(i, c.speed);
        i->i_friction = c.friction;
        Instance_ApplyFrictionGravity(i);
        EXPECT_EQ(i->i_speed, c.after) << c.speed << " friction " << c.friction;
        // The direction is still 0, so hspeed must equal the signed speed; this shows that the
        // components follow the slowed speed.
        EXPECT_EQ(i->i_hspeed, c.after) << c.speed;
    }
}

TEST_F(InstanceMotionTest, GravityPullsTheRestingInstanceDown)
{
    CInstance* i = At(0, 0);
    i->i_gravity = 0.5f;
    i->i_gravitydir = 270;
    Instance_ApplyFrictionGravity(i);
    EXPECT_EQ(i->i_vspeed, 0.5f);
    // Compared with a tolerance because the cosine of 270 degrees in single precision need not be
    // exactly zero.
    EXPECT_NEAR(i->i_hspeed, 0.0f, 1e-6);
    EXPECT_EQ(i->i_direction, 270.0f);
    EXPECT_EQ(i->i_speed, 0.5f);
}

TEST_F(InstanceMotionTest, AddMotionAddsAVelocityAndLeavesThePosition)
{
    // Velocity (1, 0) plus 2 upward gives (1, -2), whose length is the root of 5.
    CInstance* i = At(5, 6);
    Instance_SetHSpeed(i, 1);
    Instance_AddMotion(i, 90, 2);
    EXPECT_NEAR(i->i_hspeed, 1.0f, 1e-6);  // the components are not snapped here
    EXPECT_EQ(i->i_vspeed, -2.0f);
    EXPECT_NEAR(i->i_speed, std::sqrt(5.0f), 1e-5);
    EXPECT_EQ(i->i_x, 5.0f);
    EXPECT_EQ(i->i_y, 6.0f);
}

class InstancePathTest : public InstanceMotionTest {
protected:
    // 10 pixels to the right from (0, 0).
    ScopedTestPath line_{0, {{0, 0, 100}, {10, 0, 100}}};
    // 10 right, then 10 down at half speed at its end.
    ScopedTestPath ell_{1, {{0, 0, 100}, {10, 0, 100}, {10, 10, 50}}};
    // Both points coincide, so the path has length 0 and cannot be followed.
    ScopedTestPath point_{2, {{3, 3, 100}, {3, 3, 100}}};
};

TEST_F(InstancePathTest, StopAtTheEndReportsTheEndOnce)
{
    CInstance* i = At(0, 0);
    // At 4 pixels a step on a path of length 10 the third step would reach 12; the position is
    // clamped to the end at 10.
    Instance_StartPath(i, 0, 4, 1, 0, false, 0);
    const float xs[] = {4, 8, 10};
    for (float x : xs) {
        const bool ended = Instance_AdvancePath(i);
        EXPECT_EQ(i->i_x, x);
        EXPECT_EQ(ended, x == 10);
    }
    EXPECT_EQ(i->pathTimeline->pathPosition, 1.0f);
    // Stopping clears the path index, which is why the further advance reports nothing and leaves
    // x at 10.
    EXPECT_EQ(i->pathTimeline->pathIndex, -1);
    EXPECT_FALSE(Instance_AdvancePath(i));
    EXPECT_EQ(i->i_x, 10.0f);
}

TEST_F(InstancePathTest, RelativeAndAbsoluteStarts)
{
    CInstance* rel = At(50, 60);
    // A relative start shifts the path so that its first point lies on the instance; an absolute
    // start moves the instance onto the path.
    Instance_StartPath(rel, 0, 5, 1, 0, true, 0);
    EXPECT_EQ(rel->i_x, 50.0f);
    Instance_AdvancePath(rel);
    EXPECT_EQ(rel->i_x, 55.0f);
    EXPECT_EQ(rel->i_y, 60.0f);

    // A negative speed runs the path backwards, so that start is at position 1, the far end at x
    // 10.
    const struct {
        float speed, x;
    } cases[] = {{5, 0}, {-5, 10}};
    for (const auto& c : cases) {
        CInstance* abs = At(50, 60);
        Instance_StartPath(abs, 0, c.speed, 1, 0, false, 0);
        EXPECT_EQ(abs->i_x, c.x) << c.speed;
        EXPECT_EQ(abs->i_y, 0.0f);
        EXPECT_EQ(abs->pathTimeline->pathPosition, c.speed < 0 ? 1.0f : 0.0f);
    }
}

TEST_F(InstancePathTest, ScaleAndOrientationTurnThePath)
{
    CInstance* i = At(100, 100);
    // Scale 2 makes the path 20 pixels long, so a step of 5 pixels advances the position by 5 / 20
    // = 0.25.
    Instance_StartPath(i, 0, 5, 2, 90, true, 0);
    Instance_AdvancePath(i);
    // The path speed is in room pixels whatever the scale; turned 90 degrees
    // the path runs up.
    EXPECT_NEAR(i->pathTimeline->pathPosition, 0.25f, 1e-6);
    EXPECT_NEAR(i->i_x, 100.0f, 1e-4);
    EXPECT_NEAR(i->i_y, 95.0f, 1e-4);
}

TEST_F(InstancePathTest, EndActionsRestartFromTheExactEnds)
{
    const struct {
        int32_t action;
        float endX, nextX, speedAfter;
    } cases[] = {
        {1, 0, 4, 4},     // restart: back to the first point
        {2, 10, 14, 4},   // continue: the path moved by its end-to-start offset
        {3, 10, 6, -4},   // reverse: the clamped overshoot is not carried
        {9, 10, 10, 4},   // unknown: stop
    };
    for (const auto& c : cases) {
        CInstance* i = At(0, 0);
        Instance_StartPath(i, 0, 4, 1, 0, false, c.action);
        Instance_AdvancePath(i);
        Instance_AdvancePath(i);
        // Reaching an end is reported for each action, even where the path goes on. The two steps
        // before it stopped at x 8.
        EXPECT_TRUE(Instance_AdvancePath(i)) << c.action;
        EXPECT_EQ(i->i_x, c.endX) << c.action;
        Instance_AdvancePath(i);
        EXPECT_EQ(i->i_x, c.nextX) << c.action;
        EXPECT_EQ(i->pathTimeline->pathSpeed, c.speedAfter) << c.action;
    }
}

TEST_F(InstancePathTest, ReverseAtTheStartTurnsForwardAgain)
{
    CInstance* i = At(0, 0);
    // Starts at x 10 and runs back: 6, 2, then -2 clamped to 0, where the speed flips to 4 and the
    // next step goes forward.
    Instance_StartPath(i, 0, -4, 1, 0, false, 3);
    const float xs[] = {6, 2, 0, 4};
    for (float x : xs) {
        Instance_AdvancePath(i);
        EXPECT_NEAR(i->i_x, x, 1e-5);
    }
    EXPECT_EQ(i->pathTimeline->pathSpeed, 4.0f);
}

TEST_F(InstancePathTest, PathStepLeavesSpeedZeroAndDirectionAlongTheMovement)
{
    CInstance* i = At(0, 0);
    Instance_SetSpeed(i, 3);
    Instance_StartPath(i, 1, 4, 1, 0, false, 0);
    Instance_AdvancePath(i);
    EXPECT_EQ(i->i_speed, 0.0f);
    EXPECT_EQ(i->i_hspeed, 0.0f);
    EXPECT_EQ(i->i_direction, 0.0f);
    // The second step ends at (8, 0), the third cuts the corner to (10, 2), and only the fourth
    // runs straight down, giving 270.
    for (int k = 0; k < 3; ++k) Instance_AdvancePath(i);
    EXPECT_EQ(i->i_direction, 270.0f);
}

TEST_F(InstancePathTest, PointSpeedScalesTheStep)
{
    CInstance* i = At(0, 0);
    Instance_StartPath(i, 1, 4, 1, 0, false, 0);
    Instance_SetPathPosition(i, 0.75f);  // (10, 5): point speed 75
    Instance_AdvancePath(i);
    // The step shrinks to 0.75 * 4 = 3 pixels on a path of length 20, so the position grows by
    // 0.15 and y goes from 5 to 8.
    EXPECT_NEAR(i->pathTimeline->pathPosition, 0.75f + 0.75f * 4 / 20, 1e-6);
    EXPECT_NEAR(i->i_y, 8.0f, 1e-4);
}

TEST_F(InstancePathTest, PathsThatCannotBeFollowedAreNotStarted)
{
    const struct {
        int32_t path;
        float scale;
    } cases[] = {{2, 1}, {7, 1}, {0, -1}};  // length 0, missing, negative scale
    for (const auto& c : cases) {
        // Placed off the path's first point, so that a start wrongly carried out would show as a
        // changed x.
        CInstance* i = At(1, 1);
        Instance_StartPath(i, c.path, 4, c.scale, 0, false, 0);
        EXPECT_EQ(i->pathTimeline->pathIndex, -1) << c.path;
        EXPECT_FALSE(Instance_AdvancePath(i));
        EXPECT_EQ(i->i_x, 1.0f);
    }
    CInstance* ended = At(1, 1);
    Instance_StartPath(ended, 0, 4, 1, 0, false, 0);
    // Path index -1 ends the path that is being followed.
    Instance_StartPath(ended, -1, 0, 1, 0, false, 0);
    EXPECT_EQ(ended->pathTimeline->pathIndex, -1);
}

TEST_F(InstancePathTest, PathSettersClampAndMakeTheBlock)
{
    // NaN needs its own row because it compares false with both bounds, so a clamp made of plain
    // comparisons could let it through.
    const struct {
        float in, out;
    } cases[] = {{-0.5f, 0}, {0.25f, 0.25f}, {2, 1}, {NAN, 0}};
    for (const auto& c : cases) {
        CInstance* i = At(0, 0);
        Instance_SetPathPosition(i, c.in);
        Instance_SetPathPositionPrevious(i, c.in);
        // No path was started here, so the setters themselves must have created the block.
        ASSERT_NE(i->pathTimeline, nullptr);
        EXPECT_EQ(i->pathTimeline->pathPosition, c.out);
        EXPECT_EQ(i->pathTimeline->pathPositionPrevious, c.out);
    }
    // A fresh instance, because the end action setter must also create the block on its own.
    CInstance* i = At(0, 0);
    Instance_SetPathEndAction(i, 3);
    EXPECT_EQ(i->pathTimeline->pathEndAction, 3);
}

TEST_F(InstancePathTest, ZeroScaleNeverProducesANanPosition)
{
    CInstance* i = At(0, 0);
    // With scale 0 the scaled length is 0, and a speed of 0 divided by it would give NaN.
    Instance_StartPath(i, 0, 0, 0, 0, false, 0);
    Instance_AdvancePath(i);
    EXPECT_FALSE(std::isnan(i->pathTimeline->pathPosition));
}

}  // namespace
