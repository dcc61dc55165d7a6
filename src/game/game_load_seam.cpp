/*
 * Applying does nothing, and queueing refuses with false whatever the name.
 */
#include "game/game_load_seam.h"

void ApplyQueuedGameLoad() {}
bool QueueGameLoad(const char*) { return false; }
