// Seeds of skeleton_text_fuzz: the tests' hand-written skeleton with its
// atlas, a two-bone IK chain, and a weighted mesh with deform keys.
#include <cstdint>
#include <string>
#include <vector>

#include "../../../tests/sprite/skeleton_fixture.h"
#include "seed_writer.h"

namespace {

// Packs an atlas text and a skeleton JSON text into one input and saves three such inputs under
// fixed names. Seed puts a two-byte atlas length in front, lowest byte first, which marks where
// the atlas ends and the JSON begins. An empty atlas, as in ik.bin, gives two zero bytes and then
// the JSON.
std::string Seed(const std::string& atlas, const std::string& json)
{
    std::string bytes;
    // The length has 16 bits: 300 is stored as 2C 01, but an atlas over 65535 bytes would wrap and
    // the stored split would fall inside it.
    bytes += char(atlas.size() & 0xFF);
    bytes += char((atlas.size() >> 8) & 0xFF);
    return bytes + atlas + json;
}

bool WriteSkeletonSeeds(const std::filesystem::path& folder)
{
    // In weighted.bin the four uvs make two vertices. The 14 numbers in vertices hold, for each
    // vertex, a bone count and then bone, x, y and weight per bone: 1 + 4 numbers, then 1 + 8,
    // where the two weights of 0.5 add up to 1. Line breaks and indents inside the raw strings are
    // part of the seed bytes.
    const std::vector<std::pair<const char*, std::string>> seeds = {
        {"fixture.bin", Seed(kSkeletonAtlas, kSkeletonJson)},
        {"ik.bin", Seed("", R"({"bones": [{"name": "root"}, {"name": "a", "parent": "root", "length": 10},
            {"name": "b", "parent": "a", "x": 10, "length": 10}, {"name": "t", "parent": "root", "x": 5, "y": 12}],
            "ik": [{"name": "k", "bones": ["a", "b"], "target": "t", "bendPositive": false}],
            "animations": {"m": {"bones": {"t": {"translate": [{"time": 0}, {"time": 1, "x": 8, "curve": "stepped"}]}}}}})")},
        {"weighted.bin", Seed(kSkeletonAtlas, R"({"bones": [{"name": "root"}, {"name": "b", "parent": "root", "x": 10}],
            "slots": [{"name": "s", "bone": "root", "attachment": "m"}],
            "skins": {"default": {"s": {"m": {"type": "mesh", "path": "armmesh", "uvs": [0, 0, 1, 0],
              "triangles": [0, 1, 0], "vertices": [1, 0, 2, 3, 1, 2, 0, 1, 0, 0.5, 1, 2, 0, 0.5]},
              "l": {"type": "linkedmesh", "parent": "m", "path": "armmesh"}}}},
            "events": {"e": {"int": 1}},
            "animations": {"x": {"deform": {"default": {"s": {"m": [{"time": 0}, {"time": 1, "offset": 2, "vertices": [4, 4]}]}}},
              "drawOrder": [{"time": 0.5, "offsets": [{"slot": "s", "offset": 0}]}],
              "events": [{"time": 0.25, "name": "e"}],
              "slots": {"s": {"attachment": [{"time": 0.5, "name": "l"}], "rgba": [{"time": 0, "color": "ff00ff80"}]}}}}})")},
    };
    for (const auto& [name, bytes] : seeds)
        if (!WriteSeedFile(folder / name, bytes.data(), bytes.size())) return false;
    return true;
}

const SeedWriterRegistration kRegistration("skeleton_text_fuzz", WriteSkeletonSeeds);

}  // namespace
