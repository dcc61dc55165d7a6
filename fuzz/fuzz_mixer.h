// The mixer context the audio targets need: one bare device (no thread, no
// output) in `format` and its context, made on the first call and kept
// current for the whole run.
#pragma once

#include "audio/mixer_interface.h"
#include "audio/mixer_panning.h"

inline ALCdevice_struct* Fuzz_MixerDevice(int32_t format = AL_FORMAT_STEREO16)
{
    static ALCdevice_struct* device = [format] {
        auto* d = new ALCdevice_struct;
        d->format = format;
        ALu_SetupPanning(d);
        alcMakeContextCurrent(alcCreateContext(d, nullptr));
        return d;
    }();
    return device;
}
