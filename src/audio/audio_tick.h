// The audio layer's once-a-frame work: fades, soft stops, emitters following
// their voices, the decode threads' housekeeping. The frame loop calls
// Audio_Tick under the frame mutex before the frame step.
#pragma once

#include <cstdint>

void Audio_Tick();

// The clock every fade reads (microseconds). Tests put a hook in place to
// drive fades at exact times; null restores the real clock.
using AudioClockHook = int64_t (*)();
void Audio_SetClockHook(AudioClockHook hook);
int64_t Audio_Now();
