/*
 * Defines the global manager with bodies that do nothing: starting a sound gives -1, decoding
 * gives buffer 0, other calls change nothing.
 */
#include "audio/ogg_audio_seam.h"

COggAudio g_OggAudio;

uint32_t DecompressOgg(const uint8_t*, uint32_t) { return 0; }
void Ogg_ResolveSoundInfo(SoundAsset*) {}

void COggAudio::Init(int32_t, int32_t) {}
void COggAudio::Shutdown() {}
int32_t COggAudio::PlaySound(int32_t, SoundAsset*, bool, float, uint32_t, int32_t) { return -1; }
void COggAudio::StopSound(int32_t) {}
void COggAudio::PauseSound(int32_t) {}
void COggAudio::ResumeSound(int32_t, SoundVoice*) {}
