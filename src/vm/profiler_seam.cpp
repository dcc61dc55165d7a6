#include "vm/profiler_seam.h"

bool ProfilerOn = false;

// The profiler replaces these.
void Profiler_Begin(int32_t, int32_t) {}
void Profiler_End() {}
