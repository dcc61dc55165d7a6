// Seeds of store_results_fuzz: a details record as a store library would
// fill it (short texts ended by zero bytes), one whose texts fill their
// fields without a zero byte, and one cut inside the title.
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "korvelt_store_cloud.h"
#include "seed_writer.h"

namespace {

bool WriteStoreResultsSeeds(const std::filesystem::path& folder)
{
    SteamUGCDetails_t plain{};
    plain.publishedFileId = 2000;
    plain.result = 1;
    std::strcpy(plain.title, "Item 2000");
    std::strcpy(plain.description, "About 2000");
    std::strcpy(plain.tags, "maps,levels");
    std::strcpy(plain.fileName, "item.bin");
    std::strcpy(plain.url, "http://example.invalid/");
    plain.score = 0.5f;
    SteamUGCDetails_t full = plain;
    std::memset(full.title, 'T', sizeof full.title);
    std::memset(full.description, 'D', sizeof full.description);
    std::memset(full.tags, 'g', sizeof full.tags);
    std::memset(full.fileName, 'f', sizeof full.fileName);
    std::memset(full.url, 'u', sizeof full.url);
    const auto* p = reinterpret_cast<const char*>(&plain);
    const auto* f = reinterpret_cast<const char*>(&full);
    const std::vector<std::pair<const char*, std::string>> seeds = {
        {"plain", std::string(p, sizeof plain)},
        {"texts_without_end", std::string(f, sizeof full)},
        {"cut_in_title", std::string(p, offsetof(SteamUGCDetails_t, title) + 4)},
    };
    for (const auto& [name, bytes] : seeds)
        if (!WriteSeedFile(folder / name, bytes.data(), bytes.size())) return false;
    return true;
}

const SeedWriterRegistration kRegistration("store_results_fuzz", WriteStoreResultsSeeds);

}  // namespace
