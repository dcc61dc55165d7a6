// Seeds of datagram_read_fuzz: byte 0 picks a script socket or a server and
// reliable datagrams, then (length, bytes) datagrams: empty ones between
// others, a framed one, a framed header that promises more than came, and,
// to a reliable socket, a plain reliable datagram whose check word is wrong.
#include <string>
#include <vector>

#include "seed_writer.h"

namespace {

void Put32(std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; ++i) s += char(v >> (8 * i));
}

std::string Datagram(const std::string& bytes) { return std::string(1, char(bytes.size())) + bytes; }

std::string Framed(const std::string& payload, uint32_t declared)
{
    std::string s;
    Put32(s, 0xDEADC0DEu);
    Put32(s, 12);
    Put32(s, declared);
    return s + payload;
}

bool WriteDatagramReadSeeds(const std::filesystem::path& folder)
{
    const std::string empty = Datagram("");
    const std::string framed = Datagram(Framed("LATER", 5));
    const std::string overlong = Datagram(Framed("cut", 200));
    std::string plainReliable;
    Put32(plainReliable, 0);
    plainReliable += std::string(4, '\0') + "payload";
    const std::vector<std::pair<const char*, std::string>> seeds = {
        {"socket_empty_between", std::string(1, '\x00') + Datagram("one") + empty + empty + Datagram("two")},
        {"server_empty_between", std::string(1, '\x01') + empty + Datagram("after") + empty},
        {"socket_framed", std::string(1, '\x00') + framed + overlong + empty},
        {"server_framed", std::string(1, '\x01') + framed + overlong},
        {"reliable_socket", std::string(1, '\x02') + empty + Datagram(plainReliable) + Datagram("x")},
        {"only_empty", std::string(1, '\x00') + empty + empty + empty},
    };
    for (const auto& [name, bytes] : seeds) {
        if (!WriteSeedFile(folder / name, bytes.data(), bytes.size())) return false;
    }
    return true;
}

const SeedWriterRegistration kRegistration("datagram_read_fuzz", WriteDatagramReadSeeds);

}  // namespace
