// libFuzzer target over the game data file reader: the header pre-scan and
// the chunk walk on arbitrary bytes. Any input must end in success or a clear
// load error (a runtime error for unresolved names) — never a crash, a read
// outside the image or a write outside its CODE chunk. Each input is loaded
// into a fresh runtime and shut down through the program's own shutdown.
// Every sprite of a file that loads is then put through the precise tests,
// which unpack its stored masks from the image, and every path read is
// sampled, edited and walked (kinds and precisions come unchecked from the
// file).
#include <cstdint>
#include <cstring>

#include "core/memory_manager.h"
#include "fuzz_runtime.h"
#include "game/chunk_dispatch.h"
#include "game/data_file.h"
#include "physics/path_table.h"
#include "sprite/sprite.h"
#include "sprite/sprite_table.h"
#include "vm/runtime_error.h"

namespace {

void TestSpriteMasks()
{
    for (int32_t k = 0; k < Sprite_Count(); ++k) {
        CSprite* s = Sprite_Lookup(k);
        if (s == nullptr) continue;
        const int32_t box[4] = {0, 0, 3, 3};
        s->PointInMask(k, box, 0, 0, 1, 1, 0, 1, 1);
        SpritePlacement p;
        p.image = -k;
        p.box[2] = p.box[3] = 3;
        s->MasksOverlap(p, s, p);
    }
}

void TestPaths()
{
    for (int32_t k = 0; k < Path_GetCount(); ++k) {
        CPath* path = Path_Data(k);
        if (path == nullptr) continue;
        float x, y, speed;
        for (float t : {0.0f, 0.37f, 1.0f}) path->GetPosition(t, &x, &y, &speed);
        path->SetKind(1 - (path->GetKind() & 1));
        path->Reverse();
        path->GetPosition(0.5f, &x, &y, &speed);
        Path_Find(Path_GetName(k));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::RuntimeLife life;
    if (!life.Started()) return 0;
    // The image is one tracked block, as TrovikLoadGame makes it; the
    // shutdown's FreeGameData frees it.
    auto* image = static_cast<uint8_t*>(KV_ALLOC(size + 1, false));
    if (size) std::memcpy(image, data, size);
    g_GameData.image = image;
    g_GameData.size = size;
    try {
        if (ScanGameHeader(image, size) && ProcessChunks(image, size)) {
            TestSpriteMasks();
            TestPaths();
        }
    } catch (const QvZSLException&) {
        // An unresolved name: the start-up reports it and ends the run.
    }
    return 0;
}
