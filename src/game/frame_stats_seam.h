// Minimal: the frame figures the frame loop and the frame's drawing keep
// (fps, fps_real, delta_time), until the frame loop counts them. They hold
// their start values: no frame has been counted.
#pragma once

#include <cstdint>

// Frames the loop counted in the last whole second.
extern int32_t FpsFrameCount;
// The real-time frame rate figure the frame's drawing updates.
extern float FpsReal;
// Microseconds between the last two frames.
extern int64_t DeltaTimeMicroseconds;
