// Seeds of reliable_datagram_fuzz: datagrams as (sender byte, length byte,
// bytes): plain, sequenced (one of them twice), an acknowledgement list, a
// bad check word, an unknown type and short ones.
#include <cstdint>
#include <string>
#include <vector>

#include "seed_writer.h"

namespace {

// The check word: CRC-32 register from 0xFFFFFFFF, no final complement.
uint32_t Check(const std::string& bytes)
{
    uint32_t reg = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        reg ^= c;
        for (int k = 0; k < 8; ++k) reg = (reg >> 1) ^ (0xEDB88320u & (0u - (reg & 1u)));
    }
    return reg;
}

void Put32(std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i));
}

std::string Datagram(uint32_t type, uint32_t sequence, const std::string& payload, bool spoil = false)
{
    std::string body;
    Put32(body, type);
    if (type != 0) Put32(body, sequence);
    body += payload;
    std::string out;
    Put32(out, Check(body) ^ (spoil ? 1u : 0u));
    return out + body;
}

std::string Entry(char sender, const std::string& datagram)
{
    return std::string(1, sender) + static_cast<char>(datagram.size()) + datagram;
}

bool WriteReliableDatagramSeeds(const std::filesystem::path& folder)
{
    std::string acks;
    Put32(acks, 1);
    Put32(acks, 2);
    const std::vector<std::pair<const char*, std::string>> seeds = {
        {"plain", Entry(0, Datagram(0, 0, "plain"))},
        {"sequenced_twice", Entry(1, Datagram(1, 7, "once")) + Entry(1, Datagram(1, 7, "once"))},
        {"acks", Entry(2, Datagram(2, 9, acks)) + Entry(2, Datagram(2, 10, acks + "xy"))},
        {"bad_check", Entry(3, Datagram(1, 4, "spoilt", true))},
        {"unknown_type", Entry(4, Datagram(7, 4, "odd"))},
        {"short", Entry(5, "1234567") + Entry(5, Datagram(1, 3, "").substr(0, 11))},
    };
    for (const auto& [name, bytes] : seeds) {
        if (!WriteSeedFile(folder / name, bytes.data(), bytes.size())) return false;
    }
    return true;
}

const SeedWriterRegistration kRegistration("reliable_datagram_fuzz", WriteReliableDatagramSeeds);

}  // namespace
