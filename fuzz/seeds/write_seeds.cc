// Writes the fuzzers' seed corpora. Usage: fuzz_seeds <corpus folder>
//
// Layout: one subfolder per target, named as the target (fuzz/<T>.cpp reads
// <corpus folder>/<T>/), which `make fuzz-smoke` passes to that target. The
// seeds of target T come from fuzz/seeds/targets/T_seeds.cc, which registers
// its writer; `make fuzz-corpus` makes the folder of a target that has no
// writer and adds the target's regression inputs, the files kept in
// fuzz/seeds/regressions/<T>/ (inputs that once failed).
#include <cstdio>
#include <fstream>
#include <system_error>

#include "seed_writer.h"

bool WriteSeedFile(const std::filesystem::path& path, const void* bytes, size_t size)
{
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(bytes), std::streamsize(size));
    return bool(out);
}

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    const std::filesystem::path root = argv[1];
    for (const auto& [target, write] : SeedWriters()) {
        std::error_code error;
        std::filesystem::create_directories(root / target, error);
        if (error || !write(root / target)) {
            std::fprintf(stderr, "fuzz_seeds: could not write the seeds of %s\n", target.c_str());
            return 1;
        }
    }
    return 0;
}
