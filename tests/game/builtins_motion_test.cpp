// The motion, path and motion-planning built-ins on a room of solids: moving
// into contact and out of collisions, bouncing, snapping, wrapping, random
// placement, path starts and the planner wrappers while grids and planners
// are not built.
#include <gtest/gtest.h>

#include <memory>

#include "collision_tree_support.h"
#include "game/builtins_motion.h"
#include "game/instance_motion.h"
#include "physics/motion_grid.h"
#include "room/room.h"
#include "support/builtin_call_support.h"
#include "support/raised_message.h"
#include "test_paths.h"

namespace {

// Runs the motion, path and planner built-ins by their script names against a 200 by 100 room and
// checks where the instance ends up. SetUp puts the room in g_RunState and registers just the
// motion functions, then defines object 0 as the ball and object 1 as the wall. Tests place
// instances with Make or Wall, go through Call, and read position and speed straight from the
// instance. Raised wraps Call for the cases that must fail with a message. Only Wall makes an
// instance solid, which is what separates the _solid built-ins from the _all ones.
class MotionBuiltinsTest : public CollisionRoomTest {
protected:
    void SetUp() override
    {
        CollisionRoomTest::SetUp();
        room_ = std::make_unique<CRoom>();
        room_->width = 200;
        room_->height = 100;
        g_RunState.currentRoom = room_.get();
        ClearBuiltinFunctions();
        InitMotionFunctions();
        Def(0, "ball");
        Def(1, "wall");
        Link();
    }
    // The base teardown runs while room_ still exists, because g_RunState.currentRoom was pointed
    // at it in SetUp. Freeing the grids here also covers a test that stops before its own
    // mp_grid_destroy.
    void TearDown() override
    {
        ClearBuiltinFunctions();
        MotionGrid_FreeAll();
        CollisionRoomTest::TearDown();
        room_.reset();
    }
    // Every argument goes in as a real, so ids, flags and counts are written as plain numbers. The
    // result starts as undefined, which leaves that kind in place when a built-in writes no
    // answer.
    RValue Call(const char* name, std::vector<double> values, CInstance* self)
    {
        std::vector<RValue> args;
        for (double v : values) args.push_back(RValue{{v}, 0, VALUE_REAL});
        RValue result{};
        result.kind = VALUE_UNDEFINED;
        testsupport::CallBuiltin(name, result, args, self);
        return result;
    }
    std::string Raised(const char* name, std::vector<double> values, CInstance* self)
    {
        return testsupport::RaisedMessage([&] { Call(name, values, self); });
    }
    CInstance* Wall(float x, float y)
    {
        CInstance* w = Make(1, x, y);
        SetSolid(w, true);
        return w;
    }
    std::unique_ptr<CRoom> room_;
};

TEST_F(MotionBuiltinsTest, MoveContactStopsBeforeASolidAndAtAThousandPixelsWithoutMaxdist)
{
    CInstance* ball = Make(0, 0, 0);
    Wall(40, 0);
    Call("move_contact_solid", {0, 0}, ball);
    EXPECT_EQ(ball->i_x, 24);  // box 24..39; one more pixel meets the wall at 40
    // Direction 180 with maxdist 5 moves left one pixel at a time with nothing in the way, so 24
    // becomes 19.
    Call("move_contact_solid", {180, 5}, ball);
    EXPECT_EQ(ball->i_x, 19) << "five steps";
    CInstance* free = Make(0, 0, 50);
    Call("move_contact_solid", {270, 0}, free);
    EXPECT_EQ(free->i_y, 1050) << "1,000 steps when maxdist is 0";
    // A negative maxdist counts as no limit just as 0 does, so x goes from 0 to 1000.
    Call("move_contact_all", {0, -3}, free);
    EXPECT_EQ(free->i_x, 1000);
    // The box 45..60 already overlaps the wall's 40..55, so no step is taken at all.
    CInstance* stuck = Make(0, 45, 0);
    Call("move_contact_solid", {0, 0}, stuck);
    EXPECT_EQ(stuck->i_x, 45) << "starting inside a solid";
}

TEST_F(MotionBuiltinsTest, MoveOutsideLeavesACollisionAndStaysWhenFree)
{
    CInstance* ball = Make(0, 30, 0);
    Wall(40, 0);
    // The ball's box 30..45 overlaps the wall at 40..55. Going left one pixel at a time, the first
    // free place is x 24 with box 24..39.
    Call("move_outside_solid", {180, 0}, ball);
    EXPECT_EQ(ball->i_x, 24);
    Call("move_outside_solid", {180, 0}, ball);
    EXPECT_EQ(ball->i_x, 24) << "free already";
    CInstance* other = Make(0, 0, 60);
    CInstance* mover = Make(0, 8, 60);
    Call("move_outside_solid", {0, 0}, mover);
    EXPECT_EQ(mover->i_x, 8) << "the other ball is not solid";
    // The same overlap now counts, since _all looks at every instance: the mover leaves the other
    // ball's box 0..15 at x 16.
    Call("move_outside_all", {0, 0}, mover);
    EXPECT_EQ(mover->i_x, 16);
    (void)other;
}

TEST_F(MotionBuiltinsTest, SimpleBounceReversesTheBlockedComponents)
{
    Wall(40, 0);
    CInstance* ball = Make(0, 20, 0);
    Instance_SetHSpeed(ball, 8);
    Instance_SetVSpeed(ball, 2);
    // Argument 0 picks the simple bounce, which tests the axes apart. Moving 8 right gives box
    // 28..43 and meets the wall at 40, while moving 2 down stays free, so only hspeed changes
    // sign.
    Call("move_bounce_solid", {0}, ball);
    EXPECT_EQ(ball->i_hspeed, -8);
    EXPECT_EQ(ball->i_vspeed, 2);

    // This wall lies below the start place: a vspeed of 10 gives rows 10..25, which meet its top
    // at 24. With the first wall still to the right, both components are blocked and both turn.
    Wall(20, 24);
    CInstance* corner = Make(0, 20, 0);
    Instance_SetHSpeed(corner, 8);
    Instance_SetVSpeed(corner, 10);
    Call("move_bounce_solid", {0}, corner);
    EXPECT_EQ(corner->i_hspeed, -8);
    EXPECT_EQ(corner->i_vspeed, -10);

    CInstance* open = Make(0, 100, 60);
    Instance_SetHSpeed(open, 3);
    Instance_SetVSpeed(open, 3);
    Call("move_bounce_all", {0}, open);
    EXPECT_EQ(open->i_hspeed, 3);
    EXPECT_EQ(open->i_vspeed, 3);
}

TEST_F(MotionBuiltinsTest, AdvancedBounceChangesNothingInOpenSpaceAndTurnsAtAWall)
{
    CInstance* open = Make(0, 100, 60);
    Instance_SetDirection(open, 30);
    Instance_SetSpeed(open, 4);
    Call("move_bounce_solid", {1}, open);
    EXPECT_FLOAT_EQ(open->i_direction, 30);
    EXPECT_FLOAT_EQ(open->i_speed, 4);

    // A wall straight ahead: the free directions either side average to a turn back.
    CInstance* ball = Make(0, 20, 0);
    // The five walls form one column covering rows -40..39, flush against the ball's right edge at
    // 35. At speed 8 the ball can reach rows -8..23 at most, so no slanted move to the right slips
    // past an end.
    Wall(36, -40);
    Wall(36, -24);
    Wall(36, -8);
    Wall(36, 8);
    Wall(36, 24);
    Instance_SetDirection(ball, 0);
    Instance_SetSpeed(ball, 8);
    Call("move_bounce_solid", {1}, ball);
    EXPECT_FLOAT_EQ(ball->i_direction, 180);
}

TEST_F(MotionBuiltinsTest, SnapWrapTowardsAndMotion)
{
    CInstance* ball = Make(0, 13, 21);
    // A snap of 0 leaves that axis alone, so x stays 13, while y 21 goes to the multiple of 16 at
    // 16.
    Call("move_snap", {0, 16}, ball);
    EXPECT_EQ(ball->i_x, 13);
    EXPECT_EQ(ball->i_y, 16);
    ball->Instance_SetPosition(-1, 101);
    // Wrapping shifts by the room size: -1 + 200 gives 199 and 101 - 100 gives 1.
    Call("move_wrap", {1, 1, 0}, ball);
    EXPECT_EQ(ball->i_x, 199);
    EXPECT_EQ(ball->i_y, 1);
    ball->Instance_SetPosition(-5, 50);
    Call("move_wrap", {1, 0, 10}, ball);
    EXPECT_EQ(ball->i_x, -5) << "within the margin";
    ball->Instance_SetPosition(0, 0);
    // The point (3, 4) is 5 away, so speed 10 splits into 10 * 3/5 = 6 and 10 * 4/5 = 8.
    Call("move_towards_point", {3, 4, 10}, ball);
    EXPECT_FLOAT_EQ(ball->i_hspeed, 6);
    EXPECT_FLOAT_EQ(ball->i_vspeed, 8);
    // Direction 90 points up, which is negative y. The exact compare with 0 also demands that no
    // rounding rest of the cosine is left in hspeed.
    Call("motion_set", {90, 2}, ball);
    EXPECT_EQ(ball->i_hspeed, 0);
    EXPECT_EQ(ball->i_vspeed, -2);
    Call("motion_add", {0, 2}, ball);
    EXPECT_EQ(ball->i_hspeed, 2);
    EXPECT_EQ(ball->i_vspeed, -2);
}

TEST_F(MotionBuiltinsTest, MoveRandomFindsAFreePlaceInsideTheRoomOrStays)
{
    // The start lies outside the room and off both snap grids, so the checks below fail if the
    // ball is not moved.
    CInstance* ball = Make(0, -50, -50);
    Call("move_random", {8, 4}, ball);
    EXPECT_GE(ball->i_x, 0);
    EXPECT_LE(ball->i_x, 200 - 16);
    EXPECT_EQ(static_cast<int32_t>(ball->i_x) % 8, 0);
    EXPECT_EQ(static_cast<int32_t>(ball->i_y) % 4, 0);

    // Walls 16 pixels apart cover the whole room, 13 across and 7 down, which leaves no free place
    // to find.
    for (int y = 0; y < 100; y += 16)
        for (int x = 0; x < 200; x += 16) Wall(static_cast<float>(x), static_cast<float>(y));
    ball->Instance_SetPosition(-50, -50);
    Call("move_random", {0, 0}, ball);
    EXPECT_EQ(ball->i_x, -50);
    EXPECT_EQ(ball->i_y, -50);
}

TEST_F(MotionBuiltinsTest, PathStartAndEnd)
{
    ScopedTestPath path(3, {{0, 0, 100}, {100, 0, 100}});
    CInstance* ball = Make(0, 10, 10);
    Call("path_start", {3, 2, 0, 0}, ball);
    ASSERT_NE(ball->pathTimeline, nullptr);
    EXPECT_EQ(ball->pathTimeline->pathIndex, 3);
    EXPECT_EQ(ball->pathTimeline->pathSpeed, 2);
    EXPECT_EQ(ball->pathTimeline->pathScale, 1);
    EXPECT_EQ(ball->i_x, 10) << "relative: stays where it is";
    // Ending a path keeps the pathTimeline object and marks it idle with index -1.
    Call("path_end", {}, ball);
    EXPECT_EQ(ball->pathTimeline->pathIndex, -1);
    Call("path_start", {3, 2, 0, 1}, ball);
    EXPECT_EQ(ball->i_x, 0) << "absolute: jumps to the first point";
}

TEST_F(MotionBuiltinsTest, PlannersCheckThePathAndReachTheirBackEnds)
{
    CInstance* ball = Make(0, 10, 10);
    EXPECT_NE(Raised("mp_linear_path", {7, 50, 50, 4, 0}, ball).find("Trying to assign to a non-existing path."),
              std::string::npos);
    // The path error comes up even though no grid has been made yet either.
    EXPECT_NE(Raised("mp_grid_path", {0, 7, 0, 0, 5, 5, 1}, ball).find("Trying to assign to a non-existing path."),
              std::string::npos);
    EXPECT_NE(Raised("mp_potential_path_object", {7, 50, 50, 4, 2, 0}, ball)
                  .find("Trying to assign to a non-existing path."),
              std::string::npos);
    ScopedTestPath path(7, {{0, 0, 100}, {100, 0, 100}});
    EXPECT_EQ(Call("mp_linear_path", {7, 50, 10, 4, 0}, ball).real, 1);
    EXPECT_EQ(ball->i_x, 10) << "the path form puts the instance back";
    EXPECT_EQ(Path_Data(7)->GetPoint(Path_Data(7)->GetNumber() - 1).x, 50);
    // One step of 4 towards x 50 goes from 10 to 14. The answer is 0 because the goal is not
    // reached yet.
    EXPECT_EQ(Call("mp_linear_step", {50, 10, 4, 1}, ball).real, 0);
    EXPECT_EQ(ball->i_x, 14);
    const int32_t grid = int32_t(Call("mp_grid_create", {0, 0, 10, 10, 16, 16}, ball).real);
    EXPECT_GE(grid, 0);
    Call("mp_grid_add_cell", {double(grid), 1, 1}, ball);
    // An occupied cell reads -1 and a free one 0. A destroyed grid also reads -1, which is why the
    // last check uses cell (2, 1), free until then.
    EXPECT_EQ(Call("mp_grid_get_cell", {double(grid), 1, 1}, ball).real, -1);
    EXPECT_EQ(Call("mp_grid_get_cell", {double(grid), 2, 1}, ball).real, 0);
    Call("mp_grid_destroy", {double(grid)}, ball);
    EXPECT_EQ(Call("mp_grid_get_cell", {double(grid), 2, 1}, ball).real, -1);
}

TEST_F(MotionBuiltinsTest, ASelfThatIsNotAnInstanceRaises)
{
    for (const char* name : {"motion_set", "move_contact_solid", "move_snap", "move_random"})
        EXPECT_NE(Raised(name, {0, 0, 0}, nullptr).find("current self is not an instance"), std::string::npos)
            << name;
}

}  // namespace
