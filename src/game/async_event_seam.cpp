/*
 * Gives the two event map ids their one definition, initially -1.
 */
#include "game/async_event_seam.h"

int32_t AsyncLoadMapId = -1;
int32_t EventDataMapId = -1;
