// libFuzzer target over the game data file reader: the header pre-scan and
// the chunk walk on arbitrary bytes. Any input must end in success or a clear
// load error (a runtime error for unresolved names) — never a crash, a read
// outside the image or a write outside its CODE chunk.
#include <cstdint>
#include <cstring>

#include "core/console.h"
#include "core/gc_settings.h"
#include "core/memory_manager.h"
#include "core/object_container.h"
#include "game/chunk_dispatch.h"
#include "game/data_file.h"
#include "game/runtime_services.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = [] {
        Runtime_InstallServices();
        CollectorThreadWanted = false;
        return true;
    }();
    (void)quiet;
    ClearBuiltinFunctions();
    auto* image = static_cast<uint8_t*>(KV_ALLOC(size + 1, false));
    if (size) std::memcpy(image, data, size);
    g_GameData.image = image;
    g_GameData.size = size;
    try {
        if (ScanGameHeader(image, size)) ProcessChunks(image, size);
    } catch (const QvZSLException&) {
        // An unresolved name: the start-up reports it and ends the run.
    }
    FreeGameData();
    GlobalObject = nullptr;
    RootObjectContainer = nullptr;
    return 0;
}
