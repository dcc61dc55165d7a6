// libFuzzer target over the capture device's packet conversion: any packet
// of any stream layout and rate the platform might report must leave only
// whole 16-bit samples in the ring, never a read or write outside the
// packet, the staging and converted areas or the ring.
//
// Input: 1 byte of channels (0..3), 1 byte of bits (16 or 32 by its low bit,
// or 8 / 24 for odd layouts), 4 bytes of rate, 1 byte of flags (bit 0:
// capturing), 2 bytes of ring samples; the rest is the packet, copied into a
// block of exactly its length.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "audio/capture_device.h"
#include "core/console.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static DummyConsole quiet;
    DebugConsole = &quiet;
    if (size < 9) return 0;
    static const int32_t kBits[4] = {16, 32, 8, 24};
    ALCdevice_capture_sdl device("fuzz");
    device.captureChannels = data[0] & 3;
    device.captureBits = kBits[data[1] & 3];
    int32_t rate;
    std::memcpy(&rate, data + 2, 4);
    device.captureRate = rate;
    if (data[6] & 1) device.CaptureStart();
    const int32_t ringSamples = 1 + (int32_t(data[7]) | int32_t(data[8]) << 8);
    device.MakeRing(ringSamples);
    data += 9;
    size -= 9;
    const int32_t frameBytes = device.captureChannels > 0 ? device.captureChannels * device.captureBits / 8 : 1;
    const int32_t frames = int32_t(size / size_t(frameBytes));
    std::unique_ptr<uint8_t[]> packet(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(packet.get(), data, size);
    // Twice, so the ring may fill and wrap.
    device.RecordPacket(packet.get(), frames);
    device.RecordPacket(packet.get(), frames);
    const int32_t waiting = device.CaptureAvailable();
    if (waiting >= ringSamples) __builtin_trap();
    std::vector<int16_t> out(size_t(waiting) + 1);
    device.CaptureRead(out.data(), waiting + 1);
    if (device.CaptureAvailable() != 0) __builtin_trap();
    return 0;
}
