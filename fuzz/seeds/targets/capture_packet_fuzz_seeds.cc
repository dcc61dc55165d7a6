// Seeds of capture_packet_fuzz: 16,000 Hz mono float, 48,000 Hz stereo float
// and 16-bit mono packets, capturing, with a ring of 32,000 samples.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "seed_writer.h"

namespace {

// Builds the input as channel count, sample kind, four rate bytes in host order, a byte of 1 and
// the ring size low byte first (32000 gives 0x00, 0x7D), then the samples.
std::string Seed(uint8_t channels, uint8_t bits, int32_t rate, size_t frames)
{
    std::string s;
    s += char(channels);
    s += char(bits);
    char r[4];
    std::memcpy(r, &rate, 4);
    s.append(r, 4);
    s += char(1);
    s += char(32000 & 255);
    s += char(32000 >> 8);
    const size_t frameBytes = size_t(channels) * (bits == 1 ? 4 : 2);
    // The loop counts bytes, so the 16-bit seed is filled with float bytes too: 512 frames * 2
    // bytes take 256 floats. The ramp runs from -1.0 to 0.96 and restarts after 50 floats.
    for (size_t i = 0; i < frames * frameBytes; i += 4) {
        const float v = float(i % 200) / 100.0f - 1.0f;
        char f[4];
        std::memcpy(f, &v, 4);
        s.append(f, 4);
    }
    return s;
}

bool WriteCapturePacketSeeds(const std::filesystem::path& folder)
{
    const std::vector<std::pair<const char*, std::string>> seeds = {
        {"mono_float_16k", Seed(1, 1, 16000, 480)},
        {"stereo_float_48k", Seed(2, 1, 48000, 480)},
        {"mono_s16", Seed(1, 0, 16000, 512)},
        {"large_mono_float", Seed(1, 1, 44100, 5000)},
    };
    for (const auto& [name, bytes] : seeds)
        if (!WriteSeedFile(folder / name, bytes.data(), bytes.size())) return false;
    return true;
}

const SeedWriterRegistration kRegistration("capture_packet_fuzz", WriteCapturePacketSeeds);

}  // namespace
