#include "room/sequence_seam.h"

bool SequenceManager_LoadRoomSequences(CRoom*, const DataImage&, uint32_t, std::string*) { return true; }
CSequenceInstance* Sequence_CreateInstance() { return nullptr; }
CSequenceInstance* Sequence_FindInstance(int32_t) { return nullptr; }
int32_t SequenceInstance_Id(const CSequenceInstance*) { return -1; }
void SequenceInstance_Start(CSequenceInstance*, int32_t, float, float) {}
void Sequence_PerformEvent(CSequenceInstance*, int32_t, int32_t) {}
void Sequence_DestroyInstance(CSequenceInstance*) {}
