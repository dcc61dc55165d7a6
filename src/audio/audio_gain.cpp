/*
 * Sets and reads gain, pitch and play position for two kinds of id: those from kVoiceIdBase up
 * mean one playing voice, lower ones a sound record. A change to a voice touches its own source,
 * while a gain or pitch change to a record is stored and then pushed to the voices playing it.
 * Gain changes with a positive time are handed to gain_fade. Position queries also accept queue
 * ids, and for Ogg voices the position is worked out from the channel's buffer counts.
 */
#include "audio/audio_gain.h"

#include <cmath>

#include "audio/audio_emitters.h"
#include "audio/audio_groups.h"
#include "audio/audio_tick.h"
#include "audio/gain_fade.h"
#include "audio/mixer_interface.h"
#include "audio/ogg_audio.h"
#include "audio/ogg_channel.h"
#include "audio/ogg_decode.h"
#include "audio/play_queues.h"
#include "audio/sound_assets.h"
#include "audio/voices.h"
#include "core/console.h"

namespace {

// NaN counts as negative: it would silence or break every mix it reached.
float NonNegativeGain(float gain) { return gain >= 0.0f ? gain : 0.0f; }

// NaN fails the first comparison and becomes kMinPitch, as do 0 and negative values; 300 becomes
// 256.
float ClampPitch(float pitch)
{
    if (!(pitch >= kMinPitch)) return kMinPitch;
    return pitch > kMaxPitch ? kMaxPitch : pitch;
}

float EmitterPitch(const SoundVoice* v)
{
    const AudioEmitter* e = Audio_VoiceEmitter(v);
    return e ? e->pitch : 1.0f;
}

// The voice of a queue: the first not being soft-stopped that plays it.

}  // namespace

// Missing factors count as 1. A record at 0.5, a voice at 0.8 and an emitter at 0.5 give 0.2.
float Audio_VoiceGain(const SoundVoice* v)
{
    const SoundAsset* r = Audio_GetSound(v->soundId);
    const AudioEmitter* e = Audio_VoiceEmitter(v);
    return (r ? r->gain : 1.0f) * v->gain * (e ? e->gain : 1.0f);
}

void Audio_ApplyVoiceGain(SoundVoice* v)
{
    // A soft-stopping voice is skipped, so a gain change can't make it louder again on its way
    // out.
    if (!v || !v->inUse || v->softStop != 0 || !Audio_VoiceHasSource(v)) return;
    alSourcef(Audio_VoiceSource(v), AL_GAIN, Audio_VoiceGain(v));
}

void Audio_ApplySoundGain(int32_t soundId)
{
    for (auto& v : g_VoicePool.voices)
        if (v->soundId == soundId) Audio_ApplyVoiceGain(v.get());
}

void Audio_SetVoiceGain(SoundVoice* v, float gain, int32_t milliseconds)
{
    if (g_AudioOff || !v) return;
    gain = NonNegativeGain(gain);
    if (milliseconds > 0) {
        gain_fade::Start(*v, gain, milliseconds, Audio_Now());
        return;
    }
    // An equal gain may be skipped only when no fade is pending. With a fade under way the code
    // must go on, since clearing fadeEnd below is what cancels it.
    if (gain == v->gain && v->fadeEnd == 0) return;
    v->gain = gain;
    v->fadeEnd = 0;
    Audio_ApplyVoiceGain(v);
}

void Audio_SoundGain(int32_t id, float gain, int32_t milliseconds)
{
    if (!Audio_IsActive()) return;
    // Clamped here as well because the record path below doesn't pass through Audio_SetVoiceGain.
    gain = NonNegativeGain(gain);
    if (id >= kVoiceIdBase) {
        Audio_SetVoiceGain(Audio_FindVoice(id), gain, milliseconds);
        return;
    }
    SoundAsset* r = Audio_GetSound(id);
    if (!r) return;
    if (milliseconds > 0) {
        gain_fade::Start(*r, gain, milliseconds, Audio_Now());
        return;
    }
    if (gain == r->gain && r->fadeEnd == 0) return;
    r->gain = gain;
    r->fadeEnd = 0;
    Audio_ApplySoundGain(id);
}

// Works record by record through Audio_SoundGain, so a timed change starts a separate fade for
// each record of the group, from that record's own gain.
void Audio_GroupSetGain(int32_t group, float gain, int32_t milliseconds)
{
    const int32_t count = Audio_GetSoundCount();
    for (int32_t i = 0; i < count; ++i) {
        const SoundAsset* r = Audio_GetSound(i);
        if (r && r->audioGroup == group) Audio_SoundGain(i, gain, milliseconds);
    }
}

// Answers the id's own factor, not the loudness at the source: a voice at 0.8 reads 0.8 even if
// its record is at 0.5.
float Audio_GetGain(int32_t id)
{
    if (!g_NewAudioSystem) return 0.0f;
    if (id >= kVoiceIdBase) {
        const SoundVoice* v = Audio_FindVoice(id);
        return v ? v->gain : 0.0f;
    }
    const SoundAsset* r = Audio_GetSound(id);
    return r ? r->gain : 0.0f;
}

void Audio_SoundPitch(int32_t id, float pitch)
{
    if (!Audio_IsActive()) return;
    pitch = ClampPitch(pitch);
    if (id >= kVoiceIdBase) {
        SoundVoice* v = Audio_FindVoice(id);
        if (!v) return;
        v->pitch = pitch;
        if (Audio_VoiceHasSource(v)) alSourcef(Audio_VoiceSource(v), AL_PITCH, pitch);
        return;
    }
    SoundAsset* r = Audio_GetSound(id);
    if (!r) return;
    r->pitch = pitch;
    for (auto& v : g_VoicePool.voices) {
        if (v->soundId != id || !v->inUse || v->softStop != 0 || !Audio_VoiceHasSource(v.get())) continue;
        // The new record pitch is combined with the emitter's: 2.0 on an emitter at 1.5 gives 3.0,
        // and a voice on no emitter gets 2.0.
        alSourcef(Audio_VoiceSource(v.get()), AL_PITCH, pitch * EmitterPitch(v.get()));
    }
}

float Audio_GetPitch(int32_t id)
{
    if (!g_NewAudioSystem) return 1.0f;
    if (id >= kVoiceIdBase) {
        const SoundVoice* v = Audio_FindVoice(id);
        return v ? v->pitch : 1.0f;
    }
    const SoundAsset* r = Audio_GetSound(id);
    return r ? r->pitch : 1.0f;
}

void Audio_SetTrackPosition(int32_t id, float seconds)
{
    // Negative values and NaN both become the start of the sound.
    if (!(seconds >= 0.0f)) seconds = 0.0f;
    if (id >= kVoiceIdBase) {
        SoundVoice* v = Audio_FindVoice(id);
        SoundAsset* r = v ? Audio_GetSound(v->soundId) : nullptr;
        if (!r) return;
        // An Ogg voice is moved by its decoder, found by source index, because its source holds
        // only short pieces of the stream. Other voices can be moved by OpenAL itself, but only
        // while live.
        if (r->PlaysThroughOgg()) {
            g_OggAudio.SeekSound(v->sourceIndex, seconds);
        } else if (Audio_VoiceIsLive(v)) {
            alSourcef(Audio_VoiceSource(v), AL_SEC_OFFSET, seconds);
            Audio_CheckALError("Set track position failed");
        }
        return;
    }
    SoundAsset* r = Audio_GetSound(id);
    if (Audio_IsQueueId(id) || (r && r->isQueue)) {
        DebugConsole->Output("Error: audio_sound_set_track_position not supported on sound queues.\n");
        return;
    }
    if (!r) return;
    // A start at or past the end is ignored and the old one kept: for a 10 second sound, 9.9 is
    // stored and 10 is not.
    if (seconds < Audio_SoundLength(id)) r->trackPosition = seconds;
}

namespace {

// Where an Ogg voice is: the buffers its channel has finished, the offset in
// the current one, and where the channel started.
float OggTrackPos(const SoundVoice* v, SoundAsset* r)
{
    // A voice waiting for its hard stop reports 0, whatever its source still says.
    if (v->hardStopPending) return 0.0f;
    // The sample rate may not be known yet, and the frame count can't be turned into seconds
    // without it.
    if (r->sampleRate <= 0) Ogg_ResolveSoundInfo(r);
    int32_t sampleOffset = 0;
    alGetSourcei(Audio_VoiceSource(v), AL_SAMPLE_OFFSET, &sampleOffset);
    Audio_CheckALError("Audio_GetTrackPos");
    SOggChannel* c = g_OggAudio.FindChannel(v->sourceIndex, -1);
    // A channel count below 1 would divide by zero: nothing is known then.
    if (!c || r->sampleRate <= 0 || r->channels <= 0) return 0.0f;
    int32_t processed = 0;
    alGetSourcei(c->source, AL_BUFFERS_PROCESSED, &processed);
    float startSeconds = 0.0f;
    {
        // startSeconds is read under the owner's lock, held just for this copy; buffersPlayed is
        // loaded atomically and needs no lock.
        MutexLock<Mutex> lock(c->owner->Lock());
        startSeconds = c->startSeconds;
    }
    // Adds the buffers OpenAL has finished but the channel has not yet counted. The sum is 64-bit
    // so that the product with the frames per buffer can't overflow on long plays.
    const int64_t buffersDone = int64_t(c->buffersPlayed.load()) + processed;
    // A frame takes channels x 2 bytes, so 4 for stereo and 2 for mono.
    const int64_t framesPerBuffer = kOggHalf / (int64_t(r->channels) * 2);
    const double frames = double(buffersDone * framesPerBuffer + sampleOffset);
    float position = float(frames / r->sampleRate) + startSeconds;
    // A looping voice's count keeps growing past the end, so it is wrapped: 23.5 seconds into a 10
    // second sound gives 3.5. Without looping it stops at 10. A length of 0 leaves the position as
    // it is, which also avoids fmod by zero.
    if (r->length > 0.0f && position > r->length) position = v->loop ? std::fmod(position, r->length) : r->length;
    return position;
}

}  // namespace

// Voice ids and queue ids both lead to a voice, whose live position is read. A plain sound id has
// no single voice, so it answers the stored start position instead.
float Audio_GetTrackPos(int32_t id)
{
    SoundVoice* v = nullptr;
    if (id >= kVoiceIdBase) {
        v = Audio_FindVoice(id);
    } else if (Audio_IsQueueId(id)) {
        v = Audio_QueueVoice(id);
    } else {
        const SoundAsset* r = Audio_GetSound(id);
        return r ? r->trackPosition : 0.0f;
    }
    // With no voice the record is null too, and the next test returns before the voice is used.
    SoundAsset* r = v ? Audio_GetSound(v->soundId) : nullptr;
    if (!r || !Audio_VoiceHasSource(v)) return 0.0f;
    if (!r->PlaysThroughOgg()) {
        float seconds = 0.0f;
        alGetSourcef(Audio_VoiceSource(v), AL_SEC_OFFSET, &seconds);
        return seconds;
    }
    return OggTrackPos(v, r);
}
