// The sound hardware: opens the mixer's default output device and makes a
// context on it current before any source or sound exists.
#pragma once

#include <string>

struct ALCcontext;
struct ALCdevice_struct;

class SoundHardware {
public:
    // Nothing when `audioOn` is false ("-noaudio") or the device is already
    // open. Otherwise opens the device (the silent one when the output cannot
    // be opened), creates a context and makes it current; reports a pending
    // mixer error as "AL Error : %08x(%d)\n" on DebugConsole. Returns 0.
    int Init(bool audioOn);
    // Unmakes and destroys the context and closes the device (process end,
    // tests); nothing when none is open.
    void Shutdown();

    bool Opened() const { return opened_; }
    ALCdevice_struct* Device() const { return device_; }

    double masterVolume = 1.0;
    bool ready = false;
    std::string musicFile;

private:
    ALCdevice_struct* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    bool opened_ = false;
};

extern SoundHardware g_SoundHardware;
