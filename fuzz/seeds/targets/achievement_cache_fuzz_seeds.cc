// Seeds of achievement_cache_fuzz: a cache file of three records (a score and
// two achievements), one with an empty name, and one cut inside its value.
#include <cstdint>
#include <string>
#include <vector>

#include "seed_writer.h"

namespace {

void Record(std::string& s, uint32_t kind, const std::string& name, uint32_t value)
{
    for (int i = 0; i < 4; ++i) s += char((kind >> (8 * i)) & 255);
    s += name;
    s += '\0';
    for (int i = 0; i < 4; ++i) s += char((value >> (8 * i)) & 255);
}

bool WriteAchievementCacheSeeds(const std::filesystem::path& folder)
{
    std::string three;
    Record(three, 1, "highscore", 1234);
    Record(three, 2, "first_win", 0x42c80000u);
    Record(three, 3, "half_way", 0x42480000u);
    std::string empty;
    Record(empty, 2, "", 0);
    std::string cut = three.substr(0, three.size() - 2);
    const std::vector<std::pair<const char*, std::string>> seeds = {
        {"three_records", three},
        {"empty_name", empty},
        {"cut_value", cut},
    };
    for (const auto& [name, bytes] : seeds)
        if (!WriteSeedFile(folder / name, bytes.data(), bytes.size())) return false;
    return true;
}

const SeedWriterRegistration kRegistration("achievement_cache_fuzz", WriteAchievementCacheSeeds);

}  // namespace
