/*
 * Looks after what a playing sequence holds outside itself: voices and emitters in one map, placed
 * game instances in the other. An id of -1 marks an entry with nothing to act on, and most walks
 * skip it. Audio can be stopped with its map kept or released together with the map, after which
 * the audio functions do nothing.
 */
#include "sequence/sequence_instance.h"

#include "audio/audio_emitters.h"
#include "audio/voices.h"
#include "core/gc_generations.h"
#include "game/instance.h"
#include "game/instance_access.h"
#include "game/instance_lifecycle.h"
#include "sequence/eval_node.h"
#include "sequence/sequence_asset.h"
#include "sequence/sequence_script.h"
#include "sequence/sequence_tables.h"

CSequenceInstance::CSequenceInstance()
    : CSequenceBaseClass(kKindSequenceInstance),
      audioVoices(new AudioVoiceMap(8)),
      spawnedInstances(new SpawnedInstanceMap(8))
{
    SequenceInstance_InitScriptObject(this);
}

// Frees only the maps and their keys. Voices and emitters have to be gone by now, which
// ClearWeakRefs sees to.
CSequenceInstance::~CSequenceInstance()
{
    if (audioVoices != nullptr) {
        SeqPathMap_FreeKeys(audioVoices);
        delete audioVoices;
    }
    if (spawnedInstances != nullptr) {
        SeqPathMap_FreeKeys(spawnedInstances);
        delete spawnedInstances;
    }
}

bool CSequenceInstance::Mark(uint32_t* bitmap, int32_t bitCount)
{
    if (!QvObjectBase::Mark(bitmap, bitCount)) return false;
    // The sequence and the spawned instances are held by number, which the collector cannot
    // follow, so they are looked up here to be marked.
    GCMarkObject(IntArray_Get(sequence), false);
    GCMarkObject(rootEvalNode, false);
    int32_t cursor = -1;
    SpawnedInstanceEntry e;
    while (spawnedInstances->Iterate(&cursor, nullptr, &e)) {
        GCMarkObject(e.key, false);
        if (e.instanceId >= 0) GCMarkObject(FindInstanceById(e.instanceId), false);
    }
    return true;
}

void CSequenceInstance::ClearWeakRefs()
{
    ReleaseAudio();
    QvObjectBase::ClearWeakRefs();
}

// Keeps the map and its entries, unlike ReleaseAudio, so the same paths can be given new voices
// later.
void CSequenceInstance::StopAudio()
{
    if (audioVoices == nullptr) return;
    SeqPathMap_ForEach(audioVoices, [](AudioVoiceEntry& e) {
        if (e.emitterId < 0) return;
        if (e.voiceId >= 0) Audio_StopSound(e.voiceId);
        Audio_FreeEmitter(e.emitterId);
        e.voiceId = -1;
        e.emitterId = -1;
    });
}

void CSequenceInstance::ReleaseAudio()
{
    if (audioVoices == nullptr) return;
    // A silent entry (-1) has no voice: -1 is not passed on as a sound id.
    SeqPathMap_ForEach(audioVoices, [](AudioVoiceEntry& e) {
        if (e.voiceId >= 0) Audio_StopSound(e.voiceId);
        Audio_FreeEmitter(e.emitterId);
    });
    // The keys are freed first because the map is needed to reach them.
    SeqPathMap_FreeKeys(audioVoices);
    delete audioVoices;
    // Null makes a second call return at once, and StopAudio, Pause and Play test for it too.
    audioVoices = nullptr;
}

void CSequenceInstance::ReleaseSpawnedInstances()
{
    SeqPathMap_ForEach(spawnedInstances, [](SpawnedInstanceEntry& e) {
        if (e.instanceId < 0) return;
        CInstance* instance = FindInstanceById(e.instanceId);
        if (instance == nullptr) return;
        // The instance leaves the sequence before it is destroyed, so its destroy and clean-up
        // events already see it without an owner. Instances the sequence did not create live on.
        instance->flags &= ~kInstInSequence;
        instance->sequenceInstance = nullptr;
        if (e.createdBySequence == 1) InstanceDestroy(instance);  // destroy and clean-up events run
        e.instanceId = -1;
    });
}

void CSequenceInstance::AttachSpawnedInstances(bool attach)
{
    if (spawnedInstances->Count() == 0) return;
    SeqPathMap_ForEach(spawnedInstances, [&](SpawnedInstanceEntry& e) {
        if (e.instanceId < 0) return;
        CInstance* instance = FindInstanceById(e.instanceId);
        if (instance == nullptr) return;
        if (attach) {
            instance->flags |= kInstInSequence;
            instance->sequenceInstance = this;
            // Attaching stores a new reference to this object in the instance, which the collector
            // is told about; detaching only stores null.
            GC_RecordReference(instance, this);
        } else {
            instance->flags &= ~kInstInSequence;
            instance->sequenceInstance = nullptr;
        }
    });
}

void CSequenceInstance::Pause()
{
    if (paused) return;
    paused = true;
    if (audioVoices != nullptr) {
        SeqPathMap_ForEach(audioVoices, [](AudioVoiceEntry& e) {
            if (e.voiceId >= 0 && !Audio_IsPaused(e.voiceId)) Audio_PauseSound(e.voiceId);
        });
    }
    AttachSpawnedInstances(false);
}

// Resumes audio only; the spawned instances that Pause detached are not attached again here.
void CSequenceInstance::Play()
{
    if (!paused) return;
    paused = false;
    if (audioVoices != nullptr) {
        SeqPathMap_ForEach(audioVoices, [](AudioVoiceEntry& e) {
            if (e.voiceId >= 0 && Audio_IsPaused(e.voiceId)) Audio_ResumeSound(e.voiceId);
        });
    }
}
