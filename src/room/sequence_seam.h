// Stand-in until the sequence chunk readers and sequence events are built: a
// room's sequence records are left unread and the sequences' "event_"
// overrides are not run.
#pragma once

#include <cstdint>
#include <string>

class CRoom;
class CSequenceInstance;
struct DataImage;

// False with *error naming the chunk and offset when the records are malformed.
[[nodiscard]] bool SequenceManager_LoadRoomSequences(CRoom* room, const DataImage& file, uint32_t listOffset, std::string* error);

// Runs the sequence's "event_" override: 0 create, 1 destroy, 12 clean-up.
void Sequence_PerformEvent(CSequenceInstance* instance, int32_t event, int32_t subEvent);
