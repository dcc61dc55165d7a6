// Reading the maps of store events as a game sees them: a key's value as a
// real, a text or a 64-bit integer, with a mark value when it is missing or
// of another kind.
#pragma once

#include <cstdint>
#include <string>

#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "vm/string_values.h"

namespace storetest {

inline const DsMapEntry* MapEntry(int32_t map, const char* key)
{
    CDS_Map* m = DsMap_Get(map);
    if (m == nullptr) return nullptr;
    RValue k{};
    k.kind = VALUE_UNDEFINED;
    CreateStringValue(&k, key);
    const DsMapEntry* e = m->Find(k);
    ReleaseValue(&k);
    return e;
}
inline double MapReal(int32_t map, const char* key)
{
    const DsMapEntry* e = MapEntry(map, key);
    return e != nullptr && e->value.Kind() == VALUE_REAL ? e->value.real : -999;
}
// "(missing)" when there is no such key, "(not a string)" for another kind.
inline std::string MapText(int32_t map, const char* key)
{
    const DsMapEntry* e = MapEntry(map, key);
    if (e == nullptr) return "(missing)";
    return e->value.Kind() == VALUE_STRING && e->value.str != nullptr ? e->value.str->text : "(not a string)";
}
inline int64_t MapInt64(int32_t map, const char* key)
{
    const DsMapEntry* e = MapEntry(map, key);
    return e != nullptr && e->value.Kind() == VALUE_INT64 ? e->value.i64 : -999;
}

}  // namespace storetest
