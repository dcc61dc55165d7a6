// Emitters: places in the world whose position, velocity, falloff, gain and
// pitch the game changes while their voices play. The table owns them and
// never deletes one: a freed emitter stays in its slot, inactive, and the next
// creation takes it again. An emitter's index is its slot.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct SoundVoice;

struct AudioEmitter {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float vx = 0.0f, vy = 0.0f, vz = 0.0f;
    bool active = false;
    float falloffReference = 100.0f, falloffMaximum = 100000.0f, falloffFactor = 1.0f;
    float gain = 1.0f, pitch = 1.0f;
    int32_t listenerMask = 1;
    // Voice table slots of the voices started here; -1 is an empty slot. A
    // slot counts only while its voice still names this emitter.
    std::vector<int32_t> voices;
};

// Grows 8 slots at a time; null until a slot is used.
extern std::vector<std::unique_ptr<AudioEmitter>> g_AudioEmitters;

// The emitter in slot `index` (active or not), or null.
AudioEmitter* Audio_GetEmitter(int32_t index);
// The emitter a voice plays on, or null.
AudioEmitter* Audio_VoiceEmitter(const SoundVoice* voice);

int32_t Audio_CreateEmitter();
bool Audio_EmitterExists(int32_t index);
// Soft-stops the emitter's voices; the emitter becomes inactive.
void Audio_FreeEmitter(int32_t index);
int32_t Audio_CountEmitters();

void Audio_EmitterPosition(int32_t index, float x, float y, float z);
void Audio_EmitterVelocity(int32_t index, float x, float y, float z);
void Audio_EmitterGain(int32_t index, float gain);
void Audio_EmitterPitch(int32_t index, float pitch);
void Audio_EmitterFalloff(int32_t index, float reference, float maximum, float factor);

float Audio_EmitterGetGain(int32_t index);
float Audio_EmitterGetPitch(int32_t index);
float Audio_EmitterGetX(int32_t index);
float Audio_EmitterGetY(int32_t index);
float Audio_EmitterGetZ(int32_t index);
float Audio_EmitterGetVX(int32_t index);
float Audio_EmitterGetVY(int32_t index);
float Audio_EmitterGetVZ(int32_t index);
int32_t Audio_EmitterGetListenerMask(int32_t index);
void Audio_EmitterSetListenerMask(int32_t index, int32_t mask);

// Plays a sound on an emitter: the voice id, -1 when nothing plays, 0 for a
// missing sound or one whose group is not loaded.
int32_t Audio_PlaySound(int32_t emitter, int32_t soundId, double loop, double priority);

// The voice leaves its emitter's list (released, failed to start, or set up
// for another play).
void Audio_EmitterLeave(SoundVoice* voice);
// The tick's part: live voices take their emitter's position and velocity,
// ended ones are let go and leave the list.
void Audio_EmittersFollowVoices();
// Empties the table (tests, shutdown).
void Audio_ClearEmitters();
