// The head of a playing sequence: where it ends up after a move in the
// sequence's loop mode, and which keyframes of a track it crossed. Pure
// functions: no allocation, no effect besides their out-parameters. The
// keyframe searches themselves are members of IKeyframeStore.
#pragma once

#include <cstdint>

class CSequence;
class CSequenceBaseTrack;

inline constexpr int32_t kLoopOnce = 0;
inline constexpr int32_t kLoopRepeat = 1;
inline constexpr int32_t kLoopPingPong = 2;

// Applies the sequence's loop mode to a head that has just moved. Null
// sequence: nothing. *finished is cleared on entry; *wrapped is only ever set.
void Sequence_WrapHeadPosition(const CSequence* sequence, float* position, float* direction, bool* finished,
                               bool* wrapped);

// The keys of the track (its store after link tags) crossed between two head
// positions; false when the track or the sequence is missing.
bool Sequence_FindTrackKeys(float to, float from, float direction, float speedFactor, CSequenceBaseTrack* track,
                            const CSequence* sequence, int32_t first[2], int32_t last[2]);
