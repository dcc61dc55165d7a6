// Seeds of texture_groups_fuzz: a data file with texture groups holding
// every list kind and embedded images pointing at texture-page entries.
#include <cstdio>
#include <string>

#include "data_file_writer.h"
#include "seed_writer.h"
#include "texture_groups_chunk_writer.h"

namespace {

bool WriteTextureGroupSeeds(const std::filesystem::path& folder)
{
    kvtool::DataFileWriter w;
    w.AddTexturePage(kvtool::MakeTexturePage(0, 0, 8, 8, 0, 0, 8, 8, 8, 8, 0));
    kvtool::SetTextureGroupsChunk(w, {{"Default", {0, 3}, {1, 2}, {4}, {5}, {6, 7}}, {"", {}, {}, {}, {}, {}}});
    kvtool::SetEmbeddedImagesChunk(w, {{"pt_shape_disk", 0}, {"none", -1}});
    std::vector<uint8_t> bytes;
    std::string error;
    if (!w.Build(&bytes, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return WriteSeedFile(folder / "texture_groups.win", bytes.data(), bytes.size());
}

const SeedWriterRegistration kRegistration("texture_groups_fuzz", WriteTextureGroupSeeds);

}  // namespace
