// The frame figures the frame loop, the frame step and the frame's drawing
// keep (fps, delta_time, fps_real). fps_real is stored by the debug overlay
// at the end of every drawn frame.
#pragma once

#include <cstdint>

// Frames the loop counted in the last whole second.
extern int32_t FpsFrameCount;
// The real-time frame rate figure the frame's drawing updates.
extern float FpsReal;
// Microseconds between the last two frames.
extern int64_t DeltaTimeMicroseconds;
