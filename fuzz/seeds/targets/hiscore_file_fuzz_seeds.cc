// Seeds of hiscore_file_fuzz: a full table with padded and unpadded names and
// an unnamed entry, one with a header claiming too much, one cut inside a
// record and one with an over-long name.
#include <cstdint>
#include <string>
#include <vector>

#include "seed_writer.h"

namespace {

void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The length word counts the name without its padding. Padding goes by the size of the whole
// buffer, which works because the header is 8 bytes: "abcde" ends at 8 + 4 + 5 = 17 and gets three
// bytes, "abcd" gets none.
void Record(std::vector<uint8_t>& b, const std::string& name, int32_t score)
{
    Put32(b, static_cast<uint32_t>(name.size()));
    b.insert(b.end(), name.begin(), name.end());
    while (b.size() % 4) b.push_back(0xF0);
    Put32(b, static_cast<uint32_t>(score));
}

std::vector<uint8_t> File(const std::vector<std::string>& names, int32_t extraTotal, size_t cut)
{
    std::vector<uint8_t> b{'H', 'I', 'S', 'C'};
    // Holds the place of the total size, which is known only once the records are in.
    Put32(b, 0);
    int32_t score = 1000;
    for (const std::string& n : names) Record(b, n, score -= 7);
    const uint32_t total = static_cast<uint32_t>(b.size()) + static_cast<uint32_t>(extraTotal);
    for (int i = 0; i < 4; ++i) b[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(total >> (8 * i));
    // Cutting comes after the total is stored, so the header still claims the full size. Cutting 9
    // bytes from the last 16-byte record leaves its length word and "vvv".
    if (cut > 0 && cut < b.size()) b.resize(b.size() - cut);
    return b;
}

bool WriteHiscoreSeeds(const std::filesystem::path& folder)
{
    const std::vector<std::string> ten = {"abcde", "abcd", "", "<nobody>", "\xC3\xA9t\xC3\xA9",
                                          "x", "yy", "zzz", "wwww", "vvvvv"};
    const std::vector<std::vector<uint8_t>> seeds = {
        File(ten, 0, 0),
        File(ten, 5, 0),
        File(ten, 0, 9),
        File({"a", std::string(300, 'n'), "b"}, 0, 0),
        File({}, 0, 0),
    };
    int n = 0;
    for (const std::vector<uint8_t>& s : seeds)
        if (!WriteSeedFile(folder / ("seed" + std::to_string(n++)), s.data(), s.size())) return false;
    return true;
}

const SeedWriterRegistration kRegistration("hiscore_file_fuzz", WriteHiscoreSeeds);

}  // namespace
