// Stand-in until collision events and save/load are built: no collision event
// or saved game.
#pragma once

#include <cstdint>

void HandleCollisionEvents();
// Applies a saved game queued by QueueGameLoad.
void ApplyQueuedGameLoad();
// Reads the saved game of that name and queues it; false when unreadable.
bool QueueGameLoad(const char* saveName);
