// Builds RIFF/WAVE bytes chunk by chunk for the reader's tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wavetest {

class WaveBytes {
public:
    WaveBytes() { Text("RIFF").U32(0).Text("WAVE"); }

    // A "fmt " chunk of `size` bytes (16 or more; the rest zero).
    WaveBytes& Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t size = 16)
    {
        Text("fmt ").U32(size).U16(tag).U16(channels).U32(rate).U32(rate * channels * bits / 8)
            .U16(static_cast<uint16_t>(channels * bits / 8)).U16(bits);
        for (uint32_t i = 16; i < size; ++i) bytes.push_back(0);
        if (size & 1) bytes.push_back(0);
        return *this;
    }
    // Any chunk; `pad` adds the byte after an odd size.
    WaveBytes& Chunk(const char* id, const std::string& body, bool pad = true)
    {
        Text(id).U32(static_cast<uint32_t>(body.size()));
        bytes.insert(bytes.end(), body.begin(), body.end());
        if (pad && (body.size() & 1)) bytes.push_back(0);
        return *this;
    }
    WaveBytes& Text(const char* four) { bytes.insert(bytes.end(), four, four + 4); return *this; }
    WaveBytes& U16(uint16_t v) { bytes.push_back(uint8_t(v)); bytes.push_back(uint8_t(v >> 8)); return *this; }
    WaveBytes& U32(uint32_t v) { return U16(uint16_t(v)).U16(uint16_t(v >> 16)); }

    std::vector<uint8_t> bytes;
};

}  // namespace wavetest
