/*
 * Defines the globals the frame loop shares, with no room change pending.
 */
#include "game/game_loop_state.h"

int32_t RoomChangeRequest = kRoomChangeNone;
bool WaitForDebugger = false;

InstanceQueue DestroyedInstanceQueue;
int32_t PendingDeletionCount = 0;
InstanceQueue CarriedOverInstances;
