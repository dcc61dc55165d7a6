/*
 * Leaves both handlers empty and refuses every load it is given.
 */
#include "game/frame_game_seam.h"

void HandleCollisionEvents() {}
void ApplyQueuedGameLoad() {}
bool QueueGameLoad(const char*) { return false; }
