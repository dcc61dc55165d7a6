// Stand-in until instance motion and paths, collisions and save/load are built:
// friction and gravity change nothing, no path, collision event or saved game.
#pragma once

#include <cstdint>

class CInstance;

void Instance_ApplyFrictionGravity(CInstance* instance);
// Advances the instance along its path; true when the path ended.
bool Instance_AdvancePath(CInstance* instance);
void HandleCollisionEvents();
// Applies a saved game queued by QueueGameLoad.
void ApplyQueuedGameLoad();
// Reads the saved game of that name and queues it; false when unreadable.
bool QueueGameLoad(const char* saveName);
