#include "platform/audio_device.h"

#include <SDL.h>

#include <new>

struct AudioDevice {
    SDL_AudioDeviceID id = 0;
    AudioDeviceFill fill = nullptr;
    void* user = nullptr;
    int32_t channels = 0;
};

namespace {

void SDLCALL Callback(void* user, Uint8* stream, int length)
{
    AudioDevice* device = static_cast<AudioDevice*>(user);
    const int frameBytes = device->channels * static_cast<int>(sizeof(float));
    device->fill(device->user, reinterpret_cast<float*>(stream), length / frameBytes);
}

}  // namespace

AudioDevice* AudioDevice_Open(const AudioDeviceFormat& wanted, bool allowChannelChange, AudioDeviceFill fill,
                              void* user, AudioDeviceFormat* obtained)
{
    // Reference-counted: the window layer may hold the events subsystem too.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    AudioDevice* device = new (std::nothrow) AudioDevice;
    if (!device) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->fill = fill;
    device->user = user;
    SDL_AudioSpec ask{};
    ask.freq = wanted.frequency;
    ask.format = AUDIO_F32SYS;
    ask.channels = static_cast<Uint8>(wanted.channels);
    ask.samples = static_cast<Uint16>(wanted.frames);
    ask.callback = Callback;
    ask.userdata = device;
    SDL_AudioSpec got{};
    const int changes = SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | (allowChannelChange ? SDL_AUDIO_ALLOW_CHANNELS_CHANGE : 0);
    device->id = SDL_OpenAudioDevice(nullptr, 0, &ask, &got, changes);
    if (device->id == 0) {
        delete device;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->channels = got.channels;
    if (obtained) {
        obtained->frequency = got.freq;
        obtained->channels = got.channels;
        obtained->frames = got.samples;
    }
    return device;
}

void AudioDevice_Pause(AudioDevice* device, bool paused)
{
    if (device) SDL_PauseAudioDevice(device->id, paused ? 1 : 0);
}

void AudioDevice_Close(AudioDevice* device)
{
    if (!device) return;
    SDL_CloseAudioDevice(device->id);
    delete device;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const char* AudioDevice_LastError() { return SDL_GetError(); }
