// Where a member map holds an id: for tests of code that remembers a
// member's place in its owner's map.
#pragma once

#include <cstdint>

#include "core/hash_map.h"

namespace vmtest {

// The map's index of id, -1 when it does not hold it.
inline int32_t MapIndexOf(const PropertyMap& map, int32_t id)
{
    int32_t cursor = -1, key = 0;
    while (map.Iterate(&cursor, &key, nullptr))
        if (key == id) return cursor;
    return -1;
}

}  // namespace vmtest
