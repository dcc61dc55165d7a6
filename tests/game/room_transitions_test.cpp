// Room transitions: persistent instances travel without a second create
// event, persistent rooms are kept with their instances and on re-entry run
// room start only, non-persistent rooms are freed.
#include <gtest/gtest.h>

#include "room_game_support.h"

namespace {

using namespace roomgame;

class RoomTransitionsTest : public RoomGameTest {
protected:
    // Objects: 0 plain, 1 persistent. Rooms: 0 plain {plain 100001,
    // persistent 100002}; 1 persistent {plain 100003} with creation code; 2 plain.
    void LoadTravelGame()
    {
        const int32_t roomCode = Code(ProbeCode(kRoomCode));
        LoadGame({Probed("obj_plain"), Probed("obj_keep", true)},
                 {Room("rm_start", {Inst(0, 100001), Inst(1, 100002)}),
                  Room("rm_kept", {Inst(0, 100003)}, true, roomCode), Room("rm_plain", {})});
        StartGame();
    }
};

// Guards: a persistent instance must arrive with its state and must not be
// created a second time; the room it left is freed with its other instances.
TEST_F(RoomTransitionsTest, PersistentInstanceTravelsWithoutSecondCreate)
{
    LoadTravelGame();
    CInstance* traveller = FindInstanceById(100002);
    ASSERT_NE(traveller, nullptr);
    traveller->i_x = 77.0f;

    Goto(2);

    EXPECT_EQ(g_RunState.currentRoomIndex, 2);
    EXPECT_EQ(FindInstanceById(100002), traveller);
    EXPECT_EQ(traveller->i_x, 77.0f);
    EXPECT_EQ(Count(kCreateEvent, 100002), 1);
    EXPECT_EQ(Count(kRoomStart, 100002), 2);
    EXPECT_EQ(FindInstanceById(100001), nullptr);
    EXPECT_EQ(KeptRooms_Get(0), nullptr);  // not persistent: freed
    EXPECT_EQ(g_RunState.currentRoom->active.head, traveller);
    EXPECT_EQ(g_RunState.currentRoom->active.count, 1);
    EXPECT_EQ(TravellingInstances_Count(), 0);
    EXPECT_NE(traveller->flags & kInstBroughtIn, 0u);
}

// Guards: leaving a persistent room and coming back finds its instances in
// their old state; neither their create events nor the room's creation code
// run again, but room start does.
TEST_F(RoomTransitionsTest, PersistentRoomIsKeptAndReenteredWithRoomStartOnly)
{
    LoadTravelGame();
    Goto(1);
    CInstance* kept = FindInstanceById(100003);
    ASSERT_NE(kept, nullptr);
    kept->i_y = 55.0f;
    CRoom* keptRoom = g_RunState.currentRoom;

    Goto(2);
    EXPECT_EQ(KeptRooms_Get(1), keptRoom);
    EXPECT_EQ(FindInstanceById(100003), nullptr);  // out of the id map while kept
    EXPECT_EQ(keptRoom->active.count, 1);           // the traveller left the kept room
    EXPECT_NE(FindInstanceById(100002), nullptr);

    Goto(1);
    EXPECT_EQ(g_RunState.currentRoom, keptRoom);
    EXPECT_EQ(FindInstanceById(100003), kept);
    EXPECT_EQ(kept->i_y, 55.0f);
    EXPECT_EQ(Count(kCreateEvent, 100003), 1);
    EXPECT_EQ(Count(kRoomCode, 0), 1);
    EXPECT_EQ(Count(kRoomStart, 100003), 2);
    EXPECT_EQ(keptRoom->active.count, 2);  // its own instance and the traveller
    EXPECT_EQ(Count(kCreateEvent, 100002), 1);
}

// Re-entering a non-persistent room builds it again: create events run anew.
TEST_F(RoomTransitionsTest, NonPersistentRoomIsBuiltAgainOnReentry)
{
    LoadTravelGame();
    Goto(2);
    Goto(0);
    EXPECT_EQ(Count(kCreateEvent, 100001), 2);
    EXPECT_EQ(Count(kCreateEvent, 100002), 1);  // travelled; the definition is not made again
    EXPECT_EQ(Count(kGameStart, 100001), 1);    // game start belongs to the first room only
    int32_t withId = 0;
    for (CInstance* i = g_RunState.currentRoom->active.head; i; i = i->roomNext) withId += i->i_id == 100002;
    EXPECT_EQ(withId, 1);
}

// Room end runs on every instance of the room being left, and the request
// that caused the switch is consumed.
TEST_F(RoomTransitionsTest, SwitchRunsRoomEndThenTheNewRoomsEvents)
{
    LoadTravelGame();
    g_log.clear();
    Goto(1);
    const std::vector<Ran> expected = {
        {kRoomEnd, 100001, 0},       {kRoomEnd, 100002, 0}, {kPreCreateEvent, 100003, 1},
        {kCreateEvent, 100003, 1},   {kRoomCode, 0, 1},     {kRoomStart, 100003, 1},
        {kRoomStart, 100002, 1},
    };
    EXPECT_EQ(g_log, expected);
    EXPECT_EQ(RoomChangeRequest, kRoomChangeNone);
}

// At shutdown the travelling instances left by the game end are deleted.
TEST_F(RoomTransitionsTest, FreePersistentInstancesEmptiesTheTravellingList)
{
    LoadTravelGame();
    EndGame();
    EXPECT_EQ(TravellingInstances_Count(), 1);
    FreePersistentInstances();
    EXPECT_EQ(TravellingInstances_Count(), 0);
    EXPECT_EQ(FindInstanceById(100002), nullptr);
}

// Guards a dangling kept-room slot: the room left is found by pointer, so a
// current index changed meanwhile (a game load writes it) frees the right slot.
TEST_F(RoomTransitionsTest, LeftRoomFreesItsOwnSlotWhateverTheCurrentIndex)
{
    LoadTravelGame();
    g_RunState.currentRoomIndex = 2;
    EndRoom(false);
    for (int32_t i = 0; i < KeptRooms_Count(); ++i) EXPECT_EQ(KeptRooms_Get(i), nullptr) << i;
    EXPECT_EQ(g_RunState.currentRoom, nullptr);
    StartRoom(1, false);
    EXPECT_NE(FindInstanceById(100002), nullptr);  // the traveller arrived
}

}  // namespace
