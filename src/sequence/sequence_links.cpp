/*
 * Finds the list or store that holds a track or keyframe and rearranges it in place. A track with
 * a parent is handled through that parent alone; a top-level track and any keyframe need a walk
 * over the sequence table, whose slots may be empty. Nothing here frees an object or updates a
 * change stamp.
 */
#include "sequence/sequence_links.h"

#include "sequence/keyframe_store.h"
#include "sequence/sequence_asset.h"
#include "sequence/sequence_tables.h"
#include "sequence/sequence_tracks.h"

namespace {

// Removes the track from the list when it is in it.
bool UnlinkFrom(CSequenceBaseTrack** first, CSequenceBaseTrack** last, CSequenceBaseTrack* track)
{
    for (CSequenceBaseTrack* t = *first; t != nullptr; t = t->next) {
        if (t != track) continue;
        // A missing neighbour means the track was at an end, so the list's own pointer moves
        // instead. Removing C from A, B, C makes B the last; removing the only track leaves both
        // pointers null.
        if (t->previous != nullptr) t->previous->next = t->next;
        else *first = t->next;
        if (t->next != nullptr) t->next->previous = t->previous;
        else *last = t->previous;
        // Cleared so that the track no longer leads into its old siblings when it is put
        // elsewhere.
        t->next = t->previous = nullptr;
        return true;
    }
    return false;
}

// Compares pointers, not frames, so another keyframe at the same frame does not match.
bool StoreHolds(const IKeyframeStore* store, const KeyframeBase* keyframe)
{
    if (store == nullptr) return false;
    for (int32_t i = 0; i < store->count; ++i)
        if (store->keyframes[i] == keyframe) return true;
    return false;
}

// Depth grows with nesting only; siblings share the same depth, so long lists are not cut short.
IKeyframeStore* FindInTracks(CSequenceBaseTrack* first, const KeyframeBase* keyframe, int32_t depth)
{
    // Lists assigned by scripts are kept acyclic; the depth bound guards the walk regardless.
    if (depth > 256) return nullptr;
    for (CSequenceBaseTrack* t = first; t != nullptr; t = t->next) {
        if (IKeyframeStore* own = t->GetOwnKeyframeStore(); StoreHolds(own, keyframe)) return own;
        if (t->type == kTrackClipMask) {
            auto* clip = static_cast<CSequenceClipMaskTrack*>(t);
            // The two parts hang on their own pointers, not only on the sub-track list, so they
            // are searched separately. A null part simply ends its walk.
            for (CSequenceBaseTrack* part : {clip->maskTrack, clip->subjectTrack})
                if (IKeyframeStore* found = FindInTracks(part, keyframe, depth + 1)) return found;
        }
        if (IKeyframeStore* found = FindInTracks(t->firstSubTrack, keyframe, depth + 1)) return found;
    }
    return nullptr;
}

}  // namespace

void SequenceTrack_Unlink(CSequenceBaseTrack* track)
{
    if (track == nullptr) return;
    if (CSequenceBaseTrack* parent = track->parent; parent != nullptr) {
        if (parent->type == kTrackClipMask) {
            auto* clip = static_cast<CSequenceClipMaskTrack*>(parent);
            if (clip->maskTrack == track) clip->maskTrack = nullptr;
            if (clip->subjectTrack == track) clip->subjectTrack = nullptr;
        }
        // Also tried after a clip-mask part was cleared; when the track is not in this list the
        // call changes nothing.
        UnlinkFrom(&parent->firstSubTrack, &parent->lastSubTrack, track);
        track->parent = nullptr;
        return;
    }
    for (int32_t i = 0; i < SequenceManager.sequenceCapacity; ++i) {
        CSequence* sequence = SequenceManager.sequences[i];
        if (sequence != nullptr && UnlinkFrom(&sequence->firstTrack, &sequence->lastTrack, track)) return;
    }
}

// A true result means that placing `track` below `of` would close a loop. A null `of` gives false.
bool SequenceTrack_IsAncestorOrSelf(const CSequenceBaseTrack* track, const CSequenceBaseTrack* of)
{
    for (const CSequenceBaseTrack* up = of; up != nullptr; up = up->parent)
        if (up == track) return true;
    return false;
}

IKeyframeStore* KeyframeStore_FindHolder(const KeyframeBase* keyframe)
{
    for (int32_t i = 0; i < SequenceManager.sequenceCapacity; ++i) {
        CSequence* sequence = SequenceManager.sequences[i];
        if (sequence == nullptr) continue;
        if (StoreHolds(sequence->messageEventKeyframes, keyframe)) return sequence->messageEventKeyframes;
        if (StoreHolds(sequence->momentKeyframes, keyframe)) return sequence->momentKeyframes;
        if (IKeyframeStore* found = FindInTracks(sequence->firstTrack, keyframe, 0)) return found;
    }
    return nullptr;
}

// Expects the other keyframes to be in order already. With frames 0, 10, 20, 30 and the first
// changed to 25, closing the gap leaves 10, 20, 30, the insertion index becomes 2 and the result
// is 10, 20, 25, 30. A keyframe not in the store changes nothing.
void KeyframeStore_Resort(IKeyframeStore* store, KeyframeBase* keyframe)
{
    int32_t at = -1;
    for (int32_t i = 0; i < store->count; ++i)
        if (store->keyframes[i] == keyframe) at = i;
    if (at < 0) return;
    for (int32_t i = at; i + 1 < store->count; ++i) store->keyframes[i] = store->keyframes[i + 1];
    int32_t to = store->count - 1;
    // Stops before the last slot, which still holds a leftover after the gap was closed.
    for (int32_t i = 0; i < store->count - 1; ++i) {
        if (store->keyframes[i]->frame > keyframe->frame) {
            to = i;
            break;
        }
    }
    for (int32_t i = store->count - 1; i > to; --i) store->keyframes[i] = store->keyframes[i - 1];
    store->keyframes[to] = keyframe;
}
