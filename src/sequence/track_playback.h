// The two kinds of track that reach outside a playing sequence: audio tracks
// play their keys on the emitters the instance made for them, instance tracks
// move, show and colour the game instances the instance placed. Both run in
// every pass of the track walk, after the track's node has its parameters
// and `world` includes the track's own transform; the current evaluation path
// ends at the track.
#pragma once

class CSequenceBaseTrack;
class TrackEvalNode;
struct Matrix;
struct SequenceTrackPass;

void Sequence_UpdateAudioTrack(const SequenceTrackPass& pass, TrackEvalNode* node, const Matrix* world,
                               CSequenceBaseTrack* track);
void Sequence_UpdateInstanceTrack(const SequenceTrackPass& pass, TrackEvalNode* node, const Matrix* world,
                                  CSequenceBaseTrack* track);
