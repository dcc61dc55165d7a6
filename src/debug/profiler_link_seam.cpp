/*
 * Stores the two debugger flags as plain globals and answers a sample request with a single zero
 * count; set-up, dump and shutdown do nothing.
 */
#include "debug/profiler_link_seam.h"

#include "data/buffer.h"

bool ProfilerPaused = false;
bool ProfilerRequested = false;

void Profiler_SetPaused(bool paused) { ProfilerPaused = paused; }
void Profiler_SetRequested(bool on) { ProfilerRequested = on; }

void Profiler_WriteSamples(IBuffer* reply)
{
    RValue zero{{0.0}, 0, VALUE_REAL};
    reply->Write(BUFFER_S32, &zero);
}

void Profiler_Setup(const char*, int32_t) {}
void Profiler_WriteFinalDump() {}
void Profiler_Shutdown() {}
