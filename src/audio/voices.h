// Voices: the pool of mixer sources that play sounds. Playing takes a free
// voice or steals the least important one; stopping is soft (faded out by
// the audio tick) or immediate. Voice ids start above kVoiceIdBase and are
// never reused, so an old id finds nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct SoundAsset;

struct SoundVoice {
    bool loop = false;
    bool inUse = false;
    int32_t softStop = 0;  // 0, or 1..3 while a soft stop runs
    bool oggVoice = false;
    bool hardStopPending = false;
    int32_t sourceIndex = 0;
    int32_t voiceId = 0;
    int32_t soundId = 0;
    float priority = 1.0f, pitch = 1.0f, gain = 1.0f;
    int32_t listenerMask = 1;
    float fadeStartGain = 0.0f, fadeTargetGain = 0.0f;
    int64_t fadeStart = 0, fadeEnd = 0;
    int32_t emitter = -1;  // the emitter table slot while the voice plays on one
};

struct VoicePool {
    std::vector<uint32_t> sources;  // mixer source names, one per voice slot
    int32_t maxVoices = 127;
    std::vector<std::unique_ptr<SoundVoice>> voices;
    int32_t nextVoiceId = 400001;
    int32_t listenerMask = 1;  // the global listener mask
};
extern VoicePool g_VoicePool;

// Opens the sound hardware and, with the new audio system, makes the 128
// sources and places the listener. "-noaudio" clears the new-audio flag.
void Audio_Init();
void Audio_CreateSources(int32_t count);
void Audio_SetChannelCount(int32_t count);
// Posts the "audio_system_status" event once the game has been entered.
void Audio_PostSystemStatus();
// Deletes the sources and voices (shutdown, tests); ids start again.
void Audio_FreeVoices();

// When a mixer error is pending: prints it with the label and returns it.
int32_t Audio_CheckALError(const char* label);

SoundVoice* Audio_AllocVoice(int32_t soundId, float priority);
SoundVoice* Audio_FindVoice(int32_t voiceId);
// In use, its sound exists, and it plays through Ogg or its source plays or is paused.
bool Audio_VoiceIsLive(const SoundVoice* voice);
// The sound a voice id plays, or -1.
int32_t Audio_VoiceSoundId(int32_t voiceId);

int32_t Audio_PlaySimpleSound(int32_t soundId, double priority, double loop);
int32_t Audio_PlaySoundAt(int32_t soundId, float x, float y, float z, float falloffRef, float falloffMax,
                          float falloffFactor, bool loop, double priority);
bool Audio_StartVoice(SoundAsset* record, SoundVoice* voice);
// The checks every play makes first: the record, or null with its line
// printed and *result set (0 for a missing sound, `unloadedResult` when its
// group is not loaded).
SoundAsset* Audio_PlayableRecord(int32_t soundId, int32_t unloadedResult, int32_t* result);
// A fresh voice id and the play's settings; the voice leaves any emitter.
void Audio_SetUpVoice(SoundVoice* voice, int32_t soundId, float priority, bool loop);
uint32_t Audio_VoiceSource(const SoundVoice* voice);
// A source placed on the listener (relative, at the origin, still, far
// reaching) with the record's gain and pitch: plain plays and play queues.
void Audio_SetUpPlainSource(uint32_t source, float gain, float pitch);


void Audio_StopVoice(SoundVoice* voice, bool immediate);
void Audio_ReleaseVoice(SoundVoice* voice);
void Audio_StopSound(int32_t id);
void Audio_StopAll(bool immediate);

void Audio_PauseVoice(SoundVoice* voice);
void Audio_ResumeVoice(SoundVoice* voice);
void Audio_PauseSound(int32_t id);
void Audio_ResumeSound(int32_t id);
void Audio_PauseAll();
void Audio_ResumeAll();
bool Audio_IsPlaying(int32_t id);
bool Audio_IsPaused(int32_t id);

int32_t Audio_GetVoiceListenerMask(int32_t voiceId);
void Audio_SetVoiceListenerMask(int32_t voiceId, int32_t mask);

// Whether the voice's source index names one of the pool's sources.
inline bool Audio_VoiceHasSource(const SoundVoice* voice)
{
    return voice->sourceIndex >= 0 && size_t(voice->sourceIndex) < g_VoicePool.sources.size();
}
