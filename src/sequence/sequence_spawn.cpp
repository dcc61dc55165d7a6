// The set-up a sequence instance does before it first plays: the game
// instances its instance-track keys place and the emitters its audio keys
// play on, each filed under the evaluation path of its key. Both builders
// share one walk of the track tree; the path is kept by scopes so that it is
// put back when a creation event throws.
#include <vector>

#include "audio/audio_emitters.h"
#include "core/gc_generations.h"
#include "game/instance.h"
#include "game/instance_access.h"
#include "game/instance_lifecycle.h"
#include "sequence/seq_path.h"
#include "sequence/sequence_asset.h"
#include "sequence/sequence_instance.h"
#include "sequence/sequence_tables.h"
#include "sequence/sequence_tracks.h"
#include "sequence/track_keys.h"

namespace {

// Calls visit(track) for the builder's own kind of track, anywhere below
// `first`, each with its own identity pushed.
template <class Visit>
void WalkTracks(CSequenceBaseTrack* first, int32_t kind, Visit& visit)
{
    for (CSequenceBaseTrack* track = first; track != nullptr; track = track->next) {
        SeqPathScope trackScope(track->identity);
        if (track->type == kind) {
            visit(track);
        } else if (track->type == kTrackClipMask) {
            auto* clip = static_cast<CSequenceClipMaskTrack*>(track);
            WalkTracks(clip->maskTrack, kind, visit);
            WalkTracks(clip->subjectTrack, kind, visit);
        } else if (track->type == kTrackSequence) {
            auto* store = static_cast<CSequenceSequenceTrack*>(track)->Keys();
            for (int32_t i = 0; store != nullptr && i < store->count; ++i) {
                Keyframe<CSequenceTrackKey>* keyframe = store->At(i);
                if (keyframe == nullptr) continue;
                SeqPathScope keyframeScope(keyframe->identity);
                int32_t cursor = -1;
                CSequenceTrackKey* key = nullptr;
                while (keyframe->channels->Iterate(&cursor, nullptr, &key)) {
                    if (key == nullptr || key->sequence == -1) continue;
                    SeqPathScope keyScope(key->identity);
                    if (CSequence* nested = IntArray_Get(key->sequence)) {
                        SeqPathScope nestedScope(nested->identity);
                        WalkTracks(nested->firstTrack, kind, visit);
                    }
                }
            }
        }
        WalkTracks(track->firstSubTrack, kind, visit);
    }
}

// Calls fn(key) for every key of every keyframe of a keyed track, with the
// keyframe and the key pushed.
template <class Track, class Fn>
void ForEachKey(CSequenceBaseTrack* track, Fn fn)
{
    auto* store = static_cast<Track*>(track)->Keys();
    for (int32_t i = 0; store != nullptr && i < store->count; ++i) {
        auto* keyframe = store->At(i);
        if (keyframe == nullptr) continue;
        SeqPathScope keyframeScope(keyframe->identity);
        // A copy: a creation event may change the keyframe's channels.
        std::vector<CTrackKeyBase*> keys;
        keyframe->CollectChannelKeys(&keys);
        for (CTrackKeyBase* key : keys) {
            if (key == nullptr) continue;
            fn(static_cast<typename Track::Key*>(key));
        }
    }
}

}  // namespace

void CSequenceInstance::CreateAudioEmitters(CSequenceBaseTrack* first)
{
    if (audioVoices == nullptr) return;
    auto visit = [this](CSequenceBaseTrack* track) {
        ForEachKey<CSequenceAudioTrack>(track, [this](CAudioTrackKey* key) {
            if (key->soundIndex == -1) return;
            SeqPathScope keyScope(key->identity);
            if (SeqPathMap_Find(*audioVoices, SeqPath_View()) != nullptr) return;
            const int32_t emitter = Audio_CreateEmitter();
            if (emitter == -1) return;
            SeqPathKey path = SeqPath_Copy();
            AudioVoiceEntry entry;
            entry.emitterId = emitter;
            SeqPathMap_Insert(audioVoices, &path, entry);
        });
    };
    WalkTracks(first, kTrackAudio, visit);
}

namespace {

CInstance* CreateSpawned(int32_t object, int32_t layerId, CSequenceInstance* owner)
{
    return layerId != -1 ? InstanceCreateLayer(object, 0.0f, 0.0f, layerId, owner)
                         : InstanceCreateDepth(object, 0.0f, 0.0f, 0, owner);
}

}  // namespace

void CSequenceInstance::SpawnTrackInstances(CSequenceBaseTrack* first, int32_t objectFilter, int32_t replacement,
                                            int32_t layerId)
{
    auto visit = [&](CSequenceBaseTrack* track) {
        ForEachKey<CSequenceInstanceTrack>(track, [&](CInstanceTrackKey* key) {
            if (key->objectIndex == -1) return;
            SeqPathScope keyScope(key->identity);
            auto* found = SeqPathMap_Find(*spawnedInstances, SeqPath_View());
            if (objectFilter == -3 || objectFilter == key->objectIndex) {
                if (found != nullptr) {
                    const SpawnedInstanceEntry old = found->value;
                    SeqPathMap_Remove(spawnedInstances, SeqPath_View());
                    if (old.createdBySequence == 1 && old.instanceId >= 0) {
                        if (CInstance* made = FindInstanceById(old.instanceId)) InstanceDestroy(made);
                    }
                }
                SpawnedInstanceEntry entry;
                entry.key = key;
                if (replacement > 9999) {
                    entry.instanceId = replacement;
                    entry.createdBySequence = 0;
                } else {
                    entry.objectOverride = replacement;
                    entry.createdBySequence = 1;
                }
                SeqPathKey path = SeqPath_Copy();
                SeqPathMap_Insert(spawnedInstances, &path, entry);
                GC_RecordReference(this, key);
                return;
            }
            if (found != nullptr) {
                if (found->value.objectOverride == -1 || found->value.instanceId != -1) return;
                CInstance* made = CreateSpawned(found->value.objectOverride, layerId, this);
                // The creation event may have changed the map: look the entry up again.
                if (made == nullptr) return;
                auto* again = SeqPathMap_Find(*spawnedInstances, SeqPath_View());
                if (again != nullptr) again->value.instanceId = made->i_id;
                return;
            }
            CInstance* made = CreateSpawned(key->objectIndex, layerId, this);
            if (made == nullptr) return;
            SpawnedInstanceEntry entry;
            entry.key = key;
            entry.instanceId = made->i_id;
            entry.createdBySequence = 1;
            SeqPathKey path = SeqPath_Copy();
            SeqPathMap_Insert(spawnedInstances, &path, entry);
            GC_RecordReference(this, key);
        });
    };
    WalkTracks(first, kTrackInstance, visit);
}
