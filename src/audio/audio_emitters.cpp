/*
 * Keeps a table of sound emitters and ties voices from the shared pool to them by slot number. A
 * link has two halves: the emitter lists the voice's slot and the voice names the emitter's index,
 * and an entry counts only while both agree. Audio_PlaySound makes the link through Join. Position
 * and velocity setters only store values, which Audio_EmittersFollowVoices later carries to the
 * sources of live voices, while pitch and falloff go to the sources at once.
 */
#include "audio/audio_emitters.h"

#include "audio/audio_listener.h"
#include "audio/mixer_interface.h"
#include "audio/sound_assets.h"
#include "audio/voices.h"
#include "core/console.h"

std::vector<std::unique_ptr<AudioEmitter>> g_AudioEmitters;

namespace {

constexpr size_t kEmitterTableStep = 8;

// Assigning a fresh AudioEmitter also empties the voice list, so a reused slot starts with default
// falloff, gain and pitch and with no entries from its earlier use.
void Reset(AudioEmitter* e)
{
    *e = AudioEmitter{};
    e->listenerMask = g_VoicePool.listenerMask;
    e->active = true;
}

// The voice a list slot names, while it still plays on emitter `index`.
SoundVoice* ListedVoice(int32_t slot, int32_t index)
{
    if (slot < 0 || size_t(slot) >= g_VoicePool.voices.size()) return nullptr;
    SoundVoice* v = g_VoicePool.voices[size_t(slot)].get();
    return v && v->emitter == index ? v : nullptr;
}

// Every voice still on emitter `index`, in list order.
template <class Visit>
void ForListedVoices(int32_t index, Visit visit)
{
    // The slot goes to the visitor by reference so that it can blank the entry. A visitor must not
    // add to the list, since growing the vector would invalidate this loop; blanking to -1 is
    // fine.
    AudioEmitter* e = Audio_GetEmitter(index);
    if (!e) return;
    for (int32_t& slot : e->voices)
        if (SoundVoice* v = ListedVoice(slot, index)) visit(v, slot);
}

// The state stays 0, which is neither AL_PLAYING nor AL_PAUSED, if OpenAL rejects the query.
int32_t SourceState(const SoundVoice* v)
{
    int32_t state = 0;
    alGetSourcei(Audio_VoiceSource(v), AL_SOURCE_STATE, &state);
    return state;
}

// alGetError also clears the error it returns, so one failure is reported once.
void CheckEmitterError()
{
    if (const int32_t error = alGetError()) DebugConsole->Output("Error updating audio emitter %d\n", error);
}

// Links a voice to an emitter, reusing an entry where it can. The voice's old entries are blanked
// before v->emitter is set, because setting it would make a stale entry valid again.
void Join(AudioEmitter* e, int32_t index, SoundVoice* v)
{
    // Entries left from an earlier life of this voice slot would list it twice.
    for (int32_t& slot : e->voices)
        if (slot == v->sourceIndex) slot = -1;
    v->emitter = index;
    v->listenerMask = e->listenerMask;
    for (int32_t& slot : e->voices) {
        // An entry is free when it is -1, when its voice has moved to another emitter, or when its
        // voice is no longer in use. In the last case the old voice is detached first, as it would
        // otherwise still name an emitter that no longer lists it.
        SoundVoice* held = ListedVoice(slot, index);
        if (held && held->inUse) continue;
        if (held) held->emitter = -1;
        slot = v->sourceIndex;
        return;
    }
    e->voices.push_back(v->sourceIndex);
}

// A stored value of an emitter, or `fallback` without one (or with the new
// audio system off).
float Read(int32_t index, float AudioEmitter::*field, float fallback)
{
    const AudioEmitter* e = g_NewAudioSystem ? Audio_GetEmitter(index) : nullptr;
    return e ? e->*field : fallback;
}

void SetVector(float* x, float* y, float* z, float vx, float vy, float vz)
{
    *x = vx;
    *y = vy;
    *z = vz;
}

}  // namespace

AudioEmitter* Audio_GetEmitter(int32_t index)
{
    // The negative test comes before the cast to size_t. It also lets callers pass a voice's
    // emitter of -1 and simply get null.
    if (index < 0 || size_t(index) >= g_AudioEmitters.size()) return nullptr;
    return g_AudioEmitters[size_t(index)].get();
}

AudioEmitter* Audio_VoiceEmitter(const SoundVoice* v) { return v ? Audio_GetEmitter(v->emitter) : nullptr; }

// Takes the first slot that is empty or inactive and grows the table only when all slots are
// active. With 8 active emitters the loop finds nothing, the table grows to 16 and the result is
// 8; the next call finds the null slot 9. Growing moves only the unique_ptrs, so AudioEmitter
// pointers held elsewhere stay valid.
int32_t Audio_CreateEmitter()
{
    if (!g_NewAudioSystem) return -1;
    for (size_t i = 0; i < g_AudioEmitters.size(); ++i) {
        auto& slot = g_AudioEmitters[i];
        if (!slot) slot = std::make_unique<AudioEmitter>();
        if (slot->active) continue;
        Reset(slot.get());
        return int32_t(i);
    }
    const size_t index = g_AudioEmitters.size();
    g_AudioEmitters.resize(index + kEmitterTableStep);
    g_AudioEmitters[index] = std::make_unique<AudioEmitter>();
    Reset(g_AudioEmitters[index].get());
    return int32_t(index);
}

bool Audio_EmitterExists(int32_t index)
{
    if (g_AudioOff) return false;
    const AudioEmitter* e = Audio_GetEmitter(index);
    return e && e->active;
}

// Voices already soft-stopping are left to finish. The emitter object and its list stay in place,
// and only the active flag makes the slot available to Audio_CreateEmitter.
void Audio_FreeEmitter(int32_t index)
{
    AudioEmitter* e = g_NewAudioSystem ? Audio_GetEmitter(index) : nullptr;
    if (!e) return;
    ForListedVoices(index, [](SoundVoice* v, int32_t&) {
        if (v->inUse && v->softStop == 0 && Audio_VoiceHasSource(v)) Audio_StopSound(v->voiceId);
    });
    e->active = false;
}

// Counts slots that hold an emitter object, active or not: after two creations and one free the
// result is still 2.
int32_t Audio_CountEmitters()
{
    int32_t count = 0;
    for (const auto& e : g_AudioEmitters)
        if (e) ++count;
    return count;
}

void Audio_EmitterPosition(int32_t index, float x, float y, float z)
{
    if (AudioEmitter* e = g_NewAudioSystem ? Audio_GetEmitter(index) : nullptr) SetVector(&e->x, &e->y, &e->z, x, y, z);
}

void Audio_EmitterVelocity(int32_t index, float x, float y, float z)
{
    if (AudioEmitter* e = g_NewAudioSystem ? Audio_GetEmitter(index) : nullptr)
        SetVector(&e->vx, &e->vy, &e->vz, x, y, z);
}

void Audio_EmitterGain(int32_t index, float gain)
{
    AudioEmitter* e = Audio_IsActive() ? Audio_GetEmitter(index) : nullptr;
    // Written as a negated comparison so that NaN is refused along with negative values; the old
    // gain then stays.
    if (!e || !(gain >= 0.0f)) return;
    e->gain = gain;
}

void Audio_EmitterPitch(int32_t index, float pitch)
{
    AudioEmitter* e = Audio_IsActive() ? Audio_GetEmitter(index) : nullptr;
    if (!e || !(pitch >= 0.0f)) return;
    e->pitch = pitch;
    // A source gets emitter pitch times record pitch, so 1.5 on the emitter and 2.0 on the record
    // give 3.0. Voices that are soft-stopping, without a source or without a record keep the pitch
    // they have.
    ForListedVoices(index, [e](SoundVoice* v, int32_t&) {
        const SoundAsset* r = Audio_GetSound(v->soundId);
        if (!v->inUse || v->softStop != 0 || !Audio_VoiceHasSource(v) || !r) return;
        alSourcef(Audio_VoiceSource(v), AL_PITCH, e->pitch * r->pitch);
    });
}

void Audio_EmitterFalloff(int32_t index, float reference, float maximum, float factor)
{
    AudioEmitter* e = g_NewAudioSystem ? Audio_GetEmitter(index) : nullptr;
    if (!e) return;
    e->falloffReference = reference;
    e->falloffMaximum = maximum;
    e->falloffFactor = factor;
    // The new values are stored first because the visitor reads them back from the emitter. Ogg
    // voices are updated whatever their source state is, others only while playing or paused.
    ForListedVoices(index, [e](SoundVoice* v, int32_t&) {
        if (!v->inUse || !Audio_VoiceHasSource(v)) return;
        if (!v->oggVoice) {
            const int32_t state = SourceState(v);
            if (state != AL_PLAYING && state != AL_PAUSED) return;
        }
        const uint32_t s = Audio_VoiceSource(v);
        alSourcef(s, AL_MAX_DISTANCE, e->falloffMaximum);
        alSourcef(s, AL_REFERENCE_DISTANCE, e->falloffReference);
        alSourcef(s, AL_ROLLOFF_FACTOR, e->falloffFactor);
        CheckEmitterError();
    });
}

// Gain and pitch need active audio, while the position and velocity getters below need only the
// new audio system. The fallbacks differ too: 0 for gain, 1 for pitch.
float Audio_EmitterGetGain(int32_t index) { return Audio_IsActive() ? Read(index, &AudioEmitter::gain, 0.0f) : 0.0f; }
float Audio_EmitterGetPitch(int32_t index)
{
    return Audio_IsActive() ? Read(index, &AudioEmitter::pitch, 1.0f) : 1.0f;
}
float Audio_EmitterGetX(int32_t index) { return Read(index, &AudioEmitter::x, 0.0f); }
float Audio_EmitterGetY(int32_t index) { return Read(index, &AudioEmitter::y, 0.0f); }
float Audio_EmitterGetZ(int32_t index) { return Read(index, &AudioEmitter::z, 0.0f); }
float Audio_EmitterGetVX(int32_t index) { return Read(index, &AudioEmitter::vx, 0.0f); }
float Audio_EmitterGetVY(int32_t index) { return Read(index, &AudioEmitter::vy, 0.0f); }
float Audio_EmitterGetVZ(int32_t index) { return Read(index, &AudioEmitter::vz, 0.0f); }

int32_t Audio_EmitterGetListenerMask(int32_t index)
{
    const AudioEmitter* e = Audio_IsActive() ? Audio_GetEmitter(index) : nullptr;
    return e ? e->listenerMask : 1;
}

// Changes only the emitter's own mask. Join copies it into a voice at the start of a play, so
// voices already playing are not touched here.
void Audio_EmitterSetListenerMask(int32_t index, int32_t mask)
{
    if (AudioEmitter* e = Audio_IsActive() ? Audio_GetEmitter(index) : nullptr) e->listenerMask = mask;
}

int32_t Audio_PlaySound(int32_t index, int32_t soundId, double loop, double priority)
{
    if (!Audio_IsActive()) return -1;
    // Fetching the error here clears it, so that the later checks report only what this call
    // caused.
    if (const int32_t error = alGetError()) DebugConsole->Output("Error prior to playing sample 2 %d\n", error);
    // An index outside the table fails silently, whereas an unused or freed slot inside it is
    // reported on the console.
    if (index < 0 || size_t(index) >= g_AudioEmitters.size()) return -1;
    AudioEmitter* e = Audio_GetEmitter(index);
    if (!e || !e->active) {
        DebugConsole->Output("Audio_PlaySound Attempting to play sound on inactive emitter %d\n", index);
        return -1;
    }
    int32_t result = 0;
    SoundAsset* r = Audio_PlayableRecord(soundId, 0, &result);
    // The record lookup chooses the return value for a sound that can't be played, so result is
    // passed on unchanged.
    if (!r) return result;
    SoundVoice* v = Audio_AllocVoice(soundId, float(priority));
    if (!v) return -1;
    Audio_SetUpVoice(v, soundId, float(priority), loop > 0);
    // Join follows the setup because setting a voice up for another play takes it off its earlier
    // emitter; in the other order the new link would be lost.
    Join(e, index, v);
    if (const int32_t error = alGetError()) DebugConsole->Output("Error prior to playing sample %d\n", error);
    const uint32_t s = Audio_VoiceSource(v);
    // Positions are world coordinates, not offsets from the listener. All source parameters are
    // set before Audio_StartVoice so that the first samples are already heard at the right place,
    // gain and pitch.
    alSourcei(s, AL_SOURCE_RELATIVE, 0);
    alSourcef(s, AL_MAX_DISTANCE, e->falloffMaximum);
    alSourcei(s, kSourceDistanceModelParam, Audio_GetDistanceModel());
    alSourcef(s, AL_GAIN, r->gain * e->gain);
    alSourcef(s, AL_PITCH, e->pitch * r->pitch);
    alSourcef(s, AL_REFERENCE_DISTANCE, e->falloffReference);
    alSourcef(s, AL_ROLLOFF_FACTOR, e->falloffFactor);
    alSource3f(s, AL_POSITION, e->x, e->y, e->z);
    alSource3f(s, AL_VELOCITY, e->vx, e->vy, e->vz);
    // A voice that failed to start must not stay listed, or later emitter changes would still
    // reach it.
    if (!Audio_StartVoice(r, v)) Audio_EmitterLeave(v);
    if (const int32_t error = alGetError()) DebugConsole->Output("Error playing sample %d\n", error);
    return v->voiceId;
}

// Undoes both halves of the link. Entries are blanked, not erased, so a ForListedVoices loop that
// is running when a voice leaves stays valid.
void Audio_EmitterLeave(SoundVoice* v)
{
    const int32_t index = v->emitter;
    if (index < 0) return;
    v->emitter = -1;
    AudioEmitter* e = Audio_GetEmitter(index);
    if (!e) return;
    for (int32_t& slot : e->voices)
        if (slot == v->sourceIndex) slot = -1;
}

void Audio_EmittersFollowVoices()
{
    for (size_t i = 0; i < g_AudioEmitters.size(); ++i) {
        const AudioEmitter* e = g_AudioEmitters[i].get();
        // Voices of a freed emitter are not visited, so this function no longer moves them while
        // they fade out.
        if (!e || !e->active) continue;
        ForListedVoices(int32_t(i), [e](SoundVoice* v, int32_t& slot) {
            if (Audio_VoiceIsLive(v)) {
                const uint32_t s = Audio_VoiceSource(v);
                alSource3f(s, AL_POSITION, e->x, e->y, e->z);
                alSource3f(s, AL_VELOCITY, e->vx, e->vy, e->vz);
                CheckEmitterError();
                return;
            }
            // The voice has ended: its stop flags are cleared along with inUse so that none
            // carries over, and both halves of the link are removed.
            v->inUse = false;
            v->softStop = 0;
            v->hardStopPending = false;
            v->emitter = -1;
            slot = -1;
        });
    }
}

void Audio_ClearEmitters()
{
    // Voices are detached before the table is emptied; otherwise an old voice could name the index
    // of an emitter created later.
    for (auto& v : g_VoicePool.voices) v->emitter = -1;
    g_AudioEmitters.clear();
}
