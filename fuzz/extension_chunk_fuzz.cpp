// libFuzzer target over the EXTN reader: the input is a data file whose EXTN
// chunk is read into the package list; every function is then looked up by
// name and id. Nothing may be read outside the input, whatever its offsets
// and counts say, and a bad record fails the load instead of crashing. No
// library is loaded: the functions are not defined.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "core/console.h"
#include "game/data_file.h"
#include "net/extension_packages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static DummyConsole quiet;
    DebugConsole = &quiet;
    OutputConsole = &quiet;
    StartupConsole = &quiet;
    // A block of exactly the input's length, so a read past it is caught.
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(bytes.get(), data, size);
    ChunkWalker walker(bytes.get(), size);
    ChunkRef chunk;
    std::string error;
    while (walker.Next(&chunk, &error)) {
        if (std::memcmp(chunk.tag, "EXTN", 4) != 0) continue;
        if (!EXTN_Load(bytes.get(), size, chunk.data, chunk.size, &error)) break;
    }
    for (const auto& package : Extension_Packages()) {
        if (!package) continue;
        for (const auto& file : package->files)
            for (const auto& f : file->functions) {
                (void)Extension_FindFunction(f->name.c_str());
                (void)Extension_GetArgCount(f->id);
            }
    }
    Extension_FreeAll();
    return 0;
}
