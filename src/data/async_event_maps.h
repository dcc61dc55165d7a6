// The ds_map ids that asynchronous events and sequence or gesture events hand
// to the game (async_load, event_data). Outside such an event each is -1; the
// asynchronous queue sets async_load for one delivery, and freeing every
// container at shutdown puts it back to -1.
#pragma once

#include <cstdint>

extern int32_t AsyncLoadMapId;
extern int32_t EventDataMapId;
