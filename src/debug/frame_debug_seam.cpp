/*
 * Gives the profiler set-up and the single-step end empty bodies.
 */
#include "debug/frame_debug_seam.h"

void Profiler_Setup(const char*, int32_t) {}
void Debug_EndSingleStep() {}
