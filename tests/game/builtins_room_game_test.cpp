// The room and game control built-ins: requests, refusals and errors of the
// room changes, game_end with its exit code and game-end codes, restart.
#include <gtest/gtest.h>

#include "core/console.h"
#include "debug/debug_stepping.h"
#include "game/builtins_room_game.h"
#include "game/entry.h"
#include "room_game_support.h"
#include "support/value_builders.h"
#include "vm/runtime_error.h"
#include "support/raised_message.h"

namespace {

using namespace roomgame;
using testvals::Real;

class RoomBuiltinsTest : public RoomGameTest {
protected:
    // Rooms 0, 1, 2 in order 0, 1, 2.
    void LoadThreeRooms()
    {
        LoadGame({Probed("obj_a")}, {Room("rm_0", {}), Room("rm_1", {}), Room("rm_2", {})});
        StartGame();
    }
    double Call(BuiltinFunctionHandler f, std::vector<RValue> args)
    {
        RValue result{};
        result.kind = VALUE_UNDEFINED;
        f(result, nullptr, nullptr, static_cast<int32_t>(args.size()), args.data());
        return result.kind == VALUE_REAL ? result.real : -999.0;
    }
    static std::string Raised(void (*f)()) { return testsupport::RaisedMessage(f, "(nothing raised)"); }
};

TEST_F(RoomBuiltinsTest, RoomGotoSetsTheRequestOnly)
{
    LoadThreeRooms();
    g_RunState.transitionKind = 5;
    Call(F_RoomGoto, {Real(2)});
    EXPECT_EQ(RoomChangeRequest, 2);
    EXPECT_EQ(g_RunState.transitionKind, 0);
    EXPECT_EQ(g_RunState.currentRoomIndex, 0);  // the frame loop changes rooms
    RoomRestart();
    EXPECT_EQ(RoomChangeRequest, 0);
}

// Guards the texts of the three refused moves, and the abort (-400) that
// replaces them while errors are suppressed.
TEST_F(RoomBuiltinsTest, RefusedMovesRaiseTheirErrorsOrAbort)
{
    LoadThreeRooms();
    struct Case {
        int32_t current;
        void (*move)();
        const char* text;
    };
    const Case cases[] = {
        {0, [] { RoomGoto(7); }, "Unexisting room number: 7"},
        {2, RoomGotoNext, "Moving to next room after the last room."},
        {0, RoomGotoPrevious, "Moving to previous room before the first room."},
    };
    for (const Case& c : cases) {
        g_RunState.currentRoomIndex = c.current;
        RoomChangeRequest = kRoomChangeNone;
        EXPECT_NE(Raised(c.move).find(c.text), std::string::npos) << c.text;
        ErrorsSuppressed = true;
        RoomChangeRequest = kRoomChangeNone;
        c.move();
        EXPECT_EQ(RoomChangeRequest, kRoomChangeAbort) << c.text;
        ErrorsSuppressed = false;
    }
}

TEST_F(RoomBuiltinsTest, NextAndPreviousFollowTheOrder)
{
    LoadGame({Probed("obj_a")}, {Room("rm_0", {}), Room("rm_1", {}), Room("rm_2", {})}, {2, 0, 1});
    StartGame();
    EXPECT_EQ(g_RunState.currentRoomIndex, 2);
    RoomGotoNext();
    EXPECT_EQ(RoomChangeRequest, 0);
    g_RunState.currentRoomIndex = 0;
    RoomGotoPrevious();
    EXPECT_EQ(RoomChangeRequest, 2);
    // room_next / room_previous: -1 at the ends and for a missing room.
    EXPECT_EQ(Call(F_RoomNext, {Real(2)}), 0.0);
    EXPECT_EQ(Call(F_RoomNext, {Real(1)}), -1.0);
    EXPECT_EQ(Call(F_RoomNext, {Real(9)}), -1.0);
    EXPECT_EQ(Call(F_RoomPrevious, {Real(1)}), 0.0);
    EXPECT_EQ(Call(F_RoomPrevious, {Real(2)}), -1.0);
    EXPECT_EQ(Call(F_RoomPrevious, {Real(-3)}), -1.0);
}

// Guards: game_end(3) must reach the process exit code; the game-end codes
// run once, a game_end inside one of them changes nothing, and afterwards a
// room change is refused with the console line.
TEST_F(RoomBuiltinsTest, GameEndSetsExitCodeRunsGameEndCodesOnceAndRefusesRoomChanges)
{
    w.AddGameEnd(Code(ProbeCode(kGameEndCode, "call.i game_end, 0\npopz.v\n")));
    LoadThreeRooms();
    const int32_t savedExit = ExitCode;

    Call(F_GameEnd, {Real(3)});
    EXPECT_EQ(ExitCode, 3);
    EXPECT_EQ(RoomChangeRequest, kRoomChangeEndGame);
    EXPECT_EQ(Count(kGameEndCode, -1), 1);
    EXPECT_EQ(GameEndCode_Count(), -1);
    EXPECT_EQ(GameEndRunning, 0);

    GameEnd();
    EXPECT_EQ(Count(kGameEndCode, -1), 1);

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Call(F_RoomGoto, {Real(1)});
    const std::string console = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(RoomChangeRequest, kRoomChangeEndGame);
    EXPECT_NE(console.find("Unable to change room when exiting the game\n"), std::string::npos) << console;
    ExitCode = savedExit;
}

// Only a restart from the debugger holds game_end back (the break words are
// out until the game starts again); a step the debugger asked does not.
TEST_F(RoomBuiltinsTest, GameEndWaitsForADebuggerRestartButNotForASteppedGame)
{
    w.AddGameEnd(Code(ProbeCode(kGameEndCode, "exit.i\n")));
    LoadThreeRooms();
    DebugSingleStep = true;
    GameEnd();
    EXPECT_EQ(RoomChangeRequest, kRoomChangeNone);
    EXPECT_EQ(Count(kGameEndCode, -1), 0);
    DebugSingleStep = false;
    for (int32_t mode : {kDebugStepInto, kDebugStepOver, kDebugStepOut}) {
        SCOPED_TRACE(mode);
        RoomChangeRequest = kRoomChangeNone;
        DebugStepMode = mode;
        GameEnd();
        EXPECT_EQ(RoomChangeRequest, kRoomChangeEndGame);
    }
    DebugStepMode = kDebugStepNone;
    EXPECT_EQ(Count(kGameEndCode, -1), 1);  // the game-end codes run once
}

TEST_F(RoomBuiltinsTest, GameRestartRequestsMinus200)
{
    LoadThreeRooms();
    Call(F_GameRestart, {});
    EXPECT_EQ(RoomChangeRequest, kRoomChangeRestart);
}

TEST_F(RoomBuiltinsTest, TransitionsAnswerMinusOne)
{
    EXPECT_EQ(Call(F_TransitionDefine, {Real(1), Real(2)}), -1.0);
    EXPECT_EQ(Call(F_TransitionExists, {Real(1)}), -1.0);
}

// The registration reaches the script name space with the listed counts.
TEST_F(RoomBuiltinsTest, RegisteredUnderScriptNames)
{
    InitRoomGameFunctions();
    struct Case {
        const char* name;
        int32_t count;
    };
    for (const Case c : {Case{"room_goto", 1}, Case{"game_end", -1}, Case{"room_restart", 0}, Case{"sleep", 1}}) {
        int32_t index = -1;
        ASSERT_TRUE(FindFunctionByName(c.name, &index)) << c.name;
        EXPECT_EQ(GetFunctionArgCount(index), c.count) << c.name;
    }
}

}  // namespace
