// The base of every mixer device: the fields the mixer reads (format, rate,
// listener mask, speaker layout and panning table) and the device
// operations, each doing nothing here. Output and capture devices derive from
// it and override what they do; tests use the base itself as a device with
// no thread and no endpoint.
#pragma once

#include <cstdint>

#include "audio/mixer_constants.h"

// Speakers, by number; the channel-to-speaker map holds these.
enum MixerSpeaker : int32_t {
    kSpeakerFrontLeft = 0,
    kSpeakerFrontRight = 1,
    kSpeakerFrontCenter = 2,
    kSpeakerLowFrequency = 3,  // never panned: always the full gain
    kSpeakerBackLeft = 4,
    kSpeakerBackRight = 5,
    kSpeakerBackCenter = 6,
    kSpeakerSideLeft = 7,
    kSpeakerSideRight = 8,
};

constexpr int kMixerMaxChannels = 9;
constexpr int kPanningBuckets = 512;

struct ALCdevice_struct {
    ALCdevice_struct();
    virtual ~ALCdevice_struct() = default;
    ALCdevice_struct(const ALCdevice_struct&) = delete;
    ALCdevice_struct& operator=(const ALCdevice_struct&) = delete;

    virtual void Open(const char* name);
    virtual void Close();
    virtual void Reset();
    virtual void Start();
    virtual void Stop();
    virtual void Pause();
    virtual void Resume();
    virtual void CaptureOpen(int32_t rate, int32_t samples);
    virtual void CaptureClose();
    virtual void CaptureStart();
    virtual void CaptureStop();
    virtual void CaptureRead(void* buffer, int32_t samples);
    virtual int32_t CaptureAvailable();

    int32_t error = AL_NO_ERROR;  // nothing sets it; alcGetError reads it
    int32_t format = AL_FORMAT_STEREO16;
    int32_t frequency = 48000;
    int32_t updateSize = 1600;  // frames per block of the silent device
    int32_t updateCount = 1;
    uint32_t listenerMask = 1;  // sources mix only when their mask shares a bit
    int32_t channelCount = 2;
    int32_t channelSpeaker[kMixerMaxChannels];  // output channel -> speaker
    float panning[kPanningBuckets][kMixerMaxChannels];  // bucket x speaker gains
};
