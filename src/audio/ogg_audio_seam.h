// Minimal stand-in until Ogg Vorbis decoding is built: compressed and
// streamed sounds decode to nothing and their voices never start.
#pragma once

#include <cstdint>

struct SoundAsset;
struct SoundVoice;

// Decodes a whole Ogg Vorbis sound into a new mixer buffer; 0 (no buffer).
uint32_t DecompressOgg(const uint8_t* bytes, uint32_t size);
// Fills in the length and rate of a sound played through the decoder; nothing.
void Ogg_ResolveSoundInfo(SoundAsset* record);

class COggAudio {
public:
    void Init(int32_t threads, int32_t sources);
    void Shutdown();
    // The channel started on the source, or -1 (always, for now).
    int32_t PlaySound(int32_t source, SoundAsset* record, bool loop, float trackPosition, uint32_t mask,
                      int32_t syncGroup);
    void StopSound(int32_t source);
    void PauseSound(int32_t source);
    void ResumeSound(int32_t source, SoundVoice* voice);
};
extern COggAudio g_OggAudio;
