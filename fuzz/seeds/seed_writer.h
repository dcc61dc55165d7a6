// Seed writers of the fuzz targets. Each fuzz/seeds/targets/<T>_seeds.cc
// writes the seed corpus of the target fuzz/<T>.cpp and registers itself with
// a static SeedWriterRegistration; fuzz_seeds runs every registered writer.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

using SeedWriteFunction = bool (*)(const std::filesystem::path& folder);

// The writers by target name (ordered, so runs write in the same order).
inline std::map<std::string, SeedWriteFunction>& SeedWriters()
{
    static std::map<std::string, SeedWriteFunction> writers;
    return writers;
}

struct SeedWriterRegistration {
    SeedWriterRegistration(const char* target, SeedWriteFunction write) { SeedWriters()[target] = write; }
};

// Writes one seed file; false when it could not be written whole.
bool WriteSeedFile(const std::filesystem::path& path, const void* bytes, size_t size);
