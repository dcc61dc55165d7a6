#include "room/sequence_seam.h"

bool SequenceManager_LoadRoomSequences(CRoom*, const DataImage&, uint32_t, std::string*) { return true; }
void Sequence_PerformEvent(CSequenceInstance*, int32_t, int32_t) {}
