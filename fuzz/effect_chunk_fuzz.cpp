// libFuzzer target over the FEDS reader: the input is a data file whose FEDS
// chunk is read into the description map; every description is then looked
// up again. Nothing may be read outside the input, whatever its offsets and
// JSON texts say, a bad text fails the load instead of crashing, and a long
// run stays the same size.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "core/console.h"
#include "game/data_file.h"
#include "gfx/effect_info.h"
#include "fuzz_runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A description the reader refuses raises its error, and each error
    // makes collected objects (the exception and its prototype) that only a
    // collection or the runtime's shutdown frees: the input runs in a life of
    // the runtime of its own, or a long run grows without end.
    fuzzing::RuntimeLife life;
    static DummyConsole quiet;
    StartupConsole = &quiet;
    // A block of exactly the input's length, so a read past it is caught.
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(bytes.get(), data, size);
    ChunkWalker walker(bytes.get(), size);
    ChunkRef chunk;
    std::string error;
    while (walker.Next(&chunk, &error)) {
        if (std::memcmp(chunk.tag, "FEDS", 4) != 0) continue;
        if (!FEDS_Load(bytes.get(), size, chunk.data, chunk.size, &error)) break;
    }
    for (const char* name : {"_filter_blur", "_effect_rain", "x"}) {
        const EffectInfo* info = EffectsManager::GetEffectInfo(name);
        if (!info) continue;
        for (const EffectParam& p : info->parameters) (void)p.defaults.Float(p.Total() - 1);
    }
    EffectsManager::FreeDescriptions();
    return 0;
}
