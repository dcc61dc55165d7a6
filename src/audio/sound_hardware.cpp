#include "audio/sound_hardware.h"

#include "audio/mixer_interface.h"
#include "audio/ogg_audio.h"
#include "core/console.h"

SoundHardware g_SoundHardware;

int SoundHardware::Init(bool audioOn)
{
    if (!audioOn) return 0;
    // The music layer has nothing to start: music plays through the voices.
    ready = true;
    musicFile.clear();
    if (!opened_) {
        device_ = alcOpenDevice(nullptr);
        context_ = device_ ? alcCreateContext(device_, nullptr) : nullptr;
        if (context_ && alcMakeContextCurrent(context_)) {
            opened_ = true;
        } else {
            if (context_) alcDestroyContext(context_);
            if (device_) alcCloseDevice(device_);
            context_ = nullptr;
            device_ = nullptr;
        }
    }
    const int32_t error = alGetError();
    if (error != AL_NO_ERROR) DebugConsole->Output("AL Error : %08x(%d)\n", static_cast<unsigned>(error), error);
    return 0;
}

void SoundHardware::Shutdown()
{
    if (!opened_) return;
    // The decode threads call the mixer: they end before its context does.
    g_OggAudio.Shutdown();
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
    context_ = nullptr;
    device_ = nullptr;
    opened_ = false;
}
