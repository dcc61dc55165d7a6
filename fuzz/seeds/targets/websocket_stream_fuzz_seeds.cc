// Seeds of websocket_stream_fuzz: byte 0 picks the chunk sizes, then frames
// as a server sends them (binary, with packet headers inside), masked ones,
// a fragmented message, a ping, a close and an unknown opcode.
#include <string>
#include <vector>

#include "seed_writer.h"

namespace {

// Builds WebSocket frames and writes them as seeds, strung together after one leading byte. Framed
// puts a 12-byte packet header before a text, Frame wraps that or a bare text in a WebSocket
// header, and the seed table joins the frames in the order a reader meets them.
std::string Frame(unsigned char first, const std::string& payload, bool masked = false)
{
    std::string s(1, static_cast<char>(first));
    const char key[4] = {0x0a, 0x1b, 0x2c, 0x3d};
    const char maskBit = masked ? '\x80' : '\0';
    if (payload.size() <= 125) {
        s += static_cast<char>(maskBit | static_cast<char>(payload.size()));
    } else {
        s += static_cast<char>(maskBit | 126);
        // Code 126 announces a 16-bit length, high byte first: 200 bytes through Framed make 212,
        // written as 00 D4. A payload must therefore stay below 65536 bytes.
        s += static_cast<char>(payload.size() >> 8);
        s += static_cast<char>(payload.size() & 0xFF);
    }
    if (masked) s.append(key, 4);
    for (size_t i = 0; i < payload.size(); ++i) s += static_cast<char>(payload[i] ^ (masked ? key[i & 3] : 0));
    return s;
}

std::string Framed(const std::string& payload)
{
    // The explicit count keeps the zero bytes, at which a plain literal would end.
    std::string s = std::string("\xDE\xC0\xAD\xDE\x0C\0\0\0", 8);
    // Low byte first, unlike the frame length above: "hello" gives 05 00 00 00.
    for (int i = 0; i < 4; ++i) s += static_cast<char>(payload.size() >> (8 * i));
    return s + payload;
}

bool WriteWebSocketStreamSeeds(const std::filesystem::path& folder)
{
    // In a frame's first byte 0x80 marks the last frame of a message and the low four bits are the
    // opcode, so the fragmented message runs 0x01, 0x00, 0x80.
    const std::vector<std::pair<const char*, std::string>> seeds = {
        {"binary", std::string(1, '\x01') + Frame(0x82, Framed("hello")) + Frame(0x82, "raw")},
        {"masked", std::string(1, '\x07') + Frame(0x82, Framed(std::string(200, 'm')), true)},
        {"fragments", std::string(1, '\x03') + Frame(0x01, "one ") + Frame(0x00, "two ") + Frame(0x80, "three")},
        {"ping", std::string(1, '\x11') + Frame(0x89, "ping?") + Frame(0x82, "after")},
        {"close", std::string(1, '\x20') + Frame(0x88, std::string("\x03\xe8", 2)) + Frame(0x82, "late")},
        {"unknown", std::string(1, '\x40') + Frame(0x83, "odd") + Frame(0x82, "dropped")},
    };
    for (const auto& [name, bytes] : seeds) {
        if (!WriteSeedFile(folder / name, bytes.data(), bytes.size())) return false;
    }
    return true;
}

const SeedWriterRegistration kRegistration("websocket_stream_fuzz", WriteWebSocketStreamSeeds);

}  // namespace
