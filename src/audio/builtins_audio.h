#pragma once

// Registers the audio built-ins under the "Sound.." family.
void InitSoundFunctions();
