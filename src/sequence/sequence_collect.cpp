// The objects a sequence places: instance-track keys found by walking the
// tracks as playback does (clip masks, nested sequences, sub-tracks).
// Sequences can nest each other through sequence tracks, so the walk keeps
// the sequences (and tracks) on its current path and does not enter one again.
#include <algorithm>
#include <vector>

#include "sequence/sequence_asset.h"
#include "sequence/sequence_tables.h"

namespace {

struct ObjectWalk {
    std::vector<int32_t>* out;
    std::vector<const CSequence*> path;
    std::vector<const CSequenceBaseTrack*> trackPath;  // a track list a script made circular ends too

    void Add(int32_t object)
    {
        if (object == -1) return;
        if (std::find(out->begin(), out->end(), object) == out->end()) out->push_back(object);
    }

    void Keys(CSequenceBaseTrack* track, std::vector<CTrackKeyBase*>* keys)
    {
        keys->clear();
        IKeyframeStore* store = track->GetOwnKeyframeStore();
        if (store == nullptr) return;
        for (int32_t i = 0; i < store->count; ++i)
            if (store->keyframes[i] != nullptr) store->keyframes[i]->CollectChannelKeys(keys);
    }

    void Sequence(const CSequence* sequence)
    {
        if (std::find(path.begin(), path.end(), sequence) != path.end()) return;
        path.push_back(sequence);
        Tracks(sequence->firstTrack);
        path.pop_back();
    }

    void Track(CSequenceBaseTrack* track)
    {
        if (std::find(trackPath.begin(), trackPath.end(), track) != trackPath.end()) return;
        trackPath.push_back(track);
        std::vector<CTrackKeyBase*> keys;
        if (track->type == kTrackInstance) {
            Keys(track, &keys);
            for (CTrackKeyBase* key : keys)
                if (auto* instanceKey = dynamic_cast<CInstanceTrackKey*>(key)) Add(instanceKey->objectIndex);
        } else if (auto* clip = dynamic_cast<CSequenceClipMaskTrack*>(track)) {
            if (clip->maskTrack != nullptr) Track(clip->maskTrack);
            if (clip->subjectTrack != nullptr) Track(clip->subjectTrack);
        } else if (track->type == kTrackSequence) {
            Keys(track, &keys);
            for (CTrackKeyBase* key : keys) {
                auto* sequenceKey = dynamic_cast<CSequenceTrackKey*>(key);
                if (sequenceKey == nullptr) continue;
                if (const CSequence* nested = IntArray_Get(sequenceKey->sequence))
                    Sequence(nested);
            }
        }
        Tracks(track->firstSubTrack);
        trackPath.pop_back();
    }

    void Tracks(CSequenceBaseTrack* first)
    {
        for (CSequenceBaseTrack* t = first; t != nullptr; t = t->next) Track(t);
    }
};

}  // namespace

void CSequence::CollectObjects(std::vector<int32_t>* out)
{
    ObjectWalk walk{out, {}, {}};
    walk.Sequence(this);
}
