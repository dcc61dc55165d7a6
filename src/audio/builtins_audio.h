#pragma once

// Registers the audio built-ins under the "Sound.." family.
void InitSoundFunctions();

// The rows of the family kept in builtins_audio_voices.cpp, registered by
// InitSoundFunctions in the family's order.
void InitSoundEmitterFunctions();
void InitSoundVoiceFunctions();
void InitSoundGroupFunctions();
void InitSoundMusicFunctions();
