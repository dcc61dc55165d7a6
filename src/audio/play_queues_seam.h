// Minimal stand-in until play queues are built: no queue is ever made, so
// the tick has no processed queue buffers to report.
#pragma once

#include <cstdint>

struct SoundVoice;

inline void Audio_UnqueueProcessed(SoundVoice*, int32_t /*queueId*/, int32_t /*shutdown*/) {}
