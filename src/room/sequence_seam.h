// Stand-in until sequences are built: a room's sequence records are left unread
// and no sequence instance can be made, so sequence elements never go live.
#pragma once

#include <cstdint>
#include <string>

class CRoom;
class CSequenceInstance;
struct DataImage;

// False with *error naming the chunk and offset when the records are malformed.
[[nodiscard]] bool SequenceManager_LoadRoomSequences(CRoom* room, const DataImage& file, uint32_t listOffset, std::string* error);

// A new sequence instance in the first free slot of the instance table, null
// when none can be made.
CSequenceInstance* Sequence_CreateInstance();
// The instance of an id, null when there is none.
CSequenceInstance* Sequence_FindInstance(int32_t id);
int32_t SequenceInstance_Id(const CSequenceInstance* instance);
// Points the instance at the sequence and head position; when the sequence
// exists the instance keeps a reference to it and takes the speed scale.
void SequenceInstance_Start(CSequenceInstance* instance, int32_t sequenceIndex, float head, float speedScale);
// Runs the sequence's "event_" override: 0 create, 1 destroy, 12 clean-up.
void Sequence_PerformEvent(CSequenceInstance* instance, int32_t event, int32_t subEvent);
void Sequence_DestroyInstance(CSequenceInstance* instance);
