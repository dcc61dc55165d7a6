// The track and keyframe built-ins: the track getters, the keyframe
// description as a ds_map, and the constructors of keyframes, keys and
// tracks by type code. Registered in layer mode only.
#pragma once

void InitSequenceTrackFunctions();
