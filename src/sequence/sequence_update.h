// The per-frame sequence update: every sequence element of the room moves its
// instance's head and evaluates the sequence's tracks into the instance's
// tree of TrackEvalNodes, which the room draw reads.
#pragma once

#include <cstdint>

class CRoom;
class CSequence;
class CSequenceBaseTrack;
class CSequenceInstance;
class QvObjectBase;
class TrackEvalNode;
struct Matrix;
struct RoomLayer;
struct SequenceElement;

// Everything one track list's evaluation shares with its tracks.
struct SequenceTrackPass {
    SequenceElement* element;
    CSequence* sequence;  // the sequence the list belongs to
    CSequenceInstance* instance;
    float head;
    float previousHead;
    float direction;
};

// The frame's entry: every sequence element of the room, in list order.
// Null room: nothing.
void SequenceManager_UpdateAll(CRoom* room);

// The transform from the sequence's space to the room: identity when the
// sequence's origin, the element's placement and the layer's offset are all
// neutral, else T(-origin) x S(element scale) x Rz(element angle) x
// T(layer offset + element position). A null layer has no offset.
void SequenceManager_BuildRootMatrix(Matrix* root, const CSequence* sequence, const SequenceElement* element,
                                     const RoomLayer* layer);

// Evaluates the list starting at `first` into the node chain at `slot`
// (created as needed, never removed) and everything below it. `ownerNode` is
// null at the top; `owner` keeps the slot (instance or node). `world` is put
// back before returning.
void SequenceManager_UpdateTracks(const SequenceTrackPass& pass, TrackEvalNode** slot, QvObjectBase* owner,
                                  TrackEvalNode* ownerNode, Matrix* world, CSequenceBaseTrack* parentTrack,
                                  CSequenceBaseTrack* first, bool force);

// A nested-sequence track's work before (phase 0) and after (phase 1) its
// node's transform.
void SequenceManager_UpdateSequenceTrack(const SequenceTrackPass& pass, TrackEvalNode* node,
                                         CSequenceBaseTrack* track, Matrix* world, bool evaluated, int32_t phase);
