// Seeds of wave_fuzz: WAVE files of each accepted sample layout, with a
// "LIST" chunk, an 18-byte "fmt " chunk and an odd chunk with its pad byte.
#include <cstdint>
#include <string>
#include <vector>

#include "seed_writer.h"

namespace {

// Builds small PCM WAVE files in memory and writes them out as seeds. A Wave starts with its RIFF
// header, and Fmt and Chunk return the object, so a seed is one chained expression whose call
// order is the byte order in the file. Numbers go in low byte first, and WriteWaveSeeds gives up
// at the first file that cannot be written.
class Wave {
public:
    Wave() { Text("RIFF").U32(0).Text("WAVE"); }
    Wave& Fmt(uint16_t channels, uint16_t bits, uint32_t extra = 0)
    {
        // The size field counts the extra bytes, so extra = 2 declares 18. Two channels of 16 bits
        // give 88200 bytes a second and 4 bytes a frame.
        Text("fmt ").U32(16 + extra).U16(1).U16(channels).U32(22050).U32(22050 * channels * bits / 8)
            .U16(uint16_t(channels * bits / 8)).U16(bits);
        bytes.append(extra + (extra & 1), '\0');
        return *this;
    }
    Wave& Chunk(const char* id, const std::string& body)
    {
        // The declared size leaves out the pad byte: "abc" declares 3 but takes 4, which keeps the
        // next chunk at an even offset.
        Text(id).U32(uint32_t(body.size()));
        bytes += body;
        if (body.size() & 1) bytes += '\0';
        return *this;
    }
    Wave& Text(const char* four) { bytes.append(four, 4); return *this; }
    Wave& U16(uint16_t v) { bytes += char(v & 255); bytes += char(v >> 8); return *this; }
    Wave& U32(uint32_t v) { return U16(uint16_t(v)).U16(uint16_t(v >> 16)); }

    std::string bytes;
};

bool WriteWaveSeeds(const std::filesystem::path& folder)
{
    std::string samples;
    for (int i = 0; i < 64; ++i) samples += char(i * 37);
    const std::vector<std::pair<const char*, Wave>> seeds = {
        {"mono16.wav", Wave().Fmt(1, 16).Chunk("data", samples)},
        {"stereo16.wav", Wave().Fmt(2, 16).Chunk("data", samples)},
        {"mono8.wav", Wave().Fmt(1, 8).Chunk("data", samples)},
        {"stereo8.wav", Wave().Fmt(2, 8).Chunk("data", samples)},
        {"list.wav", Wave().Fmt(1, 16).Chunk("LIST", "INFOISFT\x05\0\0\0test\0").Chunk("data", samples)},
        {"fmt18.wav", Wave().Fmt(2, 16, 2).Chunk("data", samples)},
        {"odd_chunk.wav", Wave().Fmt(1, 8).Chunk("junk", "abc").Chunk("data", samples.substr(0, 33))},
    };
    for (const auto& [name, wave] : seeds) {
        if (!WriteSeedFile(folder / name, wave.bytes.data(), wave.bytes.size())) return false;
    }
    return true;
}

const SeedWriterRegistration kRegistration("wave_fuzz", WriteWaveSeeds);

}  // namespace
