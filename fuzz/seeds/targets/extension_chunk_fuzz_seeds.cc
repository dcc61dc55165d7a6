// Seeds of extension_chunk_fuzz: data files with EXTN chunks made by the
// data-file writer: two packages (one absent entry) with files and functions
// of text and real kinds, and a function of 20 argument kinds.
#include <cstdio>
#include <string>

#include "data_file_writer.h"
#include "extensions_chunk_writer.h"
#include "seed_writer.h"

namespace {

bool Write(const std::filesystem::path& path, std::vector<kvtool::ExtensionPackageSpec> packages)
{
    kvtool::DataFileWriter w;
    kvtool::SetExtensionsChunk(w, std::move(packages));
    std::vector<uint8_t> bytes;
    std::string error;
    if (!w.Build(&bytes, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return WriteSeedFile(path, bytes.data(), bytes.size());
}

bool WriteExtensionSeeds(const std::filesystem::path& folder)
{
    kvtool::ExtensionFileSpec file;
    file.fileName = "ext.so";
    file.initName = "ext_init";
    file.finalName = "ext_final";
    file.functions = {{"ext_init", 1, 0, 2, "fx_init", {}},
                      {"ext_join", 2, 0, 1, "fx_join", {1, 1}},
                      {"ext_wide", 3, 12, 2, "fx_wide", std::vector<uint32_t>(20, 2)}};
    kvtool::ExtensionPackageSpec first{true, "ext_one", "second", "third", {file}};
    kvtool::ExtensionPackageSpec absent;
    absent.present = false;
    kvtool::ExtensionPackageSpec other{true, "PellixGames", "", "", {file}};
    return Write(folder / "extensions.win", {first, absent, other}) && Write(folder / "empty.win", {});
}

const SeedWriterRegistration kRegistration("extension_chunk_fuzz", WriteExtensionSeeds);

}  // namespace
