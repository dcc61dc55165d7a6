// Stand-in until the profiler is built: it is never on.
#pragma once

#include <cstdint>

extern bool ProfilerOn;

// Kind 0: a built-in by index; kind 1: a code object by code index.
void Profiler_Begin(int32_t kind, int32_t index);
void Profiler_End();
