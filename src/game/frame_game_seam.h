// Minimal: the game-loop services the frame step calls that are built in
// other components of this subsystem: instance motion and paths, collision
// events, and loading a saved game. Until they are built: friction and
// gravity change nothing, no instance follows a path, no collision event
// runs and no saved game is queued.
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
