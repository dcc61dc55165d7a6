// The mix loop: turns the playing sources of the current context into one
// block of device frames, and afterwards moves every playing source on by the
// same block. Only the device thread calls ALu_Mix and ALu_AdvanceSources,
// one after the other, each holding the context's mutex for its whole body.
//
// Play positions are a frame index in the current buffer plus a 14-bit
// fraction (16384 units a frame); a source moves `ALu_ResampleStep` units per
// device frame.
#pragma once

#include <atomic>
#include <cstdint>

#include "audio/mixer_device.h"
#include "audio/mixer_objects.h"

constexpr int32_t kMixFractionBits = 14;
constexpr uint32_t kMixFractionOne = 1u << kMixFractionBits;
constexpr uint32_t kMixFractionMask = kMixFractionOne - 1;

// Microseconds of the clock at the end of the last mix; 0 until the first.
extern std::atomic<uint64_t> LastMixTime;

// Fills `output` with `frames` frames in the device's format (16-bit samples
// clamped, float samples as mixed). No current context: `output` is left as
// it is.
void ALu_Mix(ALCdevice_struct* device, void* output, int32_t frames);
// Moves every playing source on by `frames` device frames (masked-out ones
// too), through its queue, wrapping looping sources, stopping at the end.
void ALu_AdvanceSources(ALCdevice_struct* device, int32_t frames);

// How much input channel i of a source with `sourceChannels` feeds output
// channel j of a device with `deviceChannels`.
float ALu_ChannelMixCoefficient(int32_t sourceChannels, int32_t deviceChannels, int32_t i, int32_t j);

// Adds `frameCount` frames of `input` (interleaved source channels) into
// `output` (interleaved device channels) from frame `frameOffset`, ramping each
// output channel from `current` to `target` over `rampLength` frames;
// `current` is updated in place.
void ALu_MixGains(int32_t sourceChannels, const float* input, int32_t deviceChannels, float* output,
                  float* current, const float* target, int32_t rampLength, int32_t frameOffset,
                  int32_t frameCount);

// The source's step per device frame in 1/16384 frames, from the doppler
// factor of its last block, its pitch and the buffer and device rates.
uint32_t ALu_ResampleStep(const MixerSource* source, const MixerBuffer* buffer, const ALCdevice_struct* device);

// The resamplers: up to `n` frames of the source (interleaved channels) into
// `block`, from its play position through its queue; the source is not
// changed. Returns the frames produced.
using ALu_Resampler = int32_t (*)(float* block, int32_t n, const MixerBuffer* buffer, const MixerSource* source,
                                  const ALCdevice_struct* device);
int32_t ALu_ResampleMono8(float*, int32_t, const MixerBuffer*, const MixerSource*, const ALCdevice_struct*);
int32_t ALu_ResampleMono16(float*, int32_t, const MixerBuffer*, const MixerSource*, const ALCdevice_struct*);
int32_t ALu_ResampleMonoFloat(float*, int32_t, const MixerBuffer*, const MixerSource*, const ALCdevice_struct*);
int32_t ALu_ResampleStereo8(float*, int32_t, const MixerBuffer*, const MixerSource*, const ALCdevice_struct*);
int32_t ALu_ResampleStereo16(float*, int32_t, const MixerBuffer*, const MixerSource*, const ALCdevice_struct*);
int32_t ALu_ResampleStereoFloat(float*, int32_t, const MixerBuffer*, const MixerSource*, const ALCdevice_struct*);
// The resampler for a buffer's channel count and bytes per sample, or null.
ALu_Resampler ALu_FindResampler(int32_t channels, int32_t bytesPerSample);

namespace mix_detail {

// Brings position `p` inside a buffer: a looping source wraps in `buffer`,
// others follow their own queue (`crossed` counts the buffers left behind).
// False when the source runs out of frames. `addLoopStart`: a buffer entered
// from the queue starts at its loop start.
bool SettlePosition(const MixerSource* source, const MixerBuffer*& buffer, uint64_t& p, int32_t* crossed,
                    bool addLoopStart);

}  // namespace mix_detail
