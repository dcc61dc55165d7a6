// Instance motion and state variables on a real instance.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "builtin_vars_support.h"
#include "room/layer_operations.h"
#include "room/layers.h"
#include "room/room.h"
#include "vm/interpreter.h"
#include "support/vm_harness.h"

using namespace bvartest;

namespace {

class MotionVarsTest : public InstanceVarsTest {};

TEST_F(MotionVarsTest, HSpeedCouplesSpeedAndDirection)
{
    Write("vspeed", 4);
    Write("hspeed", 3);
    EXPECT_EQ(Read("speed"), 5);
    EXPECT_NEAR(Read("direction"), 306.8699, 1e-3);
    // The same hspeed again changes nothing: a direction written between stays.
    self->i_direction = 10.0f;
    Write("hspeed", 3);
    EXPECT_EQ(Read("direction"), 10);
}

TEST_F(MotionVarsTest, DirectionWritesSnapTheComponents)
{
    const struct {
        double speed, direction, storedDirection, hspeed, vspeed;
    } cases[] = {
        {2, 90, 90, 0, -2},      // cos(90 degrees) is tiny: snapped to 0
        {3, -90, 270, 0, 3},     // negative directions wrap
        {1, 720, 0, 1, 0},
        {2, 180, 180, -2, 0},
    };
    for (const auto& c : cases) {
        Write("speed", c.speed);
        Write("direction", c.direction);
        EXPECT_EQ(Read("direction"), c.storedDirection) << c.direction;
        EXPECT_EQ(Read("hspeed"), c.hspeed) << c.direction;
        EXPECT_EQ(Read("vspeed"), c.vspeed) << c.direction;
    }
}

TEST_F(MotionVarsTest, SpeedEqualSkipsButDirectionEqualRecomputes)
{
    Write("speed", 2);
    Write("direction", 0);
    self->i_hspeed = 7.0f;
    Write("speed", 2);
    EXPECT_EQ(Read("hspeed"), 7);  // unchanged speed: no recompute
    Write("direction", 0);
    EXPECT_EQ(Read("hspeed"), 2);  // same direction: recomputed anyway
}

TEST_F(MotionVarsTest, PositionWriteOfTheSameValueLeavesTheBox)
{
    self->flags &= ~kInstBoxDirty;
    g_InstanceTreeStats = InstanceTreeStats{};
    Write("x", 10);
    EXPECT_EQ(self->flags & kInstBoxDirty, 0u);
    EXPECT_EQ(g_InstanceTreeStats.requested, 0);
    Write("x", 12.5);
    EXPECT_EQ(Read("x"), 12.5);
    EXPECT_NE(self->flags & kInstBoxDirty, 0u);
}

TEST_F(MotionVarsTest, StoredFloatRowsNarrow)
{
    for (const char* name : {"xprevious", "yprevious", "xstart", "ystart", "friction", "gravity", "gravity_direction"}) {
        Write(name, 0.1);
        EXPECT_EQ(Read(name), static_cast<double>(0.1f)) << name;
    }
}

TEST_F(MotionVarsTest, AlarmIndexClampsAndTruncates)
{
    Write("alarm", 2.7, 1);
    EXPECT_EQ(self->i_timer[1], 2);
    Write("alarm", -0.5, 1);
    EXPECT_EQ(self->i_timer[1], 0);
    Write("alarm", 9, 12);  // outside 0..11: alarm 0
    EXPECT_EQ(self->i_timer[0], 9);
    EXPECT_EQ(Read("alarm"), 9);  // index-less: alarm 0
    EXPECT_EQ(Read("alarm", -3), 9);
}

TEST_F(MotionVarsTest, FlagRowsAreNonzeroFlags)
{
    const struct {
        double written, read;
    } cases[] = {{0.4, 0}, {-1, 1}, {0.6, 1}, {0, 0}, {2, 1}};
    for (const char* name : {"visible", "persistent", "solid"}) {
        for (const auto& c : cases) {
            Write(name, c.written);
            EXPECT_EQ(Read(name), c.read) << name << " " << c.written;
        }
    }
}

TEST_F(MotionVarsTest, ClearingSolidLeavesTheTree)
{
    self->flags |= kInstInTree;
    Write("solid", 0);
    EXPECT_EQ(Read("in_collision_tree"), 0);
    InstanceTreeAllObjects = true;  // the tree holds every instance: it stays
    self->flags |= kInstInTree;
    Write("solid", 0);
    EXPECT_EQ(Read("in_collision_tree"), 1);
    InstanceTreeAllObjects = false;
}

TEST_F(MotionVarsTest, DepthQueuesTheInstanceOnce)
{
    Write("depth", 5);
    Write("depth", 5);
    Write("depth", 6);
    EXPECT_EQ(Read("depth"), 6);
    EXPECT_EQ(DepthResortQueue.count, 1);
}

TEST_F(MotionVarsTest, IdentityRows)
{
    EXPECT_EQ(Read("id"), 100001);
    EXPECT_EQ(Read("object_index"), 0);
    EXPECT_EQ(Read("in_sequence"), 0);
    RValue seq = Get("sequence_instance", kBuiltinNoIndex, self);
    EXPECT_EQ(seq.Kind(), static_cast<uint32_t>(VALUE_UNDEFINED));
}

TEST_F(MotionVarsTest, LayerWithAnUnknownIdLeavesTheInstanceOnNoLayer)
{
    auto room = std::make_unique<CRoom>();
    SetCurrentRoom(room.get());
    Write("layer", 1234);
    EXPECT_EQ(Read("layer"), -1);
    EXPECT_EQ(self->flags & kInstOnLayer, 0u);
    SetCurrentRoom(nullptr);
}

// The real stores of x and y, which the interpreter's joined steps call in
// place of the setter, do what the setter does with a real on a twin
// instance, and leave an instance with a sprite or skeleton to the setter.
TEST_F(MotionVarsTest, PositionRealStoresDoWhatTheSetterDoes)
{
    int skeleton = 0;
    const float nan = __builtin_nanf("");
    const struct {
        const char* row;
        double value;
        float x, y;
        int32_t sprite;
        bool skeleton;
        bool stores;
    } cases[] = {
        {"x", 12.5, 10, 20, -1, false, true},
        {"y", -3.25, 10, 20, -1, false, true},
        {"x", 10, 10, 20, -1, false, true},    // the same value: the box is left alone
        {"x", 10, 10, nan, -1, false, true},   // unless the other coordinate is a NaN
        {"y", 1e40, 10, 20, -1, false, true},  // narrowed to infinity as the setter does
        {"x", 12.5, 10, 20, 0, false, false},
        {"y", 12.5, 10, 20, -1, true, false},
    };
    for (const auto& k : cases) {
        const BuiltinVariable& row = BuiltinVariables[BuiltinVar_Find(k.row)];
        ASSERT_NE(row.realStore, nullptr) << k.row;
        EXPECT_EQ(row.storeSetter, row.setter) << k.row;
        const auto owned = std::make_unique<CInstance>(10.0f, 20.0f, 100002, -1, false);
        CInstance& twin = *owned;
        for (CInstance* inst : {self, &twin}) {
            inst->i_x = k.x;
            inst->i_y = k.y;
            inst->i_spriteindex = k.sprite;
            inst->skeleton = k.skeleton ? &skeleton : nullptr;
            inst->flags &= ~kInstBoxDirty;
        }
        g_InstanceTreeStats = InstanceTreeStats{};
        const bool stored = row.realStore(self, k.value);
        const int64_t storeRequests = g_InstanceTreeStats.requested;
        EXPECT_EQ(stored, k.stores) << k.row << " " << k.value;
        if (k.stores) {
            g_InstanceTreeStats = InstanceTreeStats{};
            EXPECT_TRUE(SetReal(k.row, k.value, kBuiltinNoIndex, &twin));
            EXPECT_EQ(storeRequests, g_InstanceTreeStats.requested) << k.row << " " << k.value;
            EXPECT_EQ(std::memcmp(&self->i_x, &twin.i_x, sizeof(float)), 0) << k.row << " " << k.value;
            EXPECT_EQ(std::memcmp(&self->i_y, &twin.i_y, sizeof(float)), 0) << k.row << " " << k.value;
            EXPECT_EQ(self->flags, twin.flags) << k.row << " " << k.value;
        } else {
            // Nothing done: the setter's to do.
            EXPECT_EQ(storeRequests, 0);
            EXPECT_EQ(self->i_x, k.x);
            EXPECT_EQ(self->i_y, k.y);
            EXPECT_EQ(self->flags & kInstBoxDirty, 0u);
        }
        for (CInstance* inst : {self, &twin}) {
            inst->skeleton = nullptr;
            inst->i_spriteindex = -1;
        }
    }
}

// End to end: bytecode reads and writes the rows of a real instance.
TEST_F(MotionVarsTest, BytecodeReadsAndWritesThroughTheRows)
{
    vmtest::Harness h;
    const std::string x = std::to_string(BuiltinVar_Find("x"));
    const std::string score = std::to_string(BuiltinVar_Find("score"));
    const std::string hspeed = std::to_string(BuiltinVar_Find("hspeed"));
    CCode* code = h.Code("push.d 42.5\npop.v.d self.#" + x + "\npush.i 3\npop.v.i self.#" + hspeed +
                         "\npush.v self.#" + x + "\npush.d 11.5\npop.v.d builtin.#" + score + "\npush.v builtin.#" +
                         score + "\nadd.v.v\nret.v");
    RValue r = h.Run(code, {}, self);
    EXPECT_EQ(self->i_x, 42.5f);
    EXPECT_EQ(self->i_speed, 3.0f);  // the setter coupled speed to hspeed
    EXPECT_EQ(g_RunState.score, 12);  // rounded, halves to even
    EXPECT_EQ(r.real, 42.5 + 12);
    g_RunState.score = 0;
}

}  // namespace
