// A bare mixer device and context for the audio benchmarks: made current, no
// device thread, the new audio system on; the destructor turns it off and
// frees both.
#pragma once

#include "audio/mixer_interface.h"
#include "audio/mixer_panning.h"
#include "audio/sound_assets.h"

struct BenchMixer {
    BenchMixer() : device(new ALCdevice_struct)
    {
        device->format = AL_FORMAT_STEREO16;
        ALu_SetupPanning(device);
        context = alcCreateContext(device, nullptr);
        alcMakeContextCurrent(context);
        g_NewAudioSystem = true;
        g_AudioOff = false;
    }
    ~BenchMixer()
    {
        g_NewAudioSystem = false;
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
    }
    BenchMixer(const BenchMixer&) = delete;
    BenchMixer& operator=(const BenchMixer&) = delete;

    ALCdevice_struct* device;
    ALCcontext* context = nullptr;
};
