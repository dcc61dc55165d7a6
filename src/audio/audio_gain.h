// Loudness, pitch and play position of sound records and voices. A voice's
// source always plays at record gain x voice gain x emitter gain (the record
// gain 1 once the record is gone, the emitter gain only while the voice is on
// an emitter); timed gain changes fade in the audio tick.
#pragma once

#include <cstdint>

struct SoundVoice;

// A sound id fades or sets its record's gain, a voice id its voice's. A
// negative gain is 0; a time of 0 or less sets the gain at once.
void Audio_SoundGain(int32_t id, float gain, int32_t milliseconds);
void Audio_SetVoiceGain(SoundVoice* voice, float gain, int32_t milliseconds);
void Audio_GroupSetGain(int32_t group, float gain, int32_t milliseconds);
// The gain a voice's source gets: record x voice x emitter.
float Audio_VoiceGain(const SoundVoice* voice);
void Audio_ApplyVoiceGain(SoundVoice* voice);
void Audio_ApplySoundGain(int32_t soundId);
float Audio_GetGain(int32_t id);

// Pitch is kept within these bounds.
inline constexpr float kMinPitch = 0.0039f;
inline constexpr float kMaxPitch = 256.0f;
void Audio_SoundPitch(int32_t id, float pitch);
float Audio_GetPitch(int32_t id);

// Seconds. A sound id sets where later plays start; a voice id moves the voice.
void Audio_SetTrackPosition(int32_t id, float seconds);
float Audio_GetTrackPos(int32_t id);
