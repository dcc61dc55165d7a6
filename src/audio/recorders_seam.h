// Minimal stand-in until recording is built: no recorder runs, so the tick
// has no captured samples to deliver.
#pragma once

inline void AudioRecorders_Deliver() {}
