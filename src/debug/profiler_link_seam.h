// Stand-in until the profiler is built: it keeps the debugger's requested
// and paused flags, and its status block always says "no frames".
#pragma once

#include <cstdint>

class IBuffer;

extern bool ProfilerPaused;
extern bool ProfilerRequested;
void Profiler_SetPaused(bool paused);
void Profiler_SetRequested(bool on);
// The profiler block of the debugger's status reply: s32 0 (no frames).
void Profiler_WriteSamples(IBuffer* reply);
// Sets the profiler up to dump to the file every interval (null: no dump).
void Profiler_Setup(const char* dumpFile, int32_t intervalSeconds);
// The profiler's final dump, and its tables.
void Profiler_WriteFinalDump();
void Profiler_Shutdown();
