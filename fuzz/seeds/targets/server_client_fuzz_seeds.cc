// Seeds of server_client_fuzz: byte 0 bit 0 logs in first; then a wrong
// reply, a short one, framed packets, a debugger packet and a raw run.
#include <string>
#include <vector>

#include "seed_writer.h"

namespace {

// Writes five inputs, each a first byte followed by the bytes of a server's side of the exchange.
// Put32 lays down words lowest byte first, Framed puts a three-word header before a payload, and
// WriteServerClientSeeds joins the pieces. A file that can't be written ends the run with false,
// leaving the earlier ones in place.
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

bool WriteServerClientSeeds(const std::filesystem::path& folder)
{
    std::string wrongReply;
    Put32(wrongReply, 1);
    Put32(wrongReply, 2);
    Put32(wrongReply, 16);
    Put32(wrongReply, 0);
    std::string debugPacket;
    Put32(debugPacket, 0xBE11C0DEu);
    Put32(debugPacket, 44);
    // 20 counts the whole packet, 12 header bytes plus the 8 that follow, whereas the third word
    // in Framed counts the payload alone.
    Put32(debugPacket, 20);
    debugPacket += "12345678";
    // The zero byte needs the count-and-character constructor: a plain "\x00" literal would
    // convert to an empty string and the byte would be lost.
    const std::vector<std::pair<const char*, std::string>> seeds = {
        {"wrong_reply", std::string(1, '\x00') + wrongReply},
        {"short_reply", std::string(1, '\x00') + "abc"},
        {"packets", std::string(1, '\x01') + Framed("hello") + Framed("") + Framed(std::string(300, 'x'))},
        {"debugger", std::string(1, '\x01') + debugPacket},
        {"raw", std::string(1, '\x01') + "plain bytes with no header at all"},
    };
    for (const auto& [name, bytes] : seeds) {
        if (!WriteSeedFile(folder / name, bytes.data(), bytes.size())) return false;
    }
    return true;
}

const SeedWriterRegistration kRegistration("server_client_fuzz", WriteServerClientSeeds);

}  // namespace
