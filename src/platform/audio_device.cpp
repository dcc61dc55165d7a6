/*
 * Wraps SDL audio devices in heap records, one kind for playback and one for recording. Opening
 * takes a reference on the audio subsystem, allocates the record, then opens the device with that
 * record as its callback data. SDL's thread enters through the two static callbacks, which turn
 * byte lengths into frame counts and forward to the caller's function. SDL opens devices paused,
 * so a record is complete before a callback reads it. Closing goes in the order device, record,
 * subsystem.
 */
#include "platform/audio_device.h"

#include <SDL.h>

#include <new>

struct AudioDevice {
    SDL_AudioDeviceID id = 0;
    AudioDeviceFill fill = nullptr;
    void* user = nullptr;
    // The granted count, not the requested one. It is zero until the open succeeds; FillCallback
    // divides by it, so it must be set before the device is unpaused.
    int32_t channels = 0;
};

struct AudioCapture {
    SDL_AudioDeviceID id = 0;
    AudioCapturePacket packet = nullptr;
    void* user = nullptr;
    int32_t channels = 0;
};

namespace {

// A device record holds the audio subsystem while it exists (reference-
// counted: the window layer may hold the events subsystem too). Null, with
// nothing held, when either fails.
template <class Record>
Record* NewRecord()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    Record* record = new (std::nothrow) Record;
    // The reference taken above is normally returned by DeleteRecord; without a record it has to
    // be returned here.
    if (!record) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return record;
}

// Undoes NewRecord. A device opened for the record must be closed first, because its callback data
// is the record's address.
template <class Record>
void DeleteRecord(Record* record)
{
    delete record;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Opens a device asking for float samples; 0 on failure.
SDL_AudioDeviceID OpenFloat(const char* name, bool capture, const AudioDeviceFormat& wanted, int changes,
                            SDL_AudioCallback callback, void* user, SDL_AudioSpec* got)
{
    SDL_AudioSpec ask{};
    ask.freq = wanted.frequency;
    ask.format = AUDIO_F32SYS;
    // The fields are narrow: the channel count must fit 8 bits and the frame count 16.
    ask.channels = static_cast<Uint8>(wanted.channels);
    ask.samples = static_cast<Uint16>(wanted.frames);
    ask.callback = callback;
    ask.userdata = user;
    // No caller here allows a format change, so SDL converts other formats and the callbacks can
    // treat the bytes as floats.
    return SDL_OpenAudioDevice(name, capture ? 1 : 0, &ask, got, changes);
}

void Report(const SDL_AudioSpec& got, AudioDeviceFormat* obtained)
{
    if (!obtained) return;
    obtained->frequency = got.freq;
    obtained->channels = got.channels;
    obtained->frames = got.samples;
}

void SDLCALL FillCallback(void* user, Uint8* stream, int length)
{
    AudioDevice* device = static_cast<AudioDevice*>(user);
    // Stereo gives 2 * 4 = 8 bytes a frame, so a length of 8192 is 1024 frames.
    const int frameBytes = device->channels * static_cast<int>(sizeof(float));
    device->fill(device->user, reinterpret_cast<float*>(stream), length / frameBytes);
}

void SDLCALL CaptureCallback(void* user, Uint8* stream, int length)
{
    AudioCapture* capture = static_cast<AudioCapture*>(user);
    const int frameBytes = capture->channels * static_cast<int>(sizeof(float));
    // The samples lie in SDL's buffer, so a receiver must copy what it wants to keep after
    // returning.
    capture->packet(capture->user, reinterpret_cast<const float*>(stream), length / frameBytes);
}

}  // namespace

AudioDevice* AudioDevice_Open(const AudioDeviceFormat& wanted, bool allowChannelChange, AudioDeviceFill fill,
                              void* user, AudioDeviceFormat* obtained)
{
    AudioDevice* device = NewRecord<AudioDevice>();
    if (!device) return nullptr;
    device->fill = fill;
    device->user = user;
    SDL_AudioSpec got{};
    const int changes = SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | (allowChannelChange ? SDL_AUDIO_ALLOW_CHANNELS_CHANGE : 0);
    device->id = OpenFloat(nullptr, false, wanted, changes, FillCallback, device, &got);
    if (device->id == 0) {
        DeleteRecord(device);
        return nullptr;
    }
    device->channels = got.channels;
    Report(got, obtained);
    return device;
}

void AudioDevice_Pause(AudioDevice* device, bool paused)
{
    if (device) SDL_PauseAudioDevice(device->id, paused ? 1 : 0);
}

void AudioDevice_Close(AudioDevice* device)
{
    if (!device) return;
    // Has to precede the delete: closing waits out a running callback, which still reads the
    // record.
    SDL_CloseAudioDevice(device->id);
    DeleteRecord(device);
}

const char* AudioDevice_LastError() { return SDL_GetError(); }

// ---- capture --------------------------------------------------------------------

bool AudioCapture_ListDevices(void (*emit)(void* user, const char* name), void* user)
{
    // Holds its own reference, so listing also works while no device is open.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // The argument 1 selects recording devices. SDL answers -1 when it cannot determine a list;
    // the loop then runs zero times.
    const int count = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < count; ++i) {
        // SDL's text is only valid until the next enumeration: copied now.
        if (const char* name = SDL_GetAudioDeviceName(i, 1)) emit(user, name);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return true;
}

AudioCapture* AudioCapture_Open(const char* name, const AudioDeviceFormat& wanted, AudioCapturePacket packet,
                                void* user, AudioDeviceFormat* obtained)
{
    AudioCapture* capture = NewRecord<AudioCapture>();
    if (!capture) return nullptr;
    capture->packet = packet;
    capture->user = user;
    SDL_AudioSpec got{};
    const int changes = SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE;
    capture->id = OpenFloat(name, true, wanted, changes, CaptureCallback, capture, &got);
    // A four-channel grant, for example, is closed and reopened with channel changes withheld, so
    // SDL converts to the requested count.
    if (capture->id != 0 && got.channels > 2) {
        // Only mono and stereo packets are understood: the layer mixes down.
        SDL_CloseAudioDevice(capture->id);
        capture->id = OpenFloat(name, true, wanted, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE, CaptureCallback, capture, &got);
    }
    // Covers both attempts, since a reopen overwrites the id.
    if (capture->id == 0) {
        DeleteRecord(capture);
        return nullptr;
    }
    // After a reopen `got` describes the second grant, which is the layout the packets have.
    capture->channels = got.channels;
    Report(got, obtained);
    return capture;
}

void AudioCapture_Pause(AudioCapture* capture, bool paused)
{
    if (capture) SDL_PauseAudioDevice(capture->id, paused ? 1 : 0);
}

void AudioCapture_Close(AudioCapture* capture)
{
    if (!capture) return;
    SDL_CloseAudioDevice(capture->id);
    DeleteRecord(capture);
}
