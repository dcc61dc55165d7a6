/*
 * Keeps the listener's state, the global mask and the falloff code, and passes them to OpenAL. The
 * position, velocity and orientation setters only store values, which Apply later sends in one go,
 * while the master gain and the falloff model reach the mixer at once. Indexed calls go through
 * ListenerZero, so an index other than 0, or a call before Audio_CreateListener, finds no listener
 * and changes nothing.
 */
#include "audio/audio_listener.h"

#include "audio/mixer_interface.h"
#include "audio/sound_assets.h"
#include "audio/voices.h"
#include "core/console.h"
#include "data/ds_pools.h"

std::unique_ptr<AudioListener> g_AudioListener;
int32_t g_AudioFalloffModel = 0;

namespace {

// Indexed by the falloff code, so the order is part of the meaning: code 3 selects
// AL_LINEAR_DISTANCE. A new model belongs at the end, or existing codes change.
constexpr int32_t kFalloffModels[] = {AL_NONE,
                                      AL_INVERSE_DISTANCE,
                                      AL_INVERSE_DISTANCE_CLAMPED,
                                      AL_LINEAR_DISTANCE,
                                      AL_LINEAR_DISTANCE_CLAMPED,
                                      AL_EXPONENT_DISTANCE,
                                      AL_EXPONENT_DISTANCE_CLAMPED};
constexpr int32_t kFalloffModelCount = int32_t(sizeof kFalloffModels / sizeof kFalloffModels[0]);

// A map pair whose value is the real number, not a text.
constexpr const char* kReal = nullptr;

bool KnownModel(int32_t code) { return code >= 0 && code < kFalloffModelCount; }

// The format needs exactly one %d, for the error code. alGetError also clears the error, so
// calling this after each setter ties a message to the call that caused it.
void CheckListenerError(const char* format)
{
    if (const int32_t error = alGetError()) DebugConsole->Output(format, error);
}

// Listener 0 when `listener` names it and it exists.
AudioListener* ListenerZero(int32_t listener) { return listener == 0 ? g_AudioListener.get() : nullptr; }

}  // namespace

void AudioListener::Apply() const
{
    // OpenAL calls have no effect without a current context, so there is nothing to send.
    if (!alcGetCurrentContext()) return;
    alListener3f(AL_POSITION, x, y, z);
    CheckListenerError("Error setting listener position %d\n");
    alListener3f(AL_VELOCITY, vx, vy, vz);
    CheckListenerError("Error setting listener velocity %d\n");
    alListenerfv(AL_ORIENTATION, orientation);
    CheckListenerError("Error setting listener orientation %d\n");
}

void Audio_CreateListener() { g_AudioListener = std::make_unique<AudioListener>(); }

int32_t Audio_GetListenerCount() { return 1; }

void Audio_ListenerSetPosition(int32_t listener, float x, float y, float z)
{
    if (AudioListener* l = ListenerZero(listener)) {
        l->x = x;
        l->y = y;
        l->z = z;
    }
}

void Audio_ListenerSetVelocity(int32_t listener, float vx, float vy, float vz)
{
    if (AudioListener* l = ListenerZero(listener)) {
        l->vx = vx;
        l->vy = vy;
        l->vz = vz;
    }
}

void Audio_ListenerSetOrientation(int32_t listener, const float orientation[6])
{
    if (AudioListener* l = ListenerZero(listener))
        for (int i = 0; i < 6; ++i) l->orientation[i] = orientation[i];
}

void Audio_SetMasterGain(int32_t listener, float gain)
{
    AudioListener* l = ListenerZero(listener);
    // While audio is inactive the new gain is not even stored, so Audio_GetMasterGain keeps
    // returning the old one.
    if (!Audio_IsActive() || !l) return;
    // A negative gain becomes 0. The comparison is written this way round so that a NaN, which
    // fails it, becomes 0 as well.
    l->gain = gain >= 0.0f ? gain : 0.0f;
    alListenerf(AL_GAIN, l->gain);
}

float Audio_GetMasterGain(int32_t listener)
{
    const AudioListener* l = ListenerZero(listener);
    return l ? l->gain : 0.0f;
}

int32_t Audio_ListenerGetData(int32_t listener)
{
    const AudioListener* l = ListenerZero(listener);
    if (!l) return -1;
    const float* o = l->orientation;
    // The leading count must match the number of key, number, text triples that follow; adding a
    // field means raising 12 too.
    return DsMap_CreateFromPairs(12, "x", double(l->x), kReal, "y", double(l->y), kReal, "z", double(l->z), kReal,
                                 "vx", double(l->vx), kReal, "vy", double(l->vy), kReal, "vz", double(l->vz), kReal,
                                 "lookat_x", double(o[0]), kReal, "lookat_y", double(o[1]), kReal, "lookat_z",
                                 double(o[2]), kReal, "up_x", double(o[3]), kReal, "up_y", double(o[4]), kReal,
                                 "up_z", double(o[5]), kReal);
}

int32_t Audio_GetListenerInfo(int32_t index)
{
    if (index != 0) return -1;
    // The first triple carries a text, so its 0.0 is just a filler; the other two carry numbers.
    return DsMap_CreateFromPairs(3, "name", 0.0, "default", "mask", 1.0, kReal, "index", 0.0, kReal);
}

int32_t Audio_GetGlobalListenerMask() { return g_VoicePool.listenerMask; }
void Audio_SetGlobalListenerMask(int32_t mask) { g_VoicePool.listenerMask = mask; }

void Audio_SetFalloffModel(int32_t code)
{
    if (g_AudioOff) return;
    // Stored before the check, so an unknown code is remembered: the mixer keeps its previous
    // model, while Audio_GetDistanceModel answers -1 until a known code is set.
    g_AudioFalloffModel = code;
    if (!KnownModel(code)) {
        DebugConsole->Output("Attempting to set audio falloff to unknown model\n");
        return;
    }
    alDistanceModel(kFalloffModels[code]);
}

int32_t Audio_GetDistanceModel()
{
    // Returns the OpenAL constant, not the stored code: code 0 gives AL_NONE, code 1
    // AL_INVERSE_DISTANCE.
    if (KnownModel(g_AudioFalloffModel)) return kFalloffModels[g_AudioFalloffModel];
    DebugConsole->Output("Audio falloff is an unknown model\n");
    return -1;
}
