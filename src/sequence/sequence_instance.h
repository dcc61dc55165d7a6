// CSequenceInstance: a playing copy of a sequence (kind tag 9), with its head
// state and two maps keyed by evaluation path: the audio voices and emitters
// its audio tracks play on, and the game instances its instance tracks placed.
// Both maps own copies of their keys and compare them element by element.
#pragma once

#include <cstdint>

#include "sequence/seq_path.h"
#include "sequence/sequence_object.h"

class CInstanceTrackKey;
class CSequenceBaseTrack;
class TrackEvalNode;

struct AudioVoiceEntry {
    int32_t voiceId = -1;  // -1 while nothing plays
    int32_t startDirection = 1;
    int32_t emitterId = -1;
};

struct SpawnedInstanceEntry {
    CInstanceTrackKey* key = nullptr;
    int32_t objectOverride = -1;
    int32_t instanceId = -1;
    int32_t createdBySequence = 0;  // 1: the sequence made it and destroys it
};

using AudioVoiceMap = SeqPathMap<AudioVoiceEntry>;
using SpawnedInstanceMap = SeqPathMap<SpawnedInstanceEntry>;

class CSequenceInstance : public CSequenceBaseClass {
public:
    CSequenceInstance();
    ~CSequenceInstance() override;

    bool Mark(uint32_t* bitmap, int32_t bitCount) override;
    // Stops every voice and frees every emitter and the map first.
    void ClearWeakRefs() override;

    // Voices with an emitter are stopped and their emitters freed; both ids
    // become -1.
    void StopAudio();
    // Every voice stopped and every emitter freed, then the map's keys and
    // storage (idempotent).
    void ReleaseAudio();
    // Every spawned instance that still exists leaves the sequence; the ones
    // the sequence created are destroyed. Ids become -1.
    void ReleaseSpawnedInstances();
    // Sets (true) or clears (false) the in-sequence flag and owner of every
    // spawned instance that still exists.
    void AttachSpawnedInstances(bool attach);
    // (sequence_spawn.cpp) Both walk the track list from `first` with its
    // clip-mask parts, nested sequences and sub-tracks, under the current
    // evaluation path (the caller has pushed the played sequence).
    // Places the instances the instance-track keys name. objectFilter: -3
    // replaces every key's instance, an object index the keys of that object,
    // -1 none; replacement: an object index, or an instance id above 9999;
    // layerId -1 places at depth 0.
    void SpawnTrackInstances(CSequenceBaseTrack* first, int32_t objectFilter, int32_t replacement, int32_t layerId);
    // One emitter for every audio key with a sound, unless its path has one.
    void CreateAudioEmitters(CSequenceBaseTrack* first);
    // Nothing when already paused; otherwise pauses every playing voice and
    // releases the spawned instances from sequence control.
    void Pause();
    // Nothing when not paused; otherwise resumes every paused voice.
    void Play();

    int32_t id = -1;
    TrackEvalNode* rootEvalNode = nullptr;
    int32_t sequence = -1;
    float headPosition = 0.0f;
    float previousHeadPosition = 0.0f;
    float headDirection = 1.0f;
    float speedScale = 1.0f;
    float volume = 1.0f;
    bool paused = false;
    bool finished = false;
    bool started = false;
    bool wrappedThisStep = false;
    int32_t elementID = -1;
    AudioVoiceMap* audioVoices;            // owned; null once released
    SpawnedInstanceMap* spawnedInstances;  // owned
};
