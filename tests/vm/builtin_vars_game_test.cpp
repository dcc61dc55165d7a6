// Script arguments, value constants and the game-state variables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "builtin_vars_support.h"
#include "game/game_loop_state.h"
#include "support/value_builders.h"
#include "core/string_record.h"
#include "data/async_event_maps.h"
#include "game/run_state.h"
#include "vm/error_report.h"
#include "vm/interpreter.h"

using namespace bvartest;

namespace {

class GameVarsTest : public BuiltinVarsTest {
protected:
    void SetUp() override
    {
        BuiltinVarsTest::SetUp();
        // An error shown by an earlier test (in any order) leaves its text.
        if (LastErrorText) ReleaseStringRecord(LastErrorText);
        LastErrorText = nullptr;
        RunState_Init();
    }
    void TearDown() override
    {
        ReleaseCaptionsAndError();
        if (VMCurrentContext == &call_) VMCurrentContext = nullptr;
        BuiltinVarsTest::TearDown();
    }
    // The argument rows read the running call's arguments: a context that
    // runs no code but holds these.
    void RunningCallWith(RValue* args, int32_t count)
    {
        call_.args = args;
        call_.argCount = count;
        VMCurrentContext = &call_;
    }
    VMExecContext call_;
    void ReleaseCaptionsAndError()
    {
        for (StringRecord** r : {&g_RunState.captionScore, &g_RunState.captionLives, &g_RunState.captionHealth,
                                 &LastErrorText}) {
            if (*r) ReleaseStringRecord(*r);
            *r = nullptr;
        }
        LastErrorOccurred = false;
    }
};

TEST_F(GameVarsTest, ValueConstants)
{
    RValue nan = Get("NaN");
    EXPECT_EQ(nan.Kind(), static_cast<uint32_t>(VALUE_REAL));
    EXPECT_EQ(static_cast<uint64_t>(nan.i64), 0xFFF8000000000000ull);
    EXPECT_NE(nan.real, nan.real);
    EXPECT_EQ(GetReal("infinity"), INFINITY);
    RValue null = Get("pointer_null");
    EXPECT_EQ(null.Kind(), static_cast<uint32_t>(VALUE_PTR));
    EXPECT_EQ(null.ptr, nullptr);
    RValue invalid = Get("pointer_invalid");
    EXPECT_EQ(invalid.Kind(), static_cast<uint32_t>(VALUE_PTR));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(invalid.ptr), ~uintptr_t(0));  // all 64 bits, not 32
    EXPECT_EQ(Get("undefined").Kind(), static_cast<uint32_t>(VALUE_UNDEFINED));
    EXPECT_EQ(GetReal("event_action"), 0.0);
}

TEST_F(GameVarsTest, ScoreRoundsHalvesToEven)
{
    const struct {
        double written;
        double stored;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-0.5, 0}, {7.49, 7}, {-2.6, -3}};
    for (const auto& c : cases) {
        EXPECT_TRUE(SetReal("score", c.written));
        EXPECT_EQ(GetReal("score"), c.stored) << c.written;
    }
}

TEST_F(GameVarsTest, LivesRoundAndHealthStoresTheReal)
{
    SetReal("lives", 3);
    SetReal("lives", 0.4);  // rounds to 0: the no-more-lives event is due (no room: nothing runs)
    EXPECT_EQ(g_RunState.lives, 0);
    SetReal("health", 10.25);
    EXPECT_EQ(GetReal("health"), 10.25);
    SetReal("health", -5);
    EXPECT_EQ(g_RunState.health, -5.0);
}

TEST_F(GameVarsTest, ShowFlagsAreRoundFlags)
{
    const struct {
        double written;
        double read;
    } cases[] = {{0.7, 1}, {0.5, 0}, {1.5, 1}, {-1, 0}, {2, 1}, {0.2, 0}};
    for (const char* name : {"show_score", "show_lives", "show_health"}) {
        for (const auto& c : cases) {
            SetReal(name, c.written);
            EXPECT_EQ(GetReal(name), c.read) << name << " " << c.written;
        }
    }
    EXPECT_EQ(g_RunState.showScoreSet, 1);  // the save keeps that the game chose
}

TEST_F(GameVarsTest, CaptionsShareTheRecordAndReleaseThePrevious)
{
    for (const char* name : {"caption_score", "caption_lives", "caption_health", "error_last"}) {
        RValue first = Text("first");
        RValue second = Text("second");
        ASSERT_TRUE(Set(name, first));
        EXPECT_EQ(first.str->refCount, 2);  // shared, not copied
        ASSERT_TRUE(Set(name, second));
        EXPECT_EQ(first.str->refCount, 1);  // the previous text was released
        EXPECT_EQ(GetText(name), "second");
        // A non-string is ignored: the caption is kept (fault: freed text or a lost caption).
        ASSERT_TRUE(SetReal(name, 12));
        EXPECT_EQ(GetText(name), "second");
        EXPECT_EQ(second.str->refCount, 2);
        ReleaseValue(&first);
        ReleaseValue(&second);
    }
}

TEST_F(GameVarsTest, CaptionsReadTheirStartTexts)
{
    EXPECT_EQ(GetText("caption_lives"), "Lives: ");
    EXPECT_EQ(GetText("caption_health"), "Health: ");
    EXPECT_EQ(GetText("error_last"), "");  // no error yet
}

TEST_F(GameVarsTest, ErrorOccurredTestsAtLeastHalf)
{
    const struct {
        double written;
        double read;
    } cases[] = {{0.5, 1}, {0.4, 0}, {1, 1}, {-3, 0}};
    for (const auto& c : cases) {
        SetReal("error_occurred", c.written);
        EXPECT_EQ(GetReal("error_occurred"), c.read) << c.written;
    }
}

TEST_F(GameVarsTest, EventStateAndAsyncMaps)
{
    CurrentEventType = 3;
    CurrentEventSubtype = 2;
    CurrentEventObject = 14;
    EXPECT_EQ(GetReal("event_type"), 3);
    EXPECT_EQ(GetReal("event_number"), 2);
    EXPECT_EQ(GetReal("event_object"), 14);
    CurrentEventType = CurrentEventSubtype = CurrentEventObject = 0;
    EXPECT_EQ(GetReal("async_load"), -1);
    EXPECT_EQ(GetReal("event_data"), -1);
}

TEST_F(GameVarsTest, ArgumentsOfTheRunningCall)
{
    RValue args[2] = {testvals::Real(5), Text("two")};
    RunningCallWith(args, 2);
    EXPECT_EQ(GetReal("argument_count"), 2);
    EXPECT_EQ(GetReal("argument0"), 5);
    EXPECT_EQ(GetText("argument1"), "two");
    EXPECT_EQ(Get("argument2").Kind(), static_cast<uint32_t>(VALUE_UNDEFINED));
    EXPECT_EQ(GetText("argument", 1), "two");

    // argument[i] outside the call, and index-less, raises.
    for (int32_t index : {2, -1, kBuiltinNoIndex}) {
        EXPECT_TRUE(RaisesSuppressed([&] {
            RValue out{};
            EXPECT_FALSE(Row("argument").getter(nullptr, index, &out));
        })) << index;
    }

    // Writes: argumentN stores into slot N; argument[i] clamps i to 0..15.
    SetReal("argument1", 8);
    EXPECT_EQ(args[1].real, 8);
    SetReal("argument", 9, 20);  // clamped to slot 0
    EXPECT_EQ(args[0].real, 9);
    // Beyond the call's slots the write is ignored, not stored past the array.
    EXPECT_TRUE(SetReal("argument5", 1));
    EXPECT_TRUE(SetReal("argument", 1, 3));
    EXPECT_EQ(args[0].real, 9);
    EXPECT_EQ(args[1].real, 8);
    for (RValue& a : args) ReleaseValue(&a);
}

TEST_F(GameVarsTest, ArgumentElementReadAndWrite)
{
    RValue arg = testvals::Real(0);
    RunningCallWith(&arg, 1);
    SetReal("argument0", 4, 1);  // element write makes an array
    ASSERT_EQ(arg.Kind(), static_cast<uint32_t>(VALUE_ARRAY));
    EXPECT_EQ(GetReal("argument0", 1), 4);
    RValue whole = Get("argument0");
    EXPECT_EQ(whole.Kind(), static_cast<uint32_t>(VALUE_ARRAY));
    ReleaseValue(&whole);
    ReleaseValue(&arg);
}

}  // namespace
