/*
 * Defines two shared map ids, both starting at -1, no map.
 */
#include "data/async_event_maps.h"

int32_t AsyncLoadMapId = -1;
int32_t EventDataMapId = -1;
