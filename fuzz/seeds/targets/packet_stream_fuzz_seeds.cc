// Seeds of packet_stream_fuzz: byte 0 picks the chunk sizes, then framed
// packets (empty, short, several in a row), a debugger packet, a raw run and
// a header cut short.
#include <string>
#include <vector>

#include "seed_writer.h"

namespace {

void Put32(std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; ++i) s += char(v >> (8 * i));
}

std::string Framed(const std::string& payload)
{
    std::string s;
    Put32(s, 0xDEADC0DEu);
    Put32(s, 12);
    Put32(s, static_cast<uint32_t>(payload.size()));
    return s + payload;
}

bool WritePacketStreamSeeds(const std::filesystem::path& folder)
{
    std::string debugPacket;
    Put32(debugPacket, 0xBE11C0DEu);
    Put32(debugPacket, 44);
    Put32(debugPacket, 20);
    debugPacket += "12345678";
    const std::vector<std::pair<const char*, std::string>> seeds = {
        {"empty_payload", std::string(1, '\x01') + Framed("")},
        {"two_packets", std::string(1, '\x05') + Framed("hello") + Framed(std::string(40, 'x'))},
        {"many_small", std::string(1, '\xff') + Framed("a") + Framed("bc") + Framed("def") + Framed("")},
        {"debugger", std::string(1, '\x22') + debugPacket + Framed("after")},
        {"raw", std::string(1, '\x10') + "plain bytes with no header at all"},
        {"cut_header", std::string(1, '\x03') + Framed("whole") + Framed("z").substr(0, 7)},
    };
    for (const auto& [name, bytes] : seeds) {
        if (!WriteSeedFile(folder / name, bytes.data(), bytes.size())) return false;
    }
    return true;
}

const SeedWriterRegistration kRegistration("packet_stream_fuzz", WritePacketStreamSeeds);

}  // namespace
