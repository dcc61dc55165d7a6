#include "room/room_game_loop_seam.h"

// Minimal: nothing fills these until the game loop is built.
InstanceQueue DestroyedInstanceQueue;
int32_t PendingDeletionCount = 0;
InstanceQueue CarriedOverInstances;
