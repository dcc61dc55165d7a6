// The running room's instance lists: the active list, kept in ascending sort
// depth from head to tail, and the deactivated list, in order of
// deactivation. The CRoom operations on them are declared in room.h and
// defined in room_instances.cpp.
//
// Invariants: an instance is in at most one list of one room; instance flag
// 0x80000 is set exactly while it is in a deactivated list (the deactivated
// flag 0x2 alone may run ahead of the lists until ApplyActivationChanges);
// an instance's sort depth is the depth at which it was last inserted; every
// instance in a list is also in the instance-id hash.
//
// Ownership: while the collector is enabled (its root container exists) the
// lists hold instances that the container keeps alive, and a removed instance
// is left to the collector; otherwise the room deletes what it removes.
#pragma once

// Makes the game layer's room walks (first active, next, first deactivated,
// room persistence) read CRoom's lists. Done when a running room is first
// filled; callable again at no cost.
void RoomInstances_Install();
// Whether the collector keeps instances (its root container exists).
bool RoomInstances_CollectorEnabled();

class CInstance;
class CRoom;
// Appends at the tail of the room's deactivated list (a loaded game's
// deactivated instances, in their saved order) and sets flag 0x80000.
void RoomInstances_AppendDeactivated(CRoom* room, CInstance* instance);
