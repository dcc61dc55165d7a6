/*
 * Gives the shared frame figures their storage, zero until first written.
 */
#include "game/frame_stats.h"

int32_t FpsFrameCount = 0;
float FpsReal = 0.0f;
int64_t DeltaTimeMicroseconds = 0;
