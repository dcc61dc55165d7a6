// Seeds of input_playback_fuzz: recordings of each kind of frame record, one
// of another version, one cut inside a record, and saved virtual-key parts,
// in the target's input layout.
#include <cstdint>
#include <string>
#include <vector>

#include "seed_writer.h"

namespace {

// Builds nine seed inputs in memory, each opening with a mode byte (0 from Recording, 2 from
// VirtualKeys), and saves them to the given folder. Both builders append their numbers through
// Put32, lowest byte first, so 20817 (0x5151) becomes 51 51 00 00. The registration object at the
// end hands WriteInputPlaybackSeeds over under the target's name; nothing here calls it directly.
void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Mode 0: the inflated recording.
std::vector<uint8_t> Recording(uint32_t version, uint32_t flags, int frames, size_t cut)
{
    std::vector<uint8_t> b{0};
    Put32(b, version);
    for (int i = 0; i < 18; ++i) Put32(b, 0x9E3779B9u * (i + 1));  // seed, index, the 16 words
    b[1 + 8] = 3;                                                    // index 3
    Put32(b, 0);
    Put32(b, static_cast<uint32_t>(frames));
    Put32(b, flags);
    for (char c : std::string("name")) b.push_back(static_cast<uint8_t>(c));
    b.push_back(0);
    // Bit 1 wins over bit 0, so flags 3 means ten devices, not eleven. Flags 7 gives 10 * 21 + 773
    // = 983 values, or 3932 bytes a frame.
    const int devices = (flags & 2) ? 10 : (flags & 1) ? 1 : 0;
    const int values = devices * 21 + ((flags & 4) ? 773 : 0);
    for (int f = 0; f < frames; ++f)
        for (int v = 0; v < values; ++v) Put32(b, static_cast<uint32_t>((v + f) % 3));
    // A cut as long as the buffer or longer leaves the recording whole, which keeps the
    // subtraction from wrapping.
    if (cut > 0 && cut < b.size()) b.resize(b.size() - cut);
    return b;
}

std::vector<uint8_t> VirtualKeys(int32_t version, int32_t count)
{
    std::vector<uint8_t> b{2};
    Put32(b, static_cast<uint32_t>(version));
    Put32(b, static_cast<uint32_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        // Each record takes 4 + 10 * 4 = 44 bytes, so count 2 gives 9 + 88 = 97 bytes in all.
        b.insert(b.end(), {1, 0, static_cast<uint8_t>(i), 0});
        for (int32_t v : {0, 0, 50, 50, 50, 50, 0, 0, 32, 0}) Put32(b, static_cast<uint32_t>(v));
    }
    return b;
}

bool WriteInputPlaybackSeeds(const std::filesystem::path& folder)
{
    const std::vector<std::vector<uint8_t>> seeds = {
        Recording(20817, 4, 1, 0),  Recording(20817, 1, 2, 0),   Recording(20817, 3, 1, 0),
        Recording(20817, 7, 1, 40), Recording(20816, 4, 1, 0),   Recording(20817, 0, 0, 0),
        VirtualKeys(852, 2),        VirtualKeys(852, 130),       VirtualKeys(851, 0),
    };
    int n = 0;
    for (const std::vector<uint8_t>& s : seeds)
        if (!WriteSeedFile(folder / ("seed" + std::to_string(n++)), s.data(), s.size())) return false;
    return true;
}

const SeedWriterRegistration kRegistration("input_playback_fuzz", WriteInputPlaybackSeeds);

}  // namespace
