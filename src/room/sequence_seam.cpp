/*
 * Accepts an event request for a sequence instance and does nothing.
 */
#include "room/sequence_seam.h"

void Sequence_PerformEvent(CSequenceInstance*, int32_t, int32_t) {}
