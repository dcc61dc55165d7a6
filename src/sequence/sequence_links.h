// Where a track or a keyframe sits. Tracks link to their siblings and their
// parent but a top-level track has no link to its sequence, and a keyframe
// none to its store; the setters that move them find the holder through the
// sequence table.
#pragma once

class CSequenceBaseTrack;
class IKeyframeStore;
class KeyframeBase;

// Takes the track out of the list (or clip-mask part) that holds it: its
// parent's sub-tracks, or the top-level list of a sequence of the table.
// Nothing for a track that is in no list.
void SequenceTrack_Unlink(CSequenceBaseTrack* track);

// True when the track is `of` or one of its parents.
bool SequenceTrack_IsAncestorOrSelf(const CSequenceBaseTrack* track, const CSequenceBaseTrack* of);

// The store of a sequence of the table (an event store or a track's own)
// that holds the keyframe, or null.
IKeyframeStore* KeyframeStore_FindHolder(const KeyframeBase* keyframe);
// Moves the keyframe within the store so that the frames increase again
// after its frame changed (after every keyframe of an equal frame).
void KeyframeStore_Resort(IKeyframeStore* store, KeyframeBase* keyframe);
