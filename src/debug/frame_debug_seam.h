// Stand-in until the profiler and the debugger link are built: no profiler to
// set up and no single step to end.
#pragma once

#include <cstdint>

// Sets the profiler up to dump to the file every interval (null: no dump).
void Profiler_Setup(const char* dumpFile, int32_t intervalSeconds);
void Debug_EndSingleStep();
