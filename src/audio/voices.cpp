/*
 * Plays, stops, pauses and queries sounds on a fixed set of mixer sources shared through
 * g_VoicePool. A play checks the sound's record, gets a voice from Audio_AllocVoice, stamps it
 * with a new id in Audio_SetUpVoice, sets the source's parameters and ends in Audio_StartVoice.
 * The source plays either a loaded buffer, buffers queued on it, or a stream fed by g_OggAudio,
 * and stopping, pausing and resuming branch on that. The id-based calls accept a voice id
 * (kVoiceIdBase and up) for one voice or a sound id for the voices of that sound.
 * Audio_CreateSources must run before any play.
 */
#include "audio/voices.h"

#include "audio/audio_emitters.h"
#include "audio/audio_groups.h"
#include "audio/audio_listener.h"
#include "audio/mixer_interface.h"
#include "audio/ogg_audio.h"
#include "audio/ogg_decode.h"
#include "audio/play_queues.h"
#include "audio/sound_assets.h"
#include "core/console.h"

VoicePool g_VoicePool;

namespace {

// Far below ordinary priorities, so a voice that is fading out is the first one Audio_AllocVoice
// steals.
constexpr float kSoftStopPriority = -1000000000.0f;

// No bounds check: the voice's index must lie inside the pool's sources.
uint32_t SourceOf(const SoundVoice* v) { return g_VoicePool.sources[size_t(v->sourceIndex)]; }

int32_t VoiceSourceInt(const SoundVoice* v, int32_t parameter)
{
    // A failed query leaves 0, which equals none of the source states compared in this code.
    int32_t value = 0;
    alGetSourcei(SourceOf(v), parameter, &value);
    return value;
}

int32_t VoiceSourceState(const SoundVoice* v) { return VoiceSourceInt(v, AL_SOURCE_STATE); }

// A queue is known by its id range or by the flag in its record; the record may be missing.
bool SoundIsQueue(int32_t soundId)
{
    const SoundAsset* r = Audio_GetSound(soundId);
    return Audio_IsQueueId(soundId) || (r && r->isQueue);
}

}  // namespace

int32_t Audio_CheckALError(const char* label)
{
    // Reading the error also clears it, so it may stem from any earlier mixer call, not just the
    // last one.
    const int32_t error = alGetError();
    if (error == AL_NO_ERROR) return error;
    if (label) {
        DebugConsole->Output("OpenAL error: %d (%s)\n", error, label);
    } else {
        DebugConsole->Output("OpenAL error: %d\n", error);
    }
    return error;
}

void Audio_CreateSources(int32_t count)
{
    g_VoicePool.maxVoices = count;
    g_VoicePool.sources.assign(size_t(count), 0);
    alGenSources(count, g_VoicePool.sources.data());
    if (const int32_t error = alGetError()) DebugConsole->Output("Error creating audio sources %d\n", error);
    // The Ogg layer gets the same count because a voice's source index also picks its channel
    // there.
    g_OggAudio.Init(4, count);
    Audio_CheckALError("Audio_CreateSources");
}

void Audio_FreeVoices()
{
    // The decode threads refill these sources: they go first.
    g_OggAudio.Shutdown();
    if (!g_VoicePool.sources.empty())
        alDeleteSources(int32_t(g_VoicePool.sources.size()), g_VoicePool.sources.data());
    // The whole pool goes back to its defaults, including the global listener mask and the voice
    // limit.
    g_VoicePool = VoicePool{};
}

void Audio_SetChannelCount(int32_t count)
{
    if (!g_NewAudioSystem) return;
    if (count < 2) count = 2;
    // Rounded up to a multiple of 4; the wide form cannot overflow.
    const int64_t rounded = (int64_t(count) + 3) / 4 * 4;
    // 5 becomes 8 and 8 stays 8; 0x7FFFFFFF rounds up to 0x80000000, which no longer fits and is
    // refused.
    if (rounded > 0x7FFFFFFF) return;
    count = int32_t(rounded);
    // An unchanged count returns early, so the sounds that are playing are not cut off.
    if (size_t(count) == g_VoicePool.sources.size()) return;
    DebugConsole->Output("Audio setting channel count to %d\n", count);
    Audio_StopAll(true);
    // The decode threads must end before the sources they feed are emptied and deleted.
    g_OggAudio.Shutdown();
    for (uint32_t source : g_VoicePool.sources) alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(int32_t(g_VoicePool.sources.size()), g_VoicePool.sources.data());
    g_VoicePool.sources.clear();
    // Voices must go with the sources: new ones take their index from the list's size, which has
    // to restart at 0. nextVoiceId carries on, so ids from before the change match nothing.
    g_VoicePool.voices.clear();
    Audio_CreateSources(count);
}

// Tries in turn the queue's own voice, a voice that is idle or has finished, a new voice, and last
// a less important one to steal. Null means that audio is off or that nothing in a full pool ranks
// below the request.
SoundVoice* Audio_AllocVoice(int32_t soundId, float priority)
{
    if (g_AudioOff) return nullptr;
    const SoundAsset* record = Audio_GetSound(soundId);
    const bool wantsOgg = record && record->PlaysThroughOgg();
    auto& voices = g_VoicePool.voices;
    // A queue stays on one voice, which is returned even while it plays; callers have to check for
    // that.
    if (SoundIsQueue(soundId)) {
        for (auto& v : voices)
            if (v->softStop == 0 && v->soundId == soundId) return v.get();
    }
    for (auto& owned : voices) {
        SoundVoice* v = owned.get();
        // Buffers still waiting on a queue's source would be lost if another sound took it, even
        // when it is not playing.
        if (SoundIsQueue(v->soundId) && VoiceSourceInt(v, AL_BUFFERS_QUEUED) > 0) continue;
        if (!v->inUse) return v;
        if (!v->oggVoice) {
            // Nothing marks a plain voice as free when its sound ends; the source's state reveals
            // it here, and the voice is released before reuse.
            const int32_t state = VoiceSourceState(v);
            if (state == AL_STOPPED || state == AL_INITIAL) {
                Audio_ReleaseVoice(v);
                return v;
            }
        } else if (v->hardStopPending && wantsOgg && v->softStop == 0) {
            // An Ogg voice with a hard stop pending is handed only to another Ogg sound, still
            // marked in use; Audio_StartVoice clears the pending flag.
            return v;
        }
    }
    if (voices.size() < size_t(g_VoicePool.maxVoices) && voices.size() < g_VoicePool.sources.size()) {
        auto v = std::make_unique<SoundVoice>();
        // The index is the list's size before the push, so voice n owns source n for good. Voices
        // are held by pointer, so growing the list does not move them.
        v->sourceIndex = int32_t(voices.size());
        v->listenerMask = g_VoicePool.listenerMask;
        voices.push_back(std::move(v));
        return voices.back().get();
    }
    SoundVoice* victim = nullptr;
    for (auto& owned : voices) {
        SoundVoice* v = owned.get();
        // An immediate stop of an Ogg voice is only passed on to the Ogg layer and does not
        // release the source here, so a plain sound cannot take it.
        if (v->oggVoice && !wantsOgg) continue;
        // The comparison is strict: with priorities 1, 3 and 5 in a full pool, a request of 4
        // steals the 1, while a request of 1 gets nothing. On a tie the earlier voice is taken.
        if (v->priority < priority && (!victim || v->priority < victim->priority)) victim = v;
    }
    if (victim) Audio_StopVoice(victim, true);
    return victim;
}

// A voice in a soft stop counts as gone, although its source may still be running.
SoundVoice* Audio_FindVoice(int32_t voiceId)
{
    for (auto& v : g_VoicePool.voices)
        if (v->inUse && v->softStop == 0 && v->voiceId == voiceId) return v.get();
    return nullptr;
}

bool Audio_VoiceIsLive(const SoundVoice* v)
{
    if (!v || !v->inUse || !Audio_GetSound(v->soundId)) return false;
    if (v->oggVoice) return true;
    const int32_t state = VoiceSourceState(v);
    return state == AL_PLAYING || state == AL_PAUSED;
}

int32_t Audio_VoiceSoundId(int32_t voiceId)
{
    const SoundVoice* v = Audio_FindVoice(voiceId);
    return v ? v->soundId : -1;
}

uint32_t Audio_VoiceSource(const SoundVoice* v) { return SourceOf(v); }

void Audio_SetUpPlainSource(uint32_t s, float gain, float pitch)
{
    alSourcef(s, AL_MAX_DISTANCE, 100000.0f);
    alSourcef(s, AL_GAIN, gain);
    alSourcef(s, AL_PITCH, pitch);
    // Source settings outlast a play: without these lines a source last used by Audio_PlaySoundAt
    // would keep its place in the world.
    alSourcei(s, AL_SOURCE_RELATIVE, 1);
    alSource3f(s, AL_POSITION, 0, 0, 0);
    alSource3f(s, AL_VELOCITY, 0, 0, 0);
}

SoundAsset* Audio_PlayableRecord(int32_t soundId, int32_t unloadedResult, int32_t* result)
{
    SoundAsset* r = Audio_GetSound(soundId);
    if (!r) {
        DebugConsole->Output("Error: no sound exists for soundid %d\n", soundId);
        *result = 0;
        return nullptr;
    }
    // Ids from kBufferSoundIdBase up skip the group check. *result is written only on failure.
    if (soundId < kBufferSoundIdBase && !AudioGroup_IsLoaded(r->audioGroup)) {
        DebugConsole->Output("%s: Audio Group %d is not loaded\n", Audio_GetName(soundId), r->audioGroup);
        *result = unloadedResult;
        return nullptr;
    }
    return r;
}

void Audio_SetUpVoice(SoundVoice* v, int32_t soundId, float priority, bool loop)
{
    // A voice handed out again without a release (an Ogg voice whose stop is
    // still pending) must not stay on the emitter it played on.
    Audio_EmitterLeave(v);
    // The new id also cuts off holders of the id this voice had for its previous sound.
    v->voiceId = g_VoicePool.nextVoiceId++;
    v->soundId = soundId;
    v->gain = 1.0f;
    v->fadeEnd = 0;
    v->loop = loop;
    v->priority = priority;
}

// Returns the voice id, 0 for a missing sound, or -1 when audio is inactive, the group is not
// loaded, no voice is to be had or the queue already plays.
int32_t Audio_PlaySimpleSound(int32_t soundId, double priority, double loop)
{
    if (!Audio_IsActive()) return -1;
    int32_t result = 0;
    SoundAsset* r = Audio_PlayableRecord(soundId, -1, &result);
    if (!r) return result;
    SoundVoice* v = Audio_AllocVoice(soundId, float(priority));
    if (!v) return -1;
    // Playing a source that already plays would start it over, so a running queue is left alone
    // and keeps its voice id.
    if (SoundIsQueue(soundId) && VoiceSourceState(v) == AL_PLAYING) return -1;
    // Reading the error here keeps an older one from being reported as a failure of this play.
    if (const int32_t error = alGetError()) DebugConsole->Output("Error before playing sample %d\n", error);
    Audio_SetUpVoice(v, soundId, float(priority), loop > 0);
    v->listenerMask = g_VoicePool.listenerMask;
    Audio_SetUpPlainSource(SourceOf(v), r->gain, r->pitch);
    Audio_StartVoice(r, v);
    if (const int32_t error = alGetError()) DebugConsole->Output("Error playing simple sound %d\n", error);
    return v->voiceId;
}

int32_t Audio_PlaySoundAt(int32_t soundId, float x, float y, float z, float falloffRef, float falloffMax,
                          float falloffFactor, bool loop, double priority)
{
    if (!Audio_IsActive()) return -1;
    int32_t result = 0;
    // A group that is not loaded gives 0 here, where Audio_PlaySimpleSound gives -1.
    SoundAsset* r = Audio_PlayableRecord(soundId, 0, &result);
    if (!r) return result;
    SoundVoice* v = Audio_AllocVoice(soundId, float(priority));
    if (!v) return -1;
    Audio_SetUpVoice(v, soundId, float(priority), loop);
    // Like every other play, the voice takes the global listener mask.
    v->listenerMask = g_VoicePool.listenerMask;
    if (const int32_t error = alGetError()) DebugConsole->Output("Error prior to playing sample %d\n", error);
    const uint32_t s = SourceOf(v);
    // The position below is in world coordinates, so any listener-relative setting from an earlier
    // play is undone.
    alSourcei(s, AL_SOURCE_RELATIVE, 0);
    alSourcef(s, AL_GAIN, r->gain);
    alSourcef(s, AL_PITCH, r->pitch);
    if (const int32_t error = alGetError()) DebugConsole->Output("Error setting audio sample buffer %d\n", error);
    alSourcef(s, AL_MAX_DISTANCE, falloffMax);
    alSourcei(s, kSourceDistanceModelParam, Audio_GetDistanceModel());
    if (const int32_t error = alGetError()) DebugConsole->Output("Error playing sample %d\n", error);
    alSourcef(s, AL_REFERENCE_DISTANCE, falloffRef);
    alSourcef(s, AL_ROLLOFF_FACTOR, falloffFactor);
    alSource3f(s, AL_POSITION, x, y, z);
    alSource3f(s, AL_VELOCITY, 0, 0, 0);
    if (const int32_t error = alGetError())
        DebugConsole->Output("Error updating audio sample position %d\n", error);
    Audio_StartVoice(r, v);
    return v->voiceId;
}

// Expects the voice to be set up already. Returns false, leaving the voice's flags as they were,
// when the Ogg layer answers -1 or the record has no buffer.
bool Audio_StartVoice(SoundAsset* r, SoundVoice* v)
{
    const uint32_t s = SourceOf(v);
    bool started = false;
    // A queue's buffers are attached to the source beforehand, so there is none to set here.
    if (r->isQueue) {
        SetListenerMask(uint32_t(v->listenerMask));
        alSourcePlay(s);
        started = true;
    } else if (r->PlaysThroughOgg()) {
        Ogg_ResolvePath(r, false);
        started = g_OggAudio.PlaySound(v->sourceIndex, r, v->loop, r->trackPosition, uint32_t(v->listenerMask), -1) != -1;
    } else if (r->alBuffer > 0) {
        alSourcei(s, AL_BUFFER, r->alBuffer);
        alBufferName(uint32_t(r->alBuffer), r->fileName.c_str());
        if (const int32_t error = alGetError()) DebugConsole->Output("Error setting audio sample buffer %d\n", error);
        alSourcei(s, AL_LOOPING, v->loop ? 1 : 0);
        if (r->trackPosition > 0.0f) {
            // Playing a source that is not paused starts it from 0: paused
            // first, the play below resumes it at the offset.
            alSourcePause(s);
            alSourcef(s, AL_SEC_OFFSET, r->trackPosition);
            Audio_CheckALError("set track position offset failed");
        }
        SetListenerMask(uint32_t(v->listenerMask));
        alSourcePlay(s);
        started = true;
    }
    if (started) {
        // A reused Ogg voice may still carry this flag; left set, it would make Audio_StopSound
        // skip the new sound when given its sound id.
        v->hardStopPending = false;
        v->oggVoice = r->PlaysThroughOgg();
        v->inUse = true;
    }
    return started;
}

// The source must no longer be playing, as a buffer cannot be detached from a playing one. The
// sound id stays, which lets Audio_AllocVoice find a queue's voice again.
void Audio_ReleaseVoice(SoundVoice* v)
{
    Audio_EmitterLeave(v);
    v->inUse = false;
    v->softStop = 0;
    v->hardStopPending = false;
    // Finished queue buffers are taken off first, because detaching below empties the source's
    // queue.
    if (Audio_IsQueueId(v->soundId)) Audio_UnqueueProcessed(v, v->soundId, 1);
    alSourcei(SourceOf(v), AL_BUFFER, 0);
}

void Audio_StopVoice(SoundVoice* v, bool immediate)
{
    if (g_AudioOff || !v) return;
    // A queue's voice may hold buffers without being in use, so an immediate stop still goes
    // through for it.
    if (!v->inUse && !SoundIsQueue(v->soundId)) return;
    if (immediate) {
        v->hardStopPending = true;
        if (v->oggVoice) {
            // The voice stays in use with its stop pending; it is not released here.
            g_OggAudio.StopSound(v->sourceIndex);
            return;
        }
        alSourceStop(SourceOf(v));
        if (const int32_t error = alGetError())
            DebugConsole->Output("Error stopping sound %d error code %d\n", v->soundId, error);
        Audio_ReleaseVoice(v);
        return;
    }
    // A queue's voice that is not playing has nothing to fade out.
    if (!v->inUse || v->softStop != 0) return;
    // The voice stays in use while it fades, but Audio_FindVoice ignores it from now on.
    v->softStop = 1;
    v->gain = 0.0f;
    v->priority = kSoftStopPriority;
    alSourcef(SourceOf(v), AL_GAIN, 0.0f);
}

void Audio_StopSound(int32_t id)
{
    if (!Audio_IsActive()) return;
    if (id >= kVoiceIdBase) {
        Audio_StopVoice(Audio_FindVoice(id), false);
        return;
    }
    // By sound id every voice of the sound is soft-stopped, apart from those already being stopped
    // hard.
    for (auto& v : g_VoicePool.voices)
        if (v->soundId == id && !v->hardStopPending) Audio_StopVoice(v.get(), false);
}

void Audio_StopAll(bool immediate)
{
    for (auto& v : g_VoicePool.voices) Audio_StopVoice(v.get(), immediate);
}

void Audio_PauseVoice(SoundVoice* v)
{
    if (!v || !v->inUse || !Audio_GetSound(v->soundId)) return;
    if (v->oggVoice) {
        g_OggAudio.PauseSound(v->sourceIndex);
        return;
    }
    // A finished source must stay stopped: Audio_AllocVoice reclaims stopped voices but not paused
    // ones.
    if (VoiceSourceState(v) != AL_PLAYING) return;
    alSourcePause(SourceOf(v));
    if (const int32_t error = alGetError())
        DebugConsole->Output("Error pausing sound %d error code %d\n", v->soundId, error);
}

void Audio_ResumeVoice(SoundVoice* v)
{
    if (!v) return;
    if (v->oggVoice) {
        g_OggAudio.ResumeSound(v->sourceIndex, v);
        return;
    }
    // Playing a source that is not paused would start its sound from the beginning.
    if (VoiceSourceState(v) != AL_PAUSED) return;
    SetListenerMask(uint32_t(v->listenerMask));
    alSourcePlay(SourceOf(v));
    if (const int32_t error = alGetError())
        DebugConsole->Output("Error resuming sound %d error code %d\n", v->soundId, error);
}

namespace {

// A sound id also reaches idle voices that last played that sound, so `apply` has to make its own
// checks.
template <class Apply>
void ForVoicesOf(int32_t id, Apply apply)
{
    if (id >= kVoiceIdBase) {
        if (SoundVoice* v = Audio_FindVoice(id)) apply(v);
        return;
    }
    for (auto& v : g_VoicePool.voices)
        if (v->soundId == id) apply(v.get());
}

}  // namespace

void Audio_PauseSound(int32_t id) { ForVoicesOf(id, Audio_PauseVoice); }
void Audio_ResumeSound(int32_t id) { ForVoicesOf(id, Audio_ResumeVoice); }

void Audio_PauseAll()
{
    for (auto& v : g_VoicePool.voices)
        if (v->inUse) Audio_PauseVoice(v.get());
}

// Plain voices that were paused one by one before Audio_PauseAll resume here as well.
void Audio_ResumeAll()
{
    for (auto& v : g_VoicePool.voices)
        if (v->inUse) Audio_ResumeVoice(v.get());
}

bool Audio_IsPlaying(int32_t id)
{
    if (!Audio_IsActive()) return false;
    if (id >= kVoiceIdBase) return Audio_VoiceIsLive(Audio_FindVoice(id));
    // Paused voices count as playing, voices in a soft stop do not.
    for (auto& v : g_VoicePool.voices)
        if (v->soundId == id && v->softStop == 0 && Audio_VoiceIsLive(v.get())) return true;
    return false;
}

bool Audio_IsPaused(int32_t id)
{
    if (!Audio_IsActive()) return false;
    if (id >= kVoiceIdBase) {
        const SoundVoice* v = Audio_FindVoice(id);
        return v && VoiceSourceState(v) == AL_PAUSED;
    }
    // Unlike the lookup by voice id, this also finds a paused voice that is in a soft stop.
    for (auto& v : g_VoicePool.voices)
        if (v->inUse && v->soundId == id && VoiceSourceState(v.get()) == AL_PAUSED) return true;
    return false;
}

int32_t Audio_GetVoiceListenerMask(int32_t voiceId)
{
    // 1, a voice's default mask, also answers for sound ids, unknown voices and inactive audio.
    if (!Audio_IsActive() || voiceId < kVoiceIdBase) return 1;
    const SoundVoice* v = Audio_FindVoice(voiceId);
    return v ? v->listenerMask : 1;
}

void Audio_SetVoiceListenerMask(int32_t voiceId, int32_t mask)
{
    if (!Audio_IsActive() || voiceId < kVoiceIdBase) return;
    SoundVoice* v = Audio_FindVoice(voiceId);
    if (!v) return;
    // Kept in the voice as well as set on the source, because Audio_ResumeVoice applies the stored
    // mask again.
    v->listenerMask = mask;
    alSourceSetMask(SourceOf(v), uint32_t(mask));
}
