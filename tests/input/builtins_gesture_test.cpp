// The gesture_ settings built-ins: each setter and its getter, the defaults,
// the seconds conversion with its clamping, and no registration in games of
// major version 1.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/header_flags.h"
#include "input/builtins_gesture.h"
#include "input/gesture_settings.h"
#include "support/builtin_call_support.h"
#include "support/value_builders.h"
#include "vm/builtin_registry.h"

namespace {

using testvals::Real;

class GestureBuiltinsTest : public HeldBuiltinCallTest {
protected:
    void SetUp() override
    {
        saved_ = GameVersion2Flag;
        GameVersion2Flag = true;
        ClearBuiltinFunctions();
        RegisterGestureBuiltins();
        g_GestureSettings = GestureSettings{};
    }
    void TearDown() override
    {
        for (RValue& v : held_) ReleaseValue(&v);
        held_.clear();
        ClearBuiltinFunctions();
        g_GestureSettings = GestureSettings{};
        GameVersion2Flag = saved_;
    }
    double Get(const char* name) { return Call(name, {}).real; }
    bool saved_ = false;
};

TEST_F(GestureBuiltinsTest, Defaults)
{
    EXPECT_DOUBLE_EQ(Get("gesture_get_drag_time"), 0.16);
    EXPECT_FLOAT_EQ(Get("gesture_get_drag_distance"), 0.1f);
    EXPECT_DOUBLE_EQ(Get("gesture_get_flick_speed"), 2.0);
    EXPECT_DOUBLE_EQ(Get("gesture_get_double_tap_time"), 0.1);
    EXPECT_FLOAT_EQ(Get("gesture_get_double_tap_distance"), 0.1f);
    EXPECT_FLOAT_EQ(Get("gesture_get_pinch_distance"), 0.1f);
    EXPECT_DOUBLE_EQ(Get("gesture_get_pinch_angle_towards"), 45);
    EXPECT_DOUBLE_EQ(Get("gesture_get_pinch_angle_away"), 45);
    EXPECT_DOUBLE_EQ(Get("gesture_get_rotate_time"), 0.16);
    EXPECT_DOUBLE_EQ(Get("gesture_get_rotate_angle"), 5);
    EXPECT_DOUBLE_EQ(Get("gesture_get_tap_count"), 1);
}

struct SetterCase {
    const char* setter;
    const char* getter;
    double value;
    double expected;
};

class GestureSetterTest : public GestureBuiltinsTest, public testing::WithParamInterface<SetterCase> {};

TEST_P(GestureSetterTest, GetterGivesWhatWasSet)
{
    const SetterCase& c = GetParam();
    Call(c.setter, {Real(c.value)});
    EXPECT_DOUBLE_EQ(Get(c.getter), c.expected) << c.setter;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, GestureSetterTest,
    testing::Values(SetterCase{"gesture_double_tap_time", "gesture_get_double_tap_time", 0.25, 0.25},
                    SetterCase{"gesture_drag_time", "gesture_get_drag_time", 1.5, 1.5},
                    SetterCase{"gesture_rotate_time", "gesture_get_rotate_time", 0.5, 0.5},
                    // Whole microseconds, toward zero; 0 or less is kept.
                    SetterCase{"gesture_drag_time", "gesture_get_drag_time", 0.0000019, 0.000001},
                    SetterCase{"gesture_drag_time", "gesture_get_drag_time", -2, -2},
                    SetterCase{"gesture_drag_distance", "gesture_get_drag_distance", 0.5, 0.5},
                    SetterCase{"gesture_flick_speed", "gesture_get_flick_speed", 3, 3},
                    SetterCase{"gesture_double_tap_distance", "gesture_get_double_tap_distance", 0.25, 0.25},
                    SetterCase{"gesture_pinch_distance", "gesture_get_pinch_distance", 0.75, 0.75},
                    SetterCase{"gesture_pinch_angle_towards", "gesture_get_pinch_angle_towards", 30, 30},
                    SetterCase{"gesture_pinch_angle_away", "gesture_get_pinch_angle_away", 60, 60},
                    SetterCase{"gesture_rotate_angle", "gesture_get_rotate_angle", 10, 10},
                    SetterCase{"gesture_tap_count", "gesture_get_tap_count", 0, 0},
                    SetterCase{"gesture_tap_count", "gesture_get_tap_count", 1, 1}));

// Seconds that are not a number or past the int64 range of microseconds.
TEST(GestureSecondsTest, ClampedBeforeTheConversion)
{
    EXPECT_EQ(Gesture_SecondsToMicros(std::nan("")), 0);
    EXPECT_EQ(Gesture_SecondsToMicros(1e300), INT64_MAX);
    EXPECT_EQ(Gesture_SecondsToMicros(std::numeric_limits<double>::infinity()), INT64_MAX);
    EXPECT_EQ(Gesture_SecondsToMicros(-1e300), INT64_MIN);
    EXPECT_EQ(Gesture_SecondsToMicros(1e12), 1000000000000000000);
    EXPECT_EQ(Gesture_SecondsToMicros(-0.5), -500000);
}

TEST(GestureRegistrationTest, MajorVersionOneGamesHaveNone)
{
    const bool saved = GameVersion2Flag;
    GameVersion2Flag = false;
    ClearBuiltinFunctions();
    RegisterGestureBuiltins();
    int32_t index = -1;
    EXPECT_FALSE(FindFunctionByName("gesture_drag_time", &index));
    GameVersion2Flag = true;
    RegisterGestureBuiltins();
    EXPECT_TRUE(FindFunctionByName("gesture_drag_time", &index));
    EXPECT_TRUE(FindFunctionByName("gesture_get_tap_count", &index));
    ClearBuiltinFunctions();
    GameVersion2Flag = saved;
}

}  // namespace
