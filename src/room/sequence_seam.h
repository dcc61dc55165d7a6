// Stand-in until the sequence events are built: the sequences' "event_"
// overrides are not run.
#pragma once

#include <cstdint>
#include <string>

class CRoom;
class CSequenceInstance;
struct DataImage;

// Runs the sequence's "event_" override: 0 create, 1 destroy, 12 clean-up.
void Sequence_PerformEvent(CSequenceInstance* instance, int32_t event, int32_t subEvent);
