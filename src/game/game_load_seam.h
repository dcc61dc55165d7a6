// Stand-in until saved games are built: no saved game is ever read.
#pragma once

// Applies a saved game queued by QueueGameLoad.
void ApplyQueuedGameLoad();
// Reads the saved game of that name and queues it; false when unreadable.
bool QueueGameLoad(const char* saveName);
