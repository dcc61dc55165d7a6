#include "game/frame_game_seam.h"

void Instance_ApplyFrictionGravity(CInstance*) {}
bool Instance_AdvancePath(CInstance*) { return false; }
void HandleCollisionEvents() {}
void ApplyQueuedGameLoad() {}
bool QueueGameLoad(const char*) { return false; }
