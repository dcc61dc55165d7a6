// Physics variables: the body and world guards, unit conversions and the
// contact getters' index check.
#include <gtest/gtest.h>

#include <memory>

#include "game/builtin_vars_support.h"
#include "core/timing.h"
#include "core/header_flags.h"
#include "physics/physics_object.h"
#include "physics/physics_world.h"
#include "room/room.h"

using namespace bvartest;

namespace {

class PhysicsVarsTest : public InstanceVarsTest {
protected:
    void TearDown() override
    {
        self->physicsObject = nullptr;
        SetCurrentRoom(nullptr);
        InstanceVarsTest::TearDown();
    }
    // A current room with a world of the given scale and speed 60.
    void RoomWithWorld(float scale)
    {
        room_ = std::make_unique<CRoom>();
        room_->speed = 60;
        room_->physicsWorld = std::make_unique<CPhysicsWorld>(scale, 60);
        SetCurrentRoom(room_.get());
    }
    std::unique_ptr<CRoom> room_;
    CPhysicsObject object_;
};

TEST_F(PhysicsVarsTest, WithoutABodyReadsAreUndefinedAndWritesRaise)
{
    for (const char* name : {"phy_rotation", "phy_mass", "phy_bullet", "phy_sleeping", "phy_position_x"}) {
        EXPECT_EQ(Get(name, kBuiltinNoIndex, self).Kind(), static_cast<uint32_t>(VALUE_UNDEFINED)) << name;
    }
    EXPECT_TRUE(RaisesSuppressed([&] { EXPECT_FALSE(Write("phy_bullet", 1)); }));
}

TEST_F(PhysicsVarsTest, WorldGuardOfWrites)
{
    // No room: ignored without an error.
    EXPECT_FALSE(RaisesSuppressed([&] { EXPECT_TRUE(Write("phy_position_x", 5)); }));
    // A room without physics: raised.
    room_ = std::make_unique<CRoom>();
    SetCurrentRoom(room_.get());
    self->physicsObject = &object_;
    EXPECT_TRUE(RaisesSuppressed([&] { EXPECT_FALSE(Write("phy_position_x", 5)); }));
    EXPECT_EQ(object_.body.x, 0.0f);
}

TEST_F(PhysicsVarsTest, PositionAndVelocityConvertThroughTheScale)
{
    RoomWithWorld(0.1f);
    self->physicsObject = &object_;
    Write("phy_position_x", 100);
    EXPECT_NEAR(object_.body.x, 10.0f, 1e-5);
    EXPECT_NEAR(Read("phy_position_x"), 100, 1e-3);
    object_.body.linearVelocityX = 6.0f;  // metres per second
    EXPECT_NEAR(Read("phy_linear_velocity_x"), 60, 1e-3);
    EXPECT_NEAR(Read("phy_speed_x"), 1, 1e-5);
    Write("phy_speed_y", 2);
    EXPECT_NEAR(object_.body.linearVelocityY, 2 * 0.1f * 60, 1e-4);
    Write("phy_rotation", 90);
    EXPECT_NEAR(Read("phy_rotation"), 90, 1e-3);
}

TEST_F(PhysicsVarsTest, FlagsNeedMoreThanAHalf)
{
    self->physicsObject = &object_;
    const struct {
        const char* name;
        double written, read;
    } cases[] = {{"phy_bullet", 0.5, 0}, {"phy_bullet", 0.6, 1}, {"phy_fixed_rotation", 1, 1},
                 {"phy_active", 0.5, 0}, {"phy_linear_damping", 0.25, 0.25}};
    for (const auto& c : cases) {
        Write(c.name, c.written);
        EXPECT_EQ(Read(c.name), c.read) << c.name << " " << c.written;
    }
}

TEST_F(PhysicsVarsTest, ContactGettersCheckTheIndex)
{
    RoomWithWorld(0.1f);
    EXPECT_EQ(Read("phy_collision_points"), 0);  // needs the world, not the body
    for (const char* name : {"phy_collision_x", "phy_col_normal_y"}) {
        EXPECT_TRUE(RaisesSuppressed([&] {
            RValue out{};
            EXPECT_FALSE(Row(name).getter(self, kBuiltinNoIndex, &out));
        })) << name;
        RValue out{};
        out.kind = VALUE_UNSET;
        EXPECT_TRUE(Row(name).getter(self, 0, &out));
        EXPECT_EQ(out.Kind(), static_cast<uint32_t>(VALUE_UNSET));  // no such contact: nothing written
    }
}

}  // namespace
