// korvelt-pack: a game folder (manifest.json and the .asm files it names) into
// a game data file and the debug-information file beside it. The manifest
// format is described in tools/README.md.
//
//   korvelt-pack [--variant NAME] <folder> <output data.win>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data_file_writer.h"
#include "pack_manifest.h"

namespace {

// Written beside the target and renamed, so a failed write never leaves a
// truncated file in its place.
bool WriteWhole(const std::string& target, const std::vector<uint8_t>& bytes)
{
    const std::string partial = target + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.close();
        if (!out) {
            std::remove(partial.c_str());
            std::fprintf(stderr, "korvelt-pack: cannot write %s\n", target.c_str());
            return false;
        }
    }
    if (std::rename(partial.c_str(), target.c_str()) != 0) {
        std::remove(partial.c_str());
        std::fprintf(stderr, "korvelt-pack: cannot write %s\n", target.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string variant;
    if (argc == 5 && std::string(argv[1]) == "--variant" && argv[2][0] != '\0') {
        variant = argv[2];
        argv += 2;
        argc -= 2;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: korvelt-pack [--variant NAME] <folder> <output>\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::ifstream in(folder + "/manifest.json", std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "korvelt-pack: cannot read %s/manifest.json\n", folder.c_str());
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    kvtool::DataFileWriter writer;
    std::string error;
    std::vector<uint8_t> bytes;
    if (!kvtool::LoadPackManifest(text.str(), folder, variant, &writer, &error) || !writer.Build(&bytes, &error)) {
        std::fprintf(stderr, "korvelt-pack: %s\n", error.c_str());
        return 1;
    }
    // The debug-information file goes beside the data file, named as the
    // runtime looks for it: everything from the last '.' replaced.
    const std::string target = argv[2];
    std::vector<uint8_t> debug;
    writer.BuildDebugInfo(&debug);
    const size_t slash = target.find_last_of('/');
    const size_t dot = target.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string debugTarget = (hasExtension ? target.substr(0, dot) : target) + ".qvdebug";
    const std::string targetFolder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    for (const auto& [name, fileBytes] : writer.sideFiles) {
        // A streamed sound's file may sit in a folder of its own.
        std::error_code ignored;
        const std::filesystem::path parent = std::filesystem::path(targetFolder + name).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
        if (!WriteWhole(targetFolder + name, fileBytes)) return 1;
    }
    return WriteWhole(target, bytes) && WriteWhole(debugTarget, debug) ? 0 : 1;
}
