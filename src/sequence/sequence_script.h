// The script classes of sequence objects. Each object is its own script value:
// InitScriptObject gives it its class name, the standard property hooks and
// the class prototype, made on first use with one accessor member per member
// row and kept in the root container for the rest of the run.
//
// Accessors follow one protocol: a getter gets the index as a 64-bit integer
// (kNoArrayIndex for none) and writes the result; a setter gets the value and
// then the index. Scalar members refuse an index, array members read as new
// snapshot arrays (or one element), element writes of object arrays are
// refused.
#pragma once

#include <cstdint>

class CSequence;
class CSequenceInstance;
class CSequenceBaseTrack;
class CTrackKeyBase;
class IKeyframeStore;
class KeyframeBase;
class TrackEvalNode;

// The script classes of channel keys.
enum class ChannelKeyClass : int32_t {
    Plain,  // CTrackKeyBase, CMomentEventKey: "SequenceKeyframeData"
    Audio,
    Bool,
    Colour,
    Graphic,
    Instance,
    MessageEvent,
    Real,
    Sequence,
    SpriteFrames,
    String,
};

// The script classes of tracks.
enum class TrackClass : int32_t {
    Plain,  // "SequenceTrack"
    ClipMask,
    Colour,
    Real,
};

void Sequence_InitScriptObject(CSequence* sequence);
void SequenceInstance_InitScriptObject(CSequenceInstance* instance);
void SequenceTrack_InitScriptObject(CSequenceBaseTrack* track, TrackClass kind);
void Keyframe_InitScriptObject(KeyframeBase* keyframe);
void ChannelKey_InitScriptObject(CTrackKeyBase* key, ChannelKeyClass kind);
void EvalNode_InitScriptObject(TrackEvalNode* node);
// The store's own "keyframes" member, bound to the store.
void KeyframeStore_AddKeyframesMember(IKeyframeStore* store);

// Forgets every prototype (the collector's shutdown, tests).
void SequenceScriptClasses_Reset();
