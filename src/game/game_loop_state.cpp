#include "game/game_loop_state.h"

int32_t RoomChangeRequest = kRoomChangeNone;
int32_t CurrentEventType = 0;
int32_t CurrentEventSubtype = 0;
int32_t CurrentEventObject = 0;
bool AllErrorsFatal = false;
bool WaitForDebugger = false;

InstanceQueue DestroyedInstanceQueue;
int32_t PendingDeletionCount = 0;
InstanceQueue CarriedOverInstances;
