// Start-up of the audio layer: Audio_Init (voices.h) opens the hardware and
// makes the voices; Audio_Prepare (sound_assets.h) prepares the sounds;
// Audio_PostSystemStatus tells the game the audio system is available.
#pragma once

#include "audio/sound_assets.h"
#include "audio/voices.h"
