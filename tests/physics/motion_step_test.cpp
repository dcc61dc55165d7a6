// Linear and potential-field stepping in a room of 16 x 16 box instances
// whose solids the tests place, and motion-grid marking from instances.
#include <gtest/gtest.h>

#include <cmath>

#include "game/collision_tree_support.h"
#include "physics/motion_grid.h"
#include "physics/motion_step.h"
#include "physics/path.h"

namespace {

// Fixture for the step, path and grid tests. Each test makes a mover, places solid walls where it
// needs them, calls a Motion function and then reads the return value together with the mover's
// position and direction. The potential settings and the motion grids are global, so they are
// reset or freed around each test.
class MotionStepTest : public CollisionRoomTest {
protected:
    // These numbers serve both as object indices for Def and Make and as the obstacle argument of
    // the step functions.
    enum : int32_t { kMover = 0, kWall = 1 };
    void SetUp() override
    {
        CollisionRoomTest::SetUp();
        Def(kMover, "obj_mover");
        Def(kWall, "obj_wall");
        Link();
        // A test may change these global settings, so each one starts from the defaults whatever
        // ran before it.
        g_PotentialSettings = PotentialSettings{};
    }
    void TearDown() override
    {
        g_PotentialSettings = PotentialSettings{};
        MotionGrid_FreeAll();
        CollisionRoomTest::TearDown();
    }
    CInstance* Wall(float x, float y)
    {
        CInstance* w = Make(kWall, x, y);
        SetSolid(w, true);
        return w;
    }
    // Walls touching every side of a mover at the origin.
    void Enclose()
    {
        // The 3 x 3 positions without the centre give eight walls. Multiples of 16 are exact in
        // float, so the loops do reach 16.
        for (float x = -16; x <= 16; x += 16)
            for (float y = -16; y <= 16; y += 16)
                if (x != 0 || y != 0) Wall(x, y);
    }
};

TEST_F(MotionStepTest, PointDirection)
{
    struct Case {
        float x2, y2, degrees;
    };
    // The y axis points down: a goal at (0, 10) lies below and gives 270. Coinciding points give
    // 0.
    const Case cases[] = {{0, 10, 270}, {0, -10, 90}, {-10, 0, 180}, {10, 0, 0}, {0, 0, 0}, {10, -10, 45}, {10, 10, 315}};
    for (const Case& c : cases) EXPECT_NEAR(Motion_PointDirection(0, 0, c.x2, c.y2), c.degrees, 1e-4) << c.x2 << "," << c.y2;
}

TEST_F(MotionStepTest, LinearStepMovesByTheStepAndReachesTheGoal)
{
    CInstance* mover = Make(kMover, 0, 0);
    // Starting at 90 makes the later check for 0 prove that the step wrote the direction.
    mover->i_direction = 90;
    EXPECT_FALSE(Motion_LinearStep(mover, 10, 0, 4, -3, false));
    EXPECT_EQ(mover->i_x, 4);
    EXPECT_EQ(mover->i_y, 0);
    EXPECT_EQ(mover->i_direction, 0);
    // Only 2 remain from here, less than the step of 4, so the mover must land on 10 and not run
    // on to 12.
    mover->Instance_SetPosition(8, 0);
    EXPECT_TRUE(Motion_LinearStep(mover, 10, 0, 4, -3, false));
    EXPECT_EQ(mover->i_x, 10);
    EXPECT_TRUE(Motion_LinearStep(mover, 10, 0, 4, -3, false)) << "on the goal";
}

TEST_F(MotionStepTest, AnOccupiedGoalWithinTheStepCountsAsReached)
{
    CInstance* mover = Make(kMover, 0, 0);
    // At x = 3 the mover would cover 3 to 19 and hit this wall at 18, while at x = 0 it ends at 16
    // and stays clear.
    Wall(18, 0);
    EXPECT_TRUE(Motion_LinearStep(mover, 3, 0, 4, -3, false));
    EXPECT_EQ(mover->i_x, 0);
    EXPECT_TRUE(Motion_LinearStep(mover, 3, 0, 4, kWall, false)) << "the object form";
    EXPECT_EQ(mover->i_x, 0);
    EXPECT_FALSE(Motion_IsFree(mover, 3, 0, -3, true));
    // The mover is the only instance of kMover here, and it does not block itself.
    EXPECT_TRUE(Motion_IsFree(mover, 3, 0, kMover, true)) << "only other instances of the object count";
}

TEST_F(MotionStepTest, ABlockedPotentialStepTurnsOnTheSpot)
{
    CInstance* mover = Make(kMover, 0, 0);
    // The mover covers x from 0 to 16 and the walls begin at 12, so a step with any forward part
    // still overlaps them.
    for (float y = -16; y <= 16; y += 16) Wall(12, y);
    EXPECT_FALSE(Motion_PotentialStep(mover, 200, 0, 4, -3, false));
    EXPECT_EQ(mover->i_x, 0);
    EXPECT_EQ(mover->i_y, 0);
    EXPECT_FLOAT_EQ(mover->i_direction, 30);
    // The direction is still 30 from the call before, so an unchanged 30 below means that no
    // further turn was added.
    g_PotentialSettings.onSpot = false;
    EXPECT_FALSE(Motion_PotentialStep(mover, 200, 0, 4, -3, false));
    EXPECT_FLOAT_EQ(mover->i_direction, 30) << "no turn when turning on the spot is off";
}

TEST_F(MotionStepTest, PotentialStepSteersAroundWithinTheMaximumRotation)
{
    CInstance* mover = Make(kMover, 0, 0);
    EXPECT_FALSE(Motion_PotentialStep(mover, 200, 0, 4, -3, false));
    EXPECT_EQ(mover->i_x, 4) << "free: straight toward the goal";
    // The mover faces 0 after the straight step, so this is a turn of 20. The stored direction is
    // wrapped to 340.
    EXPECT_TRUE(Motion_TryDirection(-20, mover, 4, -3, false));
    EXPECT_FLOAT_EQ(mover->i_direction, 340);
    // From 340 to 100 is a turn of 120 degrees, so the try is refused although nothing stands in
    // the way.
    EXPECT_FALSE(Motion_TryDirection(100, mover, 4, -3, false)) << "beyond the maximum rotation";
    // Exactly one step of 4 is left, which is enough to arrive.
    mover->Instance_SetPosition(196, 0);
    EXPECT_TRUE(Motion_PotentialStep(mover, 200, 0, 4, -3, false));
    EXPECT_EQ(mover->i_x, 200);
}

TEST_F(MotionStepTest, SettingsAreAtLeastOne)
{
    // The three numbers are all below 1 and are raised to it, while the flag is stored as given.
    Motion_PotentialSettings(0, -5, 0.5f, false);
    EXPECT_EQ(g_PotentialSettings.maxRotation, 1);
    EXPECT_EQ(g_PotentialSettings.rotationStep, 1);
    EXPECT_EQ(g_PotentialSettings.aheadFactor, 1);
    EXPECT_FALSE(g_PotentialSettings.onSpot);
    Motion_PotentialSettings(45, 5, 2, true);
    EXPECT_EQ(g_PotentialSettings.maxRotation, 45);
    EXPECT_EQ(g_PotentialSettings.rotationStep, 5);
}

TEST_F(MotionStepTest, LinearPathRecordsTheStepsAndPutsTheInstanceBack)
{
    CInstance* mover = Make(kMover, 0, 0);
    mover->i_direction = 123;
    CPath path;
    ASSERT_TRUE(Motion_LinearPath(mover, &path, 10, 0, 4, -3, false));
    // The start counts as a point: 0, 4, 8 and the shortened last step to 10.
    ASSERT_EQ(path.GetNumber(), 4);
    EXPECT_EQ(path.GetPoint(1).x, 4);
    EXPECT_EQ(path.GetPoint(2).x, 8);
    EXPECT_EQ(path.GetPoint(3).x, 10);
    EXPECT_FALSE(path.GetClosed());
    EXPECT_EQ(mover->i_x, 0);
    EXPECT_FLOAT_EQ(mover->i_direction, 123);
    // At x = 12 the mover ends at 28; at 16 it would reach 32 and overlap this wall. The path
    // therefore holds 0, 4, 8 and 12, and the old points are gone.
    Wall(30, 0);
    EXPECT_FALSE(Motion_LinearPath(mover, &path, 40, 0, 4, -3, false));
    EXPECT_EQ(path.GetNumber(), 4);
    EXPECT_EQ(path.GetPoint(3).x, 12) << "the last free position";
    EXPECT_EQ(mover->i_x, 0);
    // A fifth point makes an untouched path distinguishable from one that was cleared or rebuilt.
    path.AddPoint(1, 1, 1);
    EXPECT_FALSE(Motion_LinearPath(mover, &path, 40, 0, 0, -3, false));
    EXPECT_EQ(path.GetNumber(), 5) << "a step of 0 changes nothing";
}

TEST_F(MotionStepTest, PotentialPathReachesAFreeGoal)
{
    CInstance* mover = Make(kMover, 0, 0);
    CPath path;
    ASSERT_TRUE(Motion_PotentialPath(mover, &path, 40, 0, 4, 2, -3, false));
    EXPECT_EQ(path.GetPoint(path.GetNumber() - 1).x, 40);
    EXPECT_FLOAT_EQ(path.GetLength(), 40);
    EXPECT_EQ(mover->i_x, 0);
    EXPECT_FALSE(Motion_PotentialPath(mover, &path, 40, 0, 4, 0.5f, -3, false)) << "factor below 1";
}

TEST_F(MotionStepTest, CirclingPotentialPathFailsAfter101StallsAndPutsTheInstanceBack)
{
    CInstance* mover = Make(kMover, 0, 0);
    mover->i_direction = 10;
    Enclose();
    CPath path;
    // The mover never leaves its place, so the length stays 0 and cannot reach a limit, however
    // large the factor. The count of stalls has to end the loop.
    EXPECT_FALSE(Motion_PotentialPath(mover, &path, 200, 0, 4, 10, -3, false));
    EXPECT_EQ(path.GetNumber(), 102) << "the start and 101 stalled positions";
    EXPECT_EQ(path.GetLength(), 0);
    EXPECT_EQ(mover->i_x, 0);
    EXPECT_FLOAT_EQ(mover->i_direction, 10);
}

TEST_F(MotionStepTest, PotentialPathLongerThanTheLimitFailsAtOnce)
{
    CInstance* mover = Make(kMover, 0, 0);
    for (float y = -16; y <= 0; y += 16) Wall(24, y);  // forces a turn below the wall
    CPath path;
    // The goal is 100 away and the factor 1 leaves no room for the detour. With a factor of 3 the
    // same walls are passed, as a later test shows.
    EXPECT_FALSE(Motion_PotentialPath(mover, &path, 100, 0, 4, 1, -3, false));
    EXPECT_EQ(mover->i_x, 0);
    EXPECT_EQ(mover->i_y, 0);
}

// Goals that are not numbers or lie at infinity end the simulations instead
// of walking for ever.
TEST_F(MotionStepTest, PathFormsEndOnGoalsThatAreNotFinite)
{
    CInstance* mover = Make(kMover, 0, 0);
    CPath path;
    // Comparisons with NaN are false and an infinite goal never comes nearer, so neither can end a
    // walk by arrival.
    const float nan = std::nanf(""), inf = INFINITY;
    EXPECT_FALSE(Motion_LinearPath(mover, &path, nan, 0, 4, -3, false));
    EXPECT_FALSE(Motion_LinearPath(mover, &path, inf, 0, 4, -3, false));
    EXPECT_FALSE(Motion_PotentialPath(mover, &path, nan, 0, 4, 2, -3, false));
    EXPECT_FALSE(Motion_PotentialPath(mover, &path, inf, inf, 4, 2, -3, false));
    EXPECT_EQ(mover->i_x, 0);
    EXPECT_EQ(mover->i_y, 0);
}

// The recorded length equals the length the path computes from its points.
TEST_F(MotionStepTest, PotentialPathAroundAWallKeepsThePathsOwnLength)
{
    CInstance* mover = Make(kMover, 0, 0);
    for (float y = -16; y <= 0; y += 16) Wall(24, y);
    CPath path;
    ASSERT_TRUE(Motion_PotentialPath(mover, &path, 100, 0, 4, 3, -3, false));
    CPath again;
    // A closed path would add the way back to the start to its length.
    again.SetClosed(false);
    for (int32_t i = 0; i < path.GetNumber(); ++i) again.AddPoint(path.GetPoint(i).x, path.GetPoint(i).y, 100);
    // The comparison is exact, so both lengths must come from the same sums and not merely lie
    // close.
    EXPECT_EQ(path.GetLength(), again.GetLength());
    EXPECT_GT(path.GetNumber(), 20);
    EXPECT_EQ(path.GetPoint(path.GetNumber() - 1).x, 100);
}

TEST_F(MotionStepTest, GridMarksTheCellsOfAnInstanceBox)
{
    const int32_t id = MotionGrid_Create(0, 0, 6, 6, 8, 8);
    CInstance* box = Make(kWall, 8, 8);
    MotionGrid_AddInstances(id, box, false);
    // The box covers 8 to 24 on both axes. With cells of 8 that is cells 1 and 2; cell 3 begins at
    // 24 and stays free.
    for (int32_t i = 0; i < 6; ++i)
        for (int32_t j = 0; j < 6; ++j)
            EXPECT_EQ(MotionGrid_GetCell(id, i, j), (i >= 1 && i <= 2 && j >= 1 && j <= 2) ? -1 : 0) << i << "," << j;
    const int32_t precise = MotionGrid_Create(0, 0, 6, 6, 8, 8);
    CInstance* dot = Make(kWall, 20, 36, kPreciseStill);
    MotionGrid_AddInstances(precise, dot, false);
    // The position (20, 36) falls in cell 20 / 8 = 2 and 36 / 8 = 4.
    EXPECT_EQ(MotionGrid_GetCell(precise, 2, 4), -1) << "the sprite's precise masks are tested";
    // Row 6 is past the last row, 5. Outside cells read as blocked, so a -1 alone does not prove
    // that a cell was marked.
    EXPECT_EQ(MotionGrid_GetCell(precise, 4, 6), -1) << "outside";
    EXPECT_EQ(MotionGrid_GetCell(precise, 0, 0), 0);
}

}  // namespace
