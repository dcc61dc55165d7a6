// Sound output through the system's audio layer (SDL audio; the driver
// follows SDL_AUDIODRIVER). The device asks for float samples; it accepts the
// rate and channel count granted, and any other sample format is converted
// for it. The fill callback runs on the audio layer's own thread and must
// write every frame it is asked for. Knows nothing of the mixer.
#pragma once

#include <cstdint>

struct AudioDevice;

struct AudioDeviceFormat {
    int32_t frequency = 48000;
    int32_t channels = 2;
    int32_t frames = 1024;  // per callback (the granted size is reported)
};

// Writes `frames` frames of `channels` interleaved float samples.
using AudioDeviceFill = void (*)(void* user, float* samples, int32_t frames);

// Opens the default output device, paused. `allowChannelChange` false makes
// the layer convert to the channel count asked for. Null on failure, with
// the reason in `AudioDevice_LastError`.
AudioDevice* AudioDevice_Open(const AudioDeviceFormat& wanted, bool allowChannelChange, AudioDeviceFill fill,
                              void* user, AudioDeviceFormat* obtained);
// Starts (false) or stops (true) calling the fill callback; pausing waits for
// a callback under way.
void AudioDevice_Pause(AudioDevice* device, bool paused);
// Closes the device once no callback runs any more.
void AudioDevice_Close(AudioDevice* device);
// The audio layer's text for the last failure.
const char* AudioDevice_LastError();

// ---- capture --------------------------------------------------------------------
// Recording devices through the same audio layer: listed by name, opened by
// name asking for float samples (the rate and a channel count of 1 or 2 may
// be granted instead), each packet handed to a callback on the audio layer's
// capture thread. The callback must not block for long.

struct AudioCapture;

// Receives `frames` frames of `channels` interleaved float samples.
using AudioCapturePacket = void (*)(void* user, const float* samples, int32_t frames);

// The names of the recording devices, in the audio layer's order; each is
// copied into `emit` (called once per name). False when the audio layer
// cannot start.
bool AudioCapture_ListDevices(void (*emit)(void* user, const char* name), void* user);
// Opens the named recording device, paused. Null on failure, with the
// reason in AudioDevice_LastError.
AudioCapture* AudioCapture_Open(const char* name, const AudioDeviceFormat& wanted, AudioCapturePacket packet,
                                void* user, AudioDeviceFormat* obtained);
// Starts (false) or stops (true) delivering packets; pausing waits for a
// callback under way.
void AudioCapture_Pause(AudioCapture* capture, bool paused);
// Closes the device once no callback runs any more.
void AudioCapture_Close(AudioCapture* capture);
