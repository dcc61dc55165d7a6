// Minimal: the game loop's room-change and destruction state that the room's
// instance lists read and write, until the frame loop and room transitions
// are built. The game loop will own these; the rooms only use them.
#pragma once

#include <cstdint>

#include "game/instance_access.h"

// Instances destroyed during the frame and not yet taken out of their room.
extern InstanceQueue DestroyedInstanceQueue;
// Destroyed instances waiting for CRoom::RemoveDestroyedInstances; raised by
// the instance destruction code.
extern int32_t PendingDeletionCount;
// Persistent instances carried from the room being left into the next one.
extern InstanceQueue CarriedOverInstances;
