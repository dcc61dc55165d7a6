// Minimal: the ds_map ids that asynchronous and sequence or gesture events
// hand to the game (async_load, event_data), until the asynchronous-event
// queue is built. Outside such an event each is -1, so until then both stay -1.
#pragma once

#include <cstdint>

extern int32_t AsyncLoadMapId;
extern int32_t EventDataMapId;
