/*
 * Passes each tick on to g_OggAudio together with the shared pool's voices.
 */
#include "audio/frame_audio_seam.h"

#include "audio/ogg_audio.h"
#include "audio/voices.h"

void Audio_Tick() { g_OggAudio.Tick(g_VoicePool.voices); }
