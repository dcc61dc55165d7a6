#include "audio/capture_device.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/mixer_interface.h"
#include "core/console.h"
#include "core/ring_buffer.h"
#include "platform/audio_device.h"

char CaptureDeviceNames[kCaptureNamesSize];

namespace {

constexpr int32_t kCaptureRingSamples = 32000;
constexpr int32_t kPacketFrames = 1024;

struct NameListFill {
    size_t position = 0;
    int32_t index = 0;
    bool full = false;
};

void AppendName(void* user, const char* name)
{
    NameListFill* fill = static_cast<NameListFill*>(user);
    if (fill->full) return;
    const size_t length = std::min(std::strlen(name), size_t(kCaptureNamesSize - 1));
    // Room for the name, its zero byte and the empty name that ends the list.
    if (fill->position + length + 1 >= size_t(kCaptureNamesSize)) {
        DebugConsole->Output("out of space for device string %d\n", fill->index);
        fill->full = true;
        return;
    }
    std::memcpy(CaptureDeviceNames + fill->position, name, length);
    fill->position += length;
    CaptureDeviceNames[fill->position++] = 0;
    ++fill->index;
}

bool NameInList(const char* name)
{
    for (const char* entry = CaptureDeviceNames; *entry; entry += std::strlen(entry) + 1)
        if (std::strcmp(entry, name) == 0) return true;
    return false;
}

// A float sample as 16 bits: NaN is silence and loud input is clamped
// (the plain conversion of an out-of-range float is undefined).
int16_t FloatToSample(float scaled)
{
    if (!(scaled == scaled)) return 0;
    return int16_t(std::clamp(scaled, -32768.0f, 32767.0f));
}

}  // namespace

const char* EnumerateCaptureDevices(CaptureDeviceLister lister)
{
    CaptureDeviceNames[0] = 0;
    CaptureDeviceNames[1] = 0;
    NameListFill fill;
    (lister ? lister : AudioCapture_ListDevices)(AppendName, &fill);
    CaptureDeviceNames[fill.position] = 0;
    return CaptureDeviceNames;
}

ALCdevice_struct* OpenCaptureDevice(const char* name)
{
    if (!name || !NameInList(name)) {
        DebugConsole->Output("could not find device %s\n", name ? name : "");
        return nullptr;
    }
    ALCdevice_capture_sdl* device = new ALCdevice_capture_sdl(name);
    device->CaptureOpen(kCaptureRate, kCaptureRingSamples);
    if (!device->IsOpen()) {
        delete device;
        return nullptr;
    }
    return device;
}

ALCdevice_capture_sdl::ALCdevice_capture_sdl(const char* name) : name_(name ? name : "") {}

ALCdevice_capture_sdl::~ALCdevice_capture_sdl()
{
    CaptureClose();
    delete ring_;
}

void ALCdevice_capture_sdl::MakeRing(int32_t samples)
{
    delete ring_;
    ring_ = new RingBuffer(uint32_t(std::clamp(samples, 1, 1 << 28)) * 2u);
}

void ALCdevice_capture_sdl::CaptureOpen(int32_t rate, int32_t samples)
{
    if (stream_) return;
    AudioDeviceFormat wanted;
    wanted.frequency = rate;
    wanted.channels = 1;
    wanted.frames = kPacketFrames;
    AudioDeviceFormat obtained;
    captureRate = rate;
    captureChannels = 1;
    captureBits = 32;
    AudioCapture* stream = AudioCapture_Open(name_.c_str(), wanted, Packet, this, &obtained);
    if (!stream) {
        DebugConsole->Output("%s\n", AudioDevice_LastError());
        return;
    }
    // Set before the stream runs: the capture thread reads them.
    captureRate = obtained.frequency;
    captureChannels = obtained.channels;
    captureBits = 32;
    unhandledReported_ = false;
    MakeRing(samples);
    stream_ = stream;
    AudioCapture_Pause(stream_, false);
}

void ALCdevice_capture_sdl::CaptureClose()
{
    if (!stream_) return;
    // Returns once no packet is being converted.
    AudioCapture_Close(stream_);
    stream_ = nullptr;
}

void ALCdevice_capture_sdl::CaptureStart() { capturing_.store(true); }

void ALCdevice_capture_sdl::CaptureStop() { capturing_.store(false); }

void ALCdevice_capture_sdl::CaptureRead(void* buffer, int32_t samples)
{
    if (!ring_ || !buffer || samples <= 0) return;
    ring_->Read(buffer, uint32_t(samples) * 2u);
}

int32_t ALCdevice_capture_sdl::CaptureAvailable() { return ring_ ? int32_t(ring_->GetUsedSpace() / 2) : 0; }

void ALCdevice_capture_sdl::Packet(void* user, const float* samples, int32_t frames)
{
    static_cast<ALCdevice_capture_sdl*>(user)->RecordPacket(samples, frames);
}

void ALCdevice_capture_sdl::RecordPacket(const void* data, int32_t frames)
{
    const bool mono16 = captureChannels == 1 && captureBits == 16;
    const bool float32 = (captureChannels == 1 || captureChannels == 2) && captureBits == 32;
    if (!mono16 && !float32) {
        // Nothing of such a packet reaches the ring; said once per stream.
        if (!unhandledReported_) {
            DebugConsole->Output("Unhandled input format : %d channels, %d bits per sample\n", captureChannels,
                                 captureBits);
            unhandledReported_ = true;
        }
        return;
    }
    if (!data || frames <= 0) return;
    const int32_t frameBytes = captureChannels * captureBits / 8;
    const int32_t piece = kCaptureStagingBytes / frameBytes;
    const bool silent = !capturing_.load(std::memory_order_relaxed);
    readFrame_ = 0;
    fraction_ = 0;
    convertedCount_ = 0;
    ringFull_ = false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // A packet larger than the staging area is converted piece by piece,
    // the read position carried across.
    for (int32_t base = 0; base < frames && !ringFull_; base += piece) {
        const int32_t count = std::min(piece, frames - base);
        const size_t size = size_t(count) * size_t(frameBytes);
        if (silent) {
            std::memset(staging_, 0, size);
        } else {
            std::memcpy(staging_, bytes + size_t(base) * size_t(frameBytes), size);
        }
        ConvertStaged(count);
    }
    FlushConverted();
}

void ALCdevice_capture_sdl::ConvertStaged(int32_t frames)
{
    if (captureBits == 16) {
        const int16_t* in = reinterpret_cast<const int16_t*>(staging_);
        for (int32_t i = 0; i < frames && !ringFull_; ++i) EmitSample(in[i]);
        return;
    }
    // 14-bit fixed-point step through the packet: 16,384 per output sample
    // at 16,000 Hz. A rate too small to move is held at the least step.
    const double exact = double(captureRate) / double(kCaptureRate) * 16384.0;
    const uint32_t step = exact >= 1.0 ? uint32_t(std::min(exact, 2147483647.0)) : 1u;
    const float* in = reinterpret_cast<const float*>(staging_);
    // Every sample written is delivered, the one written at the packet's
    // last frame too.
    while (readFrame_ < frames && !ringFull_) {
        float value;
        if (captureChannels == 1) {
            value = in[readFrame_] * 32767.0f;
        } else {
            const float left = in[size_t(readFrame_) * 2] * 32767.0f;
            const float right = in[size_t(readFrame_) * 2 + 1] * 32767.0f;
            value = (left + right) * 0.5f;
        }
        EmitSample(FloatToSample(value));
        fraction_ += step;
        readFrame_ += int32_t(fraction_ >> 14);
        fraction_ &= 0x3FFF;
    }
    readFrame_ -= frames;
}

void ALCdevice_capture_sdl::EmitSample(int16_t sample)
{
    converted_[convertedCount_++] = sample;
    if (convertedCount_ == kCaptureConvertedSamples) FlushConverted();
}

void ALCdevice_capture_sdl::FlushConverted()
{
    if (convertedCount_ > 0) {
        // Whole samples only: half a sample would shift every later read.
        const uint32_t room = ring_ ? ring_->GetFreeSpace() & ~1u : 0u;
        const uint32_t bytes = uint32_t(convertedCount_) * 2u;
        if (room > 0) ring_->Write(converted_, std::min(bytes, room));
        // What does not fit is dropped, the oldest samples stay; the rest of
        // the packet need not be converted.
        if (bytes >= room) ringFull_ = true;
    }
    convertedCount_ = 0;
}

// ---- the capture rows of the mixer interface ------------------------------------

ALCdevice_struct* alcCaptureOpenDevice(const char* name, uint32_t /*frequency*/, int32_t /*format*/,
                                       int32_t /*bufferSize*/)
{
    return OpenCaptureDevice(name);
}

bool alcCaptureCloseDevice(ALCdevice_struct* device)
{
    if (!device) return false;
    device->CaptureStop();
    device->CaptureClose();
    delete device;
    return true;
}

void alcCaptureStart(ALCdevice_struct* device)
{
    if (device) device->CaptureStart();
}

void alcCaptureStop(ALCdevice_struct* device)
{
    if (device) device->CaptureStop();
}

void alcCaptureSamples(ALCdevice_struct* device, void* buffer, int32_t samples)
{
    if (device) device->CaptureRead(buffer, samples);
}
