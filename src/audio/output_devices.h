// The output devices: the system's default output (through the platform's
// audio layer, mixing on its callback thread) and the silent device, which
// keeps time by the clock and throws its blocks away. alcOpenDevice tries the
// first and falls back to the second, so a game always has a device and its
// sources always advance.
#pragma once

#include <atomic>
#include <cstdint>

#include "audio/mixer_device.h"
#include "platform/thread.h"

struct AudioDevice;

// Renders to the default output. There is no thread of ours: the audio
// layer's callback mixes exactly the frames it asks for.
struct ALCdevice_sdl final : ALCdevice_struct {
    ALCdevice_sdl();
    ~ALCdevice_sdl() override;

    // Opens the default output; on failure the last error is AL_INVALID_VALUE
    // and `opened` stays false.
    void Open(const char* name) override;
    void Close() override;
    void Start() override;
    // Sets the stop request and pauses the output.
    void Stop() override;

    bool opened = false;

private:
    static void Fill(void* user, float* samples, int32_t frames);

    AudioDevice* output_ = nullptr;
    Mutex* stopMutex_;  // "TermMutex"
    bool stopRequest_ = false;  // written under stopMutex_
    std::atomic<bool> stopSeen_{false};
};

// The silent device: one "ALCdevice_null thread" mixes 1,600-frame blocks as
// the clock makes them due, catching up after a stall.
struct ALCdevice_null final : ALCdevice_struct {
    ALCdevice_null();
    ~ALCdevice_null() override;

    void Start() override;
    void Stop() override;

    // Blocks mixed so far (read by tests).
    std::atomic<int64_t> blocksMixed{0};

private:
    static uint32_t MixThread(Thread* thread);

    Thread* thread_;
    void* block_ = nullptr;
};

// The text written when the default output cannot be opened.
extern const char* const kOutputFallbackText;
