// libFuzzer target over the item details a store library hands back: any
// bytes as the details record (texts without their zero byte, any counts),
// turned into the details map a game reads. Every text in the map must stay
// within its field (a field without a zero byte gives its whole size), and
// the map must hold its 27 keys.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "fuzz_runtime.h"
#include "net/steam_services.h"
#include "vm/string_values.h"

namespace {

size_t TextLength(int32_t map, const char* key)
{
    CDS_Map* m = DsMap_Get(map);
    if (m == nullptr) std::abort();
    RValue k{};
    k.kind = VALUE_UNDEFINED;
    CreateStringValue(&k, key);
    const DsMapEntry* e = m->Find(k);
    ReleaseValue(&k);
    if (e == nullptr || e->value.Kind() != VALUE_STRING || e->value.str == nullptr) std::abort();
    return e->value.str->text ? std::strlen(e->value.str->text) : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > sizeof(SteamUGCDetails_t) * 2) return 0;
    fuzzing::RuntimeLife life;
    if (!life.Started()) return 0;
    SteamUGCDetails_t details;
    std::memset(&details, 0xff, sizeof details);
    std::memcpy(&details, data, size < sizeof details ? size : sizeof details);
    const int32_t map = DsMap_Create();
    UGCDetailsMap(map, details);
    if (DsMap_Get(map)->Size() != 27) std::abort();
    if (TextLength(map, "title") > sizeof details.title) std::abort();
    if (TextLength(map, "description") > sizeof details.description) std::abort();
    if (TextLength(map, "tags") > sizeof details.tags) std::abort();
    if (TextLength(map, "filename") > sizeof details.fileName) std::abort();
    if (TextLength(map, "url") > sizeof details.url) std::abort();
    DsMap_Destroy(map);
    return 0;
}
