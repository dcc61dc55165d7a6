#include "vm/asset_lookup_seam.h"

// Minimal: no asset tables yet.
int32_t FindAssetByName(const char*, int32_t*)
{
    return -1;
}
