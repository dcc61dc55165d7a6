// Game start and game end: the first room's creation order, a room change
// requested during the first room's creation, the game end's event order and
// that it happens once.
#include <gtest/gtest.h>

#include "room_game_support.h"

namespace {

using namespace roomgame;

class GameStartTest : public RoomGameTest {};

// Guards the fixed creation order of the first room: per instance in creation
// order pre-create event, pre-create code, create event, creation code; then
// the game start event, the room's creation code and the room start event.
TEST_F(GameStartTest, FirstRoomRunsCreationEventsInTheirFixedOrder)
{
    auto first = Inst(0, 100001);
    first.preCreateCode = Code(ProbeCode(kPreCreateCode));
    first.creationCode = Code(ProbeCode(kCreationCode));
    auto second = Inst(0, 100002);
    second.creationCode = Code(ProbeCode(kCreationCode));
    const int32_t roomCode = Code(ProbeCode(kRoomCode));
    LoadGame({Probed("obj_a")}, {Room("rm_first", {first, second}, false, roomCode)});

    StartGame();

    const std::vector<Ran> expected = {
        {kPreCreateEvent, 100001, 0}, {kPreCreateCode, 100001, 0}, {kCreateEvent, 100001, 0},
        {kCreationCode, 100001, 0},   {kPreCreateEvent, 100002, 0}, {kCreateEvent, 100002, 0},
        {kCreationCode, 100002, 0},   {kGameStart, 100001, 0},      {kGameStart, 100002, 0},
        {kRoomCode, 0, 0},            {kRoomStart, 100001, 0},      {kRoomStart, 100002, 0},
    };
    EXPECT_EQ(g_log, expected);
    EXPECT_EQ(RoomChangeRequest, kRoomChangeNone);
    EXPECT_TRUE(GameStarted());
    CInstance* i = FindInstanceById(100001);
    ASSERT_NE(i, nullptr);
    EXPECT_NE(i->flags & kInstCreated, 0u);
}

// The first room of the room order is entered, not room index 0.
TEST_F(GameStartTest, EntersTheFirstRoomOfTheOrder)
{
    LoadGame({Probed("obj_a")}, {Room("rm_zero", {Inst(0, 100001)}), Room("rm_one", {Inst(0, 100002)})}, {1, 0});
    StartGame();
    EXPECT_EQ(g_RunState.currentRoomIndex, 1);
    EXPECT_EQ(FindInstanceById(100001), nullptr);
    EXPECT_NE(FindInstanceById(100002), nullptr);
}

// room_goto in a create event of the first room: the first room still gets its
// room start, then the game is in the requested room before any frame runs,
// and the game start event ran in the first room only.
TEST_F(GameStartTest, RoomGotoInCreateSwitchesBeforeTheFirstFrame)
{
    auto jumper = Probed("obj_jumper");
    jumper.events[1] = On(0, 0, ProbeCode(kCreateEvent, CallWith("room_goto", 1)));
    LoadGame({jumper, Probed("obj_b")}, {Room("rm_first", {Inst(0, 100001)}), Room("rm_second", {Inst(1, 100002)})});

    StartGame();

    EXPECT_EQ(g_RunState.currentRoomIndex, 1);
    EXPECT_EQ(RoomChangeRequest, kRoomChangeNone);
    const std::vector<Ran> expected = {
        {kPreCreateEvent, 100001, 0}, {kCreateEvent, 100001, 0}, {kGameStart, 100001, 0},
        {kRoomStart, 100001, 0},      {kRoomEnd, 100001, 0},     {kPreCreateEvent, 100002, 1},
        {kCreateEvent, 100002, 1},    {kRoomStart, 100002, 1},
    };
    EXPECT_EQ(g_log, expected);
    EXPECT_EQ(FindInstanceById(100001), nullptr);
}

// A game with no rooms enters nothing and does not fail.
TEST_F(GameStartTest, EmptyRoomOrderEntersNoRoom)
{
    LoadGame({Probed("obj_a")}, {});
    StartGame();
    EXPECT_EQ(g_RunState.currentRoom, nullptr);
    EXPECT_TRUE(g_log.empty());
}

// Guards the game end order: room end, then the clean-up events of the
// persistent instances, then game end; a second EndGame runs nothing.
TEST_F(GameStartTest, EndGameRunsRoomEndCleanUpThenGameEndOnce)
{
    LoadGame({Probed("obj_plain"), Probed("obj_keep", true)},
             {Room("rm_only", {Inst(0, 100001), Inst(1, 100002)})});
    StartGame();
    g_log.clear();

    EndGame();

    const std::vector<Ran> expected = {
        {kRoomEnd, 100001, 0}, {kRoomEnd, 100002, 0}, {kCleanUp, 100002, 0},
        {kGameEnd, 100001, 0}, {kGameEnd, 100002, 0},
    };
    EXPECT_EQ(g_log, expected);
    EXPECT_FALSE(GameStarted());
    EXPECT_EQ(g_RunState.currentRoom, nullptr);
    EXPECT_EQ(KeptRooms_Count(), 0);
    g_log.clear();
    EndGame();
    EXPECT_TRUE(g_log.empty());
}

// A restart (-200) ends the game and enters the first room again with fresh
// instances and a second game start.
TEST_F(GameStartTest, RestartEntersTheFirstRoomAgain)
{
    LoadGame({Probed("obj_a")}, {Room("rm_a", {Inst(0, 100001)}), Room("rm_b", {})});
    StartGame();
    Goto(1);
    g_log.clear();
    RoomChangeRequest = kRoomChangeRestart;
    EndGame();
    StartGame();
    EXPECT_EQ(g_RunState.currentRoomIndex, 0);
    EXPECT_EQ(Count(kCreateEvent, 100001), 1);
    EXPECT_EQ(Count(kGameStart, 100001), 1);
    EXPECT_EQ(RoomChangeRequest, kRoomChangeNone);
}

}  // namespace
