/*
 * Moves the heads of the room's sequence elements once per call and evaluates their tracks into
 * trees of eval nodes. SequenceManager_UpdateAll walks the element ids and hands those that are
 * due to UpdateElement, which starts the instance if needed, moves and wraps the head, builds the
 * root matrix and enters the track walk. The walk recurses into sub-tracks and, by way of
 * nested-sequence tracks, into other sequences; one world matrix is passed down by pointer and put
 * back after each track. The sequence path is pushed and popped along the same recursion. Events
 * are queued during the walk and handed on after the loop, message events before moment events.
 */
#include "sequence/sequence_update.h"

#include <cmath>
#include <cstring>

#include "core/gc_generations.h"
#include "core/matrix.h"
#include "core/timing.h"
#include "room/layer_elements.h"
#include "room/layer_operations.h"
#include "room/layers.h"
#include "room/room.h"
#include "sequence/eval_node.h"
#include "sequence/eval_parameters.h"
#include "sequence/head_position.h"
#include "sequence/seq_path.h"
#include "sequence/sequence_asset.h"
#include "sequence/sequence_events.h"
#include "sequence/sequence_instance.h"
#include "sequence/sequence_tables.h"
#include "sequence/sequence_tracks.h"
#include "sequence/track_keys.h"
#include "sprite/sprite.h"
#include "sprite/sprite_table.h"
#include "sequence/track_playback.h"

namespace {

// The comparisons are exact, so a scale of 1.0001 takes the full composition. A null layer counts
// as neutral.
bool RootIsNeutral(const CSequence* sequence, const SequenceElement* element, const RoomLayer* layer)
{
    return sequence->xorigin == 0.0f && sequence->yorigin == 0.0f && element->x == 0.0f && element->y == 0.0f &&
           element->angle == 0.0f && element->xScale == 1.0f && element->yScale == 1.0f &&
           (layer == nullptr || (layer->x == 0.0f && layer->y == 0.0f));
}

}  // namespace

void SequenceManager_BuildRootMatrix(Matrix* root, const CSequence* sequence, const SequenceElement* element,
                                     const RoomLayer* layer)
{
    if (RootIsNeutral(sequence, element, layer)) {
        Matrix_Identity(*root);
        return;
    }
    // The layer offset joins the translation only, so the element's scale and angle do not touch
    // it. With xorigin 10, scale 2, angle 0, element x 100 and layer x 5, the sequence point 10
    // lands at 105 and the point 15 at 115.
    const float lx = layer != nullptr ? layer->x : 0.0f;
    const float ly = layer != nullptr ? layer->y : 0.0f;
    SequenceTransform_Compose(root, sequence->xorigin, sequence->yorigin, element->xScale, element->yScale,
                              element->angle, lx + element->x, ly + element->y);
}

namespace {

void UpdateElement(SequenceElement* element, RoomLayer* layer, CSequenceInstance* instance, double fps)
{
    // Taken before the head moves, so the pass that reaches the end still queues its events.
    const bool running = !instance->paused && !instance->finished;
    instance->wrappedThisStep = false;
    // This block does not ask for running: an instance that is paused from the beginning still
    // gets its spawned instances and emitters.
    if (!instance->started) {
        if (CSequence* sequence = IntArray_Get(instance->sequence); sequence != nullptr) {
            // Creation events run here; the scope pops the path if one throws.
            SeqPathScope scope(sequence->identity);
            instance->SpawnTrackInstances(sequence->firstTrack, -1, -1, layer != nullptr ? layer->id : -1);
            instance->CreateAudioEmitters(sequence->firstTrack);
        }
        // Set even when the sequence was not found, so the start is tried once only.
        instance->started = true;
    }
    // Looked up again, because creation events have run since the lookup above and its pointer is
    // not reused.
    CSequence* sequence = IntArray_Get(instance->sequence);
    if (sequence == nullptr) return;
    SeqPathScope scope(sequence->identity);

    // Copied on a paused pass too. Both heads are then equal unless the wrap changes one, and
    // tracks that compare them see no movement.
    instance->previousHeadPosition = instance->headPosition;
    if (running) {
        float step = sequence->playbackSpeed;
        // Speed type 0 counts frames per second: a speed of 30 at 60 fps gives a step of 0.5. With
        // speedScale 2 and headDirection -1 the head then moves by -1.
        if (sequence->playbackSpeedType == 0) step = static_cast<float>(step / fps);
        instance->headPosition += instance->speedScale * instance->headDirection * step;
    }
    bool finished = false;
    bool wrapped = false;
    // The loop mode is applied through the pointers, so headDirection may come back changed. The
    // tracks below get the wrapped head together with the head from before the move.
    Sequence_WrapHeadPosition(sequence, &instance->headPosition, &instance->headDirection, &finished, &wrapped);
    instance->wrappedThisStep = wrapped;

    Matrix root;
    SequenceManager_BuildRootMatrix(&root, sequence, element, layer);
    const SequenceTrackPass pass{element,
                                 sequence,
                                 instance,
                                 instance->headPosition,
                                 instance->previousHeadPosition,
                                 instance->headDirection};
    // At the top the instance owns the first slot, and there is neither a parent node nor a parent
    // track to inherit from.
    SequenceManager_UpdateTracks(pass, &instance->rootEvalNode, instance, nullptr, &root, nullptr,
                                 sequence->firstTrack, false);
    if (running) {
        Sequence_QueueMessageEvents(instance, sequence, element->id, fps);
        Sequence_QueueMomentEvents(instance, sequence, fps);
    }
    if (finished) instance->AttachSpawnedInstances(false);
    // Takes this pass's result instead of only ever setting the flag, so a finished instance
    // updated because of its changeFlags can leave the finished state.
    instance->finished = finished;
    // Cleared last, because instance tracks read these flags during the walk to decide what to
    // write.
    element->changeFlags = 0;
}

// The node in the slot, made at the end of the chain when missing.
TrackEvalNode* NodeInSlot(TrackEvalNode** slot, QvObjectBase* owner, TrackEvalNode* ownerNode)
{
    if (*slot == nullptr) {
        auto* node = new TrackEvalNode();
        node->parent = ownerNode;
        if (ownerNode != nullptr) GC_RecordReference(node, ownerNode);
        *slot = node;
        // The owner is whatever object holds the slot: the instance, the parent node or, for a
        // later node of the chain, the sibling before it. It therefore differs from ownerNode,
        // which is the parent.
        GC_RecordReference(owner, node);
    }
    return *slot;
}

template <class Key>
Key* FirstKeyOf(const IKeyframeStore* store, int32_t index)
{
    // A keyframe of another key class gives null here instead of being read as the wrong type. The
    // index is not checked; callers pass one that lies within the store.
    auto* keyframe = dynamic_cast<Keyframe<Key>*>(store->keyframes[index]);
    return keyframe != nullptr ? keyframe->FirstChannelKey() : nullptr;
}

// A stretched keyframe lasts until the next one starts, or to the end of the sequence. At frame 20
// with the next at 50 it covers 30 frames; as the last one in a sequence of length 100 it covers
// 80. This relies on the store being in frame order.
float KeyframeExtent(const IKeyframeStore* store, int32_t index, float parentLength)
{
    const KeyframeBase* keyframe = store->keyframes[index];
    if (!keyframe->stretch) return keyframe->length;
    const float end = index + 1 < store->count ? store->keyframes[index + 1]->frame : parentLength;
    return end - keyframe->frame;
}

// Graphic tracks choose their sprite on every pass; its origin joins the
// node's only when the node was evaluated (the origin is reset only then).
void GraphicPrePass(const SequenceTrackPass& pass, TrackEvalNode* node, CSequenceBaseTrack* track, bool evaluated)
{
    // Reset first, so each early return below leaves the node without a sprite.
    node->assetId = -1;
    IKeyframeStore* store = track->GetKeyframeStore();
    if (store == nullptr) return;
    const int32_t index = store->FindKeyframeAt(pass.head, pass.sequence->length);
    if (index < 0) return;
    const CGraphicTrackKey* key = FirstKeyOf<CGraphicTrackKey>(store, index);
    if (key == nullptr || !Sprite_IsValid(key->spriteIndex)) return;
    node->assetId = key->spriteIndex;
    CSprite* sprite = Sprite_Lookup(key->spriteIndex);
    if (!pass.instance->paused && !pass.instance->finished)
        Sequence_QueueGraphicSpriteEvents(pass, node, sprite, sprite->sequence, store->keyframes[index],
                                          KeyframeExtent(store, index, pass.sequence->length));
    // Without an evaluation the node still holds the earlier sum, and adding again would turn an
    // origin of 16 into 32.
    if (!evaluated) return;
    if ((node->overrideFlags & kOverrideXOrigin) == 0) node->xorigin += static_cast<float>(sprite->xOrigin);
    if ((node->overrideFlags & kOverrideYOrigin) == 0) node->yorigin += static_cast<float>(sprite->yOrigin);
}

void VisitNestedKeyframe(const SequenceTrackPass& pass, TrackEvalNode* node, CSequenceBaseTrack* track,
                         const IKeyframeStore* store, int32_t index, Matrix* world, bool evaluated, int32_t phase,
                         float parentSpeed)
{
    CSequenceTrackKey* key = FirstKeyOf<CSequenceTrackKey>(store, index);
    if (key == nullptr) return;
    CSequence* nested = IntArray_Get(key->sequence);
    if (nested == nullptr) return;
    KeyframeBase* keyframe = store->keyframes[index];
    // The early returns lie above these pushes, which keeps them matched with the three pops at
    // the end.
    SeqPath_Push(keyframe->identity);
    SeqPath_Push(key->identity);
    SeqPath_Push(nested->identity);
    const float start = keyframe->frame;
    const float extent = KeyframeExtent(store, index, pass.sequence->length);
    // The range search can also yield keyframes the head has already passed, so the head itself is
    // tested again. It is cut to a whole frame: a keyframe at 10 with extent 5 takes heads from 10
    // up to but not including 15.
    const float h = std::trunc(pass.head);
    if (start <= h && h < start + extent) {
        if (phase == 0) {
            if (evaluated) {
                if ((node->overrideFlags & kOverrideXOrigin) == 0) node->xorigin += nested->xorigin;
                if ((node->overrideFlags & kOverrideYOrigin) == 0) node->yorigin += nested->yorigin;
            }
        } else {
            node->nestedSequence = nested;
            // For a nested track voiceId carries the sequence's id; audio tracks keep their
            // playing voice in the same field.
            node->voiceId = nested->id;
            GC_RecordReference(node, nested);
            // Clamps a head to the keyframe and measures from its start: for a keyframe at 10 with
            // extent 5, a previous head of 8 gives 0 and a head of 12 gives 2.
            auto local = [&](float x) { return std::fmin(std::fmax(x, start), start + extent) - start; };
            float factor = 1.0f;
            // Converts outer frames to nested frames. With speed type 0, an outer speed of 30 and
            // a nested speed of 60, the factor is 2 and local frame 2 becomes nested head 4. An
            // outer speed of 0 keeps the factor at 1 and avoids the division.
            if (parentSpeed != 0.0f) {
                factor = nested->playbackSpeed;
                if (pass.sequence->playbackSpeedType == 0) factor /= parentSpeed;
            }
            float head = local(pass.head) * factor;
            const float previous = local(pass.previousHead) * factor;
            float direction = pass.head < pass.previousHead ? -1.0f : 1.0f;
            bool finished = false;
            bool wrapped = false;
            // The finished and wrapped results are dropped: a nested sequence that ends does not
            // finish the instance.
            Sequence_WrapHeadPosition(nested, &head, &direction, &finished, &wrapped);
            // The outer element and instance are kept, so audio and instance tracks further down
            // still use the outer instance's voices and spawned instances.
            const SequenceTrackPass inner{pass.element, nested, pass.instance, head, previous, direction};
            SequenceManager_UpdateTracks(inner, &node->firstChild, node, node, world, track, nested->firstTrack,
                                         evaluated);
        }
    }
    SeqPath_Pop();
    SeqPath_Pop();
    SeqPath_Pop();
}

}  // namespace

void SequenceManager_UpdateAll(CRoom* room)
{
    if (room == nullptr) return;
    PendingMessageEvents.Clear();
    PendingMomentEvents.Clear();
    const double fps = GameFrameTimer.GetFps();
    // Indexed: an update may change the room's list.
    for (size_t i = 0; i < room->sequenceElementIds.ids.size(); ++i) {
        RoomLayer* layer = nullptr;
        LayerElement* found = FindElementById(room, room->sequenceElementIds.ids[i], &layer);
        // An id whose element is gone, or is of another type, is passed over.
        if (found == nullptr || found->type != kElementSequence) continue;
        auto* element = static_cast<SequenceElement*>(found);
        CSequenceInstance* instance = PtrArray_Get(element->sequenceInstanceId);
        if (instance == nullptr) continue;
        // Pending changes bring in even a paused or finished instance. One that was paused before
        // its first update is due once, to be started, and then rests until it is resumed or
        // flagged.
        const bool due = element->changeFlags != 0 ||
                         (!instance->finished && (!instance->paused || !instance->started));
        if (!due) continue;
        UpdateElement(element, layer != nullptr ? layer : element->layer, instance, fps);
    }
    Sequence_PostSequenceEvents();
    Sequence_RunMomentEvents();
}

void SequenceManager_UpdateTracks(const SequenceTrackPass& pass, TrackEvalNode** slot, QvObjectBase* owner,
                                  TrackEvalNode* ownerNode, Matrix* world, CSequenceBaseTrack* parentTrack,
                                  CSequenceBaseTrack* first, bool force)
{
    for (CSequenceBaseTrack* track = first; track != nullptr; track = track->next) {
        const int32_t type = track->type;
        // These kinds take up no node and no path entry, so they can stand between other tracks
        // without shifting the node chain.
        if (type == kTrackReal || type == kTrackColour || type == kTrackBool || type == kTrackString) continue;
        if (!track->IsEnabled()) continue;
        SeqPath_Push(track->identity);
        TrackEvalNode* node = NodeInSlot(slot, owner, ownerNode);
        // Nodes are matched by position among the tracks that get this far. When an earlier track
        // is switched off, a node can therefore pass to another track.
        if (node->track != track) {
            node->track = track;
            GC_RecordReference(node, track);
        }
        bool evaluated = false;
        // A node is evaluated again when the head moved or when its parent was evaluated, since
        // its inherited values may then be out of date.
        if (force || pass.head != node->lastEvalHeadPosition) {
            // Passes the bits the parent has not written, plus those it keeps. With writtenParams
            // 0110 and keptParams 0010 the low four bits become 1011, so only bit 2 is withheld.
            // At the top all bits are passed.
            const uint32_t inherited =
                ownerNode == nullptr ? 0xFFFFFFFFu : (~ownerNode->writtenParams | ownerNode->keptParams);
            node->EvaluateParameters(track, pass.head, pass.sequence->length, inherited);
            node->lastEvalHeadPosition = pass.head;
            evaluated = true;
        }
        // Has to come before ComposeMatrix, as the origins of sprites and nested sequences are
        // added to the node here.
        switch (type) {
        case kTrackGraphic: GraphicPrePass(pass, node, track, evaluated); break;
        case kTrackSequence:
            // Phase 0 only adds origins of an evaluated node; phase 1 below does the rest.
            if (evaluated) SequenceManager_UpdateSequenceTrack(pass, node, track, world, evaluated, 0);
            break;
        default: break;
        }
        if (evaluated) {
            node->ComposeMatrix();
            // Moves the child by the parent node's origin unless bit 0 of the parent track's
            // traits is set: with an origin of (16, 8), a child translation of (0, 0) becomes (16,
            // 8).
            if (ownerNode != nullptr && parentTrack != nullptr && (parentTrack->traits & 1) == 0) {
                Matrix local, shift;
                std::memcpy(local.m, node->matrix, sizeof local.m);
                Matrix_Identity(shift);
                shift.SetTranslation(ownerNode->xorigin, ownerNode->yorigin, 0.0f);
                Matrix::Multiply(local, local, shift);
                std::memcpy(node->matrix, local.m, sizeof local.m);
            }
            if (ownerNode != nullptr) TrackEvalNode_InheritFromParent(node, ownerNode);
        }
        const Matrix saved = *world;
        Matrix local;
        std::memcpy(local.m, node->matrix, sizeof local.m);
        // Done on each pass, evaluated or not, because the element or layer may have moved while
        // the head stood still. The node's matrix applies first, then the parent's.
        Matrix::Multiply(*world, local, saved);
        // These tracks read their position from world, so they run only once it includes the
        // node's own matrix.
        switch (type) {
        case kTrackAudio: Sequence_UpdateAudioTrack(pass, node, world, track); break;
        case kTrackSequence: SequenceManager_UpdateSequenceTrack(pass, node, track, world, evaluated, 1); break;
        case kTrackInstance: Sequence_UpdateInstanceTrack(pass, node, world, track); break;
        default: break;
        }
        if (track->firstSubTrack != nullptr)
            SequenceManager_UpdateTracks(pass, &node->firstChild, node, node, world, track, track->firstSubTrack,
                                         evaluated);
        *world = saved;
        SeqPath_Pop();
        // The next track's node hangs from this one as a sibling, while ownerNode stays the common
        // parent.
        slot = &node->nextSibling;
        owner = node;
    }
}

void SequenceManager_UpdateSequenceTrack(const SequenceTrackPass& pass, TrackEvalNode* node,
                                         CSequenceBaseTrack* track, Matrix* world, bool evaluated, int32_t phase)
{
    // Reset in both phases, so a head outside every keyframe leaves no nested sequence from an
    // earlier pass.
    node->voiceId = -1;
    node->nestedSequence = nullptr;
    IKeyframeStore* store = track->GetKeyframeStore();
    if (store == nullptr) return;
    float speed = pass.sequence->playbackSpeed;
    float direction = pass.direction;
    // Folds a negative speed into the direction: speed -30 with direction 1 becomes 30 and -1. The
    // nested keyframes then divide by a positive speed.
    if (speed < 0.0f) {
        speed = -speed;
        direction = -direction;
    }
    int32_t first[2];
    int32_t last[2];
    store->FindKeyframesInRange(pass.sequence->loopmode, speed, pass.sequence->length, pass.previousHead,
                                pass.head, direction, first, last, false, false);
    for (int32_t r = 0; r < 2; ++r) {
        if (first[r] < 0 || last[r] < 0) continue;
        // A range may run downwards. Both ends are included, so the end test comes after the visit
        // and a range from 3 to 3 visits one keyframe.
        const int32_t step = first[r] <= last[r] ? 1 : -1;
        for (int32_t k = first[r];; k += step) {
            if (k >= 0 && k < store->count)
                VisitNestedKeyframe(pass, node, track, store, k, world, evaluated, phase, speed);
            if (k == last[r]) break;
        }
    }
}
