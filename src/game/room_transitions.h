// Room transitions: entering and leaving rooms, the kept (persistent) rooms
// and the persistent instances that travel from one room to the next.
//
// A room index owns one slot of the kept-room table. The room built for an
// index lives in its slot while it runs; when the room is persistent it stays
// there after it is left, with its non-persistent instances unlinked from the
// object lists, the id map and the layers, and is taken up again on re-entry
// (which runs room start but no create events and no creation code). A
// persistent instance leaves its room at room end through the travelling list
// (CarriedOverInstances, with a parallel list of its layer's name) and is
// brought into the next room without a second create event. An instance is
// never in the travelling list and in a kept room's lists at once.
//
// Main thread only; the frame loop calls these between frame steps.
#pragma once

#include <cstdint>

class CRoom;

// Leaves the current room for the room index (the frame loop's carrying out
// of a room-change request): the debugger message, the trace line, EndRoom,
// StartRoom.
void SwitchRoom(int32_t index);
// Builds (or takes up the kept) room of the index and runs its creation
// events: per instance of its creation list pre-create event, pre-create
// code, create event and creation code; when first the game start event;
// the room's creation code; the room start event.
void StartRoom(int32_t index, bool first);
// Leaves the current room: room end events (and with gameEnd the clean-up
// and game end events), then the persistent instances start travelling and
// the room is kept (persistent) or freed.
void EndRoom(bool gameEnd);
// At shutdown: deletes the travelling instances and empties both lists.
void FreePersistentInstances();

// The kept-room table: sized to `count` empty slots (game start) or freed
// with every kept room (game end).
void KeptRooms_Reset(int32_t count);
void KeptRooms_Free();
// The room kept in (or running from) the slot of the index; null when none.
CRoom* KeptRooms_Get(int32_t index);
int32_t KeptRooms_Count();
// Puts a room into an empty slot of the table (a loaded game); the table owns it.
void KeptRooms_Set(int32_t index, CRoom* room);
// Lets go of every kept room and its instances without running any event
// (the rooms a loaded game replaces, and whatever a run left at shutdown);
// the table is left empty.
void KeptRooms_Discard();

// The travelling instances' count (tests and the game save read it).
int32_t TravellingInstances_Count();
// Empties the travelling lists without deleting the instances.
void TravellingInstances_Clear();

// Writes the debugger message and the trace line of a room switch.
void RoomSwitch_Announce(int32_t from, int32_t to);
