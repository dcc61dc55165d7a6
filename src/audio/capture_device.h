// The capture device: a recording endpoint opened through the platform's
// audio layer, whose packets are turned into signed 16-bit mono samples at
// 16,000 Hz and kept in a byte ring until the game thread reads them.
//
// The stream runs from the open; until capture is started (and after it is
// stopped) every packet goes into the ring as silence. Packets arrive on the
// audio layer's capture thread, which is the only writer of the ring and of
// the staging and converted areas; the game thread reads the ring. Converting
// a packet allocates nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "audio/mixer_device.h"

class RingBuffer;
struct AudioCapture;

// The names of the capture devices, each ending in a zero byte, the list
// ending with an empty name; filled by EnumerateCaptureDevices.
inline constexpr int32_t kCaptureNamesSize = 1024;
extern char CaptureDeviceNames[kCaptureNamesSize];
// Refills CaptureDeviceNames from the platform's list (or, in tests, from
// `lister`) and returns it.
using CaptureDeviceLister = bool (*)(void (*emit)(void* user, const char* name), void* user);
const char* EnumerateCaptureDevices(CaptureDeviceLister lister = nullptr);
// The device whose name is in the list (exact match), opened and running
// (paused capture), or null.
ALCdevice_struct* OpenCaptureDevice(const char* name);

inline constexpr int32_t kCaptureRate = 16000;
inline constexpr int32_t kCaptureStagingBytes = 8192;
inline constexpr int32_t kCaptureConvertedSamples = 2048;

struct ALCdevice_capture_sdl final : ALCdevice_struct {
    explicit ALCdevice_capture_sdl(const char* name);
    ~ALCdevice_capture_sdl() override;

    // Opens the stream asking for float mono at `rate`, makes the ring of
    // 2 x samples bytes and starts the stream.
    void CaptureOpen(int32_t rate, int32_t samples) override;
    void CaptureClose() override;
    void CaptureStart() override;
    void CaptureStop() override;
    // Up to `samples` samples (2 bytes each) out of the ring.
    void CaptureRead(void* buffer, int32_t samples) override;
    // Whole samples waiting in the ring.
    int32_t CaptureAvailable() override;

    // The ring of 2 x samples bytes (CaptureOpen makes it; tests feeding
    // packets by hand make it themselves).
    void MakeRing(int32_t samples);
    // One packet of `frames` frames as the stream delivers it: staged (as
    // silence while not capturing), converted and written to the ring.
    void RecordPacket(const void* data, int32_t frames);

    bool IsOpen() const { return stream_ != nullptr; }

    // The stream as opened: rate, channels and bits per sample.
    int32_t captureRate = kCaptureRate;
    int32_t captureChannels = 1;
    int32_t captureBits = 32;

private:
    static void Packet(void* user, const float* samples, int32_t frames);
    void ConvertStaged(int32_t frames);
    void EmitSample(int16_t sample);
    void FlushConverted();

    std::string name_;
    AudioCapture* stream_ = nullptr;
    RingBuffer* ring_ = nullptr;
    std::atomic<bool> capturing_{false};
    bool unhandledReported_ = false;
    // The float converters' read position inside the packet being converted:
    // a packet larger than the staging area is converted in pieces.
    int32_t readFrame_ = 0;
    uint32_t fraction_ = 0;
    int32_t convertedCount_ = 0;
    bool ringFull_ = false;  // the packet's remaining samples are dropped
    alignas(8) uint8_t staging_[kCaptureStagingBytes];
    int16_t converted_[kCaptureConvertedSamples];
};
